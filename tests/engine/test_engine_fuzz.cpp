// A long random run of the operator's clicks and keys (the card check, R),
// the clock's ticks, the ball's turn ends, the balls called from the hall's
// cage and taken back, the new draws taken back, the voice's failures and
// the kernel's refusals against the draw, with a scripted ball
// and voice, checking the draw's invariants after every event.
//
// KALVORA_FUZZ_SEED replays a run (the seed is printed and recorded);
// KALVORA_FUZZ_EVENTS sets its length (one million by default).

#include <engine/draw.h>
#include "scripteddrawoutputs.h"
#include "scriptedrandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using kalvora::BallCount;
using kalvora::DrawMode;
using kalvora::DrawState;
using kalvora::test::ScriptedDrawOutputs;
using kalvora::test::ScriptedRandom;

namespace {

using Steps = std::vector<std::string>;

constexpr long DefaultEvents = 1'000'000;
constexpr long LivenessEvery = 4096;
constexpr int MaxSeconds = 8;

// The cage's refusals of a number.
const kalvora::CageRefusal stillTurning{.kind = kalvora::CageRefusal::Kind::StillTurning};
kalvora::CageRefusal alreadyOut(int number)
{
    return {.kind = kalvora::CageRefusal::Kind::AlreadyOut, .number = number};
}
std::string describe(const kalvora::CageRefusal &refusal)
{
    return "kind " + std::to_string(static_cast<int>(refusal.kind)) + ", number " + std::to_string(refusal.number)
           + ", word \"" + refusal.word + "\"";
}

enum class Event {
    Play,
    Pause,
    OpenOptions,
    CloseOptions,
    NewDraw,
    SelectAutomatic,
    SelectManual,
    SelectCage,
    CageCall,
    TakeBack,
    VoiceOn,
    VoiceOff,
    DisplayTick,
    PauseTick,
    TurnEnd,
    SetDisplaySeconds,
    SetPauseSeconds,
    RecordingBreaks,
    RecordingsMended,
    CardCheck,
    Repeat,
    NewDrawRefused,
    NewDrawTakenBack,
    Count
};

constexpr std::array<const char *, static_cast<std::size_t>(Event::Count)> EventNames = {
    "play", "pause", "options", "Fermer", "new draw", "radio automatic", "radio manual", "radio cage", "call", "take back", "voice on",
    "voice off", "display tick", "pause tick", "turn end", "display seconds", "pause seconds",
    "recording breaks", "recordings mended", "card check", "repeat", "new draw refused", "new draw taken back"};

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

std::string joined(const Steps &steps)
{
    std::string text;
    for (const auto &step : steps)
        text += (text.empty() ? "" : ", ") + step;
    return text;
}

// The window around the draw: its settings, its radios, its sound box, the
// scripted ball and voice, and what it remembers of the draw to check the
// draw against.
class WindowModel
{
public:
    explicit WindowModel(std::uint64_t seed) : m_events(seed), m_random(kalvora::test::seeded(seed ^ 0x9E3779B97F4A7C15u))
    {
        m_draw.start();
        takeOrder();
    }

