// The ball: what its picture shows at each angle, and the timing of its
// rotation.

#include "ball/ballrotation.h"
#include "ball/ballview.h"
#include "look/colors.h"
#include "eventloop.h"
#include "framecounter.h"
#include "steppedclock.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace kalvora::ui;

namespace {

using Colors::Blue;
using Colors::Gold;
constexpr QRgb Grey = Colors::DarkGrey;
constexpr QRgb Background = Colors::MidnightBlue;
constexpr QSize ViewSize(217, 193);

using support::SteppedClock;

QImage frameOf(const BallView &view, const QSize &size = ViewSize, const QRectF &rect = {})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.render(painter, rect.isNull() ? QRectF(QPointF(), size) : rect);
    return image;
}

QImage frameOf(const QString &text, qreal angle)
{
    BallView view;
    view.setText(text);
    view.setAngle(angle);
    return frameOf(view);
}

bool near(QRgb a, QRgb b)
{
    constexpr int Tolerance = 3;
    return qAbs(qRed(a) - qRed(b)) <= Tolerance && qAbs(qGreen(a) - qGreen(b)) <= Tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= Tolerance && qAlpha(a) == qAlpha(b);
}

int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixel(x, y), colour);
    }
    return n;
}

// The bounding box of the pixels that differ from the background.
QRect drawnArea(const QImage &image, QRgb background = Background)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestBallView : public QObject
{
    Q_OBJECT

private slots:
    void showsTheCapFacingTheViewer_data();
    void showsTheCapFacingTheViewer();
    void numberFillsTheViewAtAnySize_data();
    void numberFillsTheViewAtAnySize();
    void numberStaysInsideTheViewWhileTurning_data();
    void numberStaysInsideTheViewWhileTurning();
    void newTextRebuildsAndRepaints_data();
    void newTextRebuildsAndRepaints();

    void rotationTimeline_data();
    void rotationTimeline();
    void startWhileRunningFreezesThenTurnsFromZero_data();
    void startWhileRunningFreezesThenTurnsFromZero();
    void everyCompletedRunFinishesOnce();
    void rotationGoesOnWhileThePanelIsHidden();
    void realRunTakesTwoSecondsAndPaintsTheTurn();
};

// Only the cap facing the viewer shows: the blue front from the front, the
// gold back from behind, neither from the side, where the walls hide both.
void TestBallView::showsTheCapFacingTheViewer_data()
{
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<QRgb>("cap"); // 0: side view, no cap shows
    QTest::addColumn<bool>("capDominates"); // seen square on, the cap covers most of the walls

    QTest::newRow("front, 0") << qreal(0) << Blue << true;
    QTest::newRow("front, 35") << qreal(35) << Blue << false;
    QTest::newRow("side, 90") << qreal(90) << QRgb(0) << false;
    QTest::newRow("back, 150") << qreal(150) << Gold << false;
    QTest::newRow("back, 180") << qreal(180) << Gold << true;
    QTest::newRow("side, 270") << qreal(270) << QRgb(0) << false;
    QTest::newRow("front, 300") << qreal(300) << Blue << false;
    QTest::newRow("front again after two turns, 720") << qreal(720) << Blue << true;
}

void TestBallView::showsTheCapFacingTheViewer()
{
    QFETCH(qreal, angle);
    QFETCH(QRgb, cap);
    QFETCH(bool, capDominates);

    const QImage image = frameOf(QStringLiteral("88"), angle);
    const int blue = count(image, Blue);
    const int gold = count(image, Gold);
    const int grey = count(image, Grey);

    QVERIFY(grey > 0);
    if (cap == Blue) {
        QCOMPARE(gold, 0);
        QVERIFY(blue > (capDominates ? 3 * grey : 0));
    } else if (cap == Gold) {
        QCOMPARE(blue, 0);
        QVERIFY(gold > (capDominates ? 3 * grey : 0));
    } else {
        QCOMPARE(blue, 0);
        QCOMPARE(gold, 0);
        const QRect side = drawnArea(image);
        const QRect front = drawnArea(frameOf(QStringLiteral("88"), 0));
        QVERIFY2(side.width() * 3 < front.width(), "seen from the side, the ball is thin");
    }
}

// The camera's perspective scales with the view: the same picture, larger
// or moved, in any rectangle the view is given.
void TestBallView::numberFillsTheViewAtAnySize_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QRectF>("view");

    QTest::newRow("the ball panel's view") << ViewSize << QRectF(QPointF(), ViewSize);
    QTest::newRow("twice as large") << ViewSize * 2 << QRectF(QPointF(), ViewSize * 2);
    QTest::newRow("moved inside a larger picture")
        << QSize(300, 260) << QRectF(QPointF(50, 40), ViewSize);
}

