#include "windowkeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>

WindowKey windowKeyOf(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return WindowKey::None;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool plainOrShifted = plain || modifiers == Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_PageDown:
        return plain ? WindowKey::Next : WindowKey::None;
    case Qt::Key_Right:
        return plain ? WindowKey::Right : WindowKey::None;
    case Qt::Key_B:
    case Qt::Key_Period:
        return plainOrShifted ? WindowKey::Pause : WindowKey::None;
    case Qt::Key_V:
        return plainOrShifted ? WindowKey::CardCheck : WindowKey::None;
    case Qt::Key_R:
        return plainOrShifted ? WindowKey::Repeat : WindowKey::None;
    case Qt::Key_S:
        return plainOrShifted ? WindowKey::HallScreen : WindowKey::None;
    case Qt::Key_Pause:
        return plain ? WindowKey::Pause : WindowKey::None;
    case Qt::Key_F11:
        return plain ? WindowKey::FullScreen : WindowKey::None;
    case Qt::Key_Escape:
        return plain ? WindowKey::Escape : WindowKey::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return plain ? WindowKey::Enter : WindowKey::None;
    case Qt::Key_Z:
        return modifiers == Qt::ControlModifier ? WindowKey::TakeBack : WindowKey::None;
    default:
        if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
            return plainOrShifted ? WindowKey::Digit : WindowKey::None;
        return WindowKey::None;
    }
}

QString digitOf(const QKeyEvent &event)
{
    // Key_0 to Key_9 are consecutive, so Key_7 gives "7".
    return QString::number(event.key() - Qt::Key_0);
}

const std::array<KeyRule, 11> &keyTable()
{
    using enum WindowKey;
    static const std::array<KeyRule, 11> table = {{
        {Next, "Page Down (a remote's \"next\")",
         "Play: the next number. With the options panel open and play disabled (the start of the evening), "
         "closes the panel as \"Fermer\" does",
         "Play disabled, options closed: the focused control's (the board moves its current cell)",
         WhenIdle::ToFocus, false, false, false},
        {Right, "Right arrow", "Play: the next number",
         "Play disabled: the focused control's (the board moves its current cell, a radio the choice)",
         WhenIdle::ToFocus, false, false, false},
        {Pause, "B, \".\", Pause (a remote's \"blank screen\")", "Pause",
         "Pause disabled: nothing", WhenIdle::Swallowed, false, false, false},
        {FullScreen, "F11", "Full screen, for the projector, and back", "Always acts, even in a text field",
         WhenIdle::Swallowed, true, false, false},
        {Escape, "Escape", "Closes the card check, else the cage's entry, else leaves full screen",
         "Nothing to close: nothing", WhenIdle::Swallowed, false, false, false},
        {CardCheck, "V", "\"Vérifier un carton\": opens the card check", "Always acts", WhenIdle::Swallowed,
         false, false, false},
        {Repeat, "R", "Says the latest number again",
         "Sound unticked, no number taken yet, or a ball turning: nothing", WhenIdle::Swallowed, false, false,
         false},
        {Digit, "0 to 9 (keyboard or keypad)",
         "In a draw from the cage: the ball's number, typed into the cage's entry, which opens over the "
         "header band; after a refusal the next digit replaces the refused text",
         "Outside a draw from the cage: the focused control's (on the board, a digit starts an edit of the "
         "cell)",
         WhenIdle::ToFocus, false, true, true},
        {Enter, "Enter", "In a draw from the cage: calls the ball typed in the cage's entry",
         "Entry closed: nothing; outside a draw from the cage: the focused control's", WhenIdle::Swallowed,
         false, true, true},
        {TakeBack, "Ctrl+Z", "Takes the latest ball called from the cage back into the basket",
         "No ball called from the cage to take back, or a ball turning: nothing", WhenIdle::Swallowed, false,
         false, false},
        {HallScreen, "S",
         "\"Écran de salle\": opens the hall's screen full screen on the other screen (the projector), or "
         "closes it",
         "Only one screen: nothing opens, and the band over the header says why", WhenIdle::Swallowed, false, false,
         false},
    }};
    return table;
}

const KeyRule &ruleOf(WindowKey key)
{
    const auto &table = keyTable();
    const auto *rule = std::find_if(table.begin(), table.end(), [key](const KeyRule &r) { return r.key == key; });
    Q_ASSERT(rule != table.end());
    return *rule;
}

QString keyTableMarkdown()
{
    QStringList lines{QStringLiteral("| Keys | What they do | Otherwise |"), QStringLiteral("|---|---|---|")};
    for (const KeyRule &rule : keyTable())
        lines << QStringLiteral("| %1 | %2 | %3 |")
                     .arg(QString::fromUtf8(rule.keys), QString::fromUtf8(rule.does), QString::fromUtf8(rule.otherwise));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

KeyFocus keyFocusOf(const QWidget *focus, const QWidget *cageEntry)
{
    if (focus && focus == cageEntry)
        return KeyFocus::CageEntry;
    return isEditingText(focus) ? KeyFocus::TextField : KeyFocus::Elsewhere;
}

bool cageEntryTakes(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9;
    }
}

bool isEditingText(const QWidget *focus)
{
    // A null focus casts to null and gives false.
    const auto *field = qobject_cast<const QLineEdit *>(focus);
    return field && !field->isReadOnly();
}
