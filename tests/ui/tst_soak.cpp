// A long evening: five whole automatic draws back to back, 450 sounded
// reveals with the real player and the real sound files, the display and
// pause seconds at 1. The clock and the rotation are driven by the test, so
// the run takes seconds instead of an hour, but every sound really starts
// playing before the next reveal. Memory and open files are measured
// after the first draw and after the last: a long evening must not grow.

#include "drawharness.h"
#include "startup.h"

#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#define KALVORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALVORA_ASAN 1
#endif
#endif

namespace {

constexpr int Draws = 5;
constexpr int MediaTimeoutMs = 30000;
// Far above what a draw's worth of caches can take, far below what a
// sound or a pipeline kept per reveal would add over 360 reveals.
constexpr qint64 RssGrowthLimitKb = 48 * 1024;

// Waits until the sound just asked for has started playing, or its sound
// thread is found stuck (then the next sound goes to a fresh thread).
// Returns false if the thread is stuck.
bool waitForSound(NumberSound &sound)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < MediaTimeoutMs) {
        const NumberSound::PlayerState state = sound.playerState(1000);
        if (!state.answered && waited.elapsed() > 6000)
            return false;
        if (state.status == QMediaPlayer::BufferedMedia || state.status == QMediaPlayer::BufferingMedia
            || state.status == QMediaPlayer::EndOfMedia)
            return true;
        QTest::qWait(5);
    }
    return false;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void fiveAutomaticDrawsWithSoundStayFlat();
};

void TestSoak::fiveAutomaticDrawsWithSoundStayFlat()
{
    QTemporaryDir program;
    QVERIFY(program.isValid());
    if (!harness::copySounds(program.path()))
        QSKIP("this build has no number sounds in numeros/ beside the tests");

    auto *random = new harness::RecordingRandom(90);
    TForm1 w{std::unique_ptr<kalvora::RandomSource>(random)};
    w.setProgramDir(program.path());
    harness::ManualClock clock(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.CheckBox1->isChecked());
    QVERIFY(w.RadioButton1->isChecked());
    for (int i = 0; i < 4; ++i) {
        w.EditButton2->click();
        w.EditButton4->click();
    }
    QCOMPARE(w.Edit1->text(), QStringLiteral("1"));
    QCOMPARE(w.Edit2->text(), QStringLiteral("1"));

    const auto verifyWhole = [&w, random](const char *after) {
        const QString broken = harness::brokenInvariant(w, random->expectedOrder());
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(QLatin1String(after), broken)));
    };

    qint64 rssAfterFirst = 0;
    int filesAfterFirst = 0;
    int sounded = 0;
    int silent = 0; // sounds whose thread got stuck in the media back end
    QElapsedTimer elapsed;
    elapsed.start();
    for (int draw = 1; draw <= Draws; ++draw) {
        if (draw > 1) {
            emit w.Image3->clicked();
            w.Button1->click();
        }
        w.Button4->click();
        QVERIFY(w.Image1->isEnabled());
        emit w.Image1->clicked();

        // The automatic draw runs to its end by itself: rotation, display
        // countdown, pause countdown, next rotation.
        while (true) {
            if (w.FloatAnimation1->isRunning()) {
                const int opened = w.MediaPlayer1->openCount();
                w.FloatAnimation1->finishNow();
                verifyWhole("a rotation's end");
                QCOMPARE(w.MediaPlayer1->openCount(), opened + 1);
                ++sounded;
                if (!waitForSound(*w.MediaPlayer1))
                    ++silent;
            } else if (w.Timer1->isActive()) {
                w.runGuarded([&w] { w.Timer1Timer(); });
                verifyWhole("a display tick");
            } else if (w.Timerauto->isActive()) {
                w.runGuarded([&w] { w.TimerautoTimer(); });
                verifyWhole("a pause tick");
            } else {
                break;
            }
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(w.Memo1.count(), kalvora::BallCount);
        QCOMPARE(w.Label3->text(), QString::fromUtf8(kalvora::DrawOverText));
        QVERIFY(harness::eventLoopTurns());
        verifyWhole("the end of the draw");
        if (QTest::currentTestFailed())
            return;

        const qint64 rss = residentKb();
        const int files = harness::openFileCount();
        qInfo("draw %d done after %lld ms: resident memory %lld kB, %d open files", draw, elapsed.elapsed(), rss,
              files);
        if (draw == 1) {
            rssAfterFirst = rss;
            filesAfterFirst = files;
        }
    }
    QCOMPARE(sounded, Draws * kalvora::BallCount);
    qInfo("%d sounds played, %d lost to a stuck sound thread (%d threads replaced)", sounded - silent, silent,
          w.MediaPlayer1->stuckPlayers());
    // A stuck thread costs the draw one sound, never the draw itself.
    QVERIFY(silent <= w.MediaPlayer1->stuckPlayers() + 1);

    // Let the last sound end and its pipeline settle before counting.
    QTest::qWait(1500);
    const qint64 rssGrowth = residentKb() - rssAfterFirst;
    const int fileGrowth = harness::openFileCount() - filesAfterFirst;
    qInfo("from the end of the first draw to the end of the last: resident memory %+lld kB, open files %+d",
          rssGrowth, fileGrowth);
    // A stuck sound thread keeps its sound file and the back end's pipes.
    QVERIFY2(fileGrowth <= 5 + 10 * w.MediaPlayer1->stuckPlayers(), "files are left open draw after draw");
#ifndef KALVORA_ASAN
    // AddressSanitizer holds freed memory back in quarantine; there the leak
    // check at exit stands in for this one.
    QVERIFY2(rssGrowth < RssGrowthLimitKb, "memory grows draw after draw");
#endif
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
