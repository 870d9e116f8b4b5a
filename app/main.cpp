#include <Unit1.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// Measuring aid for the start-up benchmark (bench/bench_startup.cpp), on only
// when the environment sets KALVORA_REPORT_FIRST_PAINT=1: at the window's
// first painted frame, prints one line
//     first-paint-ms <milliseconds since main()> vmrss-kb <resident memory>
// to standard output and quits. It only watches events; the window is built
// and shown exactly as in a normal run.
class FirstPaintReport final : public QObject
{
public:
    FirstPaintReport(const QElapsedTimer &sinceMain, QWidget *window)
        : m_sinceMain(sinceMain)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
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

private:
    void report()
    {
        std::printf("first-paint-ms %.3f vmrss-kb %ld\n", m_sinceMain.nsecsElapsed() / 1e6, residentKb());
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    static long residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return 0;
    }

    const QElapsedTimer &m_sinceMain;
    QWidget *m_window;
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    // The board's numbers grow with the window: about 70 px high on a
    // maximised 1080p screen. Qt draws glyphs above 64 px as filled outlines
    // instead of from its glyph cache, which made one repaint of the board
    // cost some 10 ms instead of about 1.3 ms. Let the cache hold them.
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "256");

    QApplication application(argc, argv);

    // Qt's own texts (context menus, the error box's button) in French.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);

    TForm1 window;
    Form1 = &window;

    std::unique_ptr<FirstPaintReport> firstPaint;
    if (qEnvironmentVariable("KALVORA_REPORT_FIRST_PAINT") == QLatin1String("1"))
        firstPaint = std::make_unique<FirstPaintReport>(sinceMain, &window);

    window.show();
    return application.exec();
}
