#include "ballrotation.h"

#include "ballview.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

namespace {

constexpr int DelayMs = 1000;
constexpr int TurnMs = 1000;
constexpr qreal TurnDegrees = 720; // two whole turns

// The still second before the turn. It counts down on the animation clock's
// frame ticks, as the turn does, so one clock paces the whole run (a
// QPauseAnimation would wait on a separate wall-clock timer instead).
class Delay : public QAbstractAnimation
{
public:
    int duration() const override { return DelayMs; }

protected:
    void updateCurrentTime(int) override {}
};

} // namespace

BallRotation::BallRotation(BallView *ball, QObject *parent)
    : QObject(parent)
    , m_ball(ball)
    , m_group(new QSequentialAnimationGroup(this))
    , m_turn(new QVariantAnimation)
{
    m_group->addAnimation(new Delay);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(TurnDegrees);
    m_turn->setDuration(TurnMs);
    m_turn->setEasingCurve(QEasingCurve::Linear);
    m_group->addAnimation(m_turn); // the group takes ownership

    connect(m_turn, &QVariantAnimation::valueChanged, m_ball,
            [this](const QVariant &degrees) { m_ball->setAngle(degrees.toReal()); });
    // Emitted only when a run reaches its end, never when start() cuts one short.
    connect(m_group, &QAbstractAnimation::finished, this, &BallRotation::finished);
}

void BallRotation::start()
{
    m_group->stop();
    m_group->start();
}

bool BallRotation::isRunning() const
{
    return m_group->state() == QAbstractAnimation::Running;
}

void BallRotation::finishNow()
{
    if (isRunning())
        m_group->setCurrentTime(m_group->totalDuration());
}
