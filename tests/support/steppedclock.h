#pragma once

// The tests' clock: Qt's animations and the timers it holds advance only
// when the test lets time pass, so a test runs the same on any machine, at
// any load, and never waits for a real second.

#include <QAnimationDriver>
#include <QPointer>
#include <QPropertyNotifier>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace support {

// Qt's animation clock, stepped by hand in frames of 16 ms (the pace of Qt's
// own animation timer), together with the timers the test hands it. A held
// timer runs as usual (it is started, stopped and reports itself active),
// but its ticks come only from this clock: one each time a whole interval of
// clock time has passed since it was started or last ticked, delivered
// through the timer, so its timeout() reaches whatever it is connected to.
//
// Qt has one animation clock per process: every test of the process shares
// this one while any part of it holds it.
class SteppedClock final : public QAnimationDriver
{
public:
    static constexpr int FrameMs = 16;

    // The process's stepped clock, installed as Qt's animation clock while
    // anyone holds it.
    static std::shared_ptr<SteppedClock> shared();

    ~SteppedClock() override;

    // Ticks of `timer` come from this clock from now on.
    void hold(QTimer *timer);

    // Lets `ms` of clock time pass, frame by frame: posted events and paints
    // are delivered before each frame and after the last, running animations
    // advance, and held timers tick when their interval is up. Animation time
    // stands still while no animation runs, as Qt stops its clock then.
    void pass(int ms);
    // Frame by frame until the condition holds, for at most `maxMs`; false if
    // it never did.
    bool passUntil(const std::function<bool()> &condition, int maxMs);

    // Clock time left until the next tick of a held, running timer.
    int remainingMs(const QTimer *timer) const;

    qint64 elapsed() const override { return m_animationNow; }

    // One tick of a running timer now, as its own timer would deliver it
    // (its timeout() follows); a held timer counts its next interval from
    // here.
    static void tick(QTimer *timer);

protected:
    void start() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SteppedClock();

    struct Held
    {
        QPointer<QTimer> timer;
        qint64 startedAt = 0; // clock time of its start or its last tick
        QPropertyNotifier started;
    };

    Held *find(const QTimer *timer) const;
    void deliverDueTicks();
    void deliver(Held &held);

    qint64 m_animationNow = 0; // from the animation clock's latest start
    qint64 m_now = 0;          // since this clock was made
    std::vector<std::unique_ptr<Held>> m_held;
    bool m_delivering = false;
};

} // namespace support