    // Picks one event among those the program could deliver now, by weight.
    Event pick()
    {
        const DrawState ui = m_draw.state();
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
        // opened now and then and a new draw rarer still; a recording breaks
        // now and then and stays broken for a while.
        offer(ui.playEnabled, Event::Play, 60);
        offer(ui.pauseEnabled, Event::Pause, 15);
        offer(true, Event::OpenOptions, 4);
        offer(ui.optionsShown, Event::CloseOptions, 60);
        offer(ui.optionsShown, Event::NewDraw, 3);
        offer(ui.optionsShown, Event::SelectAutomatic, 20);
        offer(ui.optionsShown, Event::SelectManual, 10);
        offer(ui.optionsShown, Event::SelectCage, 10);
        // The window forwards a call from its entry, open only once the draw
        // goes on from the cage; Ctrl+Z is tried in every mode.
        offer(ui.mode == DrawMode::Cage && !ui.optionsShown, Event::CageCall, 60);
        offer(true, Event::TakeBack, m_chosen == DrawMode::Cage ? 12 : 2);
        offer(ui.optionsShown, Event::VoiceOn, 10);
        offer(ui.optionsShown, Event::VoiceOff, 5);
        offer(ui.display.running, Event::DisplayTick, 120);
        offer(ui.pause.running, Event::PauseTick, 120);
        offer(m_out.turning(), Event::TurnEnd, 80);
        offer(true, Event::SetDisplaySeconds, 8);
        offer(true, Event::SetPauseSeconds, 8);
        offer(true, Event::RecordingBreaks, 2);
        offer(true, Event::RecordingsMended, 4);
        offer(true, Event::CardCheck, 3);
        offer(true, Event::Repeat, 10);
        offer(ui.optionsShown, Event::NewDrawRefused, 1);
        // Ctrl+Z for the new draw is tried everywhere, most often right after one.
        offer(true, Event::NewDrawTakenBack, m_kept ? 20 : 1);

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
        m_out.clearLog();
        Steps expected; // what the event asks of the ball and the voice
        switch (event) {
        case Event::Play:
            m_draw.play(m_chosen);
            if (m_chosen != DrawMode::Cage)
                expected = {"show ?", "turn"};
            else if (m_draw.state().mode != DrawMode::Cage || m_draw.state().pause.running)
                m_fault = "play with the cage chosen left the draw going on by itself";
            break;
        case Event::CageCall:
            expected = call();
            break;
        case Event::TakeBack:
            takeBack();
            break;
        case Event::Pause:
            m_draw.pause();
            break;
        case Event::OpenOptions:
            m_draw.openOptions();
            break;
        case Event::CloseOptions:
            m_draw.closeOptions();
            break;
        case Event::NewDraw:
            // The draw discarded is kept when it had numbers out; else the
            // one kept before stays kept.
            if (!m_drawn.empty())
                m_kept = KeptDraw{m_order, m_drawn, m_calledFromCage};
            m_draw.newDraw();
            takeOrder();
            m_ended = false;
            m_drawn.clear();
            m_calledFromCage = 0;
            expected = {"show ?"};
            break;
        case Event::SelectAutomatic:
            select(DrawMode::Automatic);
            break;
        case Event::SelectManual:
            select(DrawMode::Manual);
            break;
        case Event::SelectCage:
            select(DrawMode::Cage);
            break;
        case Event::VoiceOn:
        case Event::VoiceOff:
            m_voiceOn = event == Event::VoiceOn;
            break;
        case Event::DisplayTick: {
            m_draw.displayTick(m_displaySeconds);
            const DrawState ui = m_draw.state();
            // The display countdown that stops on an empty basket ends the draw.
            if (!ui.display.running && ui.remaining == 0 && !m_ended) {
                m_ended = true;
                ++drawsEnded;
            }
            if (ui.display.running && ui.display.ticks >= m_displaySeconds)
                m_fault = "the display countdown runs on past its setting";
            break;
        }
        case Event::PauseTick: {
            m_draw.pauseTick(m_pauseSeconds);
            const DrawState ui = m_draw.state();
            // The pause countdown's end starts the next reveal, unless a
            // reveal started by play meanwhile took the last number.
            if (!ui.pause.running) {
                if (ui.remaining > 0)
                    expected = {"show ?", "turn"};
                else
                    ++pausesEndedOnEmptyBasket;
            }
            if (ui.pause.running && ui.pause.ticks >= m_pauseSeconds)
                m_fault = "the pause countdown runs on past its setting";
            break;
        }
        case Event::TurnEnd:
            expected = turnEnd();
            break;
        case Event::SetDisplaySeconds:
            m_displaySeconds = std::uniform_int_distribution<int>(1, MaxSeconds)(m_events);
            break;
        case Event::SetPauseSeconds:
            m_pauseSeconds = std::uniform_int_distribution<int>(1, MaxSeconds)(m_events);
            break;
        case Event::RecordingBreaks:
            m_out.failOn(std::uniform_int_distribution<int>(1, BallCount)(m_events), "Fichier introuvable");
            break;
        case Event::RecordingsMended:
            for (int n = 1; n <= BallCount; ++n)
                m_out.mend(n);
            break;
        case Event::CardCheck:
            cardCheck();
            break;
        case Event::Repeat:
            expected = repeat();
            break;
        case Event::NewDrawRefused:
            newDrawRefused();
            break;
        case Event::NewDrawTakenBack:
            newDrawTakenBack();
            break;
        case Event::Count:
            break;
        }
        // A number taken or a reveal started plays the new draw: the draw it
        // discarded can no longer come back.
        // (A turn's end and a call from the cage each add one number.)
        const bool started = std::find(m_out.log().begin(), m_out.log().end(), "turn") != m_out.log().end();
        if (m_drawn.size() > m_drawnBefore) {
            m_taken += static_cast<int>(m_drawn.size() - m_drawnBefore);
            m_kept.reset();
        } else if (started) {
            m_kept.reset();
        }
        m_drawnBefore = m_drawn.size();
        if (m_fault.empty() && m_out.log() != expected)
            m_fault = "the ball and the voice were asked \"" + joined(m_out.log()) + "\" instead of \""
                + joined(expected) + "\"";
    }

