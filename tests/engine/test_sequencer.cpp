#include "sequencer.h"
#include "scriptedrandom.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using kalvora::BallCount;
using kalvora::Controls;
using kalvora::DisplayEnd;
using kalvora::DrawOverText;
using kalvora::remainingText;
using kalvora::Sequencer;
using kalvora::test::ScriptedRandom;

namespace {

// The design's display and pause seconds.
constexpr int Seconds = 5;

// One window's draw: a source that always picks the smallest number, so the
// basket holds "1" .. "90" in order, and the sequencer after the window's
// creation. The helpers run the handlers the way the window's events do.
struct Draw
{
    explicit Draw(ScriptedRandom::Rule rule = kalvora::test::smallestFirst())
        : random(std::move(rule))
    {
        seq.startUp();
    }
    Draw(const Draw &) = delete;
    Draw &operator=(const Draw &) = delete;

    const Controls &ui() const { return seq.controls(); }
    int left() const { return seq.basket().remaining(); }
    const std::string &latest() const
    {
        const auto &drawn = seq.basket().drawn();
        return drawn.at(drawn.count() - 1);
    }

    // The end of a rotation.
    void finish()
    {
        seq.finishReveal();
        seq.finishTake();
    }
    // Ticks the display countdown until it ends; returns how it ended.
    DisplayEnd endDisplay()
    {
        for (int tick = 1; tick <= Seconds; ++tick) {
            const DisplayEnd end = seq.displayTick(Seconds);
            if (end != DisplayEnd::Running)
                return end;
        }
        ADD_FAILURE() << "the display countdown did not end";
        return DisplayEnd::Running;
    }
    // Ticks the pause countdown until it ends; returns whether a reveal is due.
    bool endPause()
    {
        for (int tick = 1; tick <= Seconds; ++tick) {
            if (seq.pauseTick(Seconds))
                return true;
            if (!ui().pauseRunning)
                return false;
        }
        ADD_FAILURE() << "the pause countdown did not end";
        return false;
    }
    // From waiting for play: an automatic draw that runs until `remaining`
    // numbers are left, stopping while the last number taken is displayed.
    void automaticUntil(int remaining)
    {
        seq.play(true);
        for (;;) {
            finish();
            if (left() == remaining)
                return;
            ASSERT_EQ(endDisplay(), DisplayEnd::PauseStarted);
            ASSERT_TRUE(endPause());
            seq.startAutoReveal();
        }
    }
    // From waiting for play: a manual draw of every number in the basket,
    // stopping while the last one is displayed.
    void manualToLast()
    {
        for (;;) {
            ASSERT_TRUE(ui().playEnabled);
            seq.play(false);
            finish();
            if (left() == 0)
                return;
            ASSERT_EQ(endDisplay(), DisplayEnd::WaitForPlay);
        }
    }

    ScriptedRandom random;
    Sequencer seq{random};
};

// The ended draw: nothing runs, play and pause are disabled, "Fermer" does
// not give play back; a new draw does.
void expectDrawOverAndRecoverable(Draw &d)
{
    EXPECT_EQ(d.ui().status, DrawOverText);
    EXPECT_FALSE(d.ui().playEnabled);
    EXPECT_FALSE(d.ui().pauseEnabled);
    EXPECT_FALSE(d.ui().displayRunning);
    EXPECT_FALSE(d.ui().pauseRunning);
    EXPECT_FALSE(d.ui().ballShown);
    EXPECT_EQ(d.seq.AutoDraw, 0);
    EXPECT_EQ(d.seq.DisplayTicks, 0);

    d.seq.openOptions();
    d.seq.closeOptions();
    EXPECT_FALSE(d.ui().playEnabled) << "Fermer enabled play on an empty basket";
    d.seq.openOptions();
    d.seq.newDraw();
    d.seq.closeOptions();
    EXPECT_TRUE(d.ui().playEnabled);
    EXPECT_EQ(d.ui().status, remainingText(BallCount));
}

} // namespace

