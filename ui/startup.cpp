#include "startup.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

void prepareApplicationEnvironment()
{
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "256");
}

void installFrenchQtTexts(QApplication &application)
{
    auto *texts = new QTranslator(&application);
    if (texts->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(texts);
    else
        delete texts;
}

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
