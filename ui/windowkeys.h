#pragma once

#include <array>

class QKeyEvent;
class QString;
class QWidget;

// The keys that run the evening from a laptop keyboard or a presenter
// remote.
enum class WindowKey {
    None,
    Next,       // Page Down (a remote's "next"): the play picture, or "Fermer" at the start of the evening
    Right,      // the Right arrow: the play picture
    Pause,      // B or "." (a remote's "blank screen") or Pause: the pause picture
    FullScreen, // F11: into full screen and out again
    Escape,     // the card check or the cage's entry closed, else out of full screen
    CardCheck,  // V: "Vérifier un carton"
    Repeat,     // R: the latest number's voice again
    Digit,      // 0 to 9, on the keyboard's row or the keypad: a ball from the hall's cage
    Enter,      // Enter or the keypad's Enter: the ball typed in the cage's entry called
    TakeBack,   // Ctrl+Z: the latest ball called from the cage taken back
    HallScreen, // S: "Écran de salle", the hall's screen opened or closed
};

// Which of those keys a key press is. Remotes send the plain keys. Shift is
// allowed on V, R, S, B, "." and the digits (a French keyboard types "." and
// the digits of its top row with Shift), and the keypad's keys count as the
// others (its arrows, its ".", its digits, its Enter). With Ctrl, Alt or
// Meta it is another key: Ctrl+B is not B; Ctrl+Z is the one key with Ctrl.
// A key held down counts once: its automatic repeats are None.
WindowKey windowKeyOf(const QKeyEvent &event);

// The digit of a Digit key, "0" to "9".
QString digitOf(const QKeyEvent &event);

// Where the focus is, as far as the keys are concerned.
enum class KeyFocus {
    Elsewhere,  // the board (not editing a cell), a button, a radio, nothing
    TextField,  // a field where the operator types text: the title, the card's numbers, a board cell being edited
    CageEntry,  // the cage's entry: it takes digits, Backspace and Enter only
};

// What a key of the program's own does while it cannot act.
enum class WhenIdle {
    Swallowed, // nothing at all: it never reaches the focused control
    ToFocus,   // the focused control's, as any other key (the board moves its current cell)
};

// One row of the key table: the program's keys, what each does, and where.
//
// The rule for all of them: a key acts whatever has the focus, except in a
// text field, where it is the field's (unless `inTextFields`); the cage's
// entry is no text field: it takes the keys marked `typedInEntry` itself,
// and every other key is the window's. A key that cannot act now does what
// `idle` says; it never begins the edit of a board cell.
struct KeyRule
{
    WindowKey key;
    const char *keys;     // as the operator finds them on the keyboard
    const char *does;     // what it does when it acts
    const char *otherwise; // when it does not act, and what then
    WhenIdle idle;
    bool inTextFields;    // it acts in a text field too
    bool cageOnly;        // a key of the program's only while the cage's keys are live
    bool typedInEntry;    // the cage's entry, when focused, takes it itself
};

// The whole table, in the order the README shows it.
const std::array<KeyRule, 11> &keyTable();
const KeyRule &ruleOf(WindowKey key);

// The table as the README shows it (Markdown).
QString keyTableMarkdown();

// Where `focus` is for the keys; `cageEntry` is the cage's entry field.
KeyFocus keyFocusOf(const QWidget *focus, const QWidget *cageEntry);

// Whether the cage's entry, focused, takes this key itself: a digit,
// Backspace or Enter. Tab and Shift+Tab move the focus on as anywhere.
bool cageEntryTakes(const QKeyEvent &event);

// Whether the operator is typing text in `focus`: the title field, the
// card's numbers or a board cell being edited (QLineEdits that are not
// read-only). The seconds fields are read-only and only change through
// their buttons, so they do not count.
bool isEditingText(const QWidget *focus);
