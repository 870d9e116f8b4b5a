#pragma once

// The ball and the voice that a draw drives, scripted for the engine's tests.
// Plain C++: no Qt, no screen, no sound card.

#include <engine/ball.h>
#include <engine/voice.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kalvora::test {

// One recorder for both, so that the steps the draw asks of the ball and of
// the voice land in one log, in the order it asked them:
//   "show ?", "turn", "show 7", "prepare 7", "play".
// A turn runs from the draw's startTurn until the test ends it (endTurn) and
// then hands the turn's end to the draw, as the window's ball does. The voice
// can be told to fail for a number: its prepare then throws, every time,
// until the recording is mended.
//
// A plain value: a copy keeps the log, the turn and the failures, so that a
// test can try something on the draw and put the recorder back as it was.
class ScriptedDrawOutputs final : public Ball, public Voice
{
public:
    void startTurn() override
    {
        record("turn");
        m_turning = true;
    }

    void showNumber(std::optional<int> number) override
    {
        m_text = number ? std::to_string(*number) : "?";
        record("show " + m_text);
    }

    void prepare(int number) override
    {
        record("prepare " + std::to_string(number));
        if (const auto failure = m_failures.find(number); failure != m_failures.end())
            throw std::runtime_error(failure->second);
        m_prepared = std::to_string(number);
    }

    void play() override { record("play " + m_prepared); }

    // The running turn ends; the caller then passes the end to the draw.
    // Returns false when no turn was running.
    bool endTurn() { return std::exchange(m_turning, false); }

    void failOn(int number, std::string message) { m_failures[number] = std::move(message); }
    void mend(int number) { m_failures.erase(number); }
    bool fails(int number) const { return m_failures.count(number) != 0; }

    bool turning() const { return m_turning; }
    // The text on the ball.
    const std::string &text() const { return m_text; }
    const std::vector<std::string> &log() const { return m_log; }
    // The log's steps since `from`, a size the log had before.
    std::vector<std::string> since(std::size_t from) const
    {
        return {m_log.begin() + static_cast<std::ptrdiff_t>(from), m_log.end()};
    }
    void clearLog() { m_log.clear(); }

    // Called with every step as it is recorded, while the draw is still
    // inside the call that asked for it: a test reads the draw's state there.
    std::function<void(const std::string &step)> onStep;

private:
    void record(std::string step)
    {
        m_log.push_back(std::move(step));
        if (onStep)
            onStep(m_log.back());
    }

    std::vector<std::string> m_log;
    std::map<int, std::string> m_failures; // number -> what prepare throws
    std::string m_text;                            // nothing shown yet
    std::string m_prepared;                        // the call prepare made ready last
    bool m_turning = false;
};

} // namespace kalvora::test