void TestBallView::numberFillsTheViewAtAnySize()
{
    QFETCH(QSize, imageSize);
    QFETCH(QRectF, view);

    BallView ball;
    ball.setText(QStringLiteral("88"));
    const QImage image = frameOf(ball, imageSize, view);
    const QRect viewPixels = view.toRect();

    // Cleared to the background colour within the view, untouched outside it.
    QCOMPARE(image.pixel(viewPixels.topLeft()), Background);
    QCOMPARE(image.pixel(viewPixels.bottomRight()), Background);
    QCOMPARE(drawnArea(image, 0), viewPixels);

    QImage inView = image.copy(viewPixels);
    const QRect number = drawnArea(inView);
    QVERIFY2(number.width() > 0.55 * view.width() && number.width() < 0.9 * view.width(),
             qPrintable(QStringLiteral("width %1").arg(number.width())));
    QVERIFY2(number.height() > 0.4 * view.height() && number.height() < 0.85 * view.height(),
             qPrintable(QStringLiteral("height %1").arg(number.height())));
    const QPointF offCentre = QRectF(number).center() - QRectF(inView.rect()).center();
    QVERIFY(qAbs(offCentre.x()) < 0.1 * view.width());
    QVERIFY(qAbs(offCentre.y()) < 0.1 * view.height());
}

void TestBallView::numberStaysInsideTheViewWhileTurning_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : {"?", "7", "88", "90"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestBallView::numberStaysInsideTheViewWhileTurning()
{
    QFETCH(QString, text);

    BallView ball;
    ball.setText(text);
    const QRect inner = QRect(QPoint(), ViewSize).adjusted(2, 2, -2, -2);
    for (int angle = 0; angle < 360; angle += 10) {
        ball.setAngle(angle);
        const QRect number = drawnArea(frameOf(ball));
        QVERIFY2(!number.isEmpty() && inner.contains(number),
                 qPrintable(QStringLiteral("at %1 degrees").arg(angle)));
    }
}

// A new text rebuilds the shape and repaints; the same text again does
// neither. Either way the view then draws exactly what a new view with
// that text draws.
void TestBallView::newTextRebuildsAndRepaints_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("repaints");

    QTest::newRow("same number again") << "88" << "88" << false;
    QTest::newRow("question mark again") << "?" << "?" << false;
    QTest::newRow("number after question mark") << "?" << "7" << true;
    QTest::newRow("another number") << "7" << "88" << true;
    QTest::newRow("question mark after number") << "88" << "?" << true;
}

void TestBallView::newTextRebuildsAndRepaints()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, repaints);

    BallView view;
    view.resize(ViewSize);
    view.setAngle(35);
    view.setText(before);
    const support::FrameCounter painted(&view);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(painted.count() > 0);
    int frames = 0;
    do { // until the first showing has been painted in full
        frames = painted.count();
        support::flushEvents();
    } while (painted.count() != frames);

    // A repaint asked for is painted at the next flush.
    view.setText(after);
    support::flushEvents();
    if (repaints)
        QVERIFY(painted.count() > frames);
    else
        QCOMPARE(painted.count(), frames);

    BallView fresh;
    fresh.setText(after);
    fresh.setAngle(35);
    QCOMPARE(frameOf(view), frameOf(fresh));
}

// One run seen at several moments after its start, from the angle an
// earlier run (720) or a cut-short one left.
void TestBallView::rotationTimeline_data()
{
    QTest::addColumn<qreal>("startAngle");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<qreal>("minAngle");
    QTest::addColumn<qreal>("maxAngle");
    QTest::addColumn<int>("finishes");

    QTest::newRow("delay: still at 0") << qreal(0) << 900 << qreal(0) << qreal(0) << 0;
    QTest::newRow("delay: still at 720 after a run")
        << qreal(720) << 950 << qreal(720) << qreal(720) << 0;
    QTest::newRow("delay: still where it was cut short")
        << qreal(123) << 950 << qreal(123) << qreal(123) << 0;
    // Frames of 16 ms: the delay runs out at the frame at 1008 ms, 8 ms over.
    // That frame shows exactly 0, and the turn is timed from it.
    QTest::newRow("turn: the frame ending the delay is at 0") << qreal(720) << 1008 << qreal(0) << qreal(0) << 0;
    QTest::newRow("turn: the delay's overshoot is dropped")
        << qreal(720) << 1024 << qreal(720.0 * 16 / 1000) << qreal(720.0 * 16 / 1000) << 0;
    QTest::newRow("turn: begins from 0") << qreal(720) << 1100 << qreal(30) << qreal(110) << 0;
    QTest::newRow("turn: half way") << qreal(720) << 1500 << qreal(320) << qreal(400) << 0;
    QTest::newRow("end: exactly 720") << qreal(0) << 2100 << qreal(720) << qreal(720) << 1;
    QTest::newRow("long after the end") << qreal(0) << 5000 << qreal(720) << qreal(720) << 1;
}

