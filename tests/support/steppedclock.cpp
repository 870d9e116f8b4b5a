/*
 * Moves Qt's animations and the held timers through time by hand. pass() is the motor: for each
 * frame it flushes events, adds the step to m_now and, while animations run, to m_animationNow,
 * then sends a tick to the held timers that are due. hold() notes when a timer starts and filters
 * out its real ticks, so m_delivering must be set for a tick to get through. Callers own the clock
 * through shared(), and when the last one lets go it is uninstalled.
 */
#include "steppedclock.h"

#include "eventloop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

#include <algorithm>

namespace support {

namespace {

// Weak, so this record alone does not keep the clock alive: once no holder is left, the next
// shared() makes a new one, with its time at 0 and no timers held.
std::weak_ptr<SteppedClock> &current()
{
    static std::weak_ptr<SteppedClock> clock;
    return clock;
}

} // namespace

std::shared_ptr<SteppedClock> SteppedClock::shared()
{
    std::shared_ptr<SteppedClock> clock = current().lock();
    if (!clock) {
        clock = std::shared_ptr<SteppedClock>(new SteppedClock);
        current() = clock;
    }
    return clock;
}

SteppedClock::SteppedClock()
{
    install();
}

SteppedClock::~SteppedClock()
{
    uninstall();
}

void SteppedClock::start()
{
    m_animationNow = 0;
    QAnimationDriver::start();
}

// A second hold() of the same timer changes nothing. The lambdas keep a plain pointer to the
// entry, which stays valid as m_held grows because the entry itself lives on the heap.
void SteppedClock::hold(QTimer *timer)
{
    if (find(timer))
        return;
    auto held = std::make_unique<Held>();
    Held *entry = held.get();
    entry->timer = timer;
    entry->startedAt = m_now;
    // Every start(), a restart too, begins a whole interval.
    entry->started = timer->bindableActive().addNotifier([this, entry] {
        if (entry->timer && entry->timer->isActive())
            entry->startedAt = m_now;
    });
    // Let go of the timer's property while the timer is still whole.
    connect(timer, &QObject::destroyed, this, [entry] { entry->started = QPropertyNotifier(); });
    timer->installEventFilter(this);
    m_held.push_back(std::move(held));
}

SteppedClock::Held *SteppedClock::find(const QTimer *timer) const
{
    const auto it = std::find_if(m_held.begin(), m_held.end(),
                                 [timer](const std::unique_ptr<Held> &held) { return held->timer == timer; });
    return it == m_held.end() ? nullptr : it->get();
}

bool SteppedClock::eventFilter(QObject *watched, QEvent *event)
{
    // The real ticks of a held timer are dropped; this clock's own go through.
    if (event->type() == QEvent::Timer && !m_delivering)
        return true;
    return QAnimationDriver::eventFilter(watched, event);
}

void SteppedClock::deliver(Held &held)
{
    QTimer *timer = held.timer;
    // The next interval counts from this frame, not from the moment the tick fell due: a timer of
    // 1000 ms started at 0 ticks at 1008 and 2016 during pass(3000), and its third tick would come
    // at 3024.
    held.startedAt = m_now;
    m_delivering = true;
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    m_delivering = false;
}

void SteppedClock::tick(QTimer *timer)
{
    const std::shared_ptr<SteppedClock> clock = current().lock();
    // A held timer must go through deliver(), or eventFilter() would drop the tick. Any other
    // timer gets the event directly, also when no stepped clock exists.
    if (Held *held = clock ? clock->find(timer) : nullptr) {
        clock->deliver(*held);
        return;
    }
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

void SteppedClock::deliverDueTicks()
{
    // A tick may start, stop or delete timers, held ones included.
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        // The index stays good if a tick calls hold() and the vector moves its pointers. Entries
        // of deleted timers wait for the erase below, so none shifts during the loop.
        Held &held = *m_held[i];
        if (held.timer && held.timer->isActive() && m_now - held.startedAt >= held.timer->interval())
            deliver(held);
    }
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                [](const std::unique_ptr<Held> &held) { return held->timer.isNull(); }),
                 m_held.end());
}

void SteppedClock::pass(int ms)
{
    for (int left = ms; left > 0; left -= FrameMs) {
        flushEvents(); // Qt starts and stops its animation clock through events
        // The last frame may be short: pass(40) takes steps of 16, 16 and 8.
        const int step = std::min(FrameMs, left);
        m_now += step;
        if (isRunning()) {
            m_animationNow += step;
            advanceAnimation();
        }
        deliverDueTicks();
    }
    flushEvents();
}

bool SteppedClock::passUntil(const std::function<bool()> &condition, int maxMs)
{
    for (int passed = 0; !condition(); passed += FrameMs) {
        // Time goes in whole frames, so a limit of 100 lets 112 ms pass, and the condition is
        // asked once more after the last frame.
        if (passed >= maxMs)
            return false;
        pass(FrameMs);
    }
    return true;
}

int SteppedClock::remainingMs(const QTimer *timer) const
{
    const Held *held = find(timer);
    if (!held || !timer->isActive())
        return -1;
    return static_cast<int>(std::max<qint64>(0, timer->interval() - (m_now - held->startedAt)));
}

} // namespace support
