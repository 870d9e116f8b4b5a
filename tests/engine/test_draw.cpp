#include <engine/draw.h>
#include "scripteddrawoutputs.h"
#include "scriptedrandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using kalvora::BallCount;
using kalvora::DrawMode;
using kalvora::DrawState;
using kalvora::test::ScriptedDrawOutputs;
using kalvora::test::ScriptedRandom;

namespace {

using Steps = std::vector<std::string>;

// The design's display and pause seconds.
constexpr int Seconds = 5;
constexpr DrawMode Automatic = DrawMode::Automatic;
constexpr DrawMode Manual = DrawMode::Manual;
constexpr DrawMode Cage = DrawMode::Cage;

// What the draw asks of the ball when a reveal starts.
const Steps RevealStart = {"show ?", "turn"};

// What it asks of the ball and the voice when a turn ends on `number` with
// the voice on.
Steps called(int number)
{
    const std::string text = std::to_string(number);
    return {"show " + text, "prepare " + text, "play " + text};
}

// Where a display countdown's tick left the draw.
enum class DisplayOutcome {
    Running,      // still counting
    DrawOver,     // basket empty: the draw is over
    WaitForPlay,  // manual draw: play is enabled
    PauseStarted, // automatic draw: the pause countdown runs
    Inconsistent  // none of these: the state contradicts itself
};

// The draw's whole state in one line, with the latest number taken, to
// compare and to read in a failure.
std::string describe(const kalvora::Draw &draw)
{
    const DrawState s = draw.state();
    std::ostringstream out;
    out << (s.mode == Automatic ? "automatic" : s.mode == Manual ? "manual" : "cage") << ", play " << (s.playEnabled ? "on" : "off")
        << ", pause " << (s.pauseEnabled ? "on" : "off") << ", options " << (s.optionsShown ? "shown" : "hidden")
        << ", ball " << (s.ballShown ? "shown" : "hidden") << ", display "
        << (s.display.running ? "running " : "stopped ") << s.display.ticks << ", pause countdown "
        << (s.pause.running ? "running " : "stopped ") << s.pause.ticks << ", " << s.remaining << " left"
        << (s.canTakeBack ? ", can take back" : "");
    if (const std::optional<int> latest = draw.basket().latest())
        out << ", latest " << *latest;
    if (s.over)
        out << ", over";
    return out.str();
}

// One window's draw: a source that always picks the smallest number, so the
// basket holds "1" .. "90" in order, the scripted ball and voice, and the draw
// after the window's creation. The helpers feed the draw the window's events.
struct Game
{
    explicit Game(ScriptedRandom::Rule rule = kalvora::test::smallestFirst())
        : random(std::move(rule))
    {
        draw.start();
    }
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    DrawState ui() const { return draw.state(); }
    int left() const { return draw.state().remaining; }
    // The latest number taken; the test has taken one.
    int latest() const { return draw.basket().latest().value(); }
    std::size_t mark() const { return out.log().size(); }

    // A ball typed from the cage and entered, which must land.
    void call(int number, bool voiceOn = true)
    {
        const kalvora::CageCall result = draw.call(std::to_string(number), voiceOn);
        EXPECT_EQ(result.outcome, kalvora::CageCall::Outcome::Landed) << number << ": refused";
        EXPECT_EQ(result.number, number);
    }

    // The end of the ball's turn, as the window's ball reports it.
    void finish(bool voiceOn = true)
    {
        if (!out.endTurn())
            ADD_FAILURE() << "a turn ended that the draw never started";
        draw.turnEnded(voiceOn);
    }
    // One second of the display countdown.
    DisplayOutcome displayTick(int seconds = Seconds)
    {
        const std::size_t before = mark();
        draw.displayTick(seconds);
        EXPECT_EQ(out.since(before), Steps{}) << "the display countdown asked the ball or the voice";
        const DrawState s = ui();
        if (s.display.running)
            return DisplayOutcome::Running;
        if (s.over)
            return DisplayOutcome::DrawOver;
        if (s.mode != Automatic && s.playEnabled)
            return DisplayOutcome::WaitForPlay;
        if (s.mode == Automatic && s.pause.running)
            return DisplayOutcome::PauseStarted;
        return DisplayOutcome::Inconsistent;
    }
    // Ticks the display countdown until it ends; returns how it ended.
    DisplayOutcome endDisplay()
    {
        for (int tick = 1; tick <= Seconds; ++tick) {
            const DisplayOutcome end = displayTick();
            if (end != DisplayOutcome::Running)
                return end;
        }
        ADD_FAILURE() << "the display countdown did not end";
        return DisplayOutcome::Running;
    }
    // One second of the pause countdown; true when it started a reveal.
    bool pauseTick(int seconds = Seconds)
    {
        const std::size_t before = mark();
        draw.pauseTick(seconds);
        const Steps asked = out.since(before);
        if (asked.empty())
            return false;
        EXPECT_EQ(asked, RevealStart);
        return true;
    }
    // Ticks the pause countdown until it ends; returns whether a reveal started.
    bool endPause()
    {
        for (int tick = 1; tick <= Seconds; ++tick) {
            if (pauseTick())
                return true;
            if (!ui().pause.running)
                return false;
        }
        ADD_FAILURE() << "the pause countdown did not end";
        return false;
    }
    // From waiting for play: an automatic draw that runs until `remaining`
    // numbers are left, stopping while the last number taken is displayed.
    void automaticUntil(int remaining)
    {
        draw.play(Automatic);
        for (;;) {
            finish();
            if (left() == remaining)
                return;
            ASSERT_EQ(endDisplay(), DisplayOutcome::PauseStarted);
            ASSERT_TRUE(endPause());
        }
    }
    // From waiting for play: a manual draw of every number in the basket,
    // stopping while the last one is displayed.
    void manualToLast()
    {
        for (;;) {
            ASSERT_TRUE(ui().playEnabled);
            draw.play(Manual);
            finish();
            if (left() == 0)
                return;
            ASSERT_EQ(endDisplay(), DisplayOutcome::WaitForPlay);
        }
    }

    ScriptedRandom random;
    ScriptedDrawOutputs out;
    kalvora::Draw draw{random, out, out};
};

// The ended draw: nothing runs, play and pause are disabled, "Fermer" does
// not give play back; a new draw does.
void expectDrawOverAndRecoverable(Game &g)
{
    const DrawState s = g.ui();
    EXPECT_TRUE(s.over);
    EXPECT_EQ(s.remaining, 0);
    EXPECT_FALSE(s.playEnabled);
    EXPECT_FALSE(s.pauseEnabled);
    EXPECT_FALSE(s.display.running);
    EXPECT_FALSE(s.pause.running);
    EXPECT_FALSE(s.ballShown);
    EXPECT_FALSE(g.out.turning());
    EXPECT_EQ(s.mode, Manual);
    EXPECT_EQ(s.display.ticks, 0);

    g.draw.openOptions();
    g.draw.closeOptions();
    EXPECT_FALSE(g.ui().playEnabled) << "Fermer enabled play on an empty basket";
    g.draw.openOptions();
    g.draw.newDraw();
    g.draw.closeOptions();
    EXPECT_TRUE(g.ui().playEnabled);
    EXPECT_EQ(g.ui().remaining, BallCount);
    EXPECT_FALSE(g.ui().over);
}

} // namespace

TEST(DrawStart, showsTheOptionsWithAFullBasketAndNothingRunning)
{
    Game g;
    const DrawState s = g.ui();
    EXPECT_EQ(g.random.reseeds(), 1);
    EXPECT_EQ(s.remaining, BallCount);
    EXPECT_FALSE(s.over);
    EXPECT_TRUE(g.draw.basket().drawn().isEmpty());
    EXPECT_EQ(g.out.log(), Steps{"show ?"}) << "the ball shows ? and no turn starts";
    EXPECT_TRUE(s.optionsShown);
    EXPECT_FALSE(s.ballShown);
    EXPECT_FALSE(s.playEnabled);
    EXPECT_FALSE(s.pauseEnabled);
    EXPECT_FALSE(s.display.running);
    EXPECT_FALSE(s.pause.running);
    EXPECT_EQ(s.mode, Automatic);
    EXPECT_EQ(s.display.ticks, 0);
    EXPECT_EQ(s.pause.ticks, 0);

    g.draw.closeOptions();
    EXPECT_FALSE(g.ui().optionsShown);
    EXPECT_TRUE(g.ui().playEnabled);
}

TEST(NewDraw, inTheOptionsRestartsTheDrawAndDisablesPlay)
{
    Game g;
    g.draw.closeOptions();
    ASSERT_NO_FATAL_FAILURE(g.automaticUntil(BallCount - 3));
    g.draw.openOptions();
    EXPECT_EQ(g.left(), BallCount - 3);
    // The display countdown goes on and, the draw now manual, enables play
    // while the panel is open.
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
    ASSERT_TRUE(g.ui().playEnabled);

    const std::size_t before = g.mark();
    g.draw.newDraw();
    EXPECT_EQ(g.random.reseeds(), 2);
    EXPECT_EQ(g.left(), BallCount);
    EXPECT_FALSE(g.ui().over);
    EXPECT_TRUE(g.draw.basket().drawn().isEmpty());
    EXPECT_EQ(g.out.since(before), Steps{"show ?"});
    EXPECT_FALSE(g.ui().playEnabled);
    EXPECT_TRUE(g.ui().optionsShown);
}

