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
//     least 50.

#include "Unit1.h"
#include "ballrotation.h"
#include "ballview.h"
#include "numbersound.h"
#include "rectangleshape.h"
#include "measure.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QRadioButton>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

constexpr double GrowthGoalMb = 5;
constexpr int FramesGoal = 50;
constexpr int IdleMs = 3000;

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

// Runs the event loop for a while, as the program's own loop would.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds; false after the timeout.
bool runUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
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

// Counts the ball's frames painted while it turns (the angle strictly
// between its start and its end).
class TurnFrames final : public QObject
{
public:
    explicit TurnFrames(BallView *ball)
        : m_ball(ball)
    {
        ball->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ball->angle() > 0 && m_ball->angle() < 720) {
            if (m_turning == 0)
                m_clock.start();
            ++m_turning;
            m_lastMs = m_clock.nsecsElapsed() / 1e6;
        }
        return false;
    }

    int turning() const { return m_turning; }
    double spanMs() const { return m_lastMs; }

private:
    BallView *m_ball;
    QElapsedTimer m_clock;
    int m_turning = 0;
    double m_lastMs = 0;
};

void click(TForm1 &w, void (TForm1::*handler)())
{
    w.runGuarded([&w, handler] { (w.*handler)(); });
}

// A whole draw of 90 numbers with sound, driven by the handlers from a new
// draw to "Tirage terminé": each reveal's rotation is ended at once, the
// event loop runs a moment while the sound plays, then the display second
// ends. Manual draw, display seconds 1.
// Returns the growth of VmRSS in MB, or a negative value when the draw could
// not be run.
double memoryOverADraw(TForm1 &w, const char *which)
{
    const QString sounds = QCoreApplication::applicationDirPath() + QStringLiteral("/numeros");
    if (!QFileInfo::exists(sounds + QStringLiteral("/90.mp3"))) {
        std::printf("FIGURE memory over a draw: not measured, no number sounds in %s\n", qPrintable(sounds));
        return -1;
    }
    w.setProgramDir(QCoreApplication::applicationDirPath());
    w.CheckBox1->setChecked(true);
    w.RadioButton2->setChecked(true);
    click(w, &TForm1::RadioButton2Click);
    click(w, &TForm1::Image3Click);
    click(w, &TForm1::Button1Click);
    click(w, &TForm1::Button4Click);

    const Memory before;
    Memory afterFirst;
    int sounded = 0;
    std::printf("  %s: VmRSS before the first reveal %ld kB (private %ld kB, mapped files %ld kB)\n", which,
                before.rss, before.anon, before.file);
    for (int i = 1; i <= 90; ++i) {
        click(w, &TForm1::Button2Click);
        w.FloatAnimation1->finishNow();
        if (w.MediaPlayer1->duration() > 0)
            ++sounded;
        runFor(120);
        click(w, &TForm1::Timer1Timer);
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
    const int drawn = w.Memo1.count();
    std::printf("    %d numbers drawn, %d sounds decoded, status \"%s\"\n", drawn, sounded,
                qPrintable(w.Label3->text()));
    std::printf("    first reveal %+.1f MB (private %+.1f, mapped files %+.1f); reveals 2 to 90 %+.1f MB\n",
                (afterFirst.rss - before.rss) / 1024.0, (afterFirst.anon - before.anon) / 1024.0,
                (afterFirst.file - before.file) / 1024.0, (after.rss - afterFirst.rss) / 1024.0);
    if (drawn != 90 || sounded != 90) {
        std::printf("FIGURE memory growth over the %s: not measured, the draw did not complete\n", which);
        return -1;
    }
    return (after.rss - before.rss) / 1024.0;
}

void idleCost(TForm1 &w, IdleMeter &meter)
{
    // A new draw, then waiting for play.
    click(w, &TForm1::Image3Click);
    click(w, &TForm1::Button1Click);
    click(w, &TForm1::Button4Click);
    runFor(500);
    meter.measure("waiting for play", IdleMs);

    // An automatic draw, display 1 s and pause 5 s; measured once the ball
    // panel has hidden and the pause countdown runs.
    w.RadioButton1->setChecked(true);
    click(w, &TForm1::RadioButton1Click);
    click(w, &TForm1::Button2Click);
    const bool pausing = runUntil([&w] { return !w.Rectangle8->isVisible() && w.Timerauto->isActive(); }, 15000);
    if (!pausing) {
        std::printf("FIGURE idle during a pause countdown: not measured, the draw did not reach the pause\n");
        return;
    }
    runFor(200);
    meter.measure("pause countdown, ball panel hidden", IdleMs);
}

void smoothness(TForm1 &w)
{
    // The next reveal, started by play after a pause.
    click(w, &TForm1::Image2Click);
    TurnFrames frames(w.Viewport3D1);
    const int paintedBefore = w.Viewport3D1->framesPainted();
    bool finished = false;
    QObject::connect(w.FloatAnimation1, &BallRotation::finished, &frames, [&finished] { finished = true; });
    click(w, &TForm1::Button2Click);
    QElapsedTimer clock;
    clock.start();
    runUntil([&finished] { return finished; }, 10000);
    std::printf("  reveal: %lld ms from play to the number; %d ball frames painted in all, %d of them turning, "
                "the turning ones over %.0f ms\n",
                clock.elapsed(), w.Viewport3D1->framesPainted() - paintedBefore, frames.turning(), frames.spanMs());
    std::printf("FIGURE ball frames during the one-second turn: %d (goal >= %d) %s\n", frames.turning(), FramesGoal,
                frames.turning() >= FramesGoal ? "MET" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Window at run time, platform %s\n", qPrintable(QApplication::platformName()));

    TForm1 window;
    window.show();
    runFor(500);
    for (int i = 0; i < 4; ++i)
        click(window, &TForm1::EditButton2Click); // display seconds 1

    std::printf("Memory over a whole draw\n");
    // The audio output is opened once, just after the window's first frame;
    // a second whole draw shows what a draw itself leaves.
    const double first = memoryOverADraw(window, "first draw after start-up");
    const double second = memoryOverADraw(window, "second draw");
    if (first >= 0 && second >= 0) {
        std::printf("FIGURE memory growth over a 90-number draw with sound: %+.1f MB (goal < %.0f MB) %s\n", second,
                    GrowthGoalMb, second < GrowthGoalMb ? "MET" : "MISSED");
        std::printf("FIGURE memory growth over the first draw after start-up: %+.1f MB (goal < %.0f MB) %s\n",
                    first, GrowthGoalMb, first < GrowthGoalMb ? "MET" : "MISSED");
    }

    std::printf("Idle cost\n");
    IdleMeter meter(&window);
    window.CheckBox1->setChecked(true);
    idleCost(window, meter);

    std::printf("Smoothness\n");
    smoothness(window);
    return 0;
}
