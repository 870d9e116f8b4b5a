/*
 * Sorts key presses into the window's actions without acting on them or keeping state. The result
 * of digitOf is meaningful only for an event that windowKeyOf reports as Digit. isEditingText
 * tells whether the focused widget takes typing, so that a caller can leave letters and digits to
 * it.
 */
#include "windowkeys.h"

#include <QKeyEvent>
#include <QLineEdit>

WindowKey windowKeyOf(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return WindowKey::None;
    // Keypad keys carry KeypadModifier, which would make a plain 7 there look modified.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool plainOrShifted = plain || modifiers == Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        return plain ? WindowKey::Play : WindowKey::None;
    case Qt::Key_B:
    case Qt::Key_Period:
        return plainOrShifted ? WindowKey::Pause : WindowKey::None;
    case Qt::Key_V:
        return plainOrShifted ? WindowKey::CardCheck : WindowKey::None;
    case Qt::Key_R:
        return plainOrShifted ? WindowKey::Repeat : WindowKey::None;
    case Qt::Key_Pause:
        return plain ? WindowKey::Pause : WindowKey::None;
    case Qt::Key_F11:
        return plain ? WindowKey::FullScreen : WindowKey::None;
    case Qt::Key_Escape:
        return plain ? WindowKey::Escape : WindowKey::None;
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

bool isEditingText(const QWidget *focus)
{
    // A null focus casts to null and gives false.
    const auto *field = qobject_cast<const QLineEdit *>(focus);
    return field && !field->isReadOnly();
}
