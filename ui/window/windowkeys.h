#pragma once

#include <span>

class QKeyEvent;
class QString;
class QWidget;

namespace kalvora::ui {

// The keys that run the evening from a laptop keyboard or a presenter
// remote.
enum class WindowKey {
    None,
    Next,       // Page Down (a remote's "next"): the play picture, or "Fermer" at the start of the evening
    Right,      // the Right arrow: the play picture
    Blank,      // B or "." (a remote's "blank screen"): the pause picture
    Pause,      // the Pause key: the pause picture
    FullScreen, // F11: into full screen and out again
    Present,    // F5 or Shift+F5 (a remote's "slideshow"): into full screen
    Escape,     // the partie band, the card check or the cage's entry closed, else the drawn order, else out of full screen
    CardCheck,  // V: "Vérifier un carton"
    Repeat,     // R: the latest number's voice again
    Previous,   // Page Up (a remote's "previous"): the latest number's voice again
    Digit,      // 0 to 9, on the keyboard's row or the keypad: a ball from the hall's cage
    Enter,      // Enter or the keypad's Enter: the ball typed in the cage's entry called
    TakeBack,   // Ctrl+Z: the latest ball called from the cage taken back, or the draw a new draw discarded brought back
    HallScreen, // S: "Écran de salle", the hall's screen opened or closed
    Partie,     // P: the partie band
    DrawOrder,  // H: the drawn numbers in their order, shown or hidden
    Winner,     // G ("gagnant"): the winner the card check's verdict shows confirmed, the partie moved on
};

// Which of those keys a key press is. Remotes send the plain keys. Shift is
// allowed on V, R, S, P, H, G, B, ".", F5 and the digits (a French keyboard types "."
// and the digits of its top row with Shift), and the keypad's keys count as
// the others (its arrows, its ".", its digits, its Enter). With Ctrl, Alt or
// Meta it is another key: Ctrl+B is not B; Ctrl+Z is the one key with Ctrl.
// A held key's automatic repeats are the same key: the window lets them
// count once.
WindowKey windowKeyOf(const QKeyEvent &event);

// The digit of a Digit key, "0" to "9".
QString digitOf(const QKeyEvent &event);

// Where the focus is, as far as the keys are concerned.
enum class KeyFocus {
    Elsewhere,  // the board (not editing a cell), a button, a radio, nothing
    TextField,  // a field where the operator types text: the title, a board cell being edited
    CageEntry,  // the cage's entry: it takes what a ball is typed with, and no more
    CardField,  // the card check's field: it takes what a card is typed with, and no more
};

// What a key of the program's own does while it cannot act.
enum class WhenIdle {
    Swallowed, // nothing at all: it never reaches the focused control
    ToFocus,   // the focused control's, as any other key (the board moves its current cell)
};

// One row of the key table: the program's keys, what each does, and where.
//
// The rule for all of them: a key acts whatever has the focus, except in a
// text field (the title, a board cell being edited), where it is the
// field's unless it types no character (`inTextFields`). The cage's entry
// and the card check's field are no text fields: each takes its own keys
// (cageEntryTakes, cardFieldTakes), and every other key is the window's.
// A key that cannot act now does what `idle` says; a held key counts once;
// neither ever begins the edit of a board cell.
struct KeyRule
{
    WindowKey key;
    const char *keys;      // as the operator finds them on the keyboard
    const char *does;      // what it does when it acts
    const char *otherwise; // when it does not act, and what then
    const char *inFields;  // what becomes of it in each field
    const char *touches;   // the keys, for the manual page (French)
    const char *fait;      // all of the above, for the manual page (French)
    WhenIdle idle;
    bool inTextFields;     // it acts in a text field too: it types no character
    bool cageOnly;         // a key of the program's only while the cage's keys are live
};

// The whole table, in the order the README and the manual page show it.
std::span<const KeyRule> keyTable();
const KeyRule &ruleOf(WindowKey key);

// How much of each row a Markdown table shows: the keys and what they do,
// for the operator's guide (the README), or every column of the rules, for
// the developers' document.
enum class KeyTableDetail { Operator, Rules };
// The table as Markdown.
QString keyTableMarkdown(KeyTableDetail detail);
// The table as the manual page shows it (man(7) source, French).
QString keyTableManual();

// Where `focus` is for the keys; `cageEntry` is the cage's entry field,
// `cardField` the card check's.
KeyFocus keyFocusOf(const QWidget *focus, const QWidget *cageEntry, const QWidget *cardField);

// Whether the cage's entry, focused, takes this key itself: a digit,
// Backspace, Enter, Tab or Shift+Tab.
bool cageEntryTakes(const QKeyEvent &event);
// Whether the card check's field, focused, takes this key itself: a digit,
// a blank, a comma, "/", "*", "n", the editing keys, Tab, Shift+Tab, Enter.
bool cardFieldTakes(const QKeyEvent &event);

// Who a key press at `focus` is for, before what it does is looked at.
enum class KeyOwner {
    Focus,  // the focused control's, as if the program had no keys
    Window, // the program's: it acts, or does what its row says it does otherwise
    Nobody, // nothing at all: a field that takes only its own keys has no use for it
};
// `cageKeysLive`: a draw from the cage, the options closed (DrawState).
KeyOwner keyOwnerOf(const QKeyEvent &event, KeyFocus focus, bool cageKeysLive);

// Whether the operator is typing text in `focus`: the title field, the
// card's numbers or a board cell being edited (QLineEdits that are not
// read-only). The seconds fields are read-only and only change through
// their buttons, so they do not count.
bool isEditingText(const QWidget *focus);

} // namespace kalvora::ui
