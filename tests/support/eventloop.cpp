/*
 * Turns the event loop for tests and benchmarks, either by draining what is pending or by running
 * it for a bounded time.
 */
#include "eventloop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QtTest>

namespace support {

void flushEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool eventLoopTurns(int timeoutMs)
{
    bool turned = false;
    QObject context;
    // On a timeout, context dies with this call and cancels the timer, so the lambda cannot write
    // to a dead local.
    QTimer::singleShot(0, &context, [&turned] { turned = true; });
    return QTest::qWaitFor([&turned] { return turned; }, timeoutMs);
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // Checked after the condition, so even a zero timeout tests it once.
        if (deadline.hasExpired())
            return false;
        runFor(2);
    }
    return true;
}

} // namespace support
