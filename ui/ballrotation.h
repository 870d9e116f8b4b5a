#pragma once

#include <QObject>

class BallView;
class QSequentialAnimationGroup;
class QVariantAnimation;

// Two whole turns of the ball about its vertical axis: a one-second still
// delay, then 0 -> 720 degrees in one second, linear. start() on a running
// rotation begins again with a full delay, the ball left at its angle; one
// finished() per completed run. Hiding the ball panel does not stop it.
class BallRotation : public QObject
{
    Q_OBJECT

public:
    explicit BallRotation(BallView *ball, QObject *parent = nullptr);

    void start();
    bool isRunning() const;
    // Test hook: ends the current run at once, as a completed run would end.
    void finishNow();

signals:
    void finished();

private:
    BallView *m_ball;
    QSequentialAnimationGroup *m_group;
    QVariantAnimation *m_turn;
};
