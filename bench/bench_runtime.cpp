// What the window costs while it runs, in one process on the current display
// (bash scripts/bench.sh gives it a virtual X server; with no display it runs
// offscreen):
//   - memory: resident memory (VmRSS) over a whole 90-number draw driven by
//     the handlers, with the real NumberSound playing the real files of
//     numeros/ beside this program, each reveal releasing the previous
//     sound: goal, growth under 5 MB. Two draws: the first comes right after
//     start-up, the second shows what a draw itself leaves;
//   - idle: while waiting for play, and while the ball panel is hidden during
//     a pause countdown, the window paints nothing and the UI thread wakes
//     only for the one-second countdown timer; CPU time over 3 s near 0;
//   - smoothness: frames the ball paints during its one-second turn: goal at
//     least 55; and the time from play to the number: two seconds, no sooner
//     than 1.9.
// "bench_runtime fullscreen" times the ball's turn alone in full screen;
// "bench_runtime f11" the time from F11 to the first frame of the whole
// window painted at the screen's size (it needs a window manager, which
// gives the window the screen); "bench_runtime hall", on a display of two
// screens: the window full screen on the first, the hall's screen open on
// the second, both balls' frames during one turn (goal at least 55 each),
// how far apart the number lands on them (goal within 17 ms), and the
// memory the hall's screen takes.
// The window is driven by clicks, as the operator gives them, on Qt's real
// clock; the ball's turn and the display second are ended by hand where only
// the memory is measured.

#include "boardpicture.h"
#include "buildsounds.h"
#include "eventloop.h"
#include "framecounter.h"
#include "measure.h"
#include "windowdriver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMap>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using support::residentKb;
using support::runFor;
using support::runUntil;
using support::WindowDriver;

constexpr double GrowthGoalMb = 5;
constexpr int FramesGoal = 55;
constexpr int HallFramesGoal = 55;
constexpr double LandingApartGoalMs = 17;
constexpr int IdleMs = 3000;
constexpr qint64 RunFloorMs = 1900;

struct Memory
{
    long rss = residentKb();
    long anon = residentKb("RssAnon:");
    long file = residentKb("RssFile:");
};

double cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

QString nameOf(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Counts, over a measured stretch, the paint events of the window's widgets,
// the timer events by receiver, the UI thread's wake-ups and the CPU time.
class IdleMeter final : public QObject
{
public:
    explicit IdleMeter(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
            if (m_on)
                ++m_wakeups;
        });
    }

    void measure(const char *what, int ms)
    {
        m_paints.clear();
        m_timers.clear();
        m_wakeups = 0;
        const double processCpu = cpuMs(RUSAGE_SELF);
        const double threadCpu = cpuMs(RUSAGE_THREAD);
        m_on = true;
        runFor(ms);
        m_on = false;
        const double processUsed = cpuMs(RUSAGE_SELF) - processCpu;
        const double threadUsed = cpuMs(RUSAGE_THREAD) - threadCpu;

        int paints = 0;
        QString paintList;
        for (auto it = m_paints.cbegin(); it != m_paints.cend(); ++it) {
            paints += it.value();
            paintList += QStringLiteral(" %1:%2").arg(it.key()).arg(it.value());
        }
        QString timerList;
        for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it)
            timerList += QStringLiteral(" %1:%2").arg(it.key()).arg(it.value());
        // The measuring stretch's own end is one timer and one wake-up.
        std::printf("  %s, %d ms: %d paint events%s; timer events%s; %d UI-thread wake-ups; "
                    "CPU %.1f ms (UI thread %.1f ms)\n",
                    what, ms, paints, qPrintable(paintList), timerList.isEmpty() ? " none" : qPrintable(timerList),
                    m_wakeups, processUsed, threadUsed);
        std::printf("FIGURE idle %s: %d paints (goal 0) %s; CPU %.1f ms in %d s, %.2f %% (goal near 0)\n", what,
                    paints, paints == 0 ? "MET" : "MISSED", processUsed, ms / 1000, processUsed / ms * 100);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_on)
            return false;
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            ++m_paints[nameOf(watched)];
        else if (event->type() == QEvent::Timer)
            ++m_timers[nameOf(watched)];
        return false;
    }

private:
    QWidget *m_window;
    bool m_on = false;
    QMap<QString, int> m_paints;
    QMap<QString, int> m_timers;
    int m_wakeups = 0;
};

