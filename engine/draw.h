#pragma once

#include "ball.h"
#include "basket.h"
#include "voice.h"

namespace kalvora {

// How the next number comes: by itself after the pause countdown, or on the
// operator's press of play.
enum class DrawMode { Automatic, Manual };

// A one-second countdown: whether its timer runs, and the seconds counted.
// A countdown stopped before its end keeps its count.
struct Countdown
{
    bool running = false;
    int ticks = 0;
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
    bool turning = false;      // a reveal started and its turn not yet ended
    Countdown display;         // the latest number stays on the ball
    Countdown pause;           // the next reveal of an automatic draw
    int remaining = 0;         // numbers left in the basket
    bool over = false;         // every number taken and the last one shown to its end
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
    void newDraw();
    // Play: the draw goes on in the mode chosen, the options panel closes,
    // play is disabled and a reveal starts.
    void play(DrawMode chosen);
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

    RandomSource &m_random;
    Ball &m_ball;
    Voice &m_voice;
    DrawBasket m_basket;
    DrawState m_state;
};

} // namespace kalvora