// The mode is read at each press of play, from waiting for play, from a
// paused automatic draw and from the options left open alike; play closes
// the options.
TEST(Play, takesTheDrawModeChosenClosesTheOptionsAndStartsATurn)
{
    enum class From { Waiting, Paused, OptionsOpen };
    struct Case {
        const char *name;
        From from;
        DrawMode chosen;
    };
    const Case cases[] = {
        {"waiting, automatic", From::Waiting, Automatic},
        {"waiting, manual", From::Waiting, Manual},
        {"paused, automatic", From::Paused, Automatic},
        {"paused, manual", From::Paused, Manual},
        {"options open, automatic", From::OptionsOpen, Automatic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        if (c.from != From::Waiting) {
            g.draw.play(Automatic);
            g.finish();
        }
        if (c.from == From::Paused) {
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            g.draw.pause();
        } else if (c.from == From::OptionsOpen) {
            // Opened during the display, whose end then gives play back.
            g.draw.openOptions();
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
            ASSERT_TRUE(g.ui().optionsShown);
        }
        ASSERT_TRUE(g.ui().playEnabled);
        const std::size_t before = g.mark();
        g.draw.play(c.chosen);
        const DrawState s = g.ui();
        EXPECT_EQ(s.mode, c.chosen);
        EXPECT_EQ(s.pauseEnabled, c.chosen == Automatic);
        EXPECT_FALSE(s.playEnabled);
        EXPECT_FALSE(s.optionsShown);
        EXPECT_TRUE(s.ballShown);
        EXPECT_EQ(g.out.since(before), RevealStart);
        EXPECT_TRUE(g.out.turning());
    }
}

// One reveal from the press of play to the press it waits for (manual) or
// to the next reveal (automatic): every step the draw asks of the ball and
// the voice, what the draw reads while each is asked, and its state after
// each event. The number is called before it is taken, and the display
// countdown starts only once it is taken.
TEST(OneReveal, runsItsStepsInOrderUpToPlayOrTheNextReveal)
{
    struct Stage {
        const char *event;
        std::function<void(Game &)> act;
        Steps asked; // each with the count left and the display countdown when asked
        const char *after;
    };
    const auto ticks = [](int count, bool display) {
        return [count, display](Game &g) {
            for (int tick = 1; tick <= count; ++tick) {
                if (display)
                    g.draw.displayTick(Seconds);
                else
                    g.draw.pauseTick(Seconds);
            }
        };
    };
    const Stage manual[] = {
        {"play", [](Game &g) { g.draw.play(Manual); }, {"show ? (90 left)", "turn (90 left)"},
         "manual, play off, pause off, options hidden, ball shown, display stopped 0, pause countdown stopped 0, "
         "90 left"},
        {"turn end", [](Game &g) { g.finish(); }, {"show 1 (90 left)", "prepare 1 (90 left)", "play 1 (90 left)"},
         "manual, play off, pause off, options hidden, ball shown, display running 0, pause countdown stopped 0, "
         "89 left, latest 1"},
        {"4 display ticks", ticks(4, true), {},
         "manual, play off, pause off, options hidden, ball shown, display running 4, pause countdown stopped 0, "
         "89 left, latest 1"},
        {"5th display tick", ticks(1, true), {},
         "manual, play on, pause off, options hidden, ball hidden, display stopped 0, pause countdown stopped 0, "
         "89 left, latest 1"},
    };
    const Stage automatic[] = {
        {"play", [](Game &g) { g.draw.play(Automatic); }, {"show ? (90 left)", "turn (90 left)"},
         "automatic, play off, pause on, options hidden, ball shown, display stopped 0, pause countdown stopped 0, "
         "90 left"},
        {"turn end", [](Game &g) { g.finish(); }, {"show 1 (90 left)", "prepare 1 (90 left)", "play 1 (90 left)"},
         "automatic, play off, pause on, options hidden, ball shown, display running 0, pause countdown stopped 0, "
         "89 left, latest 1"},
        {"4 display ticks", ticks(4, true), {},
         "automatic, play off, pause on, options hidden, ball shown, display running 4, pause countdown stopped 0, "
         "89 left, latest 1"},
        {"5th display tick", ticks(1, true), {},
         "automatic, play off, pause on, options hidden, ball hidden, display stopped 0, pause countdown running 0, "
         "89 left, latest 1"},
        {"4 pause ticks", ticks(4, false), {},
         "automatic, play off, pause on, options hidden, ball hidden, display stopped 0, pause countdown running 4, "
         "89 left, latest 1"},
        {"5th pause tick", ticks(1, false), {"show ? (89 left)", "turn (89 left)"},
         "automatic, play off, pause on, options hidden, ball shown, display stopped 0, pause countdown stopped 0, "
         "89 left, latest 1"},
        {"turn end", [](Game &g) { g.finish(); }, {"show 2 (89 left)", "prepare 2 (89 left)", "play 2 (89 left)"},
         "automatic, play off, pause on, options hidden, ball shown, display running 0, pause countdown stopped 0, "
         "88 left, latest 2"},
    };
    const std::pair<const char *, std::vector<Stage>> runs[] = {
        {"manual", {std::begin(manual), std::end(manual)}},
        {"automatic", {std::begin(automatic), std::end(automatic)}},
    };
    for (const auto &[name, stages] : runs) {
        SCOPED_TRACE(name);
        Game g;
        g.draw.closeOptions();
        Steps asked;
        g.out.onStep = [&](const std::string &step) {
            const DrawState s = g.ui();
            asked.push_back(step + " (" + std::to_string(s.remaining) + " left"
                            + (s.display.running ? ", displaying" : "") + ")");
        };
        for (const Stage &stage : stages) {
            SCOPED_TRACE(stage.event);
            asked.clear();
            stage.act(g);
            EXPECT_EQ(asked, stage.asked);
            EXPECT_EQ(describe(g.draw), stage.after);
        }
    }
}

TEST(TurnEnd, putsTheNextNumberOnTheBallCallsItIfTheVoiceIsOnAndTakesIt)
{
    struct Case {
        const char *name;
        bool voiceOn;
        Steps asked;
    };
    const Case cases[] = {
        {"voice on", true, called(1)},
        {"voice off", false, {"show 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        g.draw.play(Automatic);
        const std::size_t before = g.mark();
        g.finish(c.voiceOn);
        EXPECT_EQ(g.out.since(before), c.asked);
        EXPECT_EQ(g.out.text(), "1");
        EXPECT_EQ(g.draw.basket().drawn().numbers(), std::vector<int>{1});
        EXPECT_EQ(g.draw.basket().next(), 2);
        EXPECT_EQ(g.left(), BallCount - 1);
        EXPECT_TRUE(g.ui().display.running);
        EXPECT_TRUE(g.ui().ballShown);
    }
}

// A call that cannot be played (its recording missing or broken) stops the
// turn's end after the number went on the ball: the number stays in the
// basket, nothing is taken, no display countdown starts, and the failure
// reaches the window. Once play is given back, the next turn's end takes
// that same number, with the voice off or the recording mended.
TEST(TurnEnd, withAVoiceThatCannotPrepareLeavesTheNumberInTheBasketAndThrows)
{
    enum class Then { VoiceOff, Mended };
    struct Case {
        const char *name;
        DrawMode mode;
        int leftBefore; // numbers in the basket when the failing turn ends
        Then then;
        DisplayOutcome finallyEnds;
    };
    const Case cases[] = {
        {"automatic, first number, voice then off", Automatic, 90, Then::VoiceOff, DisplayOutcome::PauseStarted},
        {"manual, first number, recording then mended", Manual, 90, Then::Mended, DisplayOutcome::WaitForPlay},
        {"automatic, last number, recording then mended", Automatic, 1, Then::Mended, DisplayOutcome::DrawOver},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        if (c.leftBefore == BallCount) {
            g.draw.play(c.mode);
        } else {
            ASSERT_NO_FATAL_FAILURE(g.automaticUntil(c.leftBefore));
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            ASSERT_TRUE(g.endPause());
        }
        const int number = g.draw.basket().next();
        const std::string text = std::to_string(number);
        const std::size_t drawnBefore = g.draw.basket().drawn().numbers().size();
        const std::string before = describe(g.draw);
        g.out.failOn(number, "Fichier introuvable");

        std::size_t mark = g.mark();
        try {
            g.finish(true);
            ADD_FAILURE() << "the voice's failure did not reach the caller";
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "Fichier introuvable");
        }
        EXPECT_EQ(g.out.since(mark), (Steps{"show " + text, "prepare " + text})) << "no play after a failed prepare";
        EXPECT_EQ(g.out.text(), text);
        EXPECT_EQ(g.draw.basket().next(), number);
        EXPECT_EQ(g.draw.basket().drawn().numbers().size(), drawnBefore);
        EXPECT_EQ(describe(g.draw), before) << "the failed turn end changed the draw";
        EXPECT_FALSE(g.ui().display.running);

        // The operator gets play back: pause in an automatic draw, the
        // options and "Fermer" in a manual one.
        if (c.mode == Automatic) {
            g.draw.pause();
        } else {
            g.draw.openOptions();
            g.draw.closeOptions();
        }
        ASSERT_TRUE(g.ui().playEnabled);
        if (c.then == Then::Mended)
            g.out.mend(number);
        mark = g.mark();
        g.draw.play(c.mode);
        g.finish(c.then == Then::Mended);
        Steps expected = RevealStart;
        const Steps end = c.then == Then::Mended ? called(number) : Steps{"show " + text};
        expected.insert(expected.end(), end.begin(), end.end());
        EXPECT_EQ(g.out.since(mark), expected);
        EXPECT_EQ(g.latest(), number);
        EXPECT_EQ(g.left(), c.leftBefore - 1);
        EXPECT_EQ(g.endDisplay(), c.finallyEnds);
    }
}

// The window never ends a turn on an empty basket (play stays disabled and
// the pause countdown starts no reveal there); should one end anyway, the
// draw refuses it before asking anything of the ball or the voice.
TEST(TurnEnd, onAnEmptyBasketThrowsListIndexErrorAndChangesNothing)
{
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "after the draw ended" : "while the last number is displayed");
        Game g;
        g.draw.closeOptions();
        ASSERT_NO_FATAL_FAILURE(g.manualToLast());
        if (ended) {
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
        }
        const std::string before = describe(g.draw);
        const std::size_t mark = g.mark();
        try {
            g.draw.turnEnded(true);
            ADD_FAILURE() << "a turn end on an empty basket was accepted";
        } catch (const kalvora::ListIndexError &error) {
            EXPECT_EQ(error.index(), 0);
        }
        EXPECT_EQ(g.out.since(mark), Steps{});
        EXPECT_EQ(g.out.text(), "90");
        EXPECT_EQ(describe(g.draw), before);
        EXPECT_EQ(g.draw.basket().drawn().count(), BallCount);
    }
}

