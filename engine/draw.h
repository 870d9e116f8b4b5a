#pragma once

#include "ball.h"
#include "basket.h"
#include "voice.h"

#include <optional>
#include <string>

namespace kalvora {

// How the next number comes: by itself after the pause countdown, on the
// operator's press of play, or from the hall's own ball cage, the operator
// typing each ball as it comes out.
enum class DrawMode { Automatic, Manual, Cage };

// Why a ball typed from the cage is refused.
struct CageRefusal
{
    enum class Kind {
        None,
        NotABallNumber, // `word`, as typed, is no number from 1 to 90
        AlreadyOut,     // `number` is out already
        StillTurning    // a turn is under way: it gives its number first
    };
    Kind kind = Kind::None;
    int number = 0;
    std::string word;

    bool operator==(const CageRefusal &) const = default;
};

// What became of a ball typed from the cage and entered.
struct CageCall
{
    enum class Outcome {
        Landed,  // the ball is on screen and taken
        Nothing, // an empty entry: nothing happens
        Refused  // the draw is as it was; `refusal` says why
    };
    Outcome outcome = Outcome::Nothing;
    int number = 0; // the ball that landed
    CageRefusal refusal;
};

// A one-second countdown: whether its timer runs, and the seconds counted.
// A countdown stopped before its end keeps its count.
struct Countdown
{
    bool running = false;
    int ticks = 0;
    // How many times it was started again from its first second while it
    // may already have been running: the window's timer then starts its
    // second anew, so that the count keeps whole seconds.
    int restarts = 0;

    bool operator==(const Countdown &) const = default;
};

// What the window shows of the draw after every event. A flag is the
// enabled or shown state of a control.
struct DrawState
{
    DrawMode mode = DrawMode::Manual;
    bool playEnabled = false;  // the play picture
    bool pauseEnabled = false; // the pause picture
    bool optionsShown = true;  // the options panel
    bool ballShown = true;     // the ball panel
    // What the ball shows: the number put on it last, or none ("?") at a
    // new draw and while a number is on its way. A number stays on it even
    // when its call then fails, and "?" when a turn ends on an empty basket.
    std::optional<int> ballNumber;
    bool turning = false;      // a reveal started and its turn not yet ended
    Countdown display;         // the latest number stays on the ball
    Countdown pause;           // the next reveal of an automatic draw
    int remaining = 0;         // numbers left in the basket
    bool over = false;         // every number taken and the last one shown to its end
    bool canTakeBack = false;  // a ball called from the cage is the latest and may be taken back now
    // The cage is the mode chosen and the options panel is closed: the
    // operator's digits and Enter go to the cage's entry, and Ctrl+Z takes
    // the latest ball called back.
    bool cageKeysLive = false;
    // The draw that the latest new draw discarded may be brought back now
    // (Draw::takeBackNewDraw).
    bool canTakeBackNewDraw = false;
    // Numbers taken since the window's creation, over every draw: one more
    // at each number taken, by a turn's end or from the cage; a number taken
    // back and a new draw leave it as it is. A view that sees it change
    // knows that a number was taken since it last looked.
    int numbersTaken = 0;

    bool operator==(const DrawState &) const = default;
};

// One draw of the 90 numbers, and the order of every step of it.
//
// A reveal: play (or the end of the pause countdown in an automatic draw)
// shows the ball panel with "?" and starts the ball's turn; the turn's end
// puts the next number on the ball, has the voice call it, takes it into the
// drawn list and starts the display countdown; the display countdown's end
// hides the ball panel, then enables play (manual draw), starts the pause
// countdown (automatic draw) or ends the draw (empty basket); the pause
// countdown's end starts the next reveal.
//
// The window feeds in the operator's presses, its timers' ticks and the
// ball's turn ends, with the settings as its controls read at that moment,
// and renders state() after each. A method that throws has done its steps
// before the failing one.
//
// In a draw from the hall's cage the program reveals nothing: the operator
// calls each ball the room has seen come out (call), and it lands at once,
// as a turn's end lands the next number, and stays for the display seconds;
// play opens the entry instead of starting a reveal. A mistyped ball can be
// taken back (takeBack), latest first, as long as only balls called from the
// cage follow it: a number the program drew itself is never taken back.
//
// One rule holds beyond the steps: play is never enabled while the basket
// is empty, so a reveal can never start on an empty basket.
//
// Besides the reveal, the draw decides what the operator's other requests
// do to it: checking a claimed card, and the latest number said again.
class Draw
{
public:
    Draw(RandomSource &random, Ball &ball, Voice &voice);

    DrawState state() const;
    const DrawBasket &basket() const { return m_basket; }

