/*
 * A seconds field whose text is its only store of the value: seconds() parses it and step() writes
 * it back. A click does not change it but emits stepRequested with the direction. The receiver
 * must then call step(), where it can catch the overflow.
 */
#include "secondsfield.h"

#include <settings.h>

#include <QMouseEvent>

namespace {
constexpr int ButtonWidth = 28;
constexpr int ButtonHeight = 18;
} // namespace

StepButton::StepButton(const QString &text, const QString &accessibleName, QWidget *parent)
    : QToolButton(parent)
{
    setText(text);
    setAccessibleName(accessibleName);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAutoRaise(false);
    setFixedSize(ButtonWidth, ButtonHeight);
}

void StepButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Swallow the second press so that its release makes no click.
    event->accept();
}

SecondsField::SecondsField(const QString &role, const QString &accessibleName, const QString &plusName,
                           const QString &minusName, QWidget *parent)
    : QLineEdit(QStringLiteral("5"), parent)
    , m_plus(new StepButton(QStringLiteral("+"), plusName, this))
    , m_minus(new StepButton(QStringLiteral("-"), minusName, this))
{
    setAccessibleName(accessibleName);
    setReadOnly(true);
    // Reserves 58 pixels so that the text does not run under the buttons.
    setTextMargins(0, 0, 2 * ButtonWidth + 2, 0);
    setObjectName(role + QStringLiteral("SecondsField"));
    m_plus->setObjectName(role + QStringLiteral("PlusButton"));
    m_minus->setObjectName(role + QStringLiteral("MinusButton"));
    connect(m_plus, &QToolButton::clicked, this, [this] { emit stepRequested(Step::Up); });
    connect(m_minus, &QToolButton::clicked, this, [this] { emit stepRequested(Step::Down); });
}

int SecondsField::seconds() const
{
    return kalvora::toInteger(text().toStdString());
}

void SecondsField::step(Step direction)
{
    const int value = seconds();
    // The new value is computed before setText is entered, so a throw leaves the old text.
    setText(QString::number(direction == Step::Up ? kalvora::stepUp(value) : kalvora::stepDown(value)));
}

void SecondsField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int y = (height() - ButtonHeight) / 2;
    // At width 100, minus starts at 70 and plus at 42, with 2 pixels free at the right.
    const int right = width() - 2;
    m_minus->move(right - ButtonWidth, y);
    m_plus->move(right - 2 * ButtonWidth, y);
}
