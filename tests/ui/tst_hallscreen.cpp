// The hall's screen, on two screens (the offscreen platform made to show a
// 1920 x 1080 laptop and a 1920 x 1080 projector to its right): "Écran de
// salle" opens it full screen on the other screen, with no control, no
// pointer and no focus, and closes it again; the operator's window keeps its
// layout. The two views of one draw show the same numbers in the same
// colours after a reveal, a call from the cage, a take-back and a card
// check, the hall's ball turns with the operator's, and the room never sees
// a card's numbers as they are typed: only as confirmed with Enter.

#include "windowdriver.h"

#include "window/announcer.h"
#include "hall/hallboard.h"
#include "hall/halltext.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <qpa/qplatformnativeinterface.h>

using namespace kalvora::ui;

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

// The laptop's screen, and with `projector` the projector's to its right, as
// twoscreens.json has them: screens plugged and unplugged while the program
// runs.
bool plugScreens(bool projector)
{
    QJsonArray screens{QJsonObject{{"name", "LAPTOP"}, {"x", 0}, {"y", 0}, {"width", 1920}, {"height", 1080},
                                   {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}}};
    if (projector)
        screens.append(QJsonObject{{"name", "PROJECTOR"}, {"x", 1920}, {"y", 0}, {"width", 1920}, {"height", 1080},
                                   {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}});
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using Configure = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    auto configure = reinterpret_cast<Configure>(native->nativeResourceForIntegration("setConfiguration"));
    if (!configure)
        return false;
    configure(QJsonObject{{"screens", screens}}, native);
    QCoreApplication::processEvents();
    return QGuiApplication::screens().size() == (projector ? 2 : 1);
}

