#include "measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

long residentKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

FirstPaintReport::FirstPaintReport(const QElapsedTimer &sinceMain, QWidget *window)
    : QObject(window)
    , m_sinceMain(sinceMain)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window) {
        m_seen = true;
        // The frame reaches the screen once every paint of this pass is
        // done; a zero timer runs right after the pass.
        QTimer::singleShot(0, this, &FirstPaintReport::report);
    }
    return false;
}

void FirstPaintReport::report()
{
    std::printf("first-paint-ms %.3f vmrss-kb %ld\n", static_cast<double>(m_sinceMain.nsecsElapsed()) / 1e6,
                residentKb());
    std::fflush(stdout);
    QCoreApplication::quit();
}
