// The ball turns as a moving picture, not in jumps: while it turns, the view
// paints frame after frame with the angle going up. The frames are stepped
// on the stepped clock, one each 16 ms of the turn, and each one must reach
// the screen. How many frames a real second gives (about 60 on a real X
// server) is a speed figure, reported by bench/bench_runtime.cpp.
//
// Runs on the platform it is given: offscreen under ctest, the real X
// server under the end-to-end test e2e_smoothness (tests/e2e/test_smoothness.py).

#include "framecounter.h"
#include "windowdriver.h"

#include <QtTest>

namespace {

// Far below the 62 frames of the one-second turn in 16 ms steps.
constexpr int MinFrames = 10;

} // namespace

class TestSmoothness : public QObject
{
    Q_OBJECT

private slots:
    void ballPaintsFrameAfterFrameWhileItTurns();
};

void TestSmoothness::ballPaintsFrameAfterFrameWhileItTurns()
{
    support::WindowDriver d;
    TestingDrawWindow &w = d.w;
    d.soundOff();
    QVERIFY(d.show());

    STEP(d.click(w.closeButton));
    support::FrameCounter frames(w.ballView);
    bool finished = false;
    connect(w.ballRotation, &BallRotation::finished, this, [&finished] { finished = true; });
    STEP(d.click(w.playPicture));
    QVERIFY(d.clock().passUntil([&finished] { return finished; }, support::WaitTimeoutMs));

    std::vector<qreal> angles;
    for (const support::FrameCounter::Frame &frame : frames.turning())
        angles.push_back(frame.angle);
    const int turning = int(angles.size());
    qInfo("platform %s: %d ball frames painted while turning, %d in the whole reveal",
          qPrintable(QGuiApplication::platformName()), turning, frames.count());
    QVERIFY2(turning >= MinFrames, qPrintable(QStringLiteral("only %1 frames while turning").arg(turning)));
    for (size_t i = 1; i < angles.size(); ++i)
        QVERIFY2(angles[i] >= angles[i - 1],
                 qPrintable(QStringLiteral("frame %1 at %2 degrees after %3").arg(i).arg(angles[i]).arg(angles[i - 1])));
    QCOMPARE(w.ballView->angle(), 720.0);
    QCOMPARE(w.drawnList.count(), 1);
    QCOMPARE(w.ballView->text(), QString::number(w.drawnList.at(0)));
}

QTEST_MAIN(TestSmoothness)
#include "tst_smoothness.moc"
