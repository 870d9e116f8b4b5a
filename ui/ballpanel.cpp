#include "ballpanel.h"

#include "ballrotation.h"
#include "ballview.h"
#include "colors.h"

namespace {
// What a screen reader calls the ball until a number of the draw lands on it.
const QString BallName = QStringLiteral("Boule");
} // namespace

BallPanel::BallPanel(QWidget *parent)
    : RectangleShape(parent)
    , m_view(new BallView(this))
    , m_rotation(new BallRotation(m_view, this))
{
    setObjectName(QStringLiteral("ballPanel"));
    setFill(QColor::fromRgba(Colors::White));
    setStroke(QColor::fromRgba(Colors::Gold), 4);
    setRoundCaps(true);
    setCornerRadius(20);
    resize(Size);

    m_view->setObjectName(QStringLiteral("ballView"));
    m_view->setGeometry(15, 15, 217, 193);
    m_view->setBackgroundColor(QColor::fromRgba(Colors::ViewBackground));
    m_view->setAccessibleName(BallName);
    m_rotation->setObjectName(QStringLiteral("ballRotation"));

    connect(m_rotation, &BallRotation::finished, this, &BallPanel::turnEnded);
    connect(m_view, &BallView::angleChanged, this, &BallPanel::angleChanged);
}

void BallPanel::startTurn()
{
    m_rotation->start();
}

void BallPanel::showText(const std::string &text)
{
    m_view->setText(QString::fromStdString(text));
}

void BallPanel::nameLatest(const QString &number)
{
    const QString name = number.isEmpty() ? BallName : QStringLiteral("Numéro tiré : ") + number;
    // Qt tells screen readers of every setAccessibleName, even to the same
    // name: only a new number, or a new draw, is told.
    if (m_view->accessibleName() != name)
        m_view->setAccessibleName(name);
}

QString BallPanel::text() const
{
    return m_view->text();
}

qreal BallPanel::angle() const
{
    return m_view->angle();
}
