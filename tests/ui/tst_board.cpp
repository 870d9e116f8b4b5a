// The board as the room sees it: grey for numbers still in the basket, blue
// for the numbers already out and gold for the latest, read from pictures
// of the grid.

#include "windowdriver.h"

#include "room/roomstate.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

using namespace kalvora::ui;

using support::WindowDriver;

namespace {

using Colors::Black;
using Colors::Blue;
using Colors::Gold;
using Colors::SlateGrey;
using Colors::White;
constexpr QRgb Grey = Colors::CellGrey;

QString colourName(QRgb colour)
{
    switch (colour) {
    case Grey:
        return QStringLiteral("grey");
    case Blue:
        return QStringLiteral("blue");
    case Gold:
        return QStringLiteral("gold");
    default:
        return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0'));
    }
}

// The cell's background, sampled near its top-left corner, away from the
// number in its middle and from the grid lines on its right and bottom.
QRgb cellBackground(const TestingDrawWindow &w, const QImage &grid, int row, int column)
{
    const QRect cell = w.numberBoard->visualRect(w.numberBoard->model()->index(row, column))
                           .translated(w.numberBoard->viewport()->pos());
    return grid.pixel(cell.topLeft() + QPoint(3, 3));
}

// The colour every cell should have for the given drawn list, by its text.
QRgb expectedBackground(const QString &text, const QStringList &drawn)
{
    if (!drawn.isEmpty() && text == drawn.last())
        return Gold;
    return drawn.contains(text) ? Blue : Grey;
}

int countPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// The order of the deal: 1, 2, ..., 90 or 90, 89, ..., 1.
enum class Deal { SmallestFirst, LargestFirst };

// Everything a widget is asked to paint, from the moment it is made.
class PaintRecorder final : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget)
    {
        widget->installEventFilter(this);
    }
    QRegion painted;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Deal)

// A second view of the draw, as the hall's screen is one: a board of its
// own, shown every room the window renders, with the card's frames.
class SecondBoard final : public RoomView
{
public:
    SecondBoard(const NumberBoard &like, const BoardLayout &layout)
    {
        board.resize(like.size());
        board.setCellSize(layout.columnWidth, layout.cellHeight);
    }
    void showRoom(const RoomState &room) override { board.showNumbers(room.drawn, room.cardNumbers); }
    NumberBoard board{nullptr};
};

class BoardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;

    void start(Deal deal = Deal::SmallestFirst)
    {
        d = std::make_unique<WindowDriver>(WindowDriver::Setup{
            .deal = deal == Deal::LargestFirst ? kalvora::test::largestFirst() : kalvora::test::smallestFirst()});
        d->soundOff();
        QVERIFY(d->show());
    }

    QImage gridPicture() const { return d->w.numberBoard->grab().toImage(); }

    // Every cell's background against the drawn list, compared by the cells'
    // current texts.
    void verifyBoard(const QStringList &drawn)
    {
        TestingDrawWindow &w = d->w;
        const QImage grid = gridPicture();
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 10; ++column) {
                const QString text = w.numberBoard->item(row, column)->text();
                const QRgb actual = cellBackground(w, grid, row, column);
                const QRgb expected = expectedBackground(text, drawn);
                QVERIFY2(actual == expected, qPrintable(QStringLiteral("cell \"%1\" (row %2, column %3) is %4, not %5")
                                                            .arg(text)
                                                            .arg(row)
                                                            .arg(column)
                                                            .arg(colourName(actual), colourName(expected))));
            }
        }
    }

    // Every cell as a screen reader hears it: named by its text and
    // described by its look for the drawn list.
    void verifyDescriptions(const QStringList &drawn)
    {
        QAccessibleInterface *board = QAccessible::queryAccessibleInterface(d->w.numberBoard);
        QVERIFY(board && board->tableInterface());
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 10; ++column) {
                QAccessibleInterface *cell = board->tableInterface()->cellAt(row, column);
                QVERIFY(cell);
                const QString text = d->w.numberBoard->item(row, column)->text();
                const QRgb look = expectedBackground(text, drawn);
                const QString expected = look == Gold ? QStringLiteral("Dernier numéro tiré")
                                       : look == Blue ? QStringLiteral("Numéro tiré")
                                                      : QStringLiteral("Numéro non tiré");
                QCOMPARE(cell->text(QAccessible::Name), text);
                QVERIFY2(cell->text(QAccessible::Description) == expected,
                         qPrintable(QStringLiteral("cell \"%1\" is described \"%2\", not \"%3\"")
                                        .arg(text, cell->text(QAccessible::Description), expected)));
            }
        }
    }

