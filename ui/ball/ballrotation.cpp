#include "ball/ballrotation.h"

#include "ball/ballview.h"

#include <QAbstractAnimation>

namespace kalvora::ui {

namespace {
constexpr int DelayMs = BallRotation::DelayMs;
constexpr int TurnMs = BallRotation::TurnMs;
constexpr qreal TurnDegrees = BallRotation::TurnDegrees;
} // namespace

// One run on the animation clock's frame ticks: the still delay, then the
// turn, timed from the frame at which the delay ran out. It ends itself.
class RotationRun final : public QAbstractAnimation
{
public:
    RotationRun(BallView *ball, BallRotation *owner)
        : QAbstractAnimation(owner)
        , m_ball(ball)
        , m_owner(owner)
    {
    }

    int duration() const override { return -1; }

    void complete()
    {
        m_ball->setAngle(TurnDegrees);
        m_completed = true;
        stop();
    }

protected:
    void updateCurrentTime(int time) override
    {
        if (m_turnStart < 0) {
            if (time < DelayMs)
                return;
            m_turnStart = time;
            m_ball->setAngle(0);
            return;
        }
        const int elapsed = time - m_turnStart;
        if (elapsed >= TurnMs)
            complete();
        else
            m_ball->setAngle(TurnDegrees * elapsed / TurnMs);
    }

    void updateState(State newState, State oldState) override
    {
        QAbstractAnimation::updateState(newState, oldState);
        if (newState == Running) {
            m_turnStart = -1;
            m_completed = false;
        } else if (newState == Stopped && m_completed) {
            m_completed = false;
            m_owner->runEnded();
        }
    }

private:
    BallView *m_ball;
    BallRotation *m_owner;
    int m_turnStart = -1;
    bool m_completed = false;
};

BallRotation::BallRotation(BallView *ball, QObject *parent)
    : QObject(parent)
    , m_run(new RotationRun(ball, this))
{
}

void BallRotation::start()
{
    // Stopping a run that has not completed finishes nothing.
    m_run->stop();
    m_run->start();
}

bool BallRotation::isRunning() const
{
    return m_run->state() == QAbstractAnimation::Running;
}

void BallRotation::runEnded()
{
    emit finished();
}

} // namespace kalvora::ui