void TestBallView::rotationTimeline()
{
    QFETCH(qreal, startAngle);
    QFETCH(int, elapsed);
    QFETCH(qreal, minAngle);
    QFETCH(qreal, maxAngle);
    QFETCH(int, finishes);

    const auto clock = SteppedClock::shared();
    BallView ball;
    ball.setAngle(startAngle);
    BallRotation rotation(&ball);
    QSignalSpy finished(&rotation, &BallRotation::finished);

    rotation.start();
    clock->pass(elapsed);

    if (minAngle == maxAngle)
        QCOMPARE(ball.angle(), minAngle);
    else
        QVERIFY2(ball.angle() >= minAngle && ball.angle() <= maxAngle,
                 qPrintable(QString::number(ball.angle())));
    QCOMPARE(finished.count(), finishes);
    QCOMPARE(rotation.isRunning(), finishes == 0);
}

// Starting again begins a new full delay with the ball frozen where it was,
// then two whole turns from 0; the run that was cut short never finishes.
void TestBallView::startWhileRunningFreezesThenTurnsFromZero_data()
{
    QTest::addColumn<int>("restartAfter");
    QTest::newRow("in the delay") << 500;
    QTest::newRow("early in the turn") << 1100;
    QTest::newRow("late in the turn") << 1900;
}

void TestBallView::startWhileRunningFreezesThenTurnsFromZero()
{
    QFETCH(int, restartAfter);

    const auto clock = SteppedClock::shared();
    BallView ball;
    ball.setAngle(720);
    BallRotation rotation(&ball);
    QSignalSpy finished(&rotation, &BallRotation::finished);

    rotation.start();
    clock->pass(restartAfter);
    const qreal frozen = ball.angle();
    rotation.start();
    QVERIFY(rotation.isRunning());

    clock->pass(950);
    QCOMPARE(ball.angle(), frozen);
    QCOMPARE(finished.count(), 0);

    clock->pass(150); // just past the delay
    QVERIFY2(ball.angle() > 0 && ball.angle() < 110, qPrintable(QString::number(ball.angle())));

    clock->pass(1000);
    QCOMPARE(ball.angle(), qreal(720));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!rotation.isRunning());

    clock->pass(2500);
    QCOMPARE(finished.count(), 1);
}

void TestBallView::everyCompletedRunFinishesOnce()
{
    const auto clock = SteppedClock::shared();
    BallView ball;
    BallRotation rotation(&ball);
    QSignalSpy finished(&rotation, &BallRotation::finished);

    for (int run = 1; run <= 3; ++run) {
        rotation.start();
        clock->pass(900);
        QCOMPARE(ball.angle(), run == 1 ? qreal(0) : qreal(720)); // no jump in the delay
        clock->pass(1200);
        QCOMPARE(finished.count(), run);
        QCOMPARE(ball.angle(), qreal(720));
    }
}

// The panel is hidden at the end of a number's display while the next
// rotation may be under way; the rotation must still come to its end.
void TestBallView::rotationGoesOnWhileThePanelIsHidden()
{
    const auto clock = SteppedClock::shared();
    QWidget panel;
    auto *ball = new BallView(&panel);
    ball->resize(ViewSize);
    BallRotation rotation(ball);
    QSignalSpy finished(&rotation, &BallRotation::finished);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    rotation.start();
    clock->pass(1300);
    panel.hide();
    clock->pass(800);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(ball->angle(), qreal(720));
}

// A real run of the rotation on a view on screen, its frames stepped one by
// one: the finish comes no sooner than two seconds after the start, and the
// turn is painted frame after frame, not only at its end. (The same run on
// Qt's real clock is bench_runtime's figure.)
void TestBallView::realRunTakesTwoSecondsAndPaintsTheTurn()
{
    const auto clock = SteppedClock::shared();
    BallView ball;
    ball.resize(ViewSize);
    const support::FrameCounter painted(&ball);
    ball.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ball));
    BallRotation rotation(&ball);
    QSignalSpy finished(&rotation, &BallRotation::finished);
    support::flushEvents();
    const int framesBefore = painted.count();

    rotation.start();
    int took = 0;
    while (finished.isEmpty() && took < support::WaitTimeoutMs) {
        clock->pass(SteppedClock::FrameMs);
        took += SteppedClock::FrameMs;
    }
    const int frames = painted.count() - framesBefore;
    qInfo("run took %d ms of the stepped clock, %d frames painted", took, frames);

    QVERIFY2(took >= 1900, qPrintable(QString::number(took)));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(ball.angle(), qreal(720));
    QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
}

QTEST_MAIN(TestBallView)
#include "tst_ballview.moc"
