// A long evening: five whole automatic draws back to back, 450 sounded
// reveals with the real player and the real sound files, the display and
// pause seconds at 1. The clock and the rotation are driven by the test, so
// the run takes seconds instead of an hour; every reveal opens and decodes
// its number's file and hands it to play. (What reaches a sound card over
// many reveals is the benchmarks' sound soak.) Memory and open files are
// measured after the first draw and after the last: a long evening must not
// grow.

#include "eventloop.h"
#include "measure.h"
#include "windowdriver.h"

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
// Far above what a draw's worth of caches can take, far below what a
// sound kept per reveal would add over 360 reveals.
constexpr qint64 RssGrowthLimitKb = 48 * 1024;

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void fiveAutomaticDrawsWithSoundStayFlat();
};

void TestSoak::fiveAutomaticDrawsWithSoundStayFlat()
{
    support::WindowDriver d({.deal = kalvora::test::seeded(90), .sounds = support::Sounds::Copied});
    if (!d.hasSounds())
        QSKIP("this build has no number sounds in numeros/ beside the tests");
    TestingDrawWindow &w = d.w;
    QVERIFY(d.show());
    QVERIFY(w.soundBox->isChecked());
    QVERIFY(w.automaticRadio->isChecked());
    STEP(d.secondsDownToOne());

    const auto verifyWhole = [&d](const char *after) {
        const QString broken = d.broken();
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(QLatin1String(after), broken)));
    };

    qint64 rssAfterFirst = 0;
    int filesAfterFirst = 0;
    int sounded = 0;
    for (int draw = 1; draw <= Draws; ++draw) {
        if (draw > 1) {
            STEP(d.click(w.optionsPicture));
            STEP(d.click(w.newDrawButton));
        }
        STEP(d.startDraw());

        // The automatic draw runs to its end by itself: rotation, display
        // countdown, pause countdown, next rotation.
        while (true) {
            if (w.ballRotation->isRunning()) {
                STEP(d.finishTurn());
                verifyWhole("a rotation's end");
                const QString latest = w.latestNumber();
                QCOMPARE(d.voice().asked(), NumberSound::soundPath(d.programDir(), latest));
                QVERIFY(d.voice().opened());
                ++sounded;
            } else if (w.displayCountdown->isActive()) {
                STEP(d.tickDisplay());
                verifyWhole("a display tick");
            } else if (w.pauseCountdown->isActive()) {
                STEP(d.tickPause());
                verifyWhole("a pause tick");
            } else {
                break;
            }
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(w.drawnList.count(), kalvora::BallCount);
        QCOMPARE(w.statusText->text(), QStringLiteral("Tirage terminé"));
        QVERIFY(support::eventLoopTurns());
        verifyWhole("the end of the draw");
        if (QTest::currentTestFailed())
            return;

        const qint64 rss = support::residentKb();
        const int files = static_cast<int>(support::openFiles().size());
        qInfo("draw %d done: resident memory %lld kB, %d open files", draw, rss, files);
        if (draw == 1) {
            rssAfterFirst = rss;
            filesAfterFirst = files;
        }
    }
    QCOMPARE(sounded, Draws * kalvora::BallCount);

    const qint64 rssGrowth = support::residentKb() - rssAfterFirst;
    const int fileGrowth = static_cast<int>(support::openFiles().size()) - filesAfterFirst;
    qInfo("from the end of the first draw to the end of the last: resident memory %+lld kB, open files %+d",
          rssGrowth, fileGrowth);
    QVERIFY2(fileGrowth <= 0, "files are left open draw after draw");
#ifndef KALVORA_ASAN
    // AddressSanitizer holds freed memory back in quarantine; there the leak
    // check at exit stands in for this one.
    QVERIFY2(rssGrowth < RssGrowthLimitKb, "memory grows draw after draw");
#endif
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
