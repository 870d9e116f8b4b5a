/*
 * A read-only field that holds two buttons and keeps them at its right end but connects neither:
 * code that gets them from plusButton() and minusButton() must connect the clicks and set the
 * text.
 */
#include "stepedit.h"

#include <QMouseEvent>

namespace {
constexpr int ButtonWidth = 28;
constexpr int ButtonHeight = 18;
}

EditButton::EditButton(const QString &text, QWidget *parent)
    : QToolButton(parent)
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAutoRaise(false);
    setFixedSize(ButtonWidth, ButtonHeight);
}

void EditButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Swallow the second press so that its release makes no click.
    event->accept();
}

StepEdit::StepEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
    , m_plus(new EditButton(QStringLiteral("+"), this))
    , m_minus(new EditButton(QStringLiteral("-"), this))
{
    setReadOnly(true);
    setTextMargins(0, 0, 2 * ButtonWidth + 2, 0);
}

void StepEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // No layout manages the buttons, so each resize places them again: at width 80, minus lands at
    // 50 and plus at 22.
    const int y = (height() - ButtonHeight) / 2;
    const int right = width() - 2;
    m_minus->move(right - ButtonWidth, y);
    m_plus->move(right - 2 * ButtonWidth, y);
}
