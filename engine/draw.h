#pragma once

#include "ball.h"
#include "basket.h"
#include "voice.h"

namespace kalvora {

// How the next number comes: by itself after the pause countdown, or on the
// operator's press of play.
enum class DrawMode { Automatic, Manual };

// What the window shows of the draw after every event. A flag is the
// enabled or shown state of a control, a "running" flag the state of a
// countdown's timer.
struct DrawState
{
    DrawMode mode = DrawMode::Manual;
    bool playEnabled = false;     // the play picture
    bool pauseEnabled = false;    // the pause picture
    bool optionsShown = true;     // the options panel
    bool ballShown = true;        // the ball panel
    bool displayRunning = false;  // the display countdown: the latest number stays on the ball
    bool pauseRunning = false;    // the pause countdown: the next reveal of an automatic draw
    int displayTicks = 0;         // seconds counted by the display countdown
    int pauseTicks = 0;           // seconds counted by the pause countdown
    int remaining = 0;            // numbers left in the basket
    bool over = false;            // every number taken and the last one shown to its end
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
class Draw
{
public:
    Draw(RandomSource &random, Ball &ball, Voice &voice);

    DrawState state() const;
    const DrawBasket &basket() const { return m_basket; }

    // The window's creation: automatic mode, the drawn list emptied, the ball
    // panel hidden, then a first new draw.
    void start();
    // "Nouveau tirage": "?" on the ball, the drawn list and the basket
    // emptied, a new shuffle into the basket, play disabled. Stops nothing.
    void newDraw();
    // Play: the draw goes on in the mode chosen, the options panel closes,
    // play is disabled and a reveal starts.
    void play(DrawMode chosen);
    // The ball's turn has ended: the next number goes on the ball and, with
    // the voice on, is called; then it is taken and shown for the display
    // seconds. Throws ListIndexError(0) on an empty basket, and whatever the
    // voice throws while preparing: then the number stays in the basket.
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

private:
    void startReveal();

    RandomSource &m_random;
    Ball &m_ball;
    Voice &m_voice;
    DrawBasket m_basket;
    DrawState m_state;
};

} // namespace kalvora
