#include "measure.h"

#include <QtGlobal>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace support {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Sorted 1, 3, 4, 10 has n = 4 and gives (3 + 4) / 2 = 3.5; sorted 1, 3, 10 gives values[1] =
    // 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long residentKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files in /proc report a size of zero, so the loop ends on an empty line read, not on the
    // size.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

QStringList openFiles()
{
    QThreadPool::globalInstance()->waitForDone();
    QStringList paths;
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo &fd : fds)
        paths << fd.symLinkTarget();
    return paths;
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
        // Set before the timer is started, so later paints cannot schedule a second report.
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

void choosePlatform(bool onTheScreen)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (onTheScreen && !qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace support
