#include "parts/secondsfield.h"

#include <engine/stepping.h>

#include <QMouseEvent>

namespace kalvora::ui {

namespace {
// The design size of a "+" or "-" button, and the room between them and the
// field's right edge.
constexpr QSize ButtonSize{28, 18};
constexpr int RightGap = 2;
} // namespace

StepButton::StepButton(const QString &text, const QString &accessibleName, QWidget *parent)
    : QToolButton(parent)
{
    setText(text);
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAutoRaise(false);
    setFixedSize(ButtonSize);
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
    setTextMargins(0, 0, 2 * ButtonSize.width() + RightGap, 0);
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
    setText(QString::number(direction == Step::Up ? kalvora::stepUp(value) : kalvora::stepDown(value)));
}

void SecondsField::setScale(const ViewScale &scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    const QSize button = scale.size(ButtonSize);
    m_plus->setFixedSize(button);
    m_minus->setFixedSize(button);
    setTextMargins(0, 0, 2 * button.width() + scale.length(RightGap), 0);
    placeButtons();
}

void SecondsField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeButtons();
}

void SecondsField::placeButtons()
{
    const QSize button = m_minus->size();
    const int y = (height() - button.height()) / 2;
    const int right = width() - m_scale.length(RightGap);
    m_minus->move(right - button.width(), y);
    m_plus->move(right - 2 * button.width(), y);
}

} // namespace kalvora::ui
