// "Vérifier un carton" on the window: the claimed numbers outlined on the
// board over their cells' own colours, the verdict in the panel and to a
// screen reader, the draw stopped as the pause picture stops it, and the
// check gone on Escape, "Fermer" or a new draw.

#include "boardpicture.h"
#include "eventloop.h"
#include "windowdriver.h"
#include "windowtestcase.h"

#include "window/announcer.h"

#include <QAccessible>

#include <algorithm>
#include <cmath>

using namespace kalvora::ui;

using support::WindowDriver;

namespace {

QString colourName(QRgb colour)
{
    switch (colour) {
    case Colors::CellGrey:
        return QStringLiteral("grey");
    case Colors::Blue:
        return QStringLiteral("blue");
    case Colors::Gold:
        return QStringLiteral("gold");
    case Colors::CheckDrawn:
        return QStringLiteral("green frame");
    case Colors::CheckMissing:
        return QStringLiteral("red frame");
    default:
        return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0'));
    }
}

// Where a number's cell is on the board (the grid of the number board).
QModelIndex cellOf(const TestingDrawWindow &w, int number)
{
    const int row = number % 10 == 0 ? number / 10 - 1 : number / 10;
    const int column = number % 10 == 0 ? 9 : number % 10 - 1;
    return w.numberBoard->model()->index(row, column);
}

// Three places in a number's cell: its top-left corner (on a frame's first
// dash), the top edge in the first gap of a dashed frame, and inside the
// frame at mid-height, away from the number in the middle.
struct CellLook
{
    QRgb corner, dashGap, inside;
};

CellLook lookOf(const TestingDrawWindow &w, const QImage &grid, int number)
{
    const QRect cell = w.numberBoard->visualRect(cellOf(w, number)).translated(w.numberBoard->viewport()->pos());
    return {grid.pixel(cell.topLeft() + QPoint(1, 1)), grid.pixel(cell.topLeft() + QPoint(11, 1)),
            grid.pixel(cell.left() + 7, cell.center().y())};
}

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class CardCheckTest : public support::WindowTestCase
{
    Q_OBJECT

public:
    CardCheckTest() : WindowTestCase({}) {}

private:
    void openWithKey()
    {
        TestingDrawWindow &w = d->w;
        w.numberBoard->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.numberBoard);
        press(Qt::Key_V);
        QVERIFY(w.cardCheckPanel->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
    }

    // At a client size, `drawn` numbers drawn by hand (1 to `drawn`), then
    // a card of 1, 2 and 3 typed in the check.
    void checkOneTwoThree(QSize client, int drawn)
    {
        TestingDrawWindow &w = d->w;
        w.resize(client);
        QTRY_COMPARE(w.size(), client);
        STEP(d->drawManually(drawn));
        STEP(openWithKey());
        QTest::keyClicks(w.cardField, QStringLiteral("1 2 3"));
    }

    void verifyLook(int number, QRgb corner, QRgb dashGap, QRgb inside)
    {
        const QImage grid = d->w.numberBoard->grab().toImage();
        const CellLook look = lookOf(d->w, grid, number);
        const auto where = [number](const char *place) {
            return QStringLiteral("cell %1, %2").arg(number).arg(QLatin1String(place));
        };
        QVERIFY2(look.corner == corner, qPrintable(where("corner") + QStringLiteral(": ") + colourName(look.corner)));
        QVERIFY2(look.dashGap == dashGap,
                 qPrintable(where("top edge") + QStringLiteral(": ") + colourName(look.dashGap)));
        QVERIFY2(look.inside == inside, qPrintable(where("inside") + QStringLiteral(": ") + colourName(look.inside)));
    }

    QString announced() const
    {
        auto *announcer = d->w.findChild<Announcer *>(QStringLiteral("announcer"));
        return announcer ? announcer->accessibleName() : QString();
    }

private slots:
    void outlinesAndTheirRemoval_data()
    {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Fermer") << QStringLiteral("Fermer");
        QTest::newRow("a new draw") << QStringLiteral("new draw");
    }

    // 1 and 2 are drawn (2 the latest): a solid green frame round each over
    // blue and gold; 3 is not drawn: red dashes over grey; 4 is not on the
    // card. Closing takes every frame away.
    void outlinesAndTheirRemoval()
    {
        QFETCH(QString, closedBy);
        TestingDrawWindow &w = d->w;
        using namespace Colors;
        STEP(d->drawManually(2));
        const QRect boardBefore = w.numberBoard->geometry();
        STEP(openWithKey());
        QTest::keyClicks(w.cardField, QStringLiteral("3, 2 1"));

        STEP(verifyLook(1, CheckDrawn, CheckDrawn, Blue));
        STEP(verifyLook(2, CheckDrawn, CheckDrawn, Gold));
        STEP(verifyLook(3, CheckMissing, CellGrey, CellGrey));
        STEP(verifyLook(4, CellGrey, CellGrey, CellGrey));
        QCOMPARE(w.cardVerdict->text(), QStringLiteral("2 numéros sur 3 sont sortis\nManquent : 3\n"
                                                       "Le dernier numéro, 2, est sur le carton"));
        // The whole board stays in view, at its size, below the check.
        QCOMPARE(w.cardCheckPanel->geometry(), w.headerBand->geometry());
        QCOMPARE(w.numberBoard->geometry(), boardBefore);

        if (closedBy == QLatin1String("Escape")) {
            press(Qt::Key_Escape);
        } else if (closedBy == QLatin1String("Fermer")) {
            STEP(d->click(w.cardCloseButton));
        } else {
            STEP(d->click(w.optionsPicture));
            QVERIFY(w.cardCheckPanel->isVisible());
            STEP(d->click(w.cardCheckButton));
            QVERIFY(w.optionsPanel->isHidden());
            STEP(d->click(w.optionsPicture));
            STEP(d->click(w.newDrawButton));
        }
        QVERIFY(w.cardCheckPanel->isHidden());
        QVERIFY(!w.isFullScreen());
        const bool newDraw = closedBy == QLatin1String("new draw");
        STEP(verifyLook(1, newDraw ? CellGrey : Blue, newDraw ? CellGrey : Blue, newDraw ? CellGrey : Blue));
        STEP(verifyLook(3, CellGrey, CellGrey, CellGrey));
        // Nothing is kept: the next check starts empty.
        press(Qt::Key_V);
        QCOMPARE(w.cardField->text(), QString());
        STEP(verifyLook(3, CellGrey, CellGrey, CellGrey));
    }

    void everyFrameStandsOutFromItsCell_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design size") << QSize(975, 535);
        QTest::newRow("3840 x 2160") << QSize(3840, 2160);
    }