    // What must hold between any two events; empty when it all holds.
    std::string violation() const
    {
        const auto &basket = m_draw.basket();
        const DrawState ui = m_draw.state();
        const auto &drawn = basket.drawn().numbers();
        const auto &left = basket.basket().numbers();
        if (drawn != m_drawn)
            return "the drawn list is not the numbers taken, in the order they were taken";
        // The basket keeps the deal's order, whatever was called from it or
        // put back.
        std::vector<int> dealLeft;
        for (int number : m_order)
            if (std::find(drawn.begin(), drawn.end(), number) == drawn.end())
                dealLeft.push_back(number);
        if (left != dealLeft)
            return "the basket is not the deal's order without the numbers drawn";
        if (ui.turning != m_out.turning())
            return ui.turning ? "the state says the ball turns, and it does not" : "the ball turns, and the state does not say so";
        if (ui.canTakeBack != (m_chosen == DrawMode::Cage && !ui.optionsShown && m_calledFromCage > 0 && !ui.turning))
            return ui.canTakeBack ? "a number may be taken back that was not called from the cage"
                                  : "the latest call from the cage cannot be taken back";
        if (ui.playEnabled && left.empty())
            return "play is enabled on an empty basket";
        if (ui.cageKeysLive != (m_chosen == DrawMode::Cage && !ui.optionsShown))
            return ui.cageKeysLive ? "the cage's keys are live outside a draw from the cage"
                                   : "the cage's keys are dead in a draw from the cage";
        if (m_chosen == DrawMode::Cage && ui.pause.running)
            return "a pause countdown runs with the cage chosen";
        if (ui.remaining != static_cast<int>(left.size()))
            return "the state counts " + std::to_string(ui.remaining) + " numbers left instead of "
                + std::to_string(left.size());
        if (ui.canTakeBackNewDraw != m_kept.has_value())
            return ui.canTakeBackNewDraw ? "a new draw may be taken back that was played or kept nothing"
                                         : "the draw a new draw discarded cannot be brought back";
        if (ui.numbersTaken != m_taken)
            return "the draw counts " + std::to_string(ui.numbersTaken) + " numbers taken instead of "
                + std::to_string(m_taken);
        if (ui.over != m_ended)
            return m_ended ? "the draw ended but is not over" : "the draw is over before its end";
        if (m_ended
            && (ui.display.running || ui.pause.running || m_out.turning() || ui.playEnabled || ui.pauseEnabled
                || ui.mode == DrawMode::Automatic))
            return "something runs or is enabled after the draw ended";
        if (!m_fault.empty())
            return m_fault;
        if (!ui.display.running && ui.display.ticks != 0)
            return "the display count is " + std::to_string(ui.display.ticks) + " with its countdown stopped";
        return {};
    }

    // From any state the operator gets back to a reveal: options, a new draw
    // if the basket is empty, "Fermer", play, and the turn's end with the
    // sound off (a broken recording is the sound's matter, which the run
    // itself checks). Tried on a copy of the draw, so the run goes on
    // undisturbed: the copy drives the run's ball and voice, which are put
    // back as they were, and shares the run's source, which outlives it.
    std::string unreachableReveal()
    {
        const ScriptedDrawOutputs saved = m_out;
        const std::string stuck = tryReveal();
        m_out = saved;
        return stuck;
    }

    long count(Event event) const { return m_counts[static_cast<std::size_t>(event)]; }