// A whole draw of 90 numbers with sound, from a new draw to "Tirage
// terminé": each reveal's rotation is ended at once, the event loop runs a
// moment while the sound plays, then the display second ends. Manual draw,
// display seconds 1.
// Returns the growth of VmRSS in MB, or a negative value when the draw could
// not be run.
double memoryOverADraw(WindowDriver &d, const char *which)
{
    TestingDrawWindow &w = d.w;
    if (!d.hasSounds()) {
        std::printf("FIGURE memory over a draw: not measured, no number sounds in %s/numeros\n",
                    qPrintable(d.programDir()));
        return -1;
    }
    w.soundBox->setChecked(true);
    d.click(w.optionsPicture);
    d.clickBox(w.manualRadio);
    d.click(w.newDrawButton);
    d.click(w.closeButton);

    const Memory before;
    Memory afterFirst;
    int sounded = 0;
    std::printf("  %s: VmRSS before the first reveal %ld kB (private %ld kB, mapped files %ld kB)\n", which,
                before.rss, before.anon, before.file);
    for (int i = 1; i <= 90; ++i) {
        d.click(w.playPicture);
        d.finishTurn();
        if (d.voice().opened())
            ++sounded;
        runFor(120);
        d.tickDisplay();
        if (i == 1)
            afterFirst = Memory();
        if (i == 1 || i % 30 == 0) {
            const Memory now;
            std::printf("    after %2d numbers: VmRSS %ld kB (private %ld kB, mapped files %ld kB)\n", i, now.rss,
                        now.anon, now.file);
        }
    }
    runFor(500);
    const Memory after;
    const int drawn = w.drawnList.count();
    std::printf("    %d numbers drawn, %d sounds decoded, status \"%s\"\n", drawn, sounded,
                qPrintable(w.statusText->text()));
    std::printf("    first reveal %+.1f MB (private %+.1f, mapped files %+.1f); reveals 2 to 90 %+.1f MB\n",
                (afterFirst.rss - before.rss) / 1024.0, (afterFirst.anon - before.anon) / 1024.0,
                (afterFirst.file - before.file) / 1024.0, (after.rss - afterFirst.rss) / 1024.0);
    if (drawn != 90 || sounded != 90) {
        std::printf("FIGURE memory growth over the %s: not measured, the draw did not complete\n", which);
        return -1;
    }
    return (after.rss - before.rss) / 1024.0;
}

void idleCost(WindowDriver &d, IdleMeter &meter)
{
    TestingDrawWindow &w = d.w;
    // A new draw, then waiting for play.
    d.newDraw();
    runFor(500);
    meter.measure("waiting for play", IdleMs);

    // An automatic draw, display 1 s and pause 5 s; measured once the ball
    // panel has hidden and the pause countdown runs.
    d.click(w.optionsPicture);
    d.clickBox(w.automaticRadio);
    d.click(w.closeButton);
    d.click(w.playPicture);
    const bool pausing = runUntil([&w] { return !w.ballPanel->isVisible() && w.pauseCountdown->isActive(); }, 15000);
    if (!pausing) {
        std::printf("FIGURE idle during a pause countdown: not measured, the draw did not reach the pause\n");
        return;
    }
    runFor(200);
    meter.measure("pause countdown, ball panel hidden", IdleMs);
}

// Distinct pictures of a turn: frames at angles of their own.
int distinctPictures(const support::FrameCounter &frames)
{
    std::set<qreal> angles;
    for (const support::FrameCounter::Frame &frame : frames.turning())
        angles.insert(frame.angle);
    return static_cast<int>(angles.size());
}

// The window full screen on its screen, as on a projector's (without a
// window manager it is given the screen's size), and a manual draw
// started, silent, a few numbers in.
void fullScreenManualDraw(WindowDriver &d)
{
    TestingDrawWindow &window = d.w;
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    runFor(1000);
    std::printf("Full screen, %dx%d, ball panel %dx%d\n", window.width(), window.height(),
                window.ballPanel->width(), window.ballPanel->height());
    d.soundOff();
    d.secondsDownToOne(window.displaySecondsField);
    d.clickBox(window.manualRadio);
    d.click(window.closeButton);
    for (int i = 0; i < 3; ++i) {
        d.click(window.playPicture);
        runUntil([&window] { return window.playPicture->isEnabled(); });
    }
}

