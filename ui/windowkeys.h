#pragma once

class QKeyEvent;
class QString;
class QWidget;

// The keys that run the evening from a laptop keyboard or a presenter
// remote: the next number, the pause, and full screen for the projector.
enum class WindowKey {
    None,
    Play,       // Page Down (a remote's "next") or the Right arrow: the play picture
    Pause,      // B or "." (a remote's "blank screen") or Pause: the pause picture
    FullScreen, // F11: into full screen and out again
    Escape,     // out of full screen, or the card check closed
    CardCheck,  // V: "Vérifier un carton"
    Repeat,     // R: the latest number's voice again
    Digit,      // 0 to 9, on the keyboard's row or the keypad: a ball from the hall's cage
    TakeBack,   // Ctrl+Z: the latest ball called from the cage taken back
};

// Which of those keys a key press is. Remotes send the plain keys. Shift is
// allowed on V, R, B, "." and the digits (a French keyboard types "." and
// the digits of its top row with Shift), and the keypad's keys count as the
// others (its arrows, its ".", its digits). With Ctrl, Alt or Meta it is
// another key: Ctrl+B is not B; Ctrl+Z is the one key with Ctrl. A key held
// down counts once: its automatic repeats are None.
WindowKey windowKeyOf(const QKeyEvent &event);

// The digit of a Digit key, "0" to "9".
QString digitOf(const QKeyEvent &event);

// Whether the operator is typing text in `focus`: the title field or a board
// cell being edited (both QLineEdits). The seconds fields are read-only and
// only change through their buttons, so they do not count.
bool isEditingText(const QWidget *focus);