    long drawsEnded = 0;
    long pausesEndedOnEmptyBasket = 0;
    long callsFailed = 0;
    long cageCallsLanded = 0;
    long cageCallsRefused = 0;
    long takenBack = 0;
    long newDrawsTakenBack = 0;

private:
    // The ball's turn ends with the sound as set: the number goes on the
    // ball, is called and taken; when its recording is broken, the failure
    // reaches the window and the number stays in the basket. Returns what
    // the turn's end asks of the ball and the voice.
    Steps turnEnd()
    {
        m_out.endTurn();
        const auto &basket = m_draw.basket();
        const int number = basket.remaining() > 0 ? basket.next() : 0;
        const std::string text = std::to_string(number);
        const int drawnBefore = basket.drawn().count();
        const bool failing = m_voiceOn && m_out.fails(number);
        Steps expected = {"show " + text};
        const bool wasTurning = m_draw.state().turning;
        if (m_voiceOn)
            expected.push_back("prepare " + text);
        if (m_voiceOn && !failing)
            expected.push_back("play " + text);
        const DrawState before = m_draw.state();
        try {
            m_draw.turnEnded(m_voiceOn);
        } catch (const std::runtime_error &) {
            if (!failing)
                throw;
            ++callsFailed;
            const DrawState after = m_draw.state();
            if (basket.drawn().count() != drawnBefore || basket.remaining() == 0 || basket.next() != number)
                m_fault = "the number whose call failed left the basket";
            else if (after.display.running != before.display.running || after.display.ticks != before.display.ticks)
                m_fault = "the failed call touched the display countdown";
            return expected;
        }
        if (!wasTurning)
            m_fault = "a turn ended that the state did not count as turning";
        m_drawn.push_back(number);
        m_calledFromCage = 0;
        if (failing)
            m_fault = "the call of " + text + " failed and the draw took the number anyway";
        else if (basket.drawn().count() != drawnBefore + 1 || basket.latest() != number)
            m_fault = "the number on the ball was not taken";
        else if (!m_draw.state().display.running)
            m_fault = "no display countdown after a number was taken";
        return expected;
    }

    // A ball from the hall's cage, mostly one still in the basket, now and
    // then one already out. Returns what the call asks of the ball and the
    // voice.
    Steps call()
    {
        const auto &basket = m_draw.basket();
        int number = std::uniform_int_distribution<int>(1, BallCount)(m_events);
        if (basket.remaining() > 0 && std::uniform_int_distribution<int>(0, 3)(m_events) != 0)
            number = basket.basket().at(std::uniform_int_distribution<int>(0, basket.remaining() - 1)(m_events));
        const std::string text = std::to_string(number);
        const bool inBasket = basket.basket().contains(number);
        const bool turning = m_draw.state().turning;
        const bool failing = m_voiceOn && m_out.fails(number);
        const DrawState before = m_draw.state();
        Steps expected;
        if (inBasket && !turning) {
            expected = {"show " + text};
            if (m_voiceOn)
                expected.push_back("prepare " + text);
            if (m_voiceOn && !failing)
                expected.push_back("play " + text);
        }
        kalvora::CageCall result;
        try {
            result = m_draw.call(text, m_voiceOn);
        } catch (const std::runtime_error &) {
            if (!failing)
                throw;
            ++callsFailed;
            if (basket.drawn().count() != static_cast<int>(m_drawn.size()) || !basket.basket().contains(number))
                m_fault = "the ball whose call failed left the basket";
            else if (m_draw.state().display.running != before.display.running)
                m_fault = "the failed call touched the display countdown";
            return expected;
        }
        if (result.outcome == kalvora::CageCall::Outcome::Refused) {
            ++cageCallsRefused;
            if (inBasket && !turning)
                m_fault = "a call of " + text + ", in the basket, was refused: " + describe(result.refusal);
            else if (result.refusal != (inBasket ? stillTurning : alreadyOut(number)))
                m_fault = "a call of " + text + " was refused as " + describe(result.refusal);
            else if (m_draw.state().display.running != before.display.running
                     || basket.drawn().count() != static_cast<int>(m_drawn.size()))
                m_fault = "the refused call of " + text + " changed the draw";
            return expected;
        }
        if (result.outcome != kalvora::CageCall::Outcome::Landed || result.number != number || !inBasket || turning
            || failing) {
            m_fault = "a call of " + text + " was taken that had to be refused";
            return expected;
        }
        ++cageCallsLanded;
        m_drawn.push_back(number);
        ++m_calledFromCage;
        m_ended = false;
        const DrawState after = m_draw.state();
        if (!after.display.running || after.display.ticks != 0 || after.display.restarts != before.display.restarts + 1
            || !after.ballShown || after.mode != DrawMode::Cage)
            m_fault = "the called ball is not on the ball for the whole display seconds";
        return expected;
    }