TEST(DrawStart, showsTheOptionsWithAFullBasketAndNothingRunning)
{
    Draw d;
    const Controls &ui = d.ui();
    EXPECT_EQ(d.random.reseeds(), 1);
    EXPECT_EQ(d.left(), BallCount);
    EXPECT_TRUE(d.seq.basket().drawn().isEmpty());
    EXPECT_EQ(ui.snapshot, "90");
    EXPECT_EQ(ui.status, "Reste dans le panier 90 numéros");
    EXPECT_EQ(ui.ballText, "?");
    EXPECT_TRUE(ui.optionsShown);
    EXPECT_FALSE(ui.ballShown);
    EXPECT_FALSE(ui.playEnabled);
    EXPECT_FALSE(ui.pauseEnabled);
    EXPECT_FALSE(ui.displayRunning);
    EXPECT_FALSE(ui.pauseRunning);
    EXPECT_FALSE(ui.rotating);
    EXPECT_EQ(d.seq.AutoDraw, 1);
    EXPECT_EQ(d.seq.DisplayTicks, 0);
    EXPECT_EQ(d.seq.PauseTicks, 0);

    d.seq.closeOptions();
    EXPECT_FALSE(ui.optionsShown);
    EXPECT_TRUE(ui.playEnabled);
}

TEST(NewDraw, inTheOptionsRestartsTheDrawAndDisablesPlay)
{
    Draw d;
    d.seq.closeOptions();
    ASSERT_NO_FATAL_FAILURE(d.automaticUntil(BallCount - 3));
    d.seq.openOptions();
    EXPECT_EQ(d.ui().snapshot, "87");
    // The display countdown goes on and, the draw now manual, enables play
    // while the panel is open.
    ASSERT_EQ(d.endDisplay(), DisplayEnd::WaitForPlay);
    ASSERT_TRUE(d.ui().playEnabled);

    d.seq.newDraw();
    EXPECT_EQ(d.random.reseeds(), 2);
    EXPECT_EQ(d.left(), BallCount);
    EXPECT_TRUE(d.seq.basket().drawn().isEmpty());
    EXPECT_EQ(d.ui().snapshot, "90");
    EXPECT_EQ(d.ui().status, remainingText(BallCount));
    EXPECT_EQ(d.ui().ballText, "?");
    EXPECT_FALSE(d.ui().playEnabled);
    EXPECT_TRUE(d.ui().optionsShown);
}

// The radios are read at each press of play, from waiting for play and from
// a paused automatic draw alike.
TEST(Play, takesTheDrawModeFromTheRadiosAndStartsARotation)
{
    struct Case {
        const char *name;
        bool fromPaused;
        bool automatic;
    };
    const Case cases[] = {
        {"waiting, automatic", false, true},
        {"waiting, manual", false, false},
        {"paused, automatic", true, true},
        {"paused, manual", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Draw d;
        d.seq.closeOptions();
        if (c.fromPaused) {
            d.seq.play(true);
            d.finish();
            ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
            d.seq.pause();
        }
        ASSERT_TRUE(d.ui().playEnabled);
        d.seq.play(c.automatic);
        EXPECT_EQ(d.seq.AutoDraw, c.automatic ? 1 : 0);
        EXPECT_EQ(d.ui().pauseEnabled, c.automatic);
        EXPECT_FALSE(d.ui().playEnabled);
        EXPECT_FALSE(d.ui().optionsShown);
        EXPECT_TRUE(d.ui().ballShown);
        EXPECT_EQ(d.ui().ballText, "?");
        EXPECT_TRUE(d.ui().rotating);
    }
}

TEST(RotationEnd, showsAndTakesTheNextNumberAndStartsTheDisplayCountdown)
{
    Draw d;
    d.seq.closeOptions();
    d.seq.play(true);
    EXPECT_EQ(d.seq.finishReveal(), "1");
    EXPECT_EQ(d.ui().ballText, "1");
    EXPECT_FALSE(d.ui().rotating);
    d.seq.finishTake();
    EXPECT_EQ(d.seq.basket().drawn().lines(), std::vector<std::string>{"1"});
    EXPECT_EQ(d.seq.basket().next(), "2");
    EXPECT_EQ(d.ui().status, "Reste dans le panier 89 numéros");
    EXPECT_TRUE(d.ui().displayRunning);
    EXPECT_TRUE(d.ui().ballShown);
}

TEST(DisplayCountdown, endsIntoAPauseOrIntoWaitingForPlayByTheDrawMode)
{
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        Draw d;
        d.seq.closeOptions();
        d.seq.play(automatic);
        d.finish();
        for (int tick = 1; tick < Seconds; ++tick)
            ASSERT_EQ(d.seq.displayTick(Seconds), DisplayEnd::Running);
        EXPECT_TRUE(d.ui().ballShown);
        EXPECT_EQ(d.seq.displayTick(Seconds),
                  automatic ? DisplayEnd::PauseStarted : DisplayEnd::WaitForPlay);
        EXPECT_FALSE(d.ui().ballShown);
        EXPECT_FALSE(d.ui().displayRunning);
        EXPECT_EQ(d.seq.DisplayTicks, 0);
        EXPECT_EQ(d.ui().pauseRunning, automatic);
        EXPECT_EQ(d.ui().playEnabled, !automatic);
        EXPECT_EQ(d.ui().pauseEnabled, automatic);
    }
}