    // The window's creation: automatic mode, the drawn list emptied, the ball
    // panel hidden, then a first new draw.
    void start();
    // "Nouveau tirage": a new shuffle of 1..90 into a basket of its own,
    // then "?" on the ball, that basket in place of the current one with an
    // empty drawn list, play disabled. Stops nothing. When the shuffle
    // throws (the kernel refused its randomness), nothing has changed.
    // The draw it discards is kept for takeBackNewDraw when it had numbers
    // out; a new draw that discards one with none out (a second click)
    // keeps what was kept before.
    void newDraw();
    // Ctrl+Z after "Nouveau tirage": the draw it discarded comes back as it
    // stood, its drawn list, its basket in its order and its calls from the
    // cage still to be taken back; the draw is over again when its basket is
    // empty and no display countdown runs, as at its last display's end.
    // Play is enabled when it is now or was in that draw, unless the options
    // picture was pressed since, but never on an empty basket. It touches
    // neither the ball, a countdown, the mode nor a panel. Possible only
    // while the new draw has taken no number (a ball called from the cage
    // and taken back counts as taken) and started no reveal, so no ball of
    // it can be taken back and no turn runs (state().canTakeBackNewDraw).
    // Returns whether the draw came back; when not, nothing changes.
    bool takeBackNewDraw();
    // Play: the draw goes on in the mode chosen, the options panel closes,
    // play is disabled and a reveal starts. With the cage chosen nothing is
    // revealed: an automatic draw stops as on pause (its pause countdown
    // keeps its count), pause is disabled and play stays enabled while the
    // basket holds a number; the window opens the entry.
    void play(DrawMode chosen);
    // A ball typed from the hall's cage and entered: `typed` as the
    // operator typed it, blanks round it allowed, leading zeros too ("07"
    // is 7). Empty or blank: nothing. Refused, with nothing changed: text
    // that is no number from 1 to 90, a number the basket does not hold
    // (already out), and any ball while a turn is under way (that turn
    // gives its number first). Otherwise it lands: the draw goes on from
    // the cage, as play does, unless it already does; the number goes on
    // the ball at once (no "?", no turn) and, with the voice on, is called;
    // then it is taken from wherever it is in the basket and shown for the
    // whole display seconds, its countdown started anew. Throws whatever
    // the voice throws while preparing: then the number stays in the basket.
    CageCall call(const std::string &typed, bool voiceOn);
    // Ctrl+Z in a draw from the cage: the latest ball called goes back into
    // the basket, at its place in the deal; the ball panel hides and the
    // display countdown stops; the draw is no longer over. Returns the
    // number taken back, or 0 when state().canTakeBack is false, and then
    // changes nothing.
    int takeBack();
    // The ball's turn has ended: the next number goes on the ball and, with
    // the voice on, is called; then it is taken and shown for the display
    // seconds. Throws ListIndexError(0) on an empty basket, and whatever the
    // voice throws while preparing: then the number stays in the basket.
    // The turn has ended either way: the ball no longer turns.
    void turnEnded(bool voiceOn);
    // One second of the display countdown. It ends when the count reaches or
    // passes the display seconds as they read now.
    void displayTick(int displaySeconds);
    // One second of the pause countdown. At its end the next reveal starts,
    // unless the basket has emptied meanwhile.
    void pauseTick(int pauseSeconds);
    // The pause picture: manual mode, the pause countdown stopped with its
    // count kept, pause disabled, play enabled if the basket holds a number.
    void pause();
    // The options picture: manual mode, play and pause disabled, the options
    // panel shown. Stops nothing: a reveal under way still takes its number.
    void openOptions();
    // "Fermer": the options panel hidden, play enabled if the basket holds a
    // number.
    void closeOptions();
    // A draw mode chosen in the options panel. Choosing the cage hands the
    // draw to the hall: a running pause countdown stops at once, as the
    // pause picture stops it (its count kept), and from then on the program
    // starts no reveal of its own; a turn already under way still gives its
    // number. Play with another mode, or another mode chosen, gives the draw
    // back to the program.
    void choose(DrawMode chosen);
    // "Vérifier un carton": the options panel closes as "Fermer" closes it,
    // and an automatic draw, or a pause countdown still running, stops as
    // the pause picture stops it. A turn under way still takes its number.
    void openCardCheck();
    // The latest number's call again, with the voice on: only once a number
    // has been taken, and never while the ball turns, when the room waits
    // for the next one. Changes nothing in the draw. Throws whatever the
    // voice throws while preparing.
    void repeatLatest(bool voiceOn);

private:
    void startReveal();
    // What the ball shows from now on.
    void putOnBall(std::optional<int> number);
    // The basket is empty and its last display has ended.
    void endDraw();
    // A number was taken into the drawn list.
    void counted();
    bool canTakeBack() const;
    // The cage is the mode chosen and drawing, its keys live.
    bool drawingFromCage() const;

    RandomSource &m_random;
    Ball &m_ball;
    Voice &m_voice;
    DrawBasket m_basket;
    DrawState m_state;
    // How many of the latest drawn numbers were called from the cage, with
    // no number of the program's own after them.
    int m_calledFromCage = 0;
    // The cage is the mode chosen: opening the options (which makes the
    // draw manual) does not end a draw from the cage.
    bool m_cageChosen = false;
    // The draw the latest new draw discarded, while it may be brought back.
    struct DiscardedDraw
    {
        DrawBasket basket;
        int calledFromCage = 0;
        // Play as it would be in that draw: enabled at the new draw (a
        // display that ended with the options open enables it), disabled by
        // the options picture since.
        bool playEnabled = false;
    };
    std::optional<DiscardedDraw> m_discarded;
    int m_numbersTaken = 0;
};

} // namespace kalvora