enum class Options { Open, Closed };
enum class Window { Normal, FullScreen };

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Options)
Q_DECLARE_METATYPE(Window)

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

    QString announced() const
    {
        return d->w.findChild<Announcer *>(QStringLiteral("announcer"))->accessibleName();
    }

    // The band over the header tells `message`, and a screen reader hears it.
    void verifyTold(const QString &message)
    {
        TestingDrawWindow &w = d->w;
        QWidget *band = w.findChild<QWidget *>(QStringLiteral("noticeBand"));
        QVERIFY(band);
        QVERIFY(band->isVisible());
        QCOMPARE(band->geometry(), w.headerBand->geometry());
        auto *text = band->findChild<QLabel *>(QStringLiteral("hallScreenMessage"));
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), message);
        QVERIFY(announced().contains(message));
    }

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
        QVERIFY(plugScreens(true));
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
        QVERIFY(!w.hallScreenMessage->isVisible());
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

    // "Écran de salle" with one screen: nothing opens and nothing else moves
    // (the options panel stays as it was, the draw and the focus too); the
    // band over the header says why, and a screen reader hears it, each
    // press; in full screen the window already is the room's view, so F11
    // is not offered.
    void oneScreenIsToldWhy_data()
    {
        QTest::addColumn<Options>("options");
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("message");
        const QString normal = QStringLiteral("Un seul écran : branchez le projecteur, ou passez en plein écran avec F11.");
        const QString full = QStringLiteral("Un seul écran : branchez le projecteur. Cette fenêtre est déjà en plein écran.");
        QTest::newRow("options open") << Options::Open << Window::Normal << normal;
        QTest::newRow("options closed") << Options::Closed << Window::Normal << normal;
        QTest::newRow("options closed, full screen") << Options::Closed << Window::FullScreen << full;
        QTest::newRow("options open, full screen") << Options::Open << Window::FullScreen << full;
    }

    void oneScreenIsToldWhy()
    {
        QFETCH(Options, options);
        QFETCH(Window, window);
        QFETCH(QString, message);
        TestingDrawWindow &w = d->w;
        QVERIFY(plugScreens(false));
        if (options == Options::Closed)
            STEP(d->click(w.closeButton));
        if (window == Window::FullScreen) {
            press(Qt::Key_F11);
            QTRY_VERIFY(w.isFullScreen());
        }
        const QString status = w.statusText->text();
        const QString title = w.headerTitle->text();
        const QStringList drawn = d->drawn();
        const bool playEnabled = w.playPicture->isEnabled();
        QWidget *focused = QApplication::focusWidget();
        for (int time = 0; time < 2; ++time) {
            press(Qt::Key_S);
            QVERIFY(!w.hallScreen->isOpen());
            for (QWidget *top : QApplication::topLevelWidgets())
                QVERIFY2(top == &w || !top->isVisible(), qPrintable(top->objectName()));
            STEP(verifyTold(message));
            QCOMPARE(w.optionsPanel->isVisible(), options == Options::Open);
            QCOMPARE(w.statusText->text(), status);
            QCOMPARE(w.headerTitle->text(), title);
            QCOMPARE(d->drawn(), drawn);
            QCOMPARE(w.playPicture->isEnabled(), playEnabled);
            QCOMPARE(QApplication::focusWidget(), focused);
            QCOMPARE(w.isFullScreen(), window == Window::FullScreen);
        }
        // Its "Fermer" takes it away; the keys never went to it.
        STEP(d->click(w.noticeCloseButton));
        QVERIFY(!w.hallScreenMessage->isVisible());
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // The projector unplugged while the hall's screen was open: it closes,
    // the laptop says so and the draw goes on; plugged back, the hall's
    // screen opens again on it and the notice goes. Closed by the operator
    // first, it stays closed.
    void unpluggedIsToldAndPluggedBackReopens()
    {
        TestingDrawWindow &w = d->w;
        STEP(open());
        STEP(d->startDraw());
        STEP(d->finishTurn());
        const QStringList drawn = d->drawn();
        const QString status = w.statusText->text();
        QVERIFY(plugScreens(false));
        QTRY_VERIFY(!w.hallScreen->isOpen());
        STEP(verifyTold(QStringLiteral(
            "Projecteur débranché : l'écran de salle est fermé. Il se rouvrira au rebranchement.")));
        QCOMPARE(d->drawn(), drawn);
        QCOMPARE(w.statusText->text(), status);
        QVERIFY(w.headerTitle->text() != w.hallScreenMessage->text());

        QVERIFY(plugScreens(true));
        QTRY_VERIFY(w.hallScreen->isOpen());
        QScreen *projector = QGuiApplication::screens().at(1);
        QTRY_COMPARE(hall()->screen(), projector);
        QTRY_VERIFY(hall()->isVisible() && hall()->isFullScreen());
        QCOMPARE(hall()->geometry(), projector->geometry());
        QCOMPARE(hallBall()->text(), drawn.last());
        QCOMPARE(hallText("hallStatus"), status);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QVERIFY(!w.hallScreenMessage->isVisible());
        QVERIFY(announced().contains(QStringLiteral("Projecteur rebranché")));

        // Closed with S, then the projector unplugged and plugged back: the
        // operator's choice holds.
        press(Qt::Key_S);
        QVERIFY(!w.hallScreen->isOpen());
        QVERIFY(plugScreens(false));
        QVERIFY(plugScreens(true));
        QVERIFY(!w.hallScreen->isOpen());
        QVERIFY(!w.hallScreenMessage->isVisible());
    }

    // The button says what it will do, in its place, its text whole at the
    // design size and in full screen, and nothing else of the panel moves.
    void buttonSaysWhatItWillDo()
    {
        TestingDrawWindow &w = d->w;
        QHash<QWidget *, QRect> places;
        for (QWidget *control : w.optionsPanel->findChildren<QWidget *>())
            places.insert(control, control->geometry());
        const QString opens = QStringLiteral("Écran de salle");
        const QString closes = QStringLiteral("Fermer l'écran de salle");
        QCOMPARE(w.hallScreenButton->text(), opens);
        for (const Window window : {Window::Normal, Window::FullScreen}) {
            if (window == Window::FullScreen) {
                press(Qt::Key_F11);
                QTRY_VERIFY(w.isFullScreen());
                places.clear();
                for (QWidget *control : w.optionsPanel->findChildren<QWidget *>())
                    places.insert(control, control->geometry());
            }
            STEP(d->click(w.hallScreenButton));
            QVERIFY(w.hallScreen->isOpen());
            QCOMPARE(w.hallScreenButton->text(), closes);
            QStyleOptionButton option;
            option.initFrom(w.hallScreenButton);
            option.text = closes;
            const QSize needed = w.hallScreenButton->style()->sizeFromContents(
                QStyle::CT_PushButton, &option, option.fontMetrics.size(Qt::TextShowMnemonic, closes),
                w.hallScreenButton);
            QVERIFY2(needed.width() <= w.hallScreenButton->width(),
                     qPrintable(QStringLiteral("%1 needed, %2 wide").arg(needed.width()).arg(w.hallScreenButton->width())));
            for (auto place = places.cbegin(); place != places.cend(); ++place)
                QVERIFY2(place.key()->geometry() == place.value(), qPrintable(place.key()->objectName()));
            press(Qt::Key_S);
            QVERIFY(!w.hallScreen->isOpen());
            QCOMPARE(w.hallScreenButton->text(), opens);
        }
    }

    // Before the first ball, and again after a new draw, the hall shows the
    // title where the ball goes and the count under it: no empty panel.
    // While the first ball turns, the count stays under it.
    void beforeTheFirstBallTheTitleAndTheCount()
    {
        TestingDrawWindow &w = d->w;
        STEP(open());
        for (int draw = 0; draw < 2; ++draw) {
            const HallText *caption = hall()->findChild<HallText *>(QStringLiteral("hallCaption"));
            QVERIFY(caption);
            QVERIFY(caption->isVisible());
            QCOMPARE(caption->text(), w.headerTitle->text());
            QVERIFY(!hallBall()->isVisible());
            QVERIFY(hall()->findChild<QWidget *>(QStringLiteral("hallBallPanel"))->isVisible());
            QCOMPARE(hallText("hallSide"), w.statusText->text());
            QVERIFY(hall()->findChild<QWidget *>(QStringLiteral("hallSidePanel"))->isVisible());
            if (draw == 0) {
                STEP(d->startDraw());
                QCOMPARE(hallBall()->text(), QStringLiteral("?"));
                QVERIFY(hallBall()->isVisible());
                QVERIFY(!caption->isVisible());
                QCOMPARE(hallText("hallSide"), w.statusText->text());
                STEP(d->finishTurn());
                QVERIFY(hallText("hallSide").startsWith(QStringLiteral("Derniers numéros")));
                STEP(d->showNumberToTheEnd());
                STEP(d->click(w.optionsPicture));
                STEP(d->click(w.newDrawButton));
            }
        }
    }

    // Ctrl+Z of a ball called from the cage: the room is told "Numéro 12
    // retiré" over the number before it, shown smaller than a ball that
    // lands; a screen reader hears the correction once, from the operator's
    // window. The next ball called is a ball again. The only ball taken back
    // leaves the correction alone.
    void takeBackIsShownAsACorrection()
    {
        STEP(open());
        STEP(openTheCage());
        call(QStringLiteral("34"));
        call(QStringLiteral("12"));
        const QRect landed = hallBall()->geometry();
        press(Qt::Key_Z, Qt::ControlModifier);
        const HallText *caption = hall()->findChild<HallText *>(QStringLiteral("hallCaption"));
        QVERIFY(caption);
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Numéro 12 retiré"));
        QCOMPARE(hallBall()->text(), QStringLiteral("34"));
        QVERIFY(hallBall()->isVisible());
        QVERIFY(hallBall()->width() * 3 <= landed.width() * 2);
        QVERIFY(!caption->geometry().intersects(hallBall()->geometry()));
        QCOMPARE(announced(), QStringLiteral("Numéro 12 retiré"));
        QCOMPARE(hallText("hallSide"), QStringLiteral("Derniers numéros\n34"));
        // Nothing of the hall's speaks to a screen reader.
        for (QWidget *part : hall()->findChildren<QWidget *>())
            QVERIFY(!qobject_cast<Announcer *>(part));

        call(QStringLiteral("12"));
        QVERIFY(!caption->isVisible());
        QCOMPARE(hallBall()->text(), QStringLiteral("12"));
        QCOMPARE(hallBall()->geometry(), landed);

        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(d->drawn().isEmpty());
        QCOMPARE(caption->text(), QStringLiteral("Numéro 34 retiré"));
        QVERIFY(caption->isVisible());
        QVERIFY(!hallBall()->isVisible());
    }

    // From a 1280 x 720 projector to a 4K one, 16:9 and 16:10: every part
    // on the screen, none over another, the ball at least a third of the
    // screen wide and the board's numbers at least 40 lines in 720 high,
    // with a card checked or not, and with its lines drawn under the ball
    // (the ball then smaller, still an eighth of the screen wide).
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
        for (const auto &[cardChecked, cardDrawn] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
            const HallWindow::Layout layout = HallWindow::Layout::compute(size, cardChecked, cardDrawn);
            const QList<QRect> parts{layout.header, layout.board, layout.ballPanel, layout.side, layout.bottom};
            for (qsizetype i = 0; i < parts.size(); ++i) {
                QVERIFY2(QRect(QPoint(), size).contains(parts[i]), qPrintable(QString::number(i)));
                for (qsizetype j = i + 1; j < parts.size(); ++j)
                    QVERIFY2(!parts[i].intersects(parts[j]), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
            }
            QVERIFY(QRect(QPoint(), layout.ballPanel.size()).contains(layout.ball));
            if (cardDrawn)
                QVERIFY(layout.ball.width() * 8 >= size.width());
            else
                QVERIFY(layout.ball.width() * 3 >= size.width() * (cardChecked ? 2 : 3) / 3);
            QVERIFY(layout.board.height() / 9 * 720 >= 40 * size.height());
            QVERIFY(layout.side.height() * 7 >= size.height());
        }
    }
};

QTEST_MAIN(HallScreenTest)
#include "tst_hallscreen.moc"