TEST(PauseCountdown, endsWithTheNextRevealOfTheAutomaticDraw)
{
    Draw d;
    d.seq.closeOptions();
    d.seq.play(true);
    d.finish();
    ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
    for (int tick = 1; tick < Seconds; ++tick)
        ASSERT_FALSE(d.seq.pauseTick(Seconds));
    EXPECT_TRUE(d.ui().pauseRunning);
    EXPECT_FALSE(d.ui().ballShown);

    ASSERT_TRUE(d.seq.pauseTick(Seconds));
    EXPECT_FALSE(d.ui().pauseRunning);
    EXPECT_EQ(d.seq.PauseTicks, 0);
    EXPECT_EQ(d.seq.DisplayTicks, 0);
    d.seq.startAutoReveal();
    EXPECT_TRUE(d.ui().ballShown);
    EXPECT_EQ(d.ui().ballText, "?");
    EXPECT_TRUE(d.ui().rotating);
    EXPECT_TRUE(d.ui().pauseEnabled);
    EXPECT_FALSE(d.ui().playEnabled);
    EXPECT_EQ(d.seq.AutoDraw, 1);
    d.finish();
    EXPECT_EQ(d.latest(), "2");
}

TEST(PausePicture, stopsThePauseCountdownKeepingItsCountAndEnablesPlay)
{
    Draw d;
    d.seq.closeOptions();
    d.seq.play(true);
    d.finish();
    ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
    d.seq.pauseTick(Seconds);
    d.seq.pauseTick(Seconds);

    d.seq.pause();
    EXPECT_FALSE(d.ui().pauseRunning);
    EXPECT_EQ(d.seq.PauseTicks, 2);
    EXPECT_FALSE(d.ui().pauseEnabled);
    EXPECT_TRUE(d.ui().playEnabled);
    EXPECT_EQ(d.seq.AutoDraw, 0);

    // Play starts the next reveal at once; the pause countdown after it goes
    // on from the two ticks it kept.
    d.seq.play(true);
    EXPECT_TRUE(d.ui().rotating);
    d.finish();
    ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
    EXPECT_FALSE(d.seq.pauseTick(Seconds));
    EXPECT_FALSE(d.seq.pauseTick(Seconds));
    EXPECT_TRUE(d.seq.pauseTick(Seconds));
}