// One turn seen on both screens: the window's ball and the hall's.
int hallScreen(WindowDriver &d)
{
    TestingDrawWindow &w = d.w;
    w.setGeometry(w.screen()->geometry());
    w.showFullScreen();
    runFor(1000);
    const long closedKb = residentKb();
    d.click(w.hallScreenButton);
    HallWindow *hall = w.hallScreen->window();
    if (!hall) {
        std::printf("FIGURE hall's screen: FAILED (it did not open: %s)\n", qPrintable(w.hallScreenMessage->text()));
        return 1;
    }
    runFor(1000);
    const long openKb = residentKb();
    std::printf("Hall's screen %dx%d at %d,%d; resident memory %.1f MB with it closed, %.1f MB open (%+.1f MB)\n",
                hall->width(), hall->height(), hall->x(), hall->y(), closedKb / 1024.0, openKb / 1024.0,
                (openKb - closedKb) / 1024.0);
    fullScreenManualDraw(d);
    auto *hallBall = hall->findChild<BallView *>(QStringLiteral("hallBall"));
    support::FrameCounter windowFrames(w.ballView);
    support::FrameCounter hallFrames(hallBall);
    bool finished = false;
    QObject::connect(w.ballRotation, &BallRotation::finished, &windowFrames, [&finished] { finished = true; });
    d.click(w.playPicture);
    runUntil([&finished] { return finished; });
    runFor(300);
    const QString number = d.drawn().isEmpty() ? QString() : d.drawn().last();
    const qint64 onWindow = windowFrames.firstPaintedNs(number);
    const qint64 inHall = hallFrames.firstPaintedNs(number);
    const bool shown = !number.isEmpty() && onWindow >= 0 && inHall >= 0
                       && support::pixelsOfColour(hallBall->grab().toImage(), Colors::Blue, 24) >= 300;
    if (!shown) {
        std::printf("FIGURE hall's screen: FAILED (the number is not on both balls)\n");
        return 1;
    }
    for (const auto &[name, frames] : {std::pair{"window's", &windowFrames}, std::pair{"hall's", &hallFrames}}) {
        const int distinct = distinctPictures(*frames);
        std::printf("FIGURE %s ball frames during the one-second turn, hall's screen open: %d distinct (goal >= %d) "
                    "%s\n",
                    name, distinct, HallFramesGoal, distinct >= HallFramesGoal ? "MET" : "MISSED");
    }
    const double apartMs = std::abs(inHall - onWindow) / 1e6;
    std::printf("FIGURE the number %s painted on both balls: %.1f ms apart (goal <= %.0f ms) %s\n",
                qPrintable(number), apartMs, LandingApartGoalMs, apartMs <= LandingApartGoalMs ? "MET" : "MISSED");
    return 0;
}

void smoothness(WindowDriver &d)
{
    TestingDrawWindow &w = d.w;
    // The next reveal, started by play after a pause.
    d.click(w.pausePicture);
    support::FrameCounter frames(w.ballView);
    bool finished = false;
    QObject::connect(w.ballRotation, &BallRotation::finished, &frames, [&finished] { finished = true; });
    d.click(w.playPicture);
    QElapsedTimer clock;
    clock.start();
    runUntil([&finished] { return finished; });
    const qint64 runMs = clock.elapsed();
    const std::vector<support::FrameCounter::Frame> turning = frames.turning();
    const int turningFrames = distinctPictures(frames);
    // The turn ends on the number taken, its blue front on the ball.
    const bool numberShown = finished && !d.drawn().isEmpty() && w.ballView->text() == d.drawn().last()
                             && support::pixelsOfColour(w.ballView->grab().toImage(), Colors::Blue, 24) >= 300;
    const double spanMs = turning.empty() ? 0 : (turning.back().paintedNs - turning.front().paintedNs) / 1e6;
    std::printf("  reveal: %lld ms from play to the number; %d ball frames painted in all, %zu of them turning, "
                "%d at angles of their own, the turning ones over %.0f ms; the number %s on the ball\n",
                runMs, frames.count(), turning.size(), turningFrames, spanMs, numberShown ? "shown" : "NOT shown");
    if (!numberShown)
        std::printf("FIGURE ball frames during the one-second turn: FAILED (the ball does not show the number)\n");
    else
        std::printf("FIGURE ball frames during the one-second turn: %d distinct (goal >= %d) %s\n", turningFrames,
                    FramesGoal, turningFrames >= FramesGoal ? "MET" : "MISSED");
    std::printf("FIGURE ball's run from play to the number: %lld ms (goal 2000, no sooner than %lld) %s\n", runMs,
                RunFloorMs, finished && runMs >= RunFloorMs ? "MET" : "MISSED");
}