    // A radio of the options panel: choosing the cage stops a running pause
    // countdown, its count kept, so that no number of the program's own
    // lands afterwards.
    void select(DrawMode mode)
    {
        const DrawState before = m_draw.state();
        m_chosen = mode;
        m_draw.choose(mode);
        const DrawState after = m_draw.state();
        if (mode == DrawMode::Cage && before.pause.running
            && (after.pause.running || after.pause.ticks != before.pause.ticks || after.mode == DrawMode::Automatic))
            m_fault = "choosing the cage left the pause countdown going";
    }

    // Ctrl+Z: in a draw from the cage, the latest ball called from it goes
    // back; anywhere else nothing changes.
    void takeBack()
    {
        const DrawState before = m_draw.state();
        const bool possible = m_chosen == DrawMode::Cage && !before.optionsShown && m_calledFromCage > 0 && !before.turning;
        const int taken = m_draw.takeBack();
        if (!possible) {
            if (taken != 0)
                m_fault = "Ctrl+Z took " + std::to_string(taken) + " back outside a draw from the cage";
            return;
        }
        if (taken == 0 || taken != m_drawn.back()) {
            m_fault = "Ctrl+Z did not take the latest call back";
            return;
        }
        ++takenBack;
        m_drawn.pop_back();
        --m_calledFromCage;
        m_ended = false;
        const DrawState after = m_draw.state();
        if (after.ballShown || after.display.running || after.over)
            m_fault = "the ball taken back is still shown";
    }

    // The card check closes the options and stops an automatic draw, or a
    // pause countdown still running, as the pause picture does; the turn
    // and the display countdown go on.
    void cardCheck()
    {
        const DrawState before = m_draw.state();
        m_draw.openCardCheck();
        const DrawState after = m_draw.state();
        if (after.optionsShown)
            m_fault = "the card check left the options open";
        else if (after.mode == DrawMode::Automatic || after.pause.running || after.pauseEnabled)
            m_fault = "the card check left the automatic draw running";
        else if ((before.mode == DrawMode::Cage) != (after.mode == DrawMode::Cage))
            m_fault = "the card check changed whether the balls come from the cage";
        else if (after.pause.ticks != before.pause.ticks)
            m_fault = "the card check lost the pause countdown's count";
        else if (after.turning != before.turning || after.display.running != before.display.running
                 || after.display.ticks != before.display.ticks || after.ballShown != before.ballShown)
            m_fault = "the card check stopped the turn or the display";
    }

    // R: the latest number called again when one has been taken, no turn is
    // under way and the voice is on; a broken recording reaches the window.
    // Nothing changes in the draw.
    Steps repeat()
    {
        const auto &drawn = m_draw.basket().drawn();
        const std::optional<int> latest = m_draw.basket().latest();
        const bool says = m_voiceOn && latest && !m_out.turning();
        const std::string number = latest ? std::to_string(*latest) : std::string();
        const bool failing = says && m_out.fails(*latest);
        const DrawState before = m_draw.state();
        const int drawnBefore = drawn.count();
        try {
            m_draw.repeatLatest(m_voiceOn);
            if (failing)
                m_fault = "the repeat of " + number + " hid the failure of its recording";
        } catch (const std::runtime_error &) {
            if (!failing)
                throw;
        }
        const DrawState after = m_draw.state();
        if (drawn.count() != drawnBefore || after.playEnabled != before.playEnabled || after.turning != before.turning
            || after.display.running != before.display.running || after.pause.running != before.pause.running)
            m_fault = "the repeat changed the draw";
        if (!says)
            return {};
        if (failing)
            return {"prepare " + number};
        return {"prepare " + number, "play " + number};
    }

    // "Nouveau tirage" with the kernel refusing its randomness: the draw is
    // left exactly as it was, lists and state alike.
    void newDrawRefused()
    {
        const DrawState before = m_draw.state();
        const std::vector<int> order = m_draw.basket().order();
        const int drawnBefore = m_draw.basket().drawn().count();
        m_random.refuseReseeds("refused");
        try {
            m_draw.newDraw();
            m_fault = "a new draw went through without randomness";
        } catch (const std::runtime_error &) {
        }
        m_random.refuseReseeds({});
        const DrawState after = m_draw.state();
        if (m_draw.basket().order() != order || m_draw.basket().drawn().count() != drawnBefore
            || after.playEnabled != before.playEnabled || after.remaining != before.remaining
            || after.over != before.over)
            m_fault = "the refused new draw changed the draw";
    }