TEST(OptionsPicture, opensTheOptionsFromWaitingPausedOrEnded)
{
    enum class From { Waiting, Paused, Ended };
    struct Case {
        const char *name;
        From from;
        const char *snapshot;
    };
    const Case cases[] = {
        {"waiting", From::Waiting, "90"},
        {"paused", From::Paused, "89"},
        {"ended", From::Ended, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Draw d;
        d.seq.closeOptions();
        if (c.from == From::Paused) {
            d.seq.play(true);
            d.finish();
            ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
            d.seq.pause();
        } else if (c.from == From::Ended) {
            ASSERT_NO_FATAL_FAILURE(d.manualToLast());
            ASSERT_EQ(d.endDisplay(), DisplayEnd::DrawOver);
        }
        d.seq.openOptions();
        EXPECT_EQ(d.ui().snapshot, c.snapshot);
        EXPECT_EQ(d.seq.AutoDraw, 0);
        EXPECT_FALSE(d.ui().playEnabled);
        EXPECT_FALSE(d.ui().pauseEnabled);
        EXPECT_TRUE(d.ui().optionsShown);
    }
}

// Opening the options stops nothing: what runs finishes, and with the draw
// now manual it ends in waiting for play, even with the panel still open.
TEST(OptionsPicture, letsWhatRunsFinishAndTheDrawThenWaitsForPlay)
{
    enum class During { Revealing, Displaying, Pausing };
    struct Case {
        const char *name;
        During during;
    };
    const Case cases[] = {
        {"revealing", During::Revealing},
        {"displaying", During::Displaying},
        {"pausing", During::Pausing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Draw d;
        d.seq.closeOptions();
        d.seq.play(true);
        if (c.during != During::Revealing)
            d.finish();
        if (c.during == During::Pausing) {
            ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
        }

        d.seq.openOptions();
        if (c.during == During::Pausing) {
            ASSERT_TRUE(d.endPause()) << "the running pause countdown still starts a reveal";
            d.seq.startAutoReveal();
            EXPECT_TRUE(d.ui().optionsShown);
        }
        if (c.during != During::Displaying)
            d.finish();
        EXPECT_EQ(d.endDisplay(), DisplayEnd::WaitForPlay);
        EXPECT_FALSE(d.ui().pauseRunning);
        EXPECT_TRUE(d.ui().playEnabled);
        EXPECT_TRUE(d.ui().optionsShown);

        d.seq.closeOptions();
        EXPECT_TRUE(d.ui().playEnabled);
        EXPECT_EQ(d.seq.AutoDraw, 0) << "closing must not bring the automatic draw back";
    }
}

TEST(PausePicture, duringARevealOrDisplayEnablesPlayAndNoPauseFollows)
{
    for (const bool revealing : {true, false}) {
        SCOPED_TRACE(revealing ? "revealing" : "displaying");
        Draw d;
        d.seq.closeOptions();
        d.seq.play(true);
        if (!revealing)
            d.finish();
        d.seq.pause();
        EXPECT_TRUE(d.ui().playEnabled);
        EXPECT_EQ(d.seq.AutoDraw, 0);
        EXPECT_EQ(d.ui().rotating, revealing);
        if (revealing)
            d.finish();
        EXPECT_EQ(d.endDisplay(), DisplayEnd::WaitForPlay);
        EXPECT_FALSE(d.ui().pauseRunning);
    }
}

TEST(Play, duringTheDisplayWhoseCountdownEndsInTheRotationHidesTheNextNumber)
{
    Draw d;
    d.seq.closeOptions();
    d.seq.play(true);
    d.finish();
    d.seq.pause();
    d.seq.play(true);
    ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
    EXPECT_FALSE(d.ui().ballShown);

    d.finish();
    EXPECT_EQ(d.ui().ballText, "2");
    EXPECT_FALSE(d.ui().ballShown);
    EXPECT_TRUE(d.ui().displayRunning);
    EXPECT_TRUE(d.ui().pauseRunning);
}

TEST(Play, duringTheDisplayLeavesItsCountdownRunningForTheNextNumber)
{
    Draw d;
    d.seq.closeOptions();
    d.seq.play(false);
    d.finish();
    d.seq.displayTick(Seconds);
    d.seq.displayTick(Seconds);
    d.seq.openOptions();
    d.seq.closeOptions();
    d.seq.play(false);
    d.finish();
    EXPECT_EQ(d.ui().ballText, "2");
    EXPECT_EQ(d.seq.displayTick(Seconds), DisplayEnd::Running);
    EXPECT_EQ(d.seq.displayTick(Seconds), DisplayEnd::Running);
    EXPECT_EQ(d.seq.displayTick(Seconds), DisplayEnd::WaitForPlay)
        << "the second number gets only the rest of the first one's countdown";
}

TEST(PauseCountdown, endingDuringADisplayRestartsThatDisplayCount)
{
    Draw d;
    d.seq.closeOptions();
    d.seq.play(true);
    d.finish();
    ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
    // Reopening the options lets play be pressed while the pause counts on.
    d.seq.openOptions();
    d.seq.closeOptions();
    d.seq.play(true);
    d.finish();
    d.seq.displayTick(Seconds);
    d.seq.displayTick(Seconds);
    d.seq.displayTick(Seconds);

    ASSERT_TRUE(d.endPause());
    EXPECT_EQ(d.seq.DisplayTicks, 0);
    EXPECT_TRUE(d.ui().displayRunning);
    for (int tick = 1; tick < Seconds; ++tick)
        ASSERT_EQ(d.seq.displayTick(Seconds), DisplayEnd::Running);
    EXPECT_EQ(d.seq.displayTick(Seconds), DisplayEnd::PauseStarted);
}

TEST(NewDraw, duringARevealLetsItFinishFromTheNewBasket)
{
    // The first draw is ascending, every later one descending.
    Draw d([draws = 0](int pass, int n) mutable {
        if (pass == 0)
            ++draws;
        return draws == 1 ? 0 : n - 1;
    });
    d.seq.closeOptions();
    d.seq.play(true);
    d.finish();
    d.seq.pause();
    d.seq.play(true);
    d.seq.openOptions();
    d.seq.newDraw();
    EXPECT_EQ(d.ui().ballText, "?");
    EXPECT_TRUE(d.seq.basket().drawn().isEmpty());
    EXPECT_TRUE(d.ui().rotating);
    EXPECT_TRUE(d.ui().ballShown);
    EXPECT_TRUE(d.ui().displayRunning);

    d.finish();
    EXPECT_EQ(d.seq.basket().drawn().lines(), std::vector<std::string>{"90"});
    EXPECT_EQ(d.ui().status, remainingText(89));
    EXPECT_EQ(d.endDisplay(), DisplayEnd::WaitForPlay);
    EXPECT_FALSE(d.ui().ballShown);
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
            Draw d;
            d.seq.closeOptions();
            d.seq.play(true);
            d.finish();
            if (!display) {
                ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
            }
            auto tick = [&](int seconds) {
                if (display)
                    return d.seq.displayTick(seconds) != DisplayEnd::Running;
                d.seq.pauseTick(seconds);
                return !d.ui().pauseRunning;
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

TEST(DrawEnd, afterTheLastNumberEndsTheDrawAndOnlyANewDrawEnablesPlay)
{
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        Draw d;
        d.seq.closeOptions();
        if (automatic) {
            ASSERT_NO_FATAL_FAILURE(d.automaticUntil(0));
        } else {
            ASSERT_NO_FATAL_FAILURE(d.manualToLast());
        }
        ASSERT_EQ(d.seq.basket().drawn().count(), BallCount);
        for (int tick = 1; tick < Seconds; ++tick) {
            ASSERT_EQ(d.seq.displayTick(Seconds), DisplayEnd::Running);
            EXPECT_EQ(d.ui().status, "Reste dans le panier 0 numéros");
            EXPECT_FALSE(d.ui().playEnabled);
        }
        EXPECT_EQ(d.seq.displayTick(Seconds), DisplayEnd::DrawOver);
        expectDrawOverAndRecoverable(d);
    }
}

// In each path below a click or a reveal that goes on meanwhile meets a
// basket that is empty or about to be emptied. Play must stay disabled, so
// that no reveal can start on an empty basket, and the draw ends normally.
TEST(EmptyBasket, pauseDuringTheLastDisplayLeavesPlayDisabled)
{
    Draw d;
    d.seq.closeOptions();
    ASSERT_NO_FATAL_FAILURE(d.automaticUntil(0));
    d.seq.pause();
    EXPECT_FALSE(d.ui().playEnabled);
    EXPECT_FALSE(d.ui().pauseEnabled);
    EXPECT_EQ(d.endDisplay(), DisplayEnd::DrawOver);
    expectDrawOverAndRecoverable(d);
}

// Options opened while the last number is still in the basket (snapshot "1")
// and closed once it was taken by a reveal that went on meanwhile.
TEST(EmptyBasket, fermerAfterTheLastNumberWasTakenLeavesPlayDisabled)
{
    enum class LastTakenBy { Rotation, PauseCountdown };
    struct Case {
        const char *name;
        LastTakenBy takenBy;
        bool closeAfterDrawOver;
    };
    const Case cases[] = {
        {"rotation, closed while displayed", LastTakenBy::Rotation, false},
        {"rotation, closed after the end", LastTakenBy::Rotation, true},
        {"pause countdown, closed while displayed", LastTakenBy::PauseCountdown, false},
        {"pause countdown, closed after the end", LastTakenBy::PauseCountdown, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Draw d;
        d.seq.closeOptions();
        ASSERT_NO_FATAL_FAILURE(d.automaticUntil(1));
        ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
        if (c.takenBy == LastTakenBy::Rotation) {
            ASSERT_TRUE(d.endPause());
            d.seq.startAutoReveal();
            d.seq.openOptions();
        } else {
            d.seq.openOptions();
            ASSERT_TRUE(d.endPause());
            d.seq.startAutoReveal();
        }
        EXPECT_EQ(d.ui().snapshot, "1");
        d.finish();
        ASSERT_EQ(d.left(), 0);
        if (c.closeAfterDrawOver) {
            ASSERT_EQ(d.endDisplay(), DisplayEnd::DrawOver);
        }
        d.seq.closeOptions();
        EXPECT_FALSE(d.ui().playEnabled);
        if (!c.closeAfterDrawOver) {
            EXPECT_EQ(d.endDisplay(), DisplayEnd::DrawOver);
        }
        expectDrawOverAndRecoverable(d);
    }
}

// Pause or "Fermer" during the last number's rotation enable play while that
// number is still in the basket; taking it disables play again.
TEST(EmptyBasket, takingTheLastNumberDisablesPlayEnabledDuringItsRotation)
{
    for (const bool byPause : {true, false}) {
        SCOPED_TRACE(byPause ? "pause" : "options and Fermer");
        Draw d;
        d.seq.closeOptions();
        ASSERT_NO_FATAL_FAILURE(d.automaticUntil(1));
        ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
        ASSERT_TRUE(d.endPause());
        d.seq.startAutoReveal();
        if (byPause) {
            d.seq.pause();
        } else {
            d.seq.openOptions();
            d.seq.closeOptions();
        }
        ASSERT_TRUE(d.ui().playEnabled);
        d.finish();
        EXPECT_FALSE(d.ui().playEnabled);
        EXPECT_EQ(d.endDisplay(), DisplayEnd::DrawOver);
        expectDrawOverAndRecoverable(d);
    }
}

// Play after a pause, pressed while the second-to-last number is displayed:
// the display ends during the rotation and starts a pause countdown, and the
// rotation takes the last number. Whichever countdown ends first, no reveal
// starts and the draw ends with nothing left running.
TEST(EmptyBasket, pauseCountdownRunningAfterTheLastNumberStartsNoReveal)
{
    for (const bool pauseEndsFirst : {true, false}) {
        SCOPED_TRACE(pauseEndsFirst ? "pause countdown ends first" : "display countdown ends first");
        Draw d;
        d.seq.closeOptions();
        ASSERT_NO_FATAL_FAILURE(d.automaticUntil(1));
        d.seq.pause();
        d.seq.play(true);
        ASSERT_EQ(d.endDisplay(), DisplayEnd::PauseStarted);
        d.finish();
        ASSERT_EQ(d.left(), 0);
        EXPECT_FALSE(d.ui().playEnabled);
        ASSERT_TRUE(d.ui().pauseRunning);

        if (pauseEndsFirst) {
            EXPECT_FALSE(d.endPause());
            EXPECT_FALSE(d.ui().pauseRunning);
            EXPECT_FALSE(d.ui().rotating);
            EXPECT_EQ(d.seq.PauseTicks, 0);
        }
        EXPECT_EQ(d.endDisplay(), DisplayEnd::DrawOver);
        expectDrawOverAndRecoverable(d);
    }
}