    // Seen from the back of the hall, a frame must not melt into its cell:
    // wherever the cell's own colour meets the frame, the frame's edge
    // there contrasts with it by 3:1 at least, on blue (1, drawn), gold (2,
    // the latest) and grey (3, not drawn) alike. The frames grow with the
    // cells; a drawn number's frame is solid, a missing one's dashed.
    void everyFrameStandsOutFromItsCell()
    {
        QFETCH(QSize, client);
        TestingDrawWindow &w = d->w;
        STEP(checkOneTwoThree(client, 2));
        const QImage board = w.numberBoard->grab().toImage();

        struct Case
        {
            int number;
            QRgb fill;
            QRgb frame;
            bool solid;
        };
        for (const Case &c : {Case{1, Colors::Blue, Colors::CheckDrawn, true},
                              Case{2, Colors::Gold, Colors::CheckDrawn, true},
                              Case{3, Colors::CellGrey, Colors::CheckMissing, false}}) {
            QRect cell = support::cellInPicture(*w.numberBoard, (c.number - 1) / 10, (c.number - 1) % 10, board);
            // Less the grid's line along its right and bottom edges.
            if (w.numberBoard->showGrid())
                cell.adjust(0, 0, -1, -1);
            // The cell's left fifth: its left side and the start of its top
            // and bottom sides, clear of the number in the middle.
            const QRect side(cell.left(), cell.top(), cell.width() / 5, cell.height());
            const QString where = QStringLiteral("cell %1").arg(c.number);
            int weakest = 0;
            QList<int> framePerColumn(side.width(), 0);
            for (int y = side.top(); y <= side.bottom(); ++y) {
                for (int x = side.left(); x <= side.right(); ++x) {
                    const QRgb pixel = board.pixel(x, y) | 0xFF000000;
                    framePerColumn[x - side.left()] += pixel == c.frame;
                    if (pixel != c.fill)
                        continue;
                    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint next = QPoint(x, y) + step;
                        if (!cell.contains(next))
                            continue;
                        const QRgb beside = board.pixel(next) | 0xFF000000;
                        if (beside != c.fill && contrast(beside, c.fill) < 3)
                            ++weakest;
                    }
                }
            }
            QVERIFY2(weakest == 0, qPrintable(where + QStringLiteral(": %1 frame pixels meet the cell's colour at "
                                                                     "less than 3:1").arg(weakest)));
            // The side of the frame: the column with most of its colour.
            const auto widest = std::max_element(framePerColumn.cbegin(), framePerColumn.cend());
            QVERIFY2(*widest > 0, qPrintable(where + QStringLiteral(": no frame")));
            const int column = side.left() + static_cast<int>(widest - framePerColumn.cbegin());
            // Grown with the cell: the frame's colour down its left side a
            // twelfth of the cell's height wide at least (less its edges).
            int frameWidth = 0;
            for (int x = side.left(); x <= side.right(); ++x)
                frameWidth += framePerColumn[x - side.left()] >= cell.height() / 3;
            QVERIFY2(frameWidth + 2 >= cell.height() / 12,
                     qPrintable(where + QStringLiteral(": a frame %1 px wide in a cell %2 px high")
                                            .arg(frameWidth).arg(cell.height())));
            int gaps = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                gaps += (board.pixel(column, y) | 0xFF000000) == c.fill;
            if (c.solid)
                QVERIFY2(gaps == 0, qPrintable(where + QStringLiteral(": the drawn number's frame is broken")));
            else
                QVERIFY2(gaps > 0, qPrintable(where + QStringLiteral(": the missing number's frame is not dashed")));
        }
    }

    // The verdict is the room's answer: never smaller than the last
    // numbers beside the status, at any size of the window.
    void verdictIsNoSmallerThanTheLastNumbers_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design size") << QSize(975, 535);
        QTest::newRow("1920 x 1017") << QSize(1920, 1017);
        QTest::newRow("3840 x 2160") << QSize(3840, 2160);
    }

    void verdictIsNoSmallerThanTheLastNumbers()
    {
        QFETCH(QSize, client);
        TestingDrawWindow &w = d->w;
        STEP(checkOneTwoThree(client, 5));
        QVERIFY(!w.lastNumbers->text().isEmpty());
        const qreal verdict = QFontInfo(w.cardVerdict->font()).pixelSize();
        const qreal lastNumbers = QFontInfo(w.lastNumbers->font()).pixelSize();
        QVERIFY2(verdict >= lastNumbers,
                 qPrintable(QStringLiteral("verdict %1 px, last numbers %2 px").arg(verdict).arg(lastNumbers)));
    }

    // A refused entry names its bad entry and outlines nothing, not even its
    // good numbers.
    void refusedEntryOutlinesNothing()
    {
        TestingDrawWindow &w = d->w;
        STEP(d->drawManually(2));
        STEP(openWithKey());
        QTest::keyClicks(w.cardField, QStringLiteral("1 3"));
        STEP(verifyLook(3, Colors::CheckMissing, Colors::CellGrey, Colors::CellGrey));
        QTest::keyClicks(w.cardField, QStringLiteral(" 91"));
        QCOMPARE(w.cardVerdict->text(), QStringLiteral("\u00AB\u00A091\u00A0\u00BB n'est pas un numéro de 1 à 90."));
        STEP(verifyLook(1, Colors::Blue, Colors::Blue, Colors::Blue));
        STEP(verifyLook(3, Colors::CellGrey, Colors::CellGrey, Colors::CellGrey));
    }

    // Opened in an automatic draw while the ball turns: the turn still takes
    // its number, the draw then waits for play as after the pause picture,
    // and the verdict follows the new number and is said.
    void openingStopsAnAutomaticDraw()
    {
        TestingDrawWindow &w = d->w;
        STEP(d->drawAutomatically(2));
        STEP(d->showNumberToTheEnd());
        STEP(d->tickPause(d->pauseSeconds()));
        QVERIFY(w.ballRotation->isRunning());
        STEP(openWithKey());
        QCOMPARE(w.state().mode, kalvora::DrawMode::Manual);
        QVERIFY(!w.pausePicture->isEnabled());
        QTest::keyClicks(w.cardField, QStringLiteral("2 3"));
        QCOMPARE(announced(), QStringLiteral("1 numéro sur 2 est sorti. Manquent : 3. "
                                             "Le dernier numéro, 2, est sur le carton"));

        STEP(d->finishTurn());
        QCOMPARE(d->drawn(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // The number and the new verdict in one announcement.
        QCOMPARE(announced(), QStringLiteral("Numéro 3. 2 numéros sur 2 sont sortis. Aucun numéro ne manque. "
                                             "Le dernier numéro, 3, est sur le carton"));
        STEP(verifyLook(3, Colors::CheckDrawn, Colors::CheckDrawn, Colors::Gold));
        STEP(d->showNumberToTheEnd());
        d->clock().pass(10 * 1000);
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(!w.ballRotation->isRunning());
        QVERIFY(w.playPicture->isEnabled());
        QCOMPARE(d->drawn().size(), 3);
    }

    // Options opened during the pause countdown leave it running; the
    // check opened from there stops it: no reveal starts while checking.
    void openedFromTheOptionsDuringThePause()
    {
        TestingDrawWindow &w = d->w;
        STEP(d->drawAutomatically(1));
        STEP(d->showNumberToTheEnd());
        QVERIFY(w.pauseCountdown->isActive());
        STEP(d->click(w.optionsPicture));
        QVERIFY(w.pauseCountdown->isActive());
        STEP(d->click(w.cardCheckButton));
        QVERIFY(!w.pauseCountdown->isActive());
        d->clock().pass(30 * 1000);
        QVERIFY(w.ballPanel->isHidden());
        QCOMPARE(d->drawn(), QStringList{QStringLiteral("1")});
    }

    // The options panel's button opens the check in the options' place;
    // the options' own controls keep their places and Tab order, the new
    // button last.
    void openedFromTheOptions()
    {
        TestingDrawWindow &w = d->w;
        QCOMPARE(w.cardCheckButton->text(), QStringLiteral("Vérifier un carton"));
        QCOMPARE(w.closeButton->geometry(), QRect(465, 323, 80, 22));
        for (QWidget *control : w.optionsPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (control != w.cardCheckButton)
                QVERIFY2(!control->geometry().intersects(w.cardCheckButton->geometry()),
                         qPrintable(control->objectName()));
        STEP(d->click(w.cardCheckButton));
        QVERIFY(w.optionsPanel->isHidden());
        QVERIFY(w.cardCheckPanel->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
        QVERIFY(w.playPicture->isEnabled());
    }
};

QTEST_MAIN(CardCheckTest)
#include "tst_cardcheck.moc"
