#pragma once

#include "basket.h"

#include <string>

namespace kalvora {

// The state of the controls that the draw's pacing drives. The window shows
// exactly this after every handler: a flag here is the enabled or visible
// state of the named control, a "running" flag the state of its timer.
struct Controls
{
    bool playEnabled = false;        // Image1, the play picture
    bool pauseEnabled = false;       // Image2, the pause picture
    bool optionsShown = true;        // Rectangle9, the options panel
    bool ballShown = true;           // Rectangle8, the ball panel (hidden at start-up)
    std::string ballText = "?";      // Text3D1
    bool displayRunning = false;     // Timer1, the display countdown
    bool pauseRunning = false;       // Timerauto, the pause countdown
    bool rotating = false;           // FloatAnimation1
    std::string status = "TIRAGE";   // Label3, the status text
    std::string snapshot = "Label5"; // Label5, the hidden count snapshot
};

// What the end of a display countdown led to.
enum class DisplayEnd {
    Running,     // still counting
    DrawOver,    // basket empty: "Tirage terminé"
    WaitForPlay, // manual draw: the play picture is enabled
    PauseStarted // automatic draw: the pause countdown starts
};

inline constexpr const char *DrawOverText = "Tirage terminé";

// The draw's pacing: the draw mode, the two one-second countdowns, the
// pictures and panels they enable or show, and the end of the draw. Each
// method is one of the window's handlers with its steps in order; the window
// reads its settings (seconds, radios) from its controls and passes them in,
// and does the painting, the rotation and the sound itself.
//
// One rule holds beyond the handlers' steps: the play picture is never
// enabled while the basket is empty, so a reveal can never start on an empty
// basket.
class Sequencer
{
public:
    explicit Sequencer(RandomSource &random) : m_random(random) {}

    DrawBasket &basket() { return m_basket; }
    const DrawBasket &basket() const { return m_basket; }
    const Controls &controls() const { return m_controls; }

    // 1: automatic draw, 0: manual. Always 0 or 1.
    int AutoDraw = 0;
    int DisplayTicks = 0;
    int PauseTicks = 0;

    // The window's creation: automatic mode, drawn list cleared, ball panel
    // hidden, then a first new draw (newDraw).
    void startUp();
    // Clears the draw: "?" on the ball, drawn list and basket emptied.
    void clearDraw();
    // "Nouveau tirage": clearDraw, shuffle into the basket, play disabled,
    // snapshot and status text for the full basket. Stops nothing.
    void newDraw();
    // Play: draw mode from the radios, options hidden, play disabled, ball
    // panel shown with "?", rotation (re)started.
    void play(bool automaticSelected);
    // A reveal started by the pause countdown: ball panel shown with "?",
    // rotation (re)started.
    void startAutoReveal();
    // First step of the end of a rotation: the next number goes on the ball.
    // Throws ListIndexError(0) on an empty basket, with nothing changed but
    // the rotation having stopped. Returns the number.
    std::string finishReveal();
    // The end of a rotation once the number is shown and sounded: the number
    // moves to the drawn list, the status text follows, the display countdown
    // runs. Taking the last number disables the play picture.
    void finishTake();
    // One tick of the display countdown. It ends when the count reaches or
    // passes the display seconds as they read now.
    DisplayEnd displayTick(int displaySeconds);
    // One tick of the pause countdown. Returns true when it ends and the next
    // reveal is due: the caller then runs startAutoReveal. An end on an empty basket
    // starts no reveal.
    bool pauseTick(int pauseSeconds);
    // The pause picture: manual mode, pause countdown stopped (its count
    // kept), pause disabled, play enabled if the basket holds a number.
    void pause();
    // The options picture: snapshot written, manual mode, play and pause
    // disabled, options shown. Stops nothing.
    void openOptions();
    // "Fermer": options hidden, play enabled if the basket holds a number.
    void closeOptions();

private:
    RandomSource &m_random;
    DrawBasket m_basket;
    Controls m_controls;
};

} // namespace kalvora
