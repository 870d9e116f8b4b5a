// Start-up of kalvora90 beside a bare Qt Widgets window (a 975 x 535 QWidget
// holding one QLabel), each started as its own process, alternately, on the
// current display (bash scripts/bench.sh gives it a virtual X server):
//   - time from starting the process to its window's first painted frame,
//     as this harness sees it (process creation, loading the libraries, the
//     program's own start-up, the first paint): goal at most 1.25 x the bare
//     window;
//   - resident memory (VmRSS) at that first frame: goal at most 1.3 x.
// kalvora90_firstpaint is the program built from the same start-up with a
// first-frame report (FirstPaintReport); the bare window is this program run
// with --bare-window, which reports the same way.
//
// Usage: bench_startup [path of kalvora90_firstpaint] [runs]; by default the
// one beside this program and 15 runs of each.

#include "measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using support::median;

constexpr double TimeGoal = 1.25;
constexpr double MemoryGoal = 1.3;

int bareWindow(int argc, char **argv, const QElapsedTimer &sinceMain)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(975, 535);
    QLabel label(QStringLiteral("Kalvora 90"), &window);
    label.move(20, 20);
    support::FirstPaintReport report(sinceMain, &window);
    window.show();
    return app.exec();
}

struct Sample
{
    double wallMs = 0;  // process start to the report line, seen from here
    double mainMs = 0;  // main() to the first frame, as the process reports it
    double rssKb = 0;
};

bool measure(const QString &program, const QStringList &arguments, Sample &sample)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return false;
    QByteArray line;
    while (!line.contains('\n')) {
        if (!process.waitForReadyRead(60000))
            break;
        line += process.readAllStandardOutput();
        // Only the report line counts; anything else before it is skipped.
        const int at = line.indexOf("first-paint-ms");
        if (at < 0) {
            line.clear();
            continue;
        }
        line = line.mid(at);
    }
    sample.wallMs = clock.nsecsElapsed() / 1e6;
    process.waitForFinished(30000);
    long rss = 0;
    if (std::sscanf(line.constData(), "first-paint-ms %lf vmrss-kb %ld", &sample.mainMs, &rss) != 2)
        return false;
    sample.rssKb = static_cast<double>(rss);
    return true;
}

void figure(const char *what, double value, double base, const char *unit, double goal)
{
    const double ratio = value / base;
    std::printf("FIGURE %s: kalvora90 %.1f %s vs bare window %.1f %s = %.2f x (goal <= %.2f x) %s\n", what, value,
                unit, base, unit, ratio, goal, ratio <= goal ? "MET" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv, sinceMain);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/kalvora90_firstpaint");
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    std::printf("Start-up on %s, %d runs of each, alternately\n",
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? qPrintable(qEnvironmentVariable("DISPLAY", QStringLiteral("(default platform)")))
                                                               : qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")),
                runs);

    struct Side
    {
        const char *name;
        QString program;
        QStringList arguments;
        std::vector<double> wall, main, rss;
    };
    Side sides[] = {{"bare window", self, {QStringLiteral("--bare-window")}, {}, {}, {}},
                    {"kalvora90", program, {}, {}, {}, {}}};

    // One start of each first, unmeasured: the page cache and the font
    // cache are then warm for both alike.
    for (Side &side : sides) {
        Sample warm;
        if (!measure(side.program, side.arguments, warm)) {
            std::fprintf(stderr, "%s (%s) gave no first-paint report\n", side.name, qPrintable(side.program));
            return 1;
        }
    }
    for (int i = 0; i < runs; ++i) {
        for (Side &side : sides) {
            Sample s;
            if (!measure(side.program, side.arguments, s)) {
                std::fprintf(stderr, "%s gave no first-paint report\n", side.name);
                return 1;
            }
            side.wall.push_back(s.wallMs);
            side.main.push_back(s.mainMs);
            side.rss.push_back(s.rssKb);
        }
    }
    for (const Side &side : sides)
        std::printf("  %-12s process start to first frame: median %.1f ms (min %.1f, max %.1f); "
                    "main() to first frame: median %.1f ms; VmRSS %.0f kB\n",
                    side.name, median(side.wall), *std::min_element(side.wall.begin(), side.wall.end()),
                    *std::max_element(side.wall.begin(), side.wall.end()), median(side.main), median(side.rss));
    figure("start-up to first frame", median(sides[1].wall), median(sides[0].wall), "ms", TimeGoal);
    figure("resident memory after start-up", median(sides[1].rss) / 1024, median(sides[0].rss) / 1024, "MB", MemoryGoal);
    return 0;
}
