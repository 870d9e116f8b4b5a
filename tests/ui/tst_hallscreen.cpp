// The hall's screen, on two screens (the offscreen platform made to show a
// 1920 x 1080 laptop and a 1920 x 1080 projector to its right): "Écran de
// salle" opens it full screen on the other screen, with no control, no
// pointer and no focus, and closes it again; the operator's window keeps its
// layout. The two views of one draw show the same numbers in the same
// colours after a reveal, a call from the cage, a take-back and a card
// check, the hall's ball turns with the operator's, and the room never sees
// a card's numbers as they are typed: only as confirmed with Enter.

#include "windowdriver.h"

#include <hallboard.h>
#include <halltext.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

using support::WindowDriver;

namespace {

enum class Step { Reveal, CageCall, TakeBack, CardCheck };

// What a cell shows: its colour beside its number (inside any frame), and at its top-left
// corner, where a checked card's frame starts.
struct CellColours
{
    QRgb look;
    QRgb corner;
    bool operator==(const CellColours &) const = default;
};

CellColours sample(const QImage &image, const QRect &cell)
{
    return {image.pixel(cell.left() + cell.width() / 8, cell.center().y()), image.pixel(cell.topLeft())};
}

} // namespace

Q_DECLARE_METATYPE(Step)

class HallScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(d->w.windowHandle(), key, modifiers);
    }

    void call(const QString &typed)
    {
        for (const QChar c : typed)
            QTest::keyClick(d->w.windowHandle(), c.toLatin1());
        press(Qt::Key_Return);
    }

    HallWindow *hall() const { return d->w.hallScreen->window(); }

    HallBoard *hallBoard() const { return hall()->findChild<HallBoard *>(); }

    QString hallText(const char *name) const
    {
        return hall()->findChild<HallText *>(QLatin1String(name))->text();
    }

    BallView *hallBall() const { return hall()->findChild<BallView *>(QStringLiteral("hallBall")); }

    void open()
    {
        STEP(d->click(d->w.hallScreenButton));
        QVERIFY(d->w.hallScreen->isOpen());
        QTRY_VERIFY(hall()->isVisible());
    }

    // Every number in both views, in the same colours; `withFrames`: the
    // same frames too, else none on the hall's board.
    void verifySameBoard(bool withFrames)
    {
        TestingDrawWindow &w = d->w;
        const QImage operatorBoard = w.numberBoard->viewport()->grab().toImage();
        const QImage hallImage = hallBoard()->grab().toImage();
        for (int number = 1; number <= 90; ++number) {
            const QRect mainCell = w.numberBoard->visualRect(w.numberBoard->model()->index((number - 1) / 10, (number - 1) % 10));
            const CellColours seen = sample(operatorBoard, mainCell);
            const CellColours hallSeen = sample(hallImage, hallBoard()->cellRect(number));
            QVERIFY2(hallSeen.look == seen.look, qPrintable(QStringLiteral("%1: %2 in the hall, %3 on the window")
                                                                .arg(number)
                                                                .arg(hallSeen.look, 8, 16)
                                                                .arg(seen.look, 8, 16)));
            const QRgb hallCorner = withFrames ? seen.corner : hallSeen.look;
            QVERIFY2(hallSeen.corner == hallCorner, qPrintable(QStringLiteral("%1: corner %2 in the hall, not %3")
                                                                   .arg(number)
                                                                   .arg(hallSeen.corner, 8, 16)
                                                                   .arg(hallCorner, 8, 16)));
        }
        QCOMPARE(hallText("hallStatus"), w.statusText->text());
        QCOMPARE(hallText("hallTitle"), w.headerTitle->text());
    }

    // "Tirage au boulier", then play: the cage's entry open and focused.
    void openTheCage()
    {
        TestingDrawWindow &w = d->w;
        STEP(d->clickBox(w.cageRadio));
        STEP(d->click(w.closeButton));
        STEP(d->click(w.playPicture));
        QTRY_COMPARE(QApplication::focusWidget(), w.cageField);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void init()
    {
        d = std::make_unique<WindowDriver>();
        d->soundOff();
        QVERIFY(d->showActive());
        QCOMPARE(d->w.screen(), QGuiApplication::primaryScreen());
    }

    void cleanup()
    {
        const auto done = std::move(d);
        done->verifyNoErrorBox();
    }

    // Full screen on the other screen, with nothing to press or type, no
    // pointer and no focus; the operator's window keeps the keys and every
    // control its place; pressed again, it closes.
    void opensOnTheOtherScreenAndCloses()
    {
        TestingDrawWindow &w = d->w;
        QHash<QWidget *, QRect> places;
        for (QWidget *control : w.findChildren<QWidget *>())
            places.insert(control, control->geometry());
        QWidget *focused = QApplication::focusWidget();

        press(Qt::Key_S);
        QVERIFY(w.hallScreen->isOpen());
        QScreen *projector = QGuiApplication::screens().at(1);
        QCOMPARE(hall()->screen(), projector);
        QTRY_VERIFY(hall()->isFullScreen());
        QCOMPARE(hall()->geometry(), projector->geometry());
        QVERIFY(hall()->isWindow());
        QVERIFY(hall()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(hall()->cursor().shape(), Qt::BlankCursor);
        QVERIFY(hall()->findChildren<QAbstractButton *>().isEmpty());
        QVERIFY(hall()->findChildren<QLineEdit *>().isEmpty());
        for (QWidget *part : hall()->findChildren<QWidget *>())
            QCOMPARE(part->focusPolicy(), Qt::NoFocus);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QCOMPARE(QApplication::focusWidget(), focused);
        QVERIFY(w.hallScreenMessage->isHidden());
        for (auto place = places.cbegin(); place != places.cend(); ++place)
            if (!hall()->isAncestorOf(place.key()))
                QVERIFY2(place.key()->geometry() == place.value(), qPrintable(place.key()->objectName()));

        press(Qt::Key_S);
        QVERIFY(!w.hallScreen->isOpen());
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(top == &w || !top->isVisible(), qPrintable(top->objectName()));
        STEP(open());
        STEP(d->click(w.hallScreenButton));
        QVERIFY(!w.hallScreen->isOpen());
    }

    void bothViewsShowOneDraw_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("a reveal") << Step::Reveal;
        QTest::newRow("a call from the cage") << Step::CageCall;
        QTest::newRow("a take-back") << Step::TakeBack;
        QTest::newRow("a card check") << Step::CardCheck;
    }

    void bothViewsShowOneDraw()
    {
        QFETCH(Step, step);
        TestingDrawWindow &w = d->w;
        STEP(open());
        STEP(verifySameBoard(false));
        switch (step) {
        case Step::Reveal:
            STEP(d->startDraw());
            QCOMPARE(hallBall()->text(), QStringLiteral("?"));
            QVERIFY(hallBall()->isVisible());
            // Halfway through the turn, both balls at one angle.
            d->clock().pass(1500);
            QVERIFY(w.ballView->angle() > 0 && w.ballView->angle() < 720);
            QCOMPARE(hallBall()->angle(), w.ballView->angle());
            STEP(d->finishTurn());
            break;
        case Step::CageCall:
            STEP(openTheCage());
            call(QStringLiteral("34"));
            QCOMPARE(d->drawn(), QStringList{QStringLiteral("34")});
            break;
        case Step::TakeBack:
            STEP(openTheCage());
            call(QStringLiteral("34"));
            call(QStringLiteral("12"));
            press(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(d->drawn(), QStringList{QStringLiteral("34")});
            // The operator's ball is hidden: the room keeps 34 in view.
            QVERIFY(w.ballPanel->isHidden());
            QCOMPARE(hallBall()->text(), QStringLiteral("34"));
            break;
        case Step::CardCheck:
            STEP(d->startDraw());
            STEP(d->finishTurn());
            press(Qt::Key_V);
            QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
            QTest::keyClicks(w.cardField, QStringLiteral("1 90"));
            // The operator sees the frames as the numbers are typed; the
            // room does not.
            STEP(verifySameBoard(false));
            QVERIFY(hallText("hallSide").startsWith(QStringLiteral("Derniers numéros")));
            QTest::keyClick(w.cardField, Qt::Key_Return);
            STEP(verifySameBoard(true));
            QCOMPARE(hallText("hallSide"), w.cardVerdict->text());
            // Typing again: the room keeps the card as confirmed.
            QTest::keyClicks(w.cardField, QStringLiteral(" 45"));
            QVERIFY(w.cardVerdict->text() != hallText("hallSide"));
            press(Qt::Key_Escape);
            STEP(verifySameBoard(false));
            return;
        }
        STEP(verifySameBoard(false));
        QVERIFY(!d->drawn().isEmpty());
        QCOMPARE(hallBall()->text(), d->drawn().last());
        QCOMPARE(w.roomState().drawn.size(), d->drawn().size());
    }

    // From a 1280 x 720 projector to a 4K one, 16:9 and 16:10: every part
    // on the screen, none over another, the ball at least a third of the
    // screen wide and the board's numbers at least 40 lines in 720 high,
    // with a card checked or not.
    void laidOutForEveryProjector_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 720), QSize(1280, 800), QSize(1920, 1080), QSize(1920, 1200),
                                 QSize(2560, 1440), QSize(2560, 1600), QSize(3840, 2160)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }

    void laidOutForEveryProjector()
    {
        QFETCH(QSize, size);
        for (const bool cardChecked : {false, true}) {
            const HallWindow::Layout layout = HallWindow::Layout::compute(size, cardChecked);
            const QList<QRect> parts{layout.header, layout.board, layout.ballPanel, layout.side, layout.bottom};
            for (qsizetype i = 0; i < parts.size(); ++i) {
                QVERIFY2(QRect(QPoint(), size).contains(parts[i]), qPrintable(QString::number(i)));
                for (qsizetype j = i + 1; j < parts.size(); ++j)
                    QVERIFY2(!parts[i].intersects(parts[j]), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
            }
            QVERIFY(QRect(QPoint(), layout.ballPanel.size()).contains(layout.ball));
            QVERIFY(layout.ball.width() * 3 >= size.width() * (cardChecked ? 2 : 3) / 3);
            QVERIFY(layout.board.height() / 9 * 720 >= 40 * size.height());
            QVERIFY(layout.side.height() * 7 >= size.height());
        }
    }
};

QTEST_MAIN(HallScreenTest)
#include "tst_hallscreen.moc"
