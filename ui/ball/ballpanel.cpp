#include "ball/ballpanel.h"

#include "ball/ballrotation.h"
#include "ball/ballview.h"
#include "look/colors.h"

namespace kalvora::ui {

namespace {
// What a screen reader calls the ball until a number of the draw lands on it.
const QString BallName = QStringLiteral("Boule");
// The panel's design measures.
constexpr qreal Outline = 4;
constexpr qreal CornerRadius = 20;
constexpr QRect ViewPlace{15, 15, 217, 193};
} // namespace

BallPanel::BallPanel(QWidget *parent)
    : RectangleShape(parent)
    , m_view(new BallView(this))
    , m_rotation(new BallRotation(m_view, this))
{
    setObjectName(QStringLiteral("ballPanel"));
    setFill(QColor::fromRgba(Colors::White));
    setRoundCaps(true);
    setScale(ViewScale());

    m_view->setObjectName(QStringLiteral("ballView"));
    m_view->setBackgroundColor(QColor::fromRgba(Colors::ViewBackground));
    m_view->setAccessibleName(BallName);
    m_rotation->setObjectName(QStringLiteral("ballRotation"));

    connect(m_rotation, &BallRotation::finished, this, &BallPanel::turnEnded);
    connect(m_view, &BallView::angleChanged, this, &BallPanel::angleChanged);
}

void BallPanel::setScale(const ViewScale &scale)
{
    setStroke(QColor::fromRgba(Colors::Gold), scale.length(Outline));
    setCornerRadius(CornerRadius * scale.factor());
    resize(scale.size(Size));
    // The ball's projection follows its view's height.
    m_view->setGeometry(scale.rect(ViewPlace));
}

void BallPanel::startTurn()
{
    m_rotation->start();
}

void BallPanel::showNumber(std::optional<int> number)
{
    m_number = number;
}

void BallPanel::render(bool shown, std::optional<int> latest)
{
    setVisible(shown);
    m_view->setText(m_number ? QString::number(*m_number) : QStringLiteral("?"));
    const QString name = latest ? QStringLiteral("Numéro tiré : %1").arg(*latest) : BallName;
    // Qt tells screen readers of every setAccessibleName, even to the same
    // name: only a new number, or a new draw, is told.
    if (m_view->accessibleName() != name)
        m_view->setAccessibleName(name);
}

qreal BallPanel::angle() const
{
    return m_view->angle();
}

} // namespace kalvora::ui