// From F11 on the shown window to the first frame of the whole window
// painted at the screen's size, in the room's scale, once its paint is done.
void fromF11ToTheFirstFullScreenFrame(WindowDriver &d)
{
    TestingDrawWindow &w = d.w;
    const QSize screen = w.screen()->geometry().size();

    class FullFramePainted final : public QObject
    {
    public:
        explicit FullFramePainted(TestingDrawWindow &window, QSize screen)
            : m_window(window)
            , m_screen(screen)
        {
            m_window.installEventFilter(this);
        }
        qint64 doneNs = -1;

        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == &m_window && event->type() == QEvent::Paint && doneNs < 0 && m_window.isFullScreen()
                && m_window.size() == m_screen
                && static_cast<QPaintEvent *>(event)->region().contains(m_window.rect())) {
                // After this paint, its children's and the flush to the screen.
                QTimer::singleShot(0, this, [this] { doneNs = support::steadyNowNs(); });
            }
            return false;
        }

    private:
        TestingDrawWindow &m_window;
        QSize m_screen;
    } painted(w, screen);

    const qint64 startNs = support::steadyNowNs();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(w.windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(w.windowHandle(), &release);
    const bool done = runUntil([&painted] { return painted.doneNs >= 0; }, 10000);
    // The frame timed is the room's view: the header band grown with it.
    const int header = ViewScale::of(screen, true).length(BoardLayout::HeaderHeight);
    if (!done || w.headerBand->height() != header) {
        std::printf("FIGURE F11 to the first full-screen frame at %dx%d: FAILED (%s)\n", screen.width(),
                    screen.height(), done ? "the header band is not in the room's scale" : "no full-screen frame");
        return;
    }
    std::printf("FIGURE F11 to the first full-screen frame at %dx%d: %.1f ms\n", screen.width(), screen.height(),
                (painted.doneNs - startNs) / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    support::choosePlatform(true);
    QApplication app(argc, argv);
    std::printf("Window at run time, platform %s\n", qPrintable(QApplication::platformName()));

    // The program's own shuffle and sounds, on Qt's clock.
    WindowDriver d({.deal = {}, .sounds = support::Sounds::Build, .clock = support::Clock::Real});
    TestingDrawWindow &window = d.w;
    if (argc > 1 && QByteArray(argv[1]) == "hall")
        return hallScreen(d);
    // "bench_runtime fullscreen": the ball's turn alone, in full screen (as
    // on a projector, the screen's size), after a few numbers drawn.
    if (argc > 1 && QByteArray(argv[1]) == "fullscreen") {
        fullScreenManualDraw(d);
        std::printf("Smoothness\n");
        smoothness(d);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "f11") {
        d.showActive();
        runFor(1000);
        fromF11ToTheFirstFullScreenFrame(d);
        return 0;
    }
    d.show();
    runFor(500);
    d.secondsDownToOne(window.displaySecondsField);

    std::printf("Memory over a whole draw\n");
    // The audio output is opened once, just after the window's first frame;
    // a second whole draw shows what a draw itself leaves.
    const double first = memoryOverADraw(d, "first draw after start-up");
    const double second = memoryOverADraw(d, "second draw");
    if (first >= 0 && second >= 0) {
        std::printf("FIGURE memory growth over a 90-number draw with sound: %+.1f MB (goal < %.0f MB) %s\n", second,
                    GrowthGoalMb, second < GrowthGoalMb ? "MET" : "MISSED");
        std::printf("FIGURE memory growth over the first draw after start-up: %+.1f MB (goal < %.0f MB) %s\n",
                    first, GrowthGoalMb, first < GrowthGoalMb ? "MET" : "MISSED");
    }

    std::printf("Idle cost\n");
    IdleMeter meter(&window);
    window.soundBox->setChecked(true);
    idleCost(d, meter);

    std::printf("Smoothness\n");
    smoothness(d);
    return 0;
}
