#pragma once

#include <QObject>

namespace kalvora::ui {

class BallView;
class RotationRun;

// Two whole turns of the ball about its vertical axis: a one-second still
// delay, then 0 -> 720 degrees in one second, linear. The turn starts at the
// frame at which the delay runs out, from exactly 0: what that frame
// overshot the delay by is dropped, so the turn always shows its first
// frame at 0. start() on a running rotation begins again with a full delay,
// the ball left at its angle; one finished() per completed run, in the frame
// that reaches 720. Hiding the ball panel does not stop it.
class BallRotation : public QObject
{
    Q_OBJECT

public:
    static constexpr int DelayMs = 1000;
    static constexpr int TurnMs = 1000;
    static constexpr qreal TurnDegrees = 720; // two whole turns

    explicit BallRotation(BallView *ball, QObject *parent = nullptr);

    void start();
    bool isRunning() const;

signals:
    void finished();

private:
    friend class RotationRun;
    void runEnded();

    RotationRun *m_run;
};

} // namespace kalvora::ui
