#pragma once

// Helpers shared by the window's long-running tests (fuzz, faults, soak):
// a clock that only the test advances, the sounds of the build copied to a
// scratch program folder, and the checks that must hold after every event.

#include <Unit1.h>
#include <ballrotation.h>
#include <ballview.h>
#include <numbersound.h>
#include <picturebutton.h>
#include <rectangleshape.h>
#include <stepedit.h>

#include <basket.h>
#include <sequencer.h>

#include <QAbstractAnimation>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace harness {

// Keeps the real clock out of a test: the ticks of the window's two timers
// are swallowed (the timers still report themselves active, as they are),
// and animations advance only when the test says so. The test then delivers
// ticks and rotation ends itself, and a run is the same on any machine and
// can be replayed from its seed.
class ManualClock : public QObject
{
public:
    explicit ManualClock(TForm1 &w)
        : m_driver(new FrozenDriver(this))
    {
        w.Timer1->installEventFilter(this);
        w.Timerauto->installEventFilter(this);
        m_driver->install();
    }

    ~ManualClock() override { m_driver->uninstall(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    // An animation driver that is never advanced: a running rotation stays
    // where it is until the test finishes it.
    class FrozenDriver : public QAnimationDriver
    {
    public:
        using QAnimationDriver::QAnimationDriver;
    };

    FrozenDriver *m_driver;
};

// A source for the shuffle that deals from a seeded generator and remembers
// what it dealt since its last reseed, so the test can work out the order
// that the new draw had to give.
class RecordingRandom final : public kalvora::RandomSource
{
public:
    explicit RecordingRandom(std::uint64_t seed) : m_engine(seed) {}

    void reseed() override
    {
        m_picks.clear();
        ++m_draws;
    }

    int below(int n) override
    {
        const int k = std::uniform_int_distribution<int>(0, n - 1)(m_engine);
        m_picks.push_back(k);
        return k;
    }

    int draws() const { return m_draws; }

    // The pick k at pass i takes the (k + 1)-th smallest number not yet
    // placed. Empty while a deal is incomplete.
    std::vector<int> expectedOrder() const
    {
        if (m_picks.size() != kalvora::BallCount)
            return {};
        std::vector<int> left;
        for (int n = 1; n <= kalvora::BallCount; ++n)
            left.push_back(n);
        std::vector<int> order;
        for (int k : m_picks) {
            order.push_back(left.at(static_cast<std::size_t>(k)));
            left.erase(left.begin() + k);
        }
        return order;
    }

private:
    std::mt19937_64 m_engine;
    std::vector<int> m_picks;
    int m_draws = 0;
};

// The build puts the number sounds in numeros/ beside the programs, tests
// included. Empty when this build has none.
inline QString buildSoundFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/numeros");
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        const QFileInfo file(folder + QStringLiteral("/%1.mp3").arg(n));
        if (!file.isFile() || file.size() == 0)
            return {};
    }
    return folder;
}

// Copies the build's 90 sounds into programDir/numeros.
inline bool copySounds(const QString &programDir)
{
    const QString from = buildSoundFolder();
    const QString to = programDir + QStringLiteral("/numeros");
    if (from.isEmpty() || !QDir().mkpath(to))
        return false;
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        const QString name = QStringLiteral("/%1.mp3").arg(n);
        if (!QFile::copy(from + name, to + name))
            return false;
    }
    return true;
}

inline QMessageBox *errorBox(TForm1 &w)
{
    return w.findChild<QMessageBox *>(QStringLiteral("ErrorBox"), Qt::FindDirectChildrenOnly);
}

// Whether a fault was reported: then an error box may be up, and the ball
// may show the number whose sound could not be found, still in the basket.
enum class Reported { Nothing, Fault };

// What must hold between any two events, whatever came before. `expected`
// is the order the last new draw dealt (empty: not checked). Returns what
// is broken, or an empty text.
inline QString brokenInvariant(TForm1 &w, const std::vector<int> &expected, Reported reported = Reported::Nothing)
{
    const kalvora::Sequencer &seq = w.sequencer();
    const std::vector<int> order = seq.basket().order();

    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        if (sorted.size() != kalvora::BallCount || sorted[static_cast<std::size_t>(n - 1)] != n)
            return QStringLiteral("the drawn list and the basket are not a permutation of 1..90 (%1 numbers)")
                .arg(order.size());
    }
    if (!expected.empty() && order != expected)
        return QStringLiteral("the drawn list and the basket are not in the order of the last new draw");
    if (w.Memo2.count() != 0)
        return QStringLiteral("the shuffle pool holds %1 lines between events").arg(w.Memo2.count());

    const int remaining = w.Memo3.count();
    if (remaining == 0 && w.Image1->isEnabled())
        return QStringLiteral("the play picture is enabled on an empty basket");
    if (seq.AutoDraw != 0 && seq.AutoDraw != 1)
        return QStringLiteral("AutoDraw is %1").arg(seq.AutoDraw);

    const QString status = w.Label3->text();
    const QString countText = QString::fromStdString(kalvora::remainingText(remaining));
    const bool over = status == QString::fromUtf8(kalvora::DrawOverText);
    if (status != countText && !(over && remaining == 0))
        return QStringLiteral("status text \"%1\" with %2 numbers in the basket").arg(status).arg(remaining);

    if (!w.Timer1->isActive() && seq.DisplayTicks != 0)
        return QStringLiteral("display count %1 with the display countdown stopped").arg(seq.DisplayTicks);
    if (!w.Rectangle9->isHidden() && w.Image2->isEnabled())
        return QStringLiteral("the pause picture is enabled with the options panel shown");

    // The ball shows "?" while it turns, and afterwards the latest number
    // (or, when its sound could not be found, the number still to take).
    const QString ball = w.Viewport3D1->text();
    if (w.FloatAnimation1->isRunning() && ball != QLatin1String("?"))
        return QStringLiteral("the ball shows \"%1\" while it turns").arg(ball);
    const bool latest = !w.Memo1.isEmpty() && ball == QString::fromStdString(w.Memo1.at(w.Memo1.count() - 1));
    const bool next = reported == Reported::Fault && !w.Memo3.isEmpty() && ball == QString::fromStdString(w.Memo3.at(0));
    if (ball != QLatin1String("?") && !latest && !next)
        return QStringLiteral("the ball shows \"%1\", which is not the latest number drawn").arg(ball);

    if (reported == Reported::Nothing) {
        if (const QMessageBox *box = errorBox(w))
            return QStringLiteral("unexpected error box: ") + box->text();
    }
    return {};
}

inline int openFileCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// True when the event loop runs a zero-delay timer within `timeoutMs`:
// nothing is holding up the UI thread for good.
inline bool eventLoopTurns(int timeoutMs = 20000)
{
    bool fired = false;
    QObject context;
    QTimer::singleShot(0, &context, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    while (!fired && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return fired;
}

} // namespace harness