    // Ctrl+Z for a new draw: the draw kept comes back as it was, over when
    // its basket is empty and no display runs; anywhere else nothing changes.
    void newDrawTakenBack()
    {
        const DrawState before = m_draw.state();
        const std::vector<int> order = m_draw.basket().order();
        const bool restored = m_draw.takeBackNewDraw();
        const DrawState after = m_draw.state();
        if (restored != m_kept.has_value()) {
            m_fault = restored ? "a new draw was taken back with nothing kept" : "the kept draw did not come back";
            return;
        }
        if (!restored) {
            if (after != before || m_draw.basket().order() != order)
                m_fault = "a refused take-back of the new draw changed the draw";
            return;
        }
        ++newDrawsTakenBack;
        m_order = m_kept->order;
        m_drawn = m_kept->drawn;
        m_drawnBefore = m_drawn.size();
        m_calledFromCage = m_kept->calledFromCage;
        m_kept.reset();
        m_ended = m_drawn.size() == static_cast<std::size_t>(BallCount) && !after.display.running;
        if (after.mode != before.mode || after.optionsShown != before.optionsShown || after.ballShown != before.ballShown
            || after.display != before.display || after.pause.running != before.pause.running
            || after.turning != before.turning)
            m_fault = "the take-back of the new draw touched a countdown, the turn, the mode or a panel";
        else if (before.playEnabled && !after.playEnabled && after.remaining > 0)
            m_fault = "the take-back of the new draw disabled play";
    }

    std::string tryReveal()
    {
        kalvora::Draw probe(m_draw);
        probe.openOptions();
        if (probe.basket().remaining() == 0)
            probe.newDraw();
        probe.closeOptions();
        if (!probe.state().playEnabled)
            return "\"Fermer\" left play disabled with " + std::to_string(probe.basket().remaining())
                + " numbers in the basket";
        const std::size_t mark = m_out.log().size();
        probe.play(m_chosen == DrawMode::Automatic ? DrawMode::Automatic : DrawMode::Manual);
        if (m_out.since(mark) != Steps{"show ?", "turn"} || !m_out.endTurn())
            return "play started no turn";
        const int number = probe.basket().next();
        probe.turnEnded(false);
        if (m_out.text() != std::to_string(number) || probe.basket().latest() != number)
            return "the revealed number was not taken";
        return {};
    }

    // Remembers the order a new draw made, which must hold 1..90 once each.
    void takeOrder()
    {
        m_order = m_draw.basket().basket().numbers();
        std::vector<int> numbers = m_order;
        std::sort(numbers.begin(), numbers.end());
        std::vector<int> all(BallCount);
        std::iota(all.begin(), all.end(), 1);
        if (numbers != all)
            m_fault = "the new draw is not an order of 1..90";
    }

    std::mt19937_64 m_events;
    // The shuffles follow the run's seed, so that a seed replays the whole run.
    ScriptedRandom m_random;
    ScriptedDrawOutputs m_out;
    kalvora::Draw m_draw{m_random, m_out, m_out};
    std::vector<int> m_order;
    bool m_ended = false;
    std::string m_fault;
    DrawMode m_chosen = DrawMode::Automatic;
    // The numbers taken, in order, and how many of the latest came from the
    // cage with no number of the program's own after them.
    std::vector<int> m_drawn;
    int m_calledFromCage = 0;
    std::size_t m_drawnBefore = 0; // m_drawn's size before the event
    int m_taken = 0;               // numbers taken over the whole run
    // The draw a new draw discarded, while it may come back.
    struct KeptDraw
    {
        std::vector<int> order;
        std::vector<int> drawn;
        int calledFromCage = 0;
    };
    std::optional<KeptDraw> m_kept;
    bool m_voiceOn = true;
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
             << ", pause countdowns ended on an empty basket " << run.pausesEndedOnEmptyBasket
             << ", calls failed " << run.callsFailed << ", balls called from the cage " << run.cageCallsLanded
             << ", refused " << run.cageCallsRefused << ", taken back " << run.takenBack
             << ", new draws taken back " << run.newDrawsTakenBack;
    RecordProperty("coverage", coverage.str());
    std::cout << coverage.str() << '\n';
}
