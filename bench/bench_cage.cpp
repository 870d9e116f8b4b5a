// A ball called from the hall's cage ("Tirage au boulier"): from the press
// of Enter in the entry band to the first painted frame of the ball showing
// the number, on the real clock, with the number's voice on as in a hall.
// Goal: 100 ms or less for every call, the worst of them counted. Before it
// prints a figure it checks that each call did its work: the ball painted
// the number and the number is the latest drawn. bash scripts/bench.sh runs
// it on a virtual X server.

#include "eventloop.h"
#include "framecounter.h"
#include "measure.h"
#include "windowdriver.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using support::median;
using support::runUntil;
using support::WindowDriver;

constexpr double GoalMs = 100;
constexpr int Calls = 30;

} // namespace

int main(int argc, char *argv[])
{
    support::choosePlatform(true);
    QApplication app(argc, argv);
    std::printf("Calls from the cage, platform %s\n", qPrintable(QApplication::platformName()));

    // The program's own shuffle and sounds, on Qt's clock.
    WindowDriver d({.deal = {}, .sounds = support::Sounds::Build, .clock = support::Clock::Real});
    TestingDrawWindow &w = d.w;
    d.show();
    w.soundBox->setChecked(d.hasSounds());
    d.clickBox(w.cageRadio);
    d.click(w.closeButton);
    support::runFor(300);

    support::FrameCounter frames(w.ballView);
    std::vector<double> times;
    QString failure;
    for (int call = 0; call < Calls && failure.isEmpty(); ++call) {
        // The hall's own order, not the deal's.
        const QString number = QString::number((call * 37) % 90 + 1);
        for (const QChar digit : number)
            QTest::keyClick(w.windowHandle(), digit.toLatin1());
        support::flushEvents();
        frames.clear();
        const qint64 enter = support::steadyNowNs();
        QTest::keyClick(w.windowHandle(), Qt::Key_Return);
        if (!runUntil([&] { return frames.firstPaintedNs(number) >= 0; }, support::WaitTimeoutMs)) {
            failure = QStringLiteral("the ball never painted %1").arg(number);
            break;
        }
        if (w.latestNumber() != number || w.ballView->text() != number || !w.ballPanel->isVisible())
            failure = QStringLiteral("%1 is not the latest number on the ball").arg(number);
        times.push_back((frames.firstPaintedNs(number) - enter) / 1e6);
        std::printf("  call %d, number %s: on the ball %.1f ms after Enter\n", call + 1, qPrintable(number),
                    times.back());
        support::runFor(50);
    }
    if (!failure.isEmpty() || times.size() != Calls) {
        std::printf("FIGURE cage, Enter to the number on the ball: FAILED, %s\n", qPrintable(failure));
        return 1;
    }
    const double worst = *std::max_element(times.begin(), times.end());
    std::printf("FIGURE cage, Enter to the number on the ball: median %.1f ms, worst %.1f ms over %d calls, "
                "voice %s (goal <= %.0f ms) %s\n",
                median(times), worst, Calls, w.soundBox->isChecked() ? "on" : "off (no sounds built)", GoalMs,
                worst <= GoalMs ? "MET" : "MISSED");
    return 0;
}