TEST(PausePicture, stopsThePauseCountdownKeepingItsCountAndEnablesPlay)
{
    Game g;
    g.draw.closeOptions();
    g.draw.play(Automatic);
    g.finish();
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
    ASSERT_FALSE(g.pauseTick());
    ASSERT_FALSE(g.pauseTick());

    const std::size_t before = g.mark();
    g.draw.pause();
    EXPECT_EQ(g.out.since(before), Steps{});
    EXPECT_FALSE(g.ui().pause.running);
    EXPECT_EQ(g.ui().pause.ticks, 2);
    EXPECT_FALSE(g.ui().pauseEnabled);
    EXPECT_TRUE(g.ui().playEnabled);
    EXPECT_EQ(g.ui().mode, Manual);

    // Play starts the next reveal at once; the pause countdown after it goes
    // on from the two ticks it kept.
    g.draw.play(Automatic);
    EXPECT_TRUE(g.out.turning());
    g.finish();
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
    EXPECT_FALSE(g.pauseTick());
    EXPECT_FALSE(g.pauseTick());
    EXPECT_TRUE(g.pauseTick());
}

TEST(OptionsPicture, opensTheOptionsFromWaitingPausedOrEnded)
{
    enum class From { Waiting, Paused, Ended };
    struct Case {
        const char *name;
        From from;
        int remaining;
    };
    const Case cases[] = {
        {"waiting", From::Waiting, 90},
        {"paused", From::Paused, 89},
        {"ended", From::Ended, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        if (c.from == From::Paused) {
            g.draw.play(Automatic);
            g.finish();
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            g.draw.pause();
        } else if (c.from == From::Ended) {
            ASSERT_NO_FATAL_FAILURE(g.manualToLast());
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
        }
        const std::size_t before = g.mark();
        g.draw.openOptions();
        const DrawState s = g.ui();
        EXPECT_EQ(g.out.since(before), Steps{});
        EXPECT_EQ(s.remaining, c.remaining);
        EXPECT_EQ(s.mode, Manual);
        EXPECT_FALSE(s.playEnabled);
        EXPECT_FALSE(s.pauseEnabled);
        EXPECT_TRUE(s.optionsShown);
    }
}

// Opening the options stops nothing: what runs finishes, a turn under way
// still takes its number, and with the draw now manual it ends in waiting
// for play, even with the panel still open.
TEST(OptionsPicture, letsWhatRunsFinishAndTheDrawThenWaitsForPlay)
{
    enum class During { Revealing, Displaying, Pausing };
    struct Case {
        const char *name;
        During during;
        int taken;
    };
    const Case cases[] = {
        {"revealing", During::Revealing, 1},
        {"displaying", During::Displaying, 1},
        {"pausing", During::Pausing, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        g.draw.play(Automatic);
        if (c.during != During::Revealing)
            g.finish();
        if (c.during == During::Pausing) {
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
        }

        g.draw.openOptions();
        if (c.during == During::Pausing) {
            ASSERT_TRUE(g.endPause()) << "the running pause countdown still starts a reveal";
            EXPECT_TRUE(g.ui().optionsShown);
        }
        if (c.during != During::Displaying)
            g.finish();
        EXPECT_EQ(g.latest(), c.taken);
        EXPECT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
        EXPECT_FALSE(g.ui().pause.running);
        EXPECT_TRUE(g.ui().playEnabled);
        EXPECT_TRUE(g.ui().optionsShown);

        g.draw.closeOptions();
        EXPECT_TRUE(g.ui().playEnabled);
        EXPECT_EQ(g.ui().mode, Manual) << "closing must not bring the automatic draw back";
    }
}

// "Vérifier un carton" from every state of the draw: the options close, an
// automatic draw or a pause countdown still running stops as the pause
// picture stops it, and what else runs goes on. The ball and the voice are
// asked nothing.
TEST(CardCheck, closesTheOptionsAndStopsAnAutomaticDrawAsPauseDoes)
{
    enum class From { Start, Waiting, Revealing, Displaying, Pausing, OptionsDuringPause, ManualTurn, Ended };
    struct Case {
        const char *name;
        From from;
        bool playAfter;     // the play picture afterwards
        bool turning;       // a turn still under way, which takes its number
        bool displayAfter;  // the display countdown goes on
        int pauseTicksKept; // the stopped pause countdown's count
    };
    const Case cases[] = {
        {"options open at start", From::Start, true, false, false, 0},
        {"waiting for play", From::Waiting, true, false, false, 0},
        {"automatic, revealing", From::Revealing, true, true, false, 0},
        {"automatic, displaying", From::Displaying, true, false, true, 0},
        {"automatic, pausing", From::Pausing, true, false, false, 2},
        {"options opened while pausing", From::OptionsDuringPause, true, false, false, 2},
        {"manual, revealing", From::ManualTurn, false, true, false, 0},
        {"ended", From::Ended, false, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        if (c.from != From::Start)
            g.draw.closeOptions();
        switch (c.from) {
        case From::Start:
        case From::Waiting:
            break;
        case From::Revealing:
            g.draw.play(Automatic);
            break;
        case From::Displaying:
            g.draw.play(Automatic);
            g.finish();
            ASSERT_EQ(g.displayTick(), DisplayOutcome::Running);
            break;
        case From::Pausing:
        case From::OptionsDuringPause:
            g.draw.play(Automatic);
            g.finish();
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            ASSERT_FALSE(g.pauseTick());
            ASSERT_FALSE(g.pauseTick());
            if (c.from == From::OptionsDuringPause)
                g.draw.openOptions();
            break;
        case From::ManualTurn:
            g.draw.play(Manual);
            break;
        case From::Ended:
            ASSERT_NO_FATAL_FAILURE(g.manualToLast());
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
            g.draw.openOptions();
            break;
        }
        const DrawState before = g.ui();
        const std::size_t mark = g.mark();

        g.draw.openCardCheck();
        const DrawState s = g.ui();
        EXPECT_EQ(g.out.since(mark), Steps{});
        EXPECT_FALSE(s.optionsShown);
        EXPECT_EQ(s.mode, Manual);
        EXPECT_FALSE(s.pauseEnabled);
        EXPECT_FALSE(s.pause.running);
        EXPECT_EQ(s.pause.ticks, c.pauseTicksKept);
        EXPECT_EQ(s.playEnabled, c.playAfter);
        EXPECT_EQ(s.turning, c.turning);
        EXPECT_EQ(g.out.turning(), c.turning);
        EXPECT_EQ(s.display.running, c.displayAfter);
        EXPECT_EQ(s.display.ticks, before.display.ticks);
        EXPECT_EQ(s.ballShown, before.ballShown);
        EXPECT_EQ(s.remaining, before.remaining);

        // A turn under way still takes its number; no pause countdown
        // follows its display.
        if (c.turning) {
            const int next = g.draw.basket().next();
            g.finish();
            EXPECT_EQ(g.latest(), next);
            EXPECT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
        } else if (c.displayAfter) {
            EXPECT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
        }
        EXPECT_FALSE(g.ui().pause.running);
    }
}

// R: the latest number's call again, only once a number has been taken and
// while no turn is under way, with the voice on; the draw itself is left as
// it was. The pause-then-play case starts a turn while the previous number's
// display countdown still runs: that turn is under way all the same.
TEST(Repeat, callsTheLatestNumberAgainOnlyBetweenTurns)
{
    enum class When {
        BeforeAnyNumber,
        FirstTurn,
        Displaying,
        Pausing,
        WaitingManual,
        TurnAfterPauseThenPlay,
        TurnStartedByPauseCountdown,
        AfterAFailedCall,
        Ended,
    };
    struct Case {
        const char *name;
        When when;
        bool voiceOn;
        int said; // the number called again, or 0: nothing
    };
    const Case cases[] = {
        {"before any number", When::BeforeAnyNumber, true, 0},
        {"during the first turn", When::FirstTurn, true, 0},
        {"while the number is displayed", When::Displaying, true, 1},
        {"with the voice off", When::Displaying, false, 0},
        {"during the pause countdown", When::Pausing, true, 1},
        {"waiting for play in a manual draw", When::WaitingManual, true, 1},
        {"during a turn after pause then play", When::TurnAfterPauseThenPlay, true, 0},
        {"during a turn started by the pause countdown", When::TurnStartedByPauseCountdown, true, 0},
        {"after the next number's call failed", When::AfterAFailedCall, true, 1},
        {"after the draw ended", When::Ended, true, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        switch (c.when) {
        case When::BeforeAnyNumber:
            break;
        case When::FirstTurn:
            g.draw.play(Automatic);
            break;
        case When::Displaying:
            g.draw.play(Automatic);
            g.finish();
            break;
        case When::Pausing:
            g.draw.play(Automatic);
            g.finish();
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            break;
        case When::WaitingManual:
            g.draw.play(Manual);
            g.finish();
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
            break;
        case When::TurnAfterPauseThenPlay:
            g.draw.play(Automatic);
            g.finish();
            g.draw.pause();
            g.draw.play(Automatic);
            ASSERT_TRUE(g.ui().display.running) << "the case needs the display countdown still running";
            break;
        case When::TurnStartedByPauseCountdown:
            g.draw.play(Automatic);
            g.finish();
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            ASSERT_TRUE(g.endPause());
            break;
        case When::AfterAFailedCall:
            g.draw.play(Automatic);
            g.finish();
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            ASSERT_TRUE(g.endPause());
            g.out.failOn(2, "Fichier introuvable");
            EXPECT_THROW(g.finish(), std::runtime_error);
            g.out.mend(2);
            break;
        case When::Ended:
            ASSERT_NO_FATAL_FAILURE(g.manualToLast());
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
            break;
        }
        EXPECT_EQ(g.ui().turning, g.out.turning()) << "the state says the ball turns when it does not, or back";
        const std::string before = describe(g.draw);
        const bool turningBefore = g.ui().turning;
        const std::size_t mark = g.mark();

        g.draw.repeatLatest(c.voiceOn);
        const Steps expected =
            c.said ? Steps{"prepare " + std::to_string(c.said), "play " + std::to_string(c.said)} : Steps{};
        EXPECT_EQ(g.out.since(mark), expected);
        EXPECT_EQ(describe(g.draw), before) << "the repeat changed the draw";
        EXPECT_EQ(g.ui().turning, turningBefore);
    }
}

// A recording that cannot be played when R is pressed: the failure reaches
// the window, and the draw is left as it was.
TEST(Repeat, withAVoiceThatCannotPrepareThrowsAndChangesNothing)
{
    Game g;
    g.draw.closeOptions();
    g.draw.play(Manual);
    g.finish();
    g.out.failOn(1, "Fichier introuvable");
    const std::string before = describe(g.draw);
    const std::size_t mark = g.mark();
    EXPECT_THROW(g.draw.repeatLatest(true), std::runtime_error);
    EXPECT_EQ(g.out.since(mark), Steps{"prepare 1"});
    EXPECT_EQ(describe(g.draw), before);
}

// The ball turns from each reveal's start to its turn's end, whichever
// event started the reveal, and a reveal started again keeps it turning.
TEST(Turning, followsTheRevealsStartsAndTheirTurnsEnds)
{
    Game g;
    g.draw.closeOptions();
    EXPECT_FALSE(g.ui().turning);
    g.draw.play(Automatic);
    EXPECT_TRUE(g.ui().turning);
    g.draw.pause();
    g.draw.play(Automatic);
    EXPECT_TRUE(g.ui().turning) << "play during a turn starts it again";
    g.finish();
    EXPECT_FALSE(g.ui().turning);
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
    EXPECT_FALSE(g.ui().turning);
    ASSERT_TRUE(g.endPause());
    EXPECT_TRUE(g.ui().turning);
    g.draw.newDraw();
    EXPECT_TRUE(g.ui().turning) << "a new draw stops no turn";
    g.finish();
    EXPECT_FALSE(g.ui().turning);
}

// A new draw whose shuffle fails (the kernel refused its randomness) leaves
// the current draw exactly as it was: the lists, the ball, play and pause,
// the countdowns. The next new draw that succeeds deals normally.
TEST(NewDraw, thatFailsLeavesTheCurrentDrawAsItWas)
{
    Game g;
    g.draw.closeOptions();
    ASSERT_NO_FATAL_FAILURE(g.automaticUntil(BallCount - 3));
    g.draw.openOptions();
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
    const std::string before = describe(g.draw);
    const std::vector<int> drawn = g.draw.basket().drawn().numbers();
    const std::vector<int> basket = g.draw.basket().basket().numbers();
    const std::size_t mark = g.mark();

    g.random.refuseReseeds("Le noyau refuse de donner des nombres aléatoires");
    EXPECT_THROW(g.draw.newDraw(), std::runtime_error);
    EXPECT_EQ(g.out.since(mark), Steps{}) << "the ball was asked to show ? for a draw that did not happen";
    EXPECT_EQ(describe(g.draw), before);
    EXPECT_EQ(g.draw.basket().drawn().numbers(), drawn);
    EXPECT_EQ(g.draw.basket().basket().numbers(), basket);

    g.random.refuseReseeds({});
    g.draw.newDraw();
    EXPECT_EQ(g.left(), BallCount);
    EXPECT_TRUE(g.draw.basket().drawn().isEmpty());
    EXPECT_EQ(g.out.since(mark), Steps{"show ?"});
}

TEST(PausePicture, duringARevealOrDisplayEnablesPlayAndNoPauseFollows)
{
    for (const bool revealing : {true, false}) {
        SCOPED_TRACE(revealing ? "revealing" : "displaying");
        Game g;
        g.draw.closeOptions();
        g.draw.play(Automatic);
        if (!revealing)
            g.finish();
        const std::size_t before = g.mark();
        g.draw.pause();
        EXPECT_EQ(g.out.since(before), Steps{}) << "the pause touched the ball or the voice";
        EXPECT_TRUE(g.ui().playEnabled);
        EXPECT_EQ(g.ui().mode, Manual);
        EXPECT_EQ(g.out.turning(), revealing);
        if (revealing)
            g.finish();
        EXPECT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
        EXPECT_FALSE(g.ui().pause.running);
    }
}

TEST(Play, duringTheDisplayWhoseCountdownEndsInTheTurnHidesTheNextNumber)
{
    Game g;
    g.draw.closeOptions();
    g.draw.play(Automatic);
    g.finish();
    g.draw.pause();
    g.draw.play(Automatic);
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
    EXPECT_FALSE(g.ui().ballShown);

    g.finish();
    EXPECT_EQ(g.out.text(), "2");
    EXPECT_FALSE(g.ui().ballShown);
    EXPECT_TRUE(g.ui().display.running);
    EXPECT_TRUE(g.ui().pause.running);
}

TEST(Play, duringTheDisplayLeavesItsCountdownRunningForTheNextNumber)
{
    Game g;
    g.draw.closeOptions();
    g.draw.play(Manual);
    g.finish();
    g.displayTick();
    g.displayTick();
    g.draw.openOptions();
    g.draw.closeOptions();
    g.draw.play(Manual);
    g.finish();
    EXPECT_EQ(g.out.text(), "2");
    EXPECT_EQ(g.displayTick(), DisplayOutcome::Running);
    EXPECT_EQ(g.displayTick(), DisplayOutcome::Running);
    EXPECT_EQ(g.displayTick(), DisplayOutcome::WaitForPlay)
        << "the second number gets only the rest of the first one's countdown";
}

TEST(PauseCountdown, endingDuringADisplayRestartsThatDisplayCount)
{
    Game g;
    g.draw.closeOptions();
    g.draw.play(Automatic);
    g.finish();
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
    // Reopening the options lets play be pressed while the pause counts on.
    g.draw.openOptions();
    g.draw.closeOptions();
    g.draw.play(Automatic);
    g.finish();
    g.displayTick();
    g.displayTick();
    g.displayTick();

    ASSERT_TRUE(g.endPause());
    EXPECT_EQ(g.ui().display.ticks, 0);
    EXPECT_TRUE(g.ui().display.running);
    for (int tick = 1; tick < Seconds; ++tick)
        ASSERT_EQ(g.displayTick(), DisplayOutcome::Running);
    EXPECT_EQ(g.displayTick(), DisplayOutcome::PauseStarted);
}

TEST(NewDraw, duringARevealLetsItFinishFromTheNewBasket)
{
    // The first draw is ascending, every later one descending.
    Game g([draws = 0](int pass, int n) mutable {
        if (pass == 0)
            ++draws;
        return draws == 1 ? 0 : n - 1;
    });
    g.draw.closeOptions();
    g.draw.play(Automatic);
    g.finish();
    g.draw.pause();
    g.draw.play(Automatic);
    g.draw.openOptions();
    g.draw.newDraw();
    EXPECT_EQ(g.out.text(), "?");
    EXPECT_TRUE(g.draw.basket().drawn().isEmpty());
    EXPECT_TRUE(g.out.turning());
    EXPECT_TRUE(g.ui().ballShown);
    EXPECT_TRUE(g.ui().display.running);

    g.finish();
    EXPECT_EQ(g.draw.basket().drawn().numbers(), std::vector<int>{90});
    EXPECT_EQ(g.out.text(), "90");
    EXPECT_EQ(g.left(), 89);
    EXPECT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
    EXPECT_FALSE(g.ui().ballShown);
}

// A setting is read at every tick; a countdown ends once its count reaches or
// passes the setting, so lowering the setting below the count cannot leave
// the countdown running for ever.
TEST(Countdown, endsWhenItsCountReachesOrPassesTheSettingReadAtEachTick)
{
    struct Case {
        const char *name;
        int loweredOrRaisedTo; // after 3 ticks at 5 seconds
        int endTick;
    };
    const Case cases[] = {
        {"unchanged", 5, 5},
        {"raised to 8", 8, 8},
        {"lowered to 4", 4, 4},
        {"lowered to the count", 3, 4},
        {"lowered below the count", 1, 4},
    };
    for (const bool display : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(display ? "display: " : "pause: ") + c.name);
            Game g;
            g.draw.closeOptions();
            g.draw.play(Automatic);
            g.finish();
            if (!display) {
                ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
            }
            auto tick = [&](int seconds) {
                if (display)
                    return g.displayTick(seconds) != DisplayOutcome::Running;
                g.pauseTick(seconds);
                return !g.ui().pause.running;
            };
            for (int t = 1; t <= 3; ++t)
                ASSERT_FALSE(tick(Seconds));
            int ended = 0;
            for (int t = 4; t <= 20 && ended == 0; ++t) {
                if (tick(c.loweredOrRaisedTo))
                    ended = t;
            }
            EXPECT_EQ(ended, c.endTick);
        }
    }
}

// A whole draw, automatic or manual: every number revealed in the order of
// the deal, each shown and called on its own turn, then the draw ends.
TEST(WholeDraw, revealsAllNinetyNumbersThenEndsAndOnlyANewDrawEnablesPlay)
{
    for (const DrawMode mode : {Automatic, Manual}) {
        SCOPED_TRACE(mode == Automatic ? "automatic" : "manual");
        Game g;
        g.draw.closeOptions();
        g.out.clearLog();
        if (mode == Automatic) {
            ASSERT_NO_FATAL_FAILURE(g.automaticUntil(0));
        } else {
            ASSERT_NO_FATAL_FAILURE(g.manualToLast());
        }
        ASSERT_EQ(g.draw.basket().drawn().count(), BallCount);
        Steps expected;
        for (int n = 1; n <= BallCount; ++n) {
            expected.insert(expected.end(), RevealStart.begin(), RevealStart.end());
            const Steps end = called(n);
            expected.insert(expected.end(), end.begin(), end.end());
        }
        EXPECT_EQ(g.out.log(), expected);

        for (int tick = 1; tick < Seconds; ++tick) {
            ASSERT_EQ(g.displayTick(), DisplayOutcome::Running);
            EXPECT_EQ(g.ui().remaining, 0);
            EXPECT_FALSE(g.ui().over) << "the draw is over only once the last number's display ends";
            EXPECT_FALSE(g.ui().playEnabled);
        }
        EXPECT_EQ(g.displayTick(), DisplayOutcome::DrawOver);
        EXPECT_EQ(g.out.log().size(), expected.size()) << "the draw's end asked the ball or the voice";
        expectDrawOverAndRecoverable(g);
    }
}

// In each path below a click or a reveal that goes on meanwhile meets a
// basket that is empty or about to be emptied. Play must stay disabled, so
// that no reveal can start on an empty basket, and the draw ends normally.
TEST(EmptyBasket, pauseDuringTheLastDisplayLeavesPlayDisabled)
{
    Game g;
    g.draw.closeOptions();
    ASSERT_NO_FATAL_FAILURE(g.automaticUntil(0));
    g.draw.pause();
    EXPECT_FALSE(g.ui().playEnabled);
    EXPECT_FALSE(g.ui().pauseEnabled);
    EXPECT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
    expectDrawOverAndRecoverable(g);
}

// Options opened while the last number is still in the basket and closed
// once it was taken by a reveal that went on meanwhile.
TEST(EmptyBasket, fermerAfterTheLastNumberWasTakenLeavesPlayDisabled)
{
    enum class LastTakenBy { Turn, PauseCountdown };
    struct Case {
        const char *name;
        LastTakenBy takenBy;
        bool closeAfterDrawOver;
    };
    const Case cases[] = {
        {"turn, closed while displayed", LastTakenBy::Turn, false},
        {"turn, closed after the end", LastTakenBy::Turn, true},
        {"pause countdown, closed while displayed", LastTakenBy::PauseCountdown, false},
        {"pause countdown, closed after the end", LastTakenBy::PauseCountdown, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        ASSERT_NO_FATAL_FAILURE(g.automaticUntil(1));
        ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
        if (c.takenBy == LastTakenBy::Turn) {
            ASSERT_TRUE(g.endPause());
            g.draw.openOptions();
        } else {
            g.draw.openOptions();
            ASSERT_TRUE(g.endPause());
        }
        EXPECT_EQ(g.left(), 1);
        g.finish();
        ASSERT_EQ(g.left(), 0);
        if (c.closeAfterDrawOver) {
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
        }
        g.draw.closeOptions();
        EXPECT_FALSE(g.ui().playEnabled);
        if (!c.closeAfterDrawOver) {
            EXPECT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
        }
        expectDrawOverAndRecoverable(g);
    }
}

// Pause or "Fermer" during the last number's turn enable play while that
// number is still in the basket; taking it disables play again.
TEST(EmptyBasket, takingTheLastNumberDisablesPlayEnabledDuringItsTurn)
{
    for (const bool byPause : {true, false}) {
        SCOPED_TRACE(byPause ? "pause" : "options and Fermer");
        Game g;
        g.draw.closeOptions();
        ASSERT_NO_FATAL_FAILURE(g.automaticUntil(1));
        ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
        ASSERT_TRUE(g.endPause());
        if (byPause) {
            g.draw.pause();
        } else {
            g.draw.openOptions();
            g.draw.closeOptions();
        }
        ASSERT_TRUE(g.ui().playEnabled);
        g.finish();
        EXPECT_FALSE(g.ui().playEnabled);
        EXPECT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
        expectDrawOverAndRecoverable(g);
    }
}

// Play after a pause, pressed while the second-to-last number is displayed:
// the display ends during the turn and starts a pause countdown, and the
// turn takes the last number. Whichever countdown ends first, no reveal
// starts and the draw ends with nothing left running.
TEST(EmptyBasket, pauseCountdownRunningAfterTheLastNumberStartsNoReveal)
{
    for (const bool pauseEndsFirst : {true, false}) {
        SCOPED_TRACE(pauseEndsFirst ? "pause countdown ends first" : "display countdown ends first");
        Game g;
        g.draw.closeOptions();
        ASSERT_NO_FATAL_FAILURE(g.automaticUntil(1));
        g.draw.pause();
        g.draw.play(Automatic);
        ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
        g.finish();
        ASSERT_EQ(g.left(), 0);
        EXPECT_FALSE(g.ui().playEnabled);
        ASSERT_TRUE(g.ui().pause.running);

        if (pauseEndsFirst) {
            EXPECT_FALSE(g.endPause()) << "a reveal started on an empty basket";
            EXPECT_FALSE(g.ui().pause.running);
            EXPECT_FALSE(g.out.turning());
            EXPECT_EQ(g.ui().pause.ticks, 0);
        }
        EXPECT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
        expectDrawOverAndRecoverable(g);
    }
}

// ---- The hall's own cage ("Tirage au boulier") ----

namespace {

// The deal's order without the numbers drawn: what the basket must hold.
std::vector<int> dealWithout(const std::vector<int> &deal, const kalvora::NumberList &drawn)
{
    std::vector<int> left;
    for (int n : deal)
        if (!drawn.contains(n))
            left.push_back(n);
    return left;
}

// Ready for calls from the cage: the options closed, the entry opened.
void openCage(Game &g)
{
    g.draw.closeOptions();
    g.draw.play(Cage);
    g.out.clearLog();
}

} // namespace

// A whole draw from the cage, the balls typed in an order of the hall's own
// (not the deal's): each lands at once, with no "?" and no turn, is called,
// taken and shown for the display seconds, after which play (which opens
// the entry) is enabled again. After the 90th the draw ends as usual.
TEST(Cage, aWholeDrawOfNinetyTypedNumbersLandsEachAtOnceThenEnds)
{
    Game g(kalvora::test::seeded(2812));
    openCage(g);
    const std::vector<int> deal = g.random.dealtOrder();
    ASSERT_EQ(deal.size(), static_cast<std::size_t>(BallCount));
    std::vector<int> typed;
    for (int i = 0; i < BallCount; ++i)
        typed.push_back((i * 37) % BallCount + 1); // 37 is prime to 90: each once
    Steps expected;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const int number = typed[i];
        SCOPED_TRACE("call " + std::to_string(number));
        g.call(number);
        const Steps landed = called(number);
        expected.insert(expected.end(), landed.begin(), landed.end());
        const DrawState s = g.ui();
        EXPECT_EQ(s.mode, Cage);
        EXPECT_EQ(g.latest(), number);
        EXPECT_EQ(s.remaining, BallCount - static_cast<int>(i) - 1);
        EXPECT_TRUE(s.ballShown);
        EXPECT_TRUE(s.display.running);
        EXPECT_FALSE(s.pauseEnabled);
        EXPECT_FALSE(s.turning);
        EXPECT_TRUE(s.canTakeBack);
        EXPECT_EQ(g.draw.basket().basket().numbers(), dealWithout(deal, g.draw.basket().drawn()))
            << "the basket left its deal's order";
        if (i + 1 < typed.size()) {
            EXPECT_TRUE(s.playEnabled) << "play opens the entry";
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
        }
    }
    EXPECT_EQ(g.out.log(), expected) << "a call started a turn or asked something else";
    EXPECT_EQ(g.draw.basket().drawn().numbers(), typed);
    EXPECT_FALSE(g.ui().playEnabled) << "play enabled on an empty basket";
    EXPECT_FALSE(g.ui().over) << "over before the last ball's display ends";
    EXPECT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
    EXPECT_FALSE(g.ui().ballShown);
    EXPECT_EQ(g.ui().mode, Cage) << "the last ball can still be taken back";
    EXPECT_TRUE(g.ui().canTakeBack);
}

// What an entry in the cage's band comes to: a ball that lands, nothing for
// an empty entry, or a refusal, its kind and what it names. A refusal or an
// empty entry changes nothing: the lists and the state stay, the ball and
// the voice are asked nothing. The entry is read before the draw is asked:
// text that is no number is refused as such even during a turn, and a
// number already out is named as the basket knows it ("034" is 34).
TEST(Cage, anEntryLandsDoesNothingOrIsRefusedWithItsReason)
{
    using Outcome = kalvora::CageCall::Outcome;
    using Refusal = kalvora::CageRefusal;
    const auto notANumber = [](const std::string &word) {
        return Refusal{.kind = Refusal::Kind::NotABallNumber, .word = word};
    };
    const auto alreadyOut = [](int number) { return Refusal{.kind = Refusal::Kind::AlreadyOut, .number = number}; };
    const Refusal stillTurning{.kind = Refusal::Kind::StillTurning};
    const std::function<void(Game &)> cageOpen = [](Game &g) { openCage(g); };
    const std::function<void(Game &)> calledBefore = [](Game &g) {
        openCage(g);
        g.call(34);
    };
    const std::function<void(Game &)> turning = [](Game &g) {
        g.draw.closeOptions();
        g.draw.play(Automatic);
        g.draw.play(Cage);
    };
    struct Case {
        const char *name;
        std::function<void(Game &)> setUp;
        std::string typed;
        Outcome outcome;
        int number;          // the ball landed, or 0
        kalvora::CageRefusal refusal; // none unless refused
    };
    const Case cases[] = {
        {"a number", cageOpen, "34", Outcome::Landed, 34, {}},
        {"a leading zero", cageOpen, "07", Outcome::Landed, 7, {}},
        {"blanks round it", cageOpen, " 90\t", Outcome::Landed, 90, {}},
        {"empty", cageOpen, "", Outcome::Nothing, 0, {}},
        {"blank", cageOpen, "  \t", Outcome::Nothing, 0, {}},
        {"above 90", cageOpen, "91", Outcome::Refused, 0, notANumber("91")},
        {"zero", cageOpen, "0", Outcome::Refused, 0, notANumber("0")},
        {"two numbers", cageOpen, " 3 4 ", Outcome::Refused, 0, notANumber("3 4")},
        {"a word", cageOpen, "quine", Outcome::Refused, 0, notANumber("quine")},
        {"called twice", calledBefore, "34", Outcome::Refused, 0, alreadyOut(34)},
        {"called twice, typed with a zero", calledBefore, "034", Outcome::Refused, 0, alreadyOut(34)},
        {"drawn by the program before", [](Game &g) {
             g.draw.closeOptions();
             g.draw.play(Manual);
             g.finish();
             g.draw.play(Cage);
         }, "1", Outcome::Refused, 0, alreadyOut(1)},
        {"a turn under way", turning, "50", Outcome::Refused, 0, stillTurning},
        {"a turn under way, no number", turning, "91", Outcome::Refused, 0, notANumber("91")},
        {"a turn under way, empty", turning, "", Outcome::Nothing, 0, {}},
        {"after the 90th", [](Game &g) {
             openCage(g);
             for (int n = 1; n <= BallCount; ++n)
                 g.call(n, false);
             g.endDisplay();
         }, "90", Outcome::Refused, 0, alreadyOut(90)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        c.setUp(g);
        const std::string before = describe(g.draw);
        const auto drawn = g.draw.basket().drawn().numbers();
        const auto basket = g.draw.basket().basket().numbers();
        const std::size_t mark = g.mark();
        const kalvora::CageCall result = g.draw.call(c.typed, true);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.number, c.number);
        EXPECT_EQ(result.refusal, c.refusal);
        if (c.outcome == Outcome::Landed) {
            EXPECT_EQ(g.out.since(mark), called(c.number));
            EXPECT_EQ(g.latest(), c.number);
            EXPECT_EQ(g.left(), static_cast<int>(basket.size()) - 1);
            continue;
        }
        EXPECT_EQ(describe(g.draw), before);
        EXPECT_EQ(g.draw.basket().drawn().numbers(), drawn);
        EXPECT_EQ(g.draw.basket().basket().numbers(), basket);
        EXPECT_EQ(g.out.since(mark), Steps{});
    }
}

// The turn under way when the cage was chosen gives its number; then the
// cage's calls are taken again.
TEST(Cage, aTurnStartedBeforeGivesItsNumberThenCallsLand)
{
    Game g;
    g.draw.closeOptions();
    g.draw.play(Automatic);
    g.draw.play(Cage);
    EXPECT_TRUE(g.ui().turning);
    EXPECT_FALSE(g.ui().canTakeBack);
    g.finish();
    EXPECT_EQ(g.latest(), 1);
    EXPECT_FALSE(g.ui().canTakeBack) << "the program's own number could be taken back";
    g.call(50);
    EXPECT_EQ(g.latest(), 50);
    EXPECT_TRUE(g.ui().canTakeBack);
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay) << "no pause countdown from the cage";
}

// Choosing the cage stops an automatic draw as pause does, keeping the
// pause count, and reveals nothing: play stays enabled to open the entry.
TEST(Cage, choosingItStopsAnAutomaticDrawAndRevealsNothing)
{
    Game g;
    g.draw.closeOptions();
    ASSERT_NO_FATAL_FAILURE(g.automaticUntil(BallCount - 1));
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
    ASSERT_FALSE(g.pauseTick());
    ASSERT_FALSE(g.pauseTick());
    const std::size_t mark = g.mark();
    g.draw.play(Cage);
    const DrawState s = g.ui();
    EXPECT_EQ(g.out.since(mark), Steps{}) << "choosing the cage revealed a number";
    EXPECT_EQ(s.mode, Cage);
    EXPECT_FALSE(s.pause.running);
    EXPECT_EQ(s.pause.ticks, 2);
    EXPECT_FALSE(s.pauseEnabled);
    EXPECT_TRUE(s.playEnabled);
    EXPECT_FALSE(s.optionsShown);
    EXPECT_FALSE(s.canTakeBack);
}

// Each call shows its ball for the whole display seconds, even when the
// previous ball's countdown had already counted some of them.
TEST(Cage, eachCallRestartsTheDisplayCountdown)
{
    Game g;
    openCage(g);
    g.call(7);
    ASSERT_EQ(g.displayTick(), DisplayOutcome::Running);
    ASSERT_EQ(g.displayTick(), DisplayOutcome::Running);
    g.call(8);
    EXPECT_EQ(g.ui().display.ticks, 0);
    for (int tick = 1; tick < Seconds; ++tick)
        ASSERT_EQ(g.displayTick(), DisplayOutcome::Running);
    EXPECT_EQ(g.displayTick(), DisplayOutcome::WaitForPlay);
}

// A call whose voice cannot be prepared stops after the ball shows it, as a
// turn's end does: the number stays in the basket, the failure reaches the
// window, and the same call lands once the recording is mended.
TEST(Cage, aCallWhoseVoiceFailsLeavesTheNumberInTheBasket)
{
    Game g;
    openCage(g);
    g.out.failOn(12, "Fichier introuvable");
    EXPECT_THROW(g.draw.call("12", true), std::runtime_error);
    EXPECT_EQ(g.out.log(), (Steps{"show 12", "prepare 12"}));
    EXPECT_EQ(g.left(), BallCount);
    EXPECT_FALSE(g.ui().display.running);
    EXPECT_FALSE(g.ui().canTakeBack);
    g.out.mend(12);
    g.call(12);
    EXPECT_EQ(g.latest(), 12);
}

// Ctrl+Z, at the start, in the middle and after the 90th: the latest ball
// called goes back to its place in the deal's order, the one before becomes
// the latest, the ball panel hides and the display countdown stops; each
// further one takes one more back, down to none, and then nothing changes.
TEST(Cage, takeBackReturnsTheLatestCallsOneByOneToTheirPlaceInTheDeal)
{
    struct Case {
        const char *name;
        int calledFirst; // balls called before the corrections
        int takenBack;   // Ctrl+Z pressed, the last ones with nothing left
    };
    const Case cases[] = {
        {"at the start", 1, 3},
        {"in the middle", 40, 5},
        {"after the 90th", BallCount, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g(kalvora::test::seeded(77));
        openCage(g);
        const std::vector<int> deal = g.random.dealtOrder();
        std::vector<int> typed;
        for (int i = 0; i < c.calledFirst; ++i)
            typed.push_back(BallCount - i); // 90, 89, ...
        for (int number : typed)
            g.call(number);
        if (c.calledFirst == BallCount) {
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
            EXPECT_FALSE(g.ui().playEnabled);
        }
        g.out.clearLog();
        int lastTaken = 0;
        for (int press = 0; press < c.takenBack; ++press) {
            SCOPED_TRACE("Ctrl+Z number " + std::to_string(press + 1));
            const std::string before = describe(g.draw);
            const int taken = g.draw.takeBack();
            if (typed.empty()) {
                EXPECT_EQ(taken, 0);
                EXPECT_EQ(describe(g.draw), before) << "nothing left to take back, yet something changed";
                continue;
            }
            EXPECT_EQ(taken, typed.back());
            lastTaken = taken;
            typed.pop_back();
            const DrawState s = g.ui();
            EXPECT_EQ(g.draw.basket().drawn().numbers(), typed);
            EXPECT_EQ(g.draw.basket().basket().numbers(), dealWithout(deal, g.draw.basket().drawn()));
            EXPECT_EQ(s.remaining, BallCount - static_cast<int>(typed.size()));
            EXPECT_FALSE(s.ballShown);
            EXPECT_FALSE(s.display.running);
            EXPECT_EQ(s.display.ticks, 0);
            EXPECT_FALSE(s.over);
            EXPECT_TRUE(s.playEnabled);
            EXPECT_EQ(s.mode, Cage);
            EXPECT_EQ(s.canTakeBack, !typed.empty());
        }
        EXPECT_EQ(g.out.log(), Steps{}) << "taking back asked the ball or the voice";
        // A ball taken back can be called again.
        g.call(lastTaken);
        EXPECT_EQ(g.latest(), lastTaken);
    }
}

// No draw but the cage's ever takes a number back, and a number the program
// drew itself stays drawn, whatever the cage's calls around it.
TEST(Cage, takeBackNeverTouchesANumberTheProgramDrew)
{
    struct Case {
        const char *name;
        std::function<void(Game &)> play;
        std::vector<int> drawnAfter; // after Ctrl+Z until it does nothing
    };
    const Case cases[] = {
        {"automatic", [](Game &g) { g.draw.closeOptions(); g.automaticUntil(BallCount - 2); }, {1, 2}},
        {"manual", [](Game &g) { g.draw.closeOptions(); g.draw.play(Manual); g.finish(); }, {1}},
        {"automatic, paused", [](Game &g) {
             g.draw.closeOptions();
             g.automaticUntil(BallCount - 1);
             g.draw.pause();
         }, {1}},
        {"manual then the cage", [](Game &g) {
             g.draw.closeOptions();
             g.draw.play(Manual);
             g.finish();
             g.draw.play(Cage);
             g.call(60);
             g.call(61);
         }, {1}},
        {"the cage, then a reveal, then the cage", [](Game &g) {
             openCage(g);
             g.call(60);
             g.draw.play(Manual);
             g.finish();
             g.draw.play(Cage);
             g.call(61);
         }, {60, 1}},
        {"the cage, the options opened", [](Game &g) {
             openCage(g);
             g.call(60);
             g.draw.openOptions();
         }, {60}},
        {"the cage, the options opened, another mode chosen and closed", [](Game &g) {
             openCage(g);
             g.call(60);
             g.draw.openOptions();
             g.draw.choose(Manual);
             g.draw.closeOptions();
         }, {60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        c.play(g);
        for (int press = 0; press < 4; ++press)
            g.draw.takeBack();
        EXPECT_EQ(g.draw.basket().drawn().numbers(), c.drawnAfter);
        EXPECT_FALSE(g.ui().canTakeBack);
        EXPECT_EQ(g.draw.takeBack(), 0);
    }
}

// The options opened and closed again, with the cage still chosen, or the
// card check opened: Ctrl+Z still takes the latest calls back, one by one.
TEST(Cage, takeBackWorksAfterThePanelsWereOpenedAndClosed)
{
    const std::vector<std::pair<const char *, std::function<void(Game &)>>> panels = {
        {"options opened and closed", [](Game &g) { g.draw.openOptions(); g.draw.closeOptions(); }},
        {"options opened, the cage chosen again, closed",
         [](Game &g) {
             g.draw.openOptions();
             g.draw.choose(Cage);
             g.draw.closeOptions();
         }},
        {"card check", [](Game &g) { g.draw.openCardCheck(); }},
    };
    for (const auto &[name, panel] : panels) {
        SCOPED_TRACE(name);
        Game g;
        openCage(g);
        g.call(60);
        g.call(61);
        panel(g);
        EXPECT_TRUE(g.ui().cageKeysLive);
        EXPECT_TRUE(g.ui().canTakeBack);
        EXPECT_EQ(g.draw.takeBack(), 61);
        EXPECT_EQ(g.draw.takeBack(), 60);
        EXPECT_EQ(g.draw.takeBack(), 0);
        EXPECT_EQ(g.left(), BallCount);
    }
}

// The cage's keys (its digits, Enter, Ctrl+Z) are live while the cage is
// the mode chosen and the options are closed, whatever the draw mode says.
TEST(Cage, itsKeysAreLiveWhileItIsChosenAndTheOptionsAreClosed)
{
    struct Case {
        const char *name;
        std::function<void(Game &)> steps;
        bool live;
    };
    const Case cases[] = {
        {"at start", [](Game &) {}, false},
        {"cage chosen, options still open", [](Game &g) { g.draw.choose(Cage); }, false},
        {"cage chosen, closed", [](Game &g) { g.draw.choose(Cage); g.draw.closeOptions(); }, true},
        {"the entry opened by play", [](Game &g) { openCage(g); }, true},
        {"a call, then the options opened", [](Game &g) {
             openCage(g);
             g.call(5);
             g.draw.openOptions();
         }, false},
        {"a call, the options opened and closed", [](Game &g) {
             openCage(g);
             g.call(5);
             g.draw.openOptions();
             g.draw.closeOptions();
         }, true},
        {"manual chosen instead, closed", [](Game &g) {
             openCage(g);
             g.draw.openOptions();
             g.draw.choose(Manual);
             g.draw.closeOptions();
         }, false},
        {"play in a manual draw", [](Game &g) { openCage(g); g.draw.play(Manual); }, false},
        {"a new draw keeps the choice", [](Game &g) {
             openCage(g);
             g.draw.openOptions();
             g.draw.newDraw();
             g.draw.closeOptions();
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        c.steps(g);
        EXPECT_EQ(g.ui().cageKeysLive, c.live);
    }
}

// The cage chosen in the options while an automatic draw's pause
// countdown runs: the countdown stops at once with its count, and the
// program lands no number of its own, however long the options stay open;
// a turn already under way still gives its number, and no pause follows it.
TEST(Cage, choosingItInTheOptionsStopsThePauseCountdownAtOnce)
{
    for (const bool turning : {false, true}) {
        SCOPED_TRACE(turning ? "a turn under way" : "the pause countdown");
        Game g;
        g.draw.closeOptions();
        g.draw.play(Automatic);
        g.finish();
        ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
        ASSERT_FALSE(g.pauseTick());
        if (turning) {
            for (int tick = 2; tick <= Seconds; ++tick)
                g.pauseTick();
            ASSERT_TRUE(g.ui().turning);
        }
        g.draw.openOptions();
        const std::size_t mark = g.mark();
        g.draw.choose(Cage);
        DrawState s = g.ui();
        EXPECT_FALSE(s.pause.running);
        EXPECT_EQ(s.pause.ticks, turning ? 0 : 1);
        EXPECT_NE(s.mode, Automatic);
        // A tick already on its way finds the countdown stopped.
        for (int tick = 0; tick < 2 * Seconds; ++tick)
            EXPECT_FALSE(g.pauseTick());
        if (turning) {
            g.finish();
            EXPECT_EQ(g.latest(), 2);
            EXPECT_FALSE(g.ui().canTakeBack) << "the program's own number could be taken back";
            g.draw.closeOptions();
            EXPECT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
        }
        g.draw.closeOptions();
        s = g.ui();
        EXPECT_FALSE(s.pause.running);
        EXPECT_FALSE(s.turning);
        EXPECT_TRUE(s.cageKeysLive);
        EXPECT_EQ(g.draw.basket().drawn().count(), turning ? 2 : 1);
        const Steps asked = g.out.since(mark);
        EXPECT_EQ(asked, turning ? called(2) : Steps{});
    }
}

// Only a call from the cage starts the display countdown's second anew; a
// reveal keeps the countdown's pace.
TEST(Cage, aCallRestartsTheDisplayCountdownsSecondAndARevealDoesNot)
{
    Game g;
    g.draw.closeOptions();
    g.draw.play(Manual);
    g.finish();
    EXPECT_EQ(g.ui().display.restarts, 0);
    g.draw.play(Cage);
    g.call(7);
    EXPECT_EQ(g.ui().display.restarts, 1);
    g.displayTick();
    g.call(8);
    EXPECT_EQ(g.ui().display.restarts, 2);
    EXPECT_EQ(g.ui().display.ticks, 0);
}

// A new draw forgets the calls: nothing of the old draw can be taken back.
TEST(Cage, aNewDrawLeavesNothingToTakeBack)
{
    Game g;
    openCage(g);
    g.call(5);
    g.draw.openOptions();
    g.draw.newDraw();
    g.draw.closeOptions();
    g.draw.play(Cage);
    EXPECT_FALSE(g.ui().canTakeBack);
    EXPECT_EQ(g.draw.takeBack(), 0);
    EXPECT_EQ(g.left(), BallCount);
}

// The card check and R work in a draw from the cage as in the others: the
// check keeps the draw from the cage (its balls can still be taken back),
// and R says the latest ball called again.
TEST(Cage, theCardCheckAndTheRepeatWorkTheSame)
{
    Game g;
    openCage(g);
    g.call(34);
    g.draw.openCardCheck();
    EXPECT_EQ(g.ui().mode, Cage);
    EXPECT_TRUE(g.ui().canTakeBack);
    EXPECT_TRUE(g.ui().display.running);
    const std::size_t mark = g.mark();
    g.draw.repeatLatest(true);
    EXPECT_EQ(g.out.since(mark), (Steps{"prepare 34", "play 34"}));
    EXPECT_EQ(g.draw.takeBack(), 34);
}

// Ctrl+Z right after "Nouveau tirage" brings back the draw it discarded as
// it stood: the drawn list, the basket in its order, the count, its end, its
// calls from the cage still to take back, and play as "Fermer" or the options
// picture leave it. The whole state is compared with a copy of the draw that
// never saw the new draw, given the same click when there is one.
TEST(NewDrawTakenBack, bringsBackTheDiscardedDrawExactlyAsItStood)
{
    struct Case {
        const char *name;
        std::function<void(Game &)> standing; // leaves the options open
    };
    const Case cases[] = {
        {"12 out, automatic, the options open",
         [](Game &g) {
             g.draw.closeOptions();
             g.automaticUntil(BallCount - 12);
             g.draw.openOptions();
             ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
         }},
        {"paused during its pause countdown",
         [](Game &g) {
             g.draw.closeOptions();
             g.automaticUntil(BallCount - 12);
             ASSERT_EQ(g.endDisplay(), DisplayOutcome::PauseStarted);
             g.pauseTick();
             g.pauseTick();
             g.draw.pause();
             g.draw.openOptions();
         }},
        {"ended",
         [](Game &g) {
             g.draw.closeOptions();
             g.manualToLast();
             ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
             g.draw.openOptions();
         }},
        {"from the cage, its calls still to take back",
         [](Game &g) {
             openCage(g);
             g.call(34);
             g.call(7);
             g.call(56);
             ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
             g.draw.openOptions();
         }},
    };
    enum class Then { Nothing, Fermer, OptionsPicture };
    const std::pair<Then, const char *> clicks[] = {
        {Then::Nothing, ""}, {Then::Fermer, ", then Fermer"}, {Then::OptionsPicture, ", then the options picture"}};
    for (const Case &c : cases) {
        for (const auto &[then, click] : clicks) {
            SCOPED_TRACE(std::string(c.name) + click);
            Game g;
            ASSERT_NO_FATAL_FAILURE(c.standing(g));
            kalvora::Draw stood(g.draw);
            const std::vector<int> order = g.draw.basket().order();
            const std::vector<int> drawn = g.draw.basket().drawn().numbers();
            EXPECT_FALSE(g.ui().canTakeBackNewDraw);

            g.draw.newDraw();
            ASSERT_TRUE(g.ui().canTakeBackNewDraw);
            if (then == Then::Fermer) {
                g.draw.closeOptions();
                stood.closeOptions();
            } else if (then == Then::OptionsPicture) {
                g.draw.openOptions();
                stood.openOptions();
            }
            const std::size_t mark = g.mark();
            ASSERT_TRUE(g.draw.takeBackNewDraw());
            // The take-back touches no ball: it still shows the new draw's "?".
            DrawState expected = stood.state();
            expected.ballNumber = std::nullopt;
            EXPECT_EQ(g.ui(), expected) << describe(g.draw) << "\ninstead of\n" << describe(stood);
            EXPECT_EQ(g.draw.basket().order(), order);
            EXPECT_EQ(g.draw.basket().drawn().numbers(), drawn);
            EXPECT_EQ(g.out.since(mark), Steps{}) << "the take-back asked the ball or the voice";
            EXPECT_FALSE(g.ui().canTakeBackNewDraw);
            EXPECT_FALSE(g.draw.takeBackNewDraw()) << "a second Ctrl+Z brought something back";
        }
    }

    // The ended draw stays ended: "Fermer" leaves play disabled.
    Game g;
    g.draw.closeOptions();
    ASSERT_NO_FATAL_FAILURE(g.manualToLast());
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
    g.draw.openOptions();
    g.draw.newDraw();
    ASSERT_TRUE(g.draw.takeBackNewDraw());
    g.draw.closeOptions();
    EXPECT_TRUE(g.ui().over);
    EXPECT_FALSE(g.ui().playEnabled);
}

// Once the new draw has taken a number or started a reveal, the draw it
// discarded stays discarded; so it does when there was none to keep.
TEST(NewDrawTakenBack, isRefusedOnceTheNewDrawHasTakenANumberOrStartedAReveal)
{
    struct Case {
        const char *name;
        std::function<void(Game &)> after; // what follows the new draw
    };
    const Case cases[] = {
        {"a number revealed",
         [](Game &g) {
             g.draw.closeOptions();
             g.draw.play(Manual);
             g.finish();
         }},
        {"a reveal under way",
         [](Game &g) {
             g.draw.closeOptions();
             g.draw.play(Manual);
         }},
        {"a reveal whose call failed, nothing taken",
         [](Game &g) {
             g.draw.closeOptions();
             g.draw.play(Automatic);
             g.out.failOn(1, "Fichier introuvable");
             EXPECT_THROW(g.finish(), std::runtime_error);
             ASSERT_EQ(g.left(), BallCount);
         }},
        {"a ball called from the cage",
         [](Game &g) {
             openCage(g);
             g.call(5);
         }},
        {"a ball called from the cage and taken back",
         [](Game &g) {
             openCage(g);
             g.call(5);
             ASSERT_EQ(g.draw.takeBack(), 5);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.draw.closeOptions();
        ASSERT_NO_FATAL_FAILURE(g.automaticUntil(BallCount - 12));
        g.draw.openOptions();
        g.draw.newDraw();
        ASSERT_NO_FATAL_FAILURE(c.after(g));
        const DrawState before = g.ui();
        const std::vector<int> order = g.draw.basket().order();
        EXPECT_FALSE(before.canTakeBackNewDraw);
        EXPECT_FALSE(g.draw.takeBackNewDraw());
        EXPECT_EQ(g.ui(), before);
        EXPECT_EQ(g.draw.basket().order(), order);
    }

    // Nothing came before the first draw, nor was out in a draw discarded.
    Game g;
    EXPECT_FALSE(g.ui().canTakeBackNewDraw);
    EXPECT_FALSE(g.draw.takeBackNewDraw());
    g.draw.newDraw();
    EXPECT_FALSE(g.ui().canTakeBackNewDraw);
    EXPECT_FALSE(g.draw.takeBackNewDraw());
    EXPECT_EQ(g.left(), BallCount);
}

// "Nouveau tirage" clicked twice: the second click discards a draw with
// nothing out, and Ctrl+Z still brings back the draw that had numbers out.
TEST(NewDrawTakenBack, afterASecondNewDrawBringsBackTheDrawWithNumbersOut)
{
    Game g(kalvora::test::seeded(39));
    g.draw.closeOptions();
    ASSERT_NO_FATAL_FAILURE(g.automaticUntil(BallCount - 12));
    g.draw.openOptions();
    const std::vector<int> order = g.draw.basket().order();
    g.draw.newDraw();
    g.draw.newDraw();
    ASSERT_NE(g.draw.basket().order(), order);
    ASSERT_TRUE(g.draw.takeBackNewDraw());
    EXPECT_EQ(g.draw.basket().order(), order);
    EXPECT_EQ(g.draw.basket().drawn().count(), 12);
}

// The last number's display still ran at the new draw: brought back, the
// draw ends as that display's end would have ended it, at once when it ended
// meanwhile, else at its end.
TEST(NewDrawTakenBack, ofADrawOnItsLastDisplayEndsItWhenThatDisplayEnds)
{
    for (const bool endedMeanwhile : {true, false}) {
        SCOPED_TRACE(endedMeanwhile ? "display ended meanwhile" : "display still running");
        Game g;
        g.draw.closeOptions();
        ASSERT_NO_FATAL_FAILURE(g.manualToLast());
        g.draw.openOptions();
        g.draw.newDraw();
        if (endedMeanwhile) {
            // In the new draw, whose basket is full, the display's end enables play.
            ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
        }
        ASSERT_TRUE(g.draw.takeBackNewDraw());
        EXPECT_EQ(g.left(), 0);
        EXPECT_FALSE(g.ui().playEnabled);
        if (!endedMeanwhile) {
            EXPECT_FALSE(g.ui().over);
            EXPECT_EQ(g.endDisplay(), DisplayOutcome::DrawOver);
        }
        expectDrawOverAndRecoverable(g);
    }
}

// The count of numbers taken goes up at each number taken, by a turn or
// from the cage, and never down: a failed call, a ball taken back, a new
// draw and its take-back leave it as it is.
TEST(NumbersTaken, countsEveryNumberTakenAndNeverGoesDown)
{
    Game g;
    EXPECT_EQ(g.ui().numbersTaken, 0);
    g.draw.closeOptions();
    g.draw.play(Manual);
    g.finish();
    EXPECT_EQ(g.ui().numbersTaken, 1) << "a turn's end";
    ASSERT_EQ(g.endDisplay(), DisplayOutcome::WaitForPlay);
    g.draw.play(Manual);
    g.out.failOn(2, "Fichier introuvable");
    EXPECT_THROW(g.finish(), std::runtime_error);
    EXPECT_EQ(g.ui().numbersTaken, 1) << "a call that failed";
    g.draw.play(Cage);
    g.call(40);
    EXPECT_EQ(g.ui().numbersTaken, 2) << "a ball from the cage";
    ASSERT_EQ(g.draw.takeBack(), 40);
    EXPECT_EQ(g.ui().numbersTaken, 2) << "a ball taken back";
    g.call(40);
    EXPECT_EQ(g.ui().numbersTaken, 3) << "the same ball called again";
    g.draw.openOptions();
    g.draw.newDraw();
    EXPECT_EQ(g.ui().numbersTaken, 3) << "a new draw";
    ASSERT_TRUE(g.draw.takeBackNewDraw());
    EXPECT_EQ(g.ui().numbersTaken, 3) << "a new draw taken back";
}