private slots:
    void cleanup()
    {
        const auto driver = std::move(d);
        if (driver)
            driver->verifyNoErrorBox();
    }

    void highlightsFollowTheDrawnList_data()
    {
        QTest::addColumn<Deal>("deal");
        QTest::addColumn<int>("taken");
        QTest::newRow("at start") << Deal::SmallestFirst << 0;
        QTest::newRow("one number, gold alone") << Deal::SmallestFirst << 1;
        QTest::newRow("three numbers") << Deal::SmallestFirst << 3;
        QTest::newRow("three numbers from the top") << Deal::LargestFirst << 3;
        QTest::newRow("all ninety") << Deal::SmallestFirst << 90;
    }

    void highlightsFollowTheDrawnList()
    {
        QFETCH(Deal, deal);
        QFETCH(int, taken);
        STEP(start(deal));
        STEP(d->drawManually(taken));
        const QStringList drawn = d->drawn();
        STEP(verifyBoard(drawn));

        // One gold cell once a number is out, never gold and blue for one number.
        const QImage grid = gridPicture();
        QHash<QRgb, int> cells;
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 10; ++column)
                ++cells[cellBackground(d->w, grid, row, column)];
        QCOMPARE(cells.value(Gold), taken > 0 ? 1 : 0);
        QCOMPARE(cells.value(Blue), qMax(taken - 1, 0));
        QCOMPARE(cells.value(Grey), 90 - taken);
    }

    // A number's landing paints its own cell and the previous number's
    // again, and what the ball panel covered, not the whole board.
    void landingPaintsOnlyTheCellsThatChanged()
    {
        STEP(start());
        TestingDrawWindow &w = d->w;
        STEP(d->drawManually(2));
        STEP(d->click(w.playPicture));
        QApplication::processEvents(); // the paints of the turn's start
        NumberBoard &board = *w.numberBoard;
        const auto cellRect = [&board](int column) { return board.visualRect(board.model()->index(0, column)); };
        PaintRecorder recorder(board.viewport());
        STEP(d->finishTurn()); // "3" lands: gold, "2" blue
        QApplication::processEvents();
        QTRY_VERIFY(recorder.painted.contains(cellRect(2)));
        QApplication::processEvents();
        const QRect ballPanel(board.viewport()->mapFrom(w.boardArea, w.ballPanel->geometry().topLeft()),
                              w.ballPanel->size());
        const QRegion changed = QRegion(cellRect(2)) + cellRect(1) + ballPanel;
        QVERIFY(recorder.painted.contains(cellRect(1)));
        const QRegion beyond = recorder.painted - changed;
        QVERIFY2(beyond.isEmpty(), qPrintable(QStringLiteral("also painted: %1 rectangles, the first %2,%3 %4 x %5")
                                                   .arg(beyond.rectCount())
                                                   .arg(beyond.boundingRect().x())
                                                   .arg(beyond.boundingRect().y())
                                                   .arg(beyond.boundingRect().width())
                                                   .arg(beyond.boundingRect().height())));
    }

    void newDrawTurnsTheBoardGrey()
    {
        STEP(start());
        STEP(d->drawManually(3));
        STEP(d->click(d->w.optionsPicture));
        STEP(d->click(d->w.newDrawButton));
        STEP(verifyBoard({}));
    }

    // A cell the operator typed into is painted by its new text.
    void editedCellIsComparedByItsText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("a drawn number replaced by 99") << 0 << 1 << QStringLiteral("99") << Grey;
        QTest::newRow("an undrawn cell given the latest number") << 4 << 9 << QStringLiteral("3") << Gold;
        QTest::newRow("an undrawn cell given an earlier number") << 8 << 8 << QStringLiteral("2") << Blue;
        QTest::newRow("the latest number's cell edited to x") << 0 << 2 << QStringLiteral("x") << Grey;
    }

    void editedCellIsComparedByItsText()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QRgb, background);
        STEP(start());
        STEP(d->drawManually(3));
        d->w.numberBoard->item(row, column)->setText(text);
        QCOMPARE(colourName(cellBackground(d->w, gridPicture(), row, column)), colourName(background));
        STEP(verifyBoard(d->drawn()));
    }

    // Only the top-left cell is set back, at the next taken number.
    void topLeftCellComesBackAfterTheNextNumber()
    {
        STEP(start());
        TestingDrawWindow &w = d->w;
        STEP(d->drawManually(1));
        w.numberBoard->item(0, 0)->setText(QStringLiteral("x"));
        w.numberBoard->item(0, 4)->setText(QStringLiteral("y"));
        QCOMPARE(colourName(cellBackground(w, gridPicture(), 0, 0)), colourName(Grey));

        STEP(d->click(w.playPicture));
        STEP(d->finishTurn());
        QCOMPARE(w.numberBoard->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(w.numberBoard->item(0, 4)->text(), QStringLiteral("y"));
        const QImage grid = gridPicture();
        QCOMPARE(colourName(cellBackground(w, grid, 0, 0)), colourName(Blue));
        QCOMPARE(colourName(cellBackground(w, grid, 0, 1)), colourName(Gold));
    }

    // Only a number taken gives the top-left cell its "1" back: a render for
    // anything else (pause, a tick, the title, the options) leaves the
    // operator's edit as it is.
    void topLeftEditLastsUntilTheNextNumber()
    {
        STEP(start());
        TestingDrawWindow &w = d->w;
        STEP(d->startDraw());
        STEP(d->finishTurn());
        w.numberBoard->item(0, 0)->setText(QStringLiteral("x"));
        STEP(d->tickDisplay());
        STEP(d->click(w.pausePicture));
        STEP(d->click(w.optionsPicture));
        QTest::keyClicks(w.titleField, QStringLiteral("Quine"));
        STEP(d->click(w.closeButton));
        QCOMPARE(w.numberBoard->item(0, 0)->text(), QStringLiteral("x"));
        STEP(d->click(w.playPicture));
        STEP(d->finishTurn());
        QCOMPARE(w.numberBoard->item(0, 0)->text(), QStringLiteral("1"));
    }

    // What the operator types into a cell stays in its editor while the
    // draw goes on: a number landing changes neither the editor's text nor
    // anything that would load the cell's text into it again (its
    // description, the top-left cell's "1"). Once the edit ends, by Enter
    // or Escape, the cell holds what it was left with, and its look and
    // its description follow the draw by that text. The top-left cell,
    // already edited once, gets its "1" back under the editor.
    void editInProgressIsTheOperators_data()
    {
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("editedBefore");
        QTest::addColumn<int>("endKey");
        QTest::addColumn<QString>("underTheEditor");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("the latest, Enter") << 24 << 2 << 3 << QString() << int(Qt::Key_Return) << "24" << "77";
        QTest::newRow("the latest, Escape") << 24 << 2 << 3 << QString() << int(Qt::Key_Escape) << "24" << "24";
        QTest::newRow("the next number's, Escape") << 24 << 2 << 4 << QString() << int(Qt::Key_Escape) << "25" << "25";
        QTest::newRow("the top-left, Enter") << 1 << 0 << 0 << "x" << int(Qt::Key_Return) << "1" << "77";
        QTest::newRow("the top-left, Escape") << 1 << 0 << 0 << "x" << int(Qt::Key_Escape) << "1" << "1";
    }

    void editInProgressIsTheOperators()
    {
        QFETCH(int, taken);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, editedBefore);
        QFETCH(int, endKey);
        QFETCH(QString, underTheEditor);
        QFETCH(QString, afterwards);
        STEP(start());
        TestingDrawWindow &w = d->w;
        NumberBoard &board = *w.numberBoard;
        QVERIFY(d->showActive());
        STEP(d->drawAutomatically(taken));
        STEP(d->showNumberToTheEnd()); // the ball panel away, the pause runs
        const QModelIndex cell = board.model()->index(row, column);
        const auto edit = [&](const QString &text) -> QLineEdit * {
            // Through the window, as the mouse's clicks and the keys come.
            QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {},
                               board.viewport()->mapTo(&w, board.visualRect(cell).center()));
            for (const QChar c : text)
                QTest::keyClick(w.windowHandle(), c.toLatin1());
            return qobject_cast<QLineEdit *>(board.indexWidget(cell));
        };
        if (!editedBefore.isEmpty()) {
            QLineEdit *editor = edit(editedBefore);
            QVERIFY(editor);
            QTest::keyClick(w.windowHandle(), Qt::Key_Return);
            QTRY_COMPARE(board.item(row, column)->text(), editedBefore);
        }
        QPointer<QLineEdit> editor = edit(QStringLiteral("77"));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("77"));
        QSignalSpy reloaded(editor.data(), &QLineEdit::textChanged);
        const QString describedBefore = board.item(row, column)->data(Qt::AccessibleDescriptionRole).toString();

        STEP(d->tickPause(d->pauseSeconds()));
        STEP(d->finishTurn()); // the next number lands under the open editor
        QCOMPARE(d->drawn().size(), taken + 1);
        QVERIFY(editor);
        QCOMPARE(board.indexWidget(cell), editor.data());
        QCOMPARE(editor->text(), QStringLiteral("77"));
        QCOMPARE(reloaded.count(), 0);
        QCOMPARE(board.item(row, column)->text(), underTheEditor);
        QCOMPARE(board.item(row, column)->data(Qt::AccessibleDescriptionRole).toString(), describedBefore);

        PaintRecorder recorder(board.viewport());
        QTest::keyClick(w.windowHandle(), Qt::Key(endKey));
        QTRY_VERIFY(!editor);
        QCOMPARE(board.item(row, column)->text(), afterwards);
        // The cell is painted again in its look, and said as it is painted.
        QTRY_VERIFY(recorder.painted.contains(board.visualRect(cell)));
        STEP(verifyBoard(d->drawn()));
        STEP(verifyDescriptions(d->drawn()));
    }

    // A second view of the same draw needs no handler of its own: the render
    // pass shows it what the window's board shows, after a reveal, a ball
    // called from the cage, a ball taken back and a card checked.
    void twoViewsOfOneDrawAgree()
    {
        STEP(start());
        TestingDrawWindow &w = d->w;
        SecondBoard second(*w.numberBoard, w.boardLayout());
        w.addRoomView(&second);
        const auto same = [&](const char *after) {
            // A board on its own is a window, whose picture has no alpha.
            const QImage view = second.board.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(view == gridPicture().convertToFormat(QImage::Format_RGB32), after);
        };
        STEP(d->startDraw());
        STEP(d->finishTurn());
        STEP(same("a reveal"));
        STEP(d->showNumberToTheEnd());
        STEP(d->click(w.optionsPicture));
        STEP(d->clickBox(w.cageRadio));
        STEP(d->click(w.closeButton));
        w.numberBoard->setFocus();
        for (const char key : {'3', '4'})
            QTest::keyClick(w.windowHandle(), key);
        QTest::keyClick(w.windowHandle(), Qt::Key_Return);
        QCOMPARE(d->drawn(), (QStringList{"1", "34"}));
        STEP(same("a ball called from the cage"));
        QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d->drawn(), QStringList{"1"});
        STEP(same("a ball taken back"));
        QTest::keyClick(w.windowHandle(), Qt::Key_V);
        QTest::keyClicks(w.cardField, QStringLiteral("1 2 34"));
        QTest::keyClick(w.cardField, Qt::Key_Return);
        STEP(same("a card checked"));
        w.removeRoomView(&second);
    }

    // One cell painted large: its background, the colour of its number and
    // the number's weight.
    void cellLooks_data()
    {
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("column");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QRgb>("textColour");
        QTest::addColumn<bool>("bold");
        QTest::newRow("not drawn") << 2 << 2 << Grey << SlateGrey << false;
        QTest::newRow("drawn earlier") << 2 << 0 << Blue << White << true;
        QTest::newRow("the latest") << 2 << 1 << Gold << Black << true;
        QTest::newRow("the only one drawn") << 1 << 0 << Gold << Black << true;
    }

    void cellLooks()
    {
        QFETCH(int, taken);
        QFETCH(int, column);
        QFETCH(QRgb, background);
        QFETCH(QRgb, textColour);
        QFETCH(bool, bold);
        STEP(start());
        TestingDrawWindow &w = d->w;
        STEP(d->drawManually(taken));

        w.numberBoard->setCellSize(w.boardLayout().columnWidth, 100); // numbers 80 high: their strokes are many pixels wide
        QImage cell(160, 110, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        QPainter painter(&cell);
        w.numberBoard->paintCell(painter, column, QRectF(0, 0, 160, 110), 0);
        QCOMPARE(painter.font().bold(), bold);
        painter.end();

        QCOMPARE(colourName(cell.pixel(2, 2)), colourName(background));
        QCOMPARE(colourName(cell.pixel(157, 107)), colourName(background));
        const int textPixels = countPixels(cell, textColour);
        QVERIFY2(textPixels > 100, qPrintable(QStringLiteral("%1 pixels of the text colour").arg(textPixels)));
    }

    // The numbers' size is the row height less 20, kept within 1 to 512.
    void numberTextSize_data()
    {
        QTest::addColumn<float>("cellHeight");
        QTest::addColumn<float>("textSize");
        QTest::newRow("design row height") << 36.666668f << 16.666668f;
        QTest::newRow("maximised row height") << 90.22222f << 70.22222f;
        QTest::newRow("21.5") << 21.5f << 1.5f;
        QTest::newRow("21 gives 1") << 21.0f << 1.0f;
        QTest::newRow("20 gives 1") << 20.0f << 1.0f;
        QTest::newRow("0 gives 1") << 0.0f << 1.0f;
        QTest::newRow("532 gives 512") << 532.0f << 512.0f;
        QTest::newRow("600 gives 512") << 600.0f << 512.0f;
    }

    void numberTextSize()
    {
        QFETCH(float, cellHeight);
        QFETCH(float, textSize);
        STEP(start());
        d->w.numberBoard->setCellSize(d->w.boardLayout().columnWidth, cellHeight);
        const float painted = support::paintedTextSize(d->w);
        QVERIFY2(painted == textSize, qPrintable(QString::number(painted, 'g', 9)));
    }

    // A cell the operator edits shows its number in the font the board
    // paints it in, so the number does not jump in face or size.
    void cellEditorShowsThePaintedFont()
    {
        STEP(start());
        TestingDrawWindow &w = d->w;
        w.numberBoard->editItem(w.numberBoard->item(2, 3));
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = w.numberBoard->findChild<QLineEdit *>()) != nullptr);
        QImage cell(200, 200, QImage::Format_ARGB32);
        QPainter painter(&cell);
        w.numberBoard->paintCell(painter, 3, QRectF(0, 0, 200, 200), 2);
        const QFont painted = painter.font();
        QCOMPARE(QFontInfo(editor->font()).family(), QFontInfo(painted).family());
        QCOMPARE(editor->font().pointSizeF(), painted.pointSizeF());
        QVERIFY(editor->font().pointSizeF() > 1);
    }

    // At the smallest size a number is a dot at most.
    void tinyRowsDrawTinyNumbers()
    {
        STEP(start());
        TestingDrawWindow &w = d->w;
        w.numberBoard->setCellSize(w.boardLayout().columnWidth, 21);
        QImage cell(100, 40, QImage::Format_ARGB32);
        QPainter painter(&cell);
        w.numberBoard->paintCell(painter, 8, QRectF(0, 0, 100, 40), 8); // "89"
        painter.end();
        QVERIFY2(countPixels(cell, Grey) >= 100 * 40 - 16,
                 qPrintable(QStringLiteral("%1 pixels not grey").arg(100 * 40 - countPixels(cell, Grey))));
    }
};

QTEST_MAIN(BoardTest)
#include "tst_board.moc"
