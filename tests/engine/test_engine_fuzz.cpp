// A long random run of the operator's clicks and the clock's ticks against
// the sequencer, checking the draw's invariants after every event.
//
// KALVORA_FUZZ_SEED replays a run (the seed is printed and recorded);
// KALVORA_FUZZ_EVENTS sets its length (one million by default).

#include "scriptedrandom.h"
#include "sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using kalvora::BallCount;
using kalvora::DisplayEnd;
using kalvora::DrawOverText;
using kalvora::Sequencer;
using kalvora::test::ScriptedRandom;

namespace {

constexpr long DefaultEvents = 1'000'000;
constexpr long LivenessEvery = 4096;
constexpr int MaxSeconds = 8;

enum class Event {
    Play,
    Pause,
    OpenOptions,
    CloseOptions,
    NewDraw,
    SelectAutomatic,
    SelectManual,
    DisplayTick,
    PauseTick,
    RotationEnd,
    SetDisplaySeconds,
    SetPauseSeconds,
    Count
};

constexpr std::array<const char *, static_cast<std::size_t>(Event::Count)> EventNames = {
    "play", "pause", "options", "Fermer", "new draw", "radio automatic", "radio manual",
    "display tick", "pause tick", "rotation end", "display seconds", "pause seconds"};

const char *nameOf(Event event)
{
    return EventNames[static_cast<std::size_t>(event)];
}

std::uint64_t seedFromEnvironment()
{
    if (const char *text = std::getenv("KALVORA_FUZZ_SEED"))
        return std::strtoull(text, nullptr, 10);
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

long eventCount()
{
    if (const char *text = std::getenv("KALVORA_FUZZ_EVENTS")) {
        const long events = std::atol(text);
        if (events > 0)
            return events;
    }
    return DefaultEvents;
}

// The window around the sequencer: its settings, its radios, and what it
// remembers of the draw to check the sequencer against.
class WindowModel
{
public:
    explicit WindowModel(std::uint64_t seed) : m_events(seed), m_random(kalvora::test::seeded(seed ^ 0x9E3779B97F4A7C15u))
    {
        m_seq.startUp();
        takeOrder();
        for (int i = 0; i <= BallCount; ++i)
            m_remainingTexts.push_back(kalvora::remainingText(i));
    }

    // Picks one event among those the program could deliver now, by weight.
    Event pick()
    {
        const auto &ui = m_seq.controls();
        std::array<std::pair<Event, int>, static_cast<std::size_t>(Event::Count)> offered;
        std::size_t count = 0;
        int total = 0;
        auto offer = [&](bool possible, Event event, int weight) {
            if (possible) {
                offered[count++] = {event, weight};
                total += weight;
            }
        };
        // Weighted so that most draws run to their end, with the options
        // opened now and then and a new draw rarer still.
        offer(ui.playEnabled, Event::Play, 60);
        offer(ui.pauseEnabled, Event::Pause, 15);
        offer(true, Event::OpenOptions, 4);
        offer(ui.optionsShown, Event::CloseOptions, 60);
        offer(ui.optionsShown, Event::NewDraw, 3);
        offer(ui.optionsShown, Event::SelectAutomatic, 20);
        offer(ui.optionsShown, Event::SelectManual, 10);
        offer(ui.displayRunning, Event::DisplayTick, 120);
        offer(ui.pauseRunning, Event::PauseTick, 120);
        offer(ui.rotating, Event::RotationEnd, 80);
        offer(true, Event::SetDisplaySeconds, 8);
        offer(true, Event::SetPauseSeconds, 8);

        int r = std::uniform_int_distribution<int>(0, total - 1)(m_events);
        for (std::size_t i = 0; i < count; ++i) {
            r -= offered[i].second;
            if (r < 0)
                return offered[i].first;
        }
        return offered[count - 1].first;
    }

    void apply(Event event)
    {
        ++m_counts[static_cast<std::size_t>(event)];
        switch (event) {
        case Event::Play:
            m_seq.play(m_automaticSelected);
            break;
        case Event::Pause:
            m_seq.pause();
            break;
        case Event::OpenOptions:
            m_seq.openOptions();
            break;
        case Event::CloseOptions:
            m_seq.closeOptions();
            break;
        case Event::NewDraw:
            m_seq.newDraw();
            takeOrder();
            m_ended = false;
            break;
        case Event::SelectAutomatic:
        case Event::SelectManual:
            m_automaticSelected = event == Event::SelectAutomatic;
            break;
        case Event::DisplayTick:
            if (m_seq.displayTick(m_displaySeconds) == DisplayEnd::DrawOver) {
                m_ended = true;
                ++drawsEnded;
            }
            if (m_seq.controls().displayRunning && m_seq.DisplayTicks >= m_displaySeconds)
                m_fault = "the display countdown runs on past its setting";
            break;
        case Event::PauseTick:
            if (m_seq.pauseTick(m_pauseSeconds))
                m_seq.startAutoReveal();
            else if (!m_seq.controls().pauseRunning && m_seq.basket().remaining() == 0)
                ++pausesEndedOnEmptyBasket;
            if (m_seq.controls().pauseRunning && m_seq.PauseTicks >= m_pauseSeconds)
                m_fault = "the pause countdown runs on past its setting";
            break;
        case Event::RotationEnd:
            m_seq.finishReveal();
            m_seq.finishTake();
            break;
        case Event::SetDisplaySeconds:
            m_displaySeconds = std::uniform_int_distribution<int>(1, MaxSeconds)(m_events);
            break;
        case Event::SetPauseSeconds:
            m_pauseSeconds = std::uniform_int_distribution<int>(1, MaxSeconds)(m_events);
            break;
        case Event::Count:
            break;
        }
    }

    // What must hold between any two events; empty when it all holds.
    std::string violation() const
    {
        const auto &basket = m_seq.basket();
        const auto &ui = m_seq.controls();
        const auto &drawn = basket.drawn().lines();
        const auto &left = basket.basket().lines();
        const auto split = m_order.begin() + static_cast<std::ptrdiff_t>(drawn.size());
        if (drawn.size() + left.size() != m_order.size() || !std::equal(drawn.begin(), drawn.end(), m_order.begin())
            || !std::equal(left.begin(), left.end(), split))
            return "the drawn list followed by the basket is not the order of the last new draw";
        if (!basket.pool().isEmpty())
            return "the shuffle pool is not empty";
        if (ui.playEnabled && left.empty())
            return "play is enabled on an empty basket";
        if (m_seq.AutoDraw != 0 && m_seq.AutoDraw != 1)
            return "AutoDraw is " + std::to_string(m_seq.AutoDraw);
        const std::string &status = m_ended ? std::string(DrawOverText) : m_remainingTexts[left.size()];
        if (ui.status != status)
            return "the status text reads \"" + ui.status + "\" instead of \"" + status + "\"";
        if (m_ended && (ui.displayRunning || ui.pauseRunning || ui.rotating || ui.playEnabled || ui.pauseEnabled))
            return "something runs or is enabled after the draw ended";
        if (!m_fault.empty())
            return m_fault;
        if (!ui.displayRunning && m_seq.DisplayTicks != 0)
            return "the display count is " + std::to_string(m_seq.DisplayTicks) + " with its countdown stopped";
        return {};
    }

    // From any state the operator gets back to a reveal: options, a new draw
    // if the basket is empty, "Fermer", play. Tried on a copy, so the run
    // goes on undisturbed; the copy shares the run's source, which outlives it.
    std::string unreachableReveal() const
    {
        Sequencer probe(m_seq);
        probe.openOptions();
        if (probe.basket().remaining() == 0)
            probe.newDraw();
        probe.closeOptions();
        if (!probe.controls().playEnabled)
            return "\"Fermer\" left play disabled with " + std::to_string(probe.basket().remaining())
                + " numbers in the basket";
        probe.play(m_automaticSelected);
        if (!probe.controls().rotating)
            return "play started no rotation";
        const std::string number = probe.finishReveal();
        probe.finishTake();
        if (probe.basket().drawn().lines().back() != number)
            return "the revealed number was not taken";
        return {};
    }

    long count(Event event) const { return m_counts[static_cast<std::size_t>(event)]; }

    long drawsEnded = 0;
    long pausesEndedOnEmptyBasket = 0;

private:
    // Remembers the order a new draw made, which must hold 1..90 once each.
    void takeOrder()
    {
        m_order = m_seq.basket().basket().lines();
        std::vector<int> numbers;
        for (const auto &line : m_order)
            numbers.push_back(std::stoi(line));
        std::sort(numbers.begin(), numbers.end());
        std::vector<int> all(BallCount);
        std::iota(all.begin(), all.end(), 1);
        if (numbers != all)
            m_fault = "the new draw is not an order of 1..90";
    }

    std::mt19937_64 m_events;
    // The shuffles follow the run's seed, so that a seed replays the whole run.
    ScriptedRandom m_random;
    Sequencer m_seq{m_random};
    std::vector<std::string> m_order;
    std::vector<std::string> m_remainingTexts;
    bool m_ended = false;
    std::string m_fault;
    bool m_automaticSelected = true;
    int m_displaySeconds = 5;
    int m_pauseSeconds = 5;
    std::array<long, static_cast<std::size_t>(Event::Count)> m_counts{};
};

} // namespace

TEST(EngineFuzz, randomClicksAndTicksKeepTheDrawConsistentAndLive)
{
    const std::uint64_t seed = seedFromEnvironment();
    const long events = eventCount();
    const std::string replay = "replay with KALVORA_FUZZ_SEED=" + std::to_string(seed);
    SCOPED_TRACE(replay);
    RecordProperty("seed", std::to_string(seed));
    RecordProperty("events", std::to_string(events));
    std::cout << replay << " KALVORA_FUZZ_EVENTS=" << events << '\n';

    WindowModel run(seed);
    ASSERT_EQ(run.violation(), "");
    std::array<Event, 16> recent{};
    for (long i = 0; i < events; ++i) {
        const Event event = run.pick();
        recent[static_cast<std::size_t>(i) % recent.size()] = event;
        auto history = [&] {
            std::ostringstream out;
            out << "event " << i << "; the last ones:";
            for (long j = std::max(0L, i - 15); j <= i; ++j)
                out << ' ' << nameOf(recent[static_cast<std::size_t>(j) % recent.size()]) << ',';
            return out.str();
        };
        try {
            run.apply(event);
        } catch (const std::exception &error) {
            FAIL() << nameOf(event) << " raised \"" << error.what() << "\" at " << history();
        }
        if (const std::string broken = run.violation(); !broken.empty())
            FAIL() << broken << " after " << nameOf(event) << " at " << history();
        if (i % LivenessEvery == 0) {
            try {
                if (const std::string stuck = run.unreachableReveal(); !stuck.empty())
                    FAIL() << "no way back to a reveal: " << stuck << " at " << history();
            } catch (const std::exception &error) {
                FAIL() << "the way back to a reveal raised \"" << error.what() << "\" at " << history();
            }
        }
    }

    std::ostringstream coverage;
    for (std::size_t e = 0; e < EventNames.size(); ++e)
        coverage << EventNames[e] << ' ' << run.count(static_cast<Event>(e)) << ", ";
    coverage << "draws ended " << run.drawsEnded
             << ", pause countdowns ended on an empty basket " << run.pausesEndedOnEmptyBasket;
    RecordProperty("coverage", coverage.str());
    std::cout << coverage.str() << '\n';
}
