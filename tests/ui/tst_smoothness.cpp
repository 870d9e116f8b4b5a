// The ball turns as a moving picture, not in jumps: while it turns, the view
// paints frame after frame with the angle going up. The frame count itself
// (about 60 in the one-second turn on a real X server) is a speed figure and
// is reported by bench/bench_runtime.cpp; here it is only printed and held
// to a floor that any machine, even a sanitizer build, clears by far, so a
// view that stops repainting while it turns is caught.
//
// Runs on the platform it is given: offscreen under ctest, the real X
// server under tests/e2e/e2e_smoothness.sh.

#include <Unit1.h>
#include <ballrotation.h>
#include <ballview.h>

#include <QCheckBox>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// Far below the 60 frames of a one-second turn at the usual frame rate.
constexpr int MinFrames = 10;

// Records the angle of every frame the ball paints while it turns.
class FrameLog final : public QObject
{
public:
    explicit FrameLog(BallView *ball)
        : m_ball(ball)
    {
        ball->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ball->angle() > 0 && m_ball->angle() < 720)
            angles.push_back(m_ball->angle());
        return false;
    }

    std::vector<qreal> angles;

private:
    BallView *m_ball;
};

} // namespace

class TestSmoothness : public QObject
{
    Q_OBJECT

private slots:
    void ballPaintsFrameAfterFrameWhileItTurns();
};

void TestSmoothness::ballPaintsFrameAfterFrameWhileItTurns()
{
    QTemporaryDir noSounds;
    TForm1 w;
    w.setProgramDir(noSounds.path());
    w.CheckBox1->setChecked(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    w.runGuarded([&w] { w.Button4Click(); });
    FrameLog frames(w.Viewport3D1);
    bool finished = false;
    connect(w.FloatAnimation1, &BallRotation::finished, this, [&finished] { finished = true; });
    const int paintedBefore = w.Viewport3D1->framesPainted();
    w.runGuarded([&w] { w.Button2Click(); });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);

    const int turning = int(frames.angles.size());
    qInfo("platform %s: %d ball frames painted while turning, %d in the whole reveal",
          qPrintable(QGuiApplication::platformName()), turning, w.Viewport3D1->framesPainted() - paintedBefore);
    QVERIFY2(turning >= MinFrames, qPrintable(QStringLiteral("only %1 frames while turning").arg(turning)));
    for (size_t i = 1; i < frames.angles.size(); ++i)
        QVERIFY2(frames.angles[i] >= frames.angles[i - 1],
                 qPrintable(QStringLiteral("frame %1 at %2 degrees after %3").arg(i).arg(frames.angles[i]).arg(frames.angles[i - 1])));
    QCOMPARE(w.Viewport3D1->angle(), 720.0);
    QCOMPARE(w.Memo1.count(), 1);
    QCOMPARE(w.Viewport3D1->text(), QString::fromStdString(w.Memo1.at(0)));
}

QTEST_MAIN(TestSmoothness)
#include "tst_smoothness.moc"
