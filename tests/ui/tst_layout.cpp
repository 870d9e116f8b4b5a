// The layout pass: the board, its frame and the two panels over it follow
// the window's size, to the last bit of single precision, and the widgets
// land on those values to within a pixel.

#include "windowdriver.h"

#include <QHeaderView>

#include <cmath>

using support::WindowDriver;

namespace {

// QCOMPARE on floating point is fuzzy; the layout's values are exact.
bool same(double a, double b)
{
    // Float arguments widen to double without loss, so this is equality of the single-precision
    // values themselves. An expected literal needs its f suffix for that: 91.3f widened is not the
    // double 91.3, and the two would compare unequal.
    return a == b;
}

QString describe(double value)
{
    // Ten significant digits keep any two different floats apart in a failure message. With Qt's
    // default of six, 36.666668 and 36.666664 would both read 36.6667.
    return QString::number(value, 'g', 10);
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(describe(r.x()), describe(r.y()), describe(r.width()),
                                                  describe(r.height()));
}

QString describe(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(describe(p.x()), describe(p.y()));
}

// A macro, not a function, so that a failure returns from the test itself and is reported at the
// line that asked. Both arguments appear twice in the expansion, so they must give the same result
// when evaluated again.
#define COMPARE_EXACT(actual, expected)                                                                                \
    QVERIFY2(same(actual, expected), qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

// Compares number by number because QRectF's own == is fuzzy too.
#define COMPARE_EXACT_RECT(actual, expected)                                                                           \
    QVERIFY2(same((actual).x(), (expected).x()) && same((actual).y(), (expected).y())                                  \
                 && same((actual).width(), (expected).width()) && same((actual).height(), (expected).height()),        \
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

#define COMPARE_EXACT_POINT(actual, expected)                                                                          \
    QVERIFY2(same((actual).x(), (expected).x()) && same((actual).y(), (expected).y()),                                 \
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)))

// The bound is per axis and includes 1, so either rounding of a half pixel passes: 362 and 363 are
// both near enough to 362.5.
#define COMPARE_NEAR(actual, expected)                                                                                 \
    QVERIFY2(std::abs((actual).x() - (expected).x()) <= 1 && std::abs((actual).y() - (expected).y()) <= 1,             \
             qPrintable(describe(QPointF(actual)) + QStringLiteral(" is more than a pixel from ")                     \
                        + describe(QPointF(expected))))

// Everything the pass sets, as the widgets show it.
struct Placement
{
    // Held by value, so a Placement taken before a resize keeps the old numbers to compare with
    // afterwards.
    BoardLayout layout;
    float cellHeight;
    QRect background, board, frame, ballPanel, optionsPanel;
    QList<int> columns, rows;

    static Placement of(const TestingDrawWindow &w)
    {
        // The braces fill the members in the order they are declared. Five of them are plain
        // QRects, so a changed order would still compile and mix them up.
        Placement p{w.boardLayout(), w.boardLayout().cellHeight, w.boardBackground->geometry(), w.numberBoard->geometry(),
                    w.boardFrame->geometry(), w.ballPanel->geometry(), w.optionsPanel->geometry(), {}, {}};
        for (int c = 0; c < w.numberBoard->columnCount(); ++c)
            p.columns << w.numberBoard->columnWidth(c);
        for (int r = 0; r < w.numberBoard->rowCount(); ++r)
            p.rows << w.numberBoard->rowHeight(r);
        return p;
    }
};

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;

    // Maximising and restoring change the client size; the layout pass runs
    // on the resize.
    void resizeTo(QSize client)
    {
        TestingDrawWindow &w = d->w;
        w.resize(client);
        QTRY_COMPARE(w.size(), client);
        // The area starts 88 below the window's top and gives up 138 of its height in all, leaving
        // 50 beneath it: 535 - 138 = 397 and 1017 - 138 = 879. Waiting for it here keeps the tests
        // from reading the layout too early.
        QTRY_COMPARE(w.boardArea->geometry(), QRect(0, 88, client.width(), client.height() - 138));
    }

private slots:
    void init()
    {
        d = std::make_unique<WindowDriver>();
        d->soundOff();
        QVERIFY(d->show());
    }

    void cleanup()
    {
        // Emptying d first leaves the driver to this scope, which destroys it however the check
        // ends.
        const auto driver = std::move(d);
        driver->verifyNoErrorBox();
    }

    void layoutFollowsTheWindowSize_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRectF>("background");
        QTest::addColumn<QRectF>("board");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<float>("columnWidth");
        QTest::addColumn<float>("cellHeight");
        QTest::addColumn<float>("textSize");
        QTest::addColumn<QPointF>("ballPanel");
        QTest::addColumn<QPointF>("optionsPanel");

        // The columns share the board's width less 30, (943 - 30) / 10 = 91.3, and the rows its
        // height less 27, (357 - 27) / 9 = 36.666668. The ball panel is centred in the area: (975
        // - 250) / 2 = 362.5 and (397 - 218) / 2 = 89.5. The options panel is too, with 88 added
        // because it is placed in the window: (397 - 361) / 2 + 88 = 106.
        QTest::newRow("design size, board area 975 x 397")
            << QSize(975, 535) << QRectF(0, 0, 975, 397) << QRectF(16, 20, 943, 357) << QRectF(10, 14, 955, 369)
            << 91.3f << 36.666668f << 16.666668f << QPointF(362.5, 89.5) << QPointF(207, 106);
        QTest::newRow("maximised, board area 1920 x 879")
            << QSize(1920, 1017) << QRectF(0, 0, 1920, 879) << QRectF(16, 20, 1888, 839) << QRectF(10, 14, 1900, 851)
            << 185.8f << 90.22222f << 70.22222f << QPointF(835, 330.5) << QPointF(679.5, 347);
    }

    void layoutFollowsTheWindowSize()
    {
        QFETCH(QSize, client);
        QFETCH(QRectF, background);
        QFETCH(QRectF, board);
        QFETCH(QRectF, frame);
        QFETCH(float, columnWidth);
        QFETCH(float, cellHeight);
        QFETCH(float, textSize);
        QFETCH(QPointF, ballPanel);
        QFETCH(QPointF, optionsPanel);
        TestingDrawWindow &w = d->w;
        STEP(resizeTo(client));

        const BoardLayout &l = w.boardLayout();
        COMPARE_EXACT_RECT(l.background, background);
        COMPARE_EXACT_RECT(l.board, board);
        COMPARE_EXACT_RECT(l.frame, frame);
        COMPARE_EXACT(l.columnWidth, columnWidth);
        COMPARE_EXACT(l.cellHeight, cellHeight);
        COMPARE_EXACT(w.boardLayout().cellHeight, cellHeight);
        // The text is 20 smaller than the cell height after that was rounded to a float: 36.666668
        // - 20 = 16.666668. Rounding 50 / 3 directly would give 16.666666 and fail here.
        COMPARE_EXACT(support::paintedTextSize(w), textSize);
        COMPARE_EXACT_POINT(l.ballPanel, ballPanel);
        COMPARE_EXACT_POINT(l.optionsPanel, optionsPanel);

        // The widgets on screen.
        QCOMPARE(QRectF(w.boardBackground->geometry()), background);
        QCOMPARE(QRectF(w.numberBoard->geometry()), board);
        QCOMPARE(QRectF(w.boardFrame->geometry()), frame);
        // With this parent the frame's geometry is in the background's coordinates, as the
        // expected rectangle is.
        QCOMPARE(w.boardFrame->parentWidget(), w.boardBackground);
        COMPARE_NEAR(w.ballPanel->pos(), ballPanel);
        COMPARE_NEAR(w.optionsPanel->pos(), optionsPanel);
        QCOMPARE(w.ballPanel->size(), QSize(250, 218));
        QCOMPARE(w.optionsPanel->size(), QSize(561, 361));

        // Whole-pixel columns and rows that add up to the exact total, so the
        // board's right and bottom edges do not drift.
        int columnsTotal = 0;
        for (int c = 0; c < 10; ++c) {
            const int width = w.numberBoard->columnWidth(c);
            // Less than one pixel off leaves the two whole numbers around the exact width: 91 or
            // 92 for 91.3.
            QVERIFY2(std::abs(width - columnWidth) < 1, qPrintable(QStringLiteral("column %1: %2").arg(c).arg(width)));
            columnsTotal += width;
        }
        // For 91.3 the total is 913, so three columns take 92 and seven take 91. Ten columns of 91
        // would end 3 pixels short.
        QCOMPARE(columnsTotal, qRound(10.0 * columnWidth));
        int rowsTotal = 0;
        for (int r = 0; r < 9; ++r) {
            const int height = w.numberBoard->rowHeight(r);
            QVERIFY2(std::abs(height - cellHeight) < 1, qPrintable(QStringLiteral("row %1: %2").arg(r).arg(height)));
            rowsTotal += height;
        }
        // For 36.666668 the total is 330: six rows of 37 and three of 36.
        QCOMPARE(rowsTotal, qRound(9.0 * cellHeight));
        QVERIFY(w.numberBoard->horizontalHeader()->isHidden());
        QVERIFY(w.numberBoard->verticalHeader()->isHidden());

        // The options panel, in the window, is centred over the board.
        const QPointF boardCentre =
            QRectF(w.numberBoard->geometry()).center() + QPointF(w.boardArea->mapTo(&w, QPoint(0, 0)));
        // The board's centre needed the area's offset added, as the options panel's geometry is
        // relative to the window: 198.5 + 88 = 286.5 = 106 + 361 / 2.
        COMPARE_NEAR(QRectF(w.optionsPanel->geometry()).center(), boardCentre);
        QVERIFY(w.optionsPanel->isVisible());

        // A reveal started at this size shows the ball panel centred too.
        STEP(d->startDraw());
        QVERIFY(w.ballPanel->isVisible());
        // No offset here: the ball panel's geometry is compared in the same coordinates as the
        // board's.
        COMPARE_NEAR(QRectF(w.ballPanel->geometry()).center(), QRectF(w.numberBoard->geometry()).center());
    }

    void restoringTheSizeGivesBackTheSameLayout()
    {
        TestingDrawWindow &w = d->w;
        // Taken at the size the window first shows at, which has to be 975 x 535 for the
        // comparison below to hold.
        const Placement first = Placement::of(w);
        STEP(resizeTo(QSize(1920, 1017)));
        // Proves that the layout did change in between; without it, a pass that ignored resizes
        // would succeed.
        QVERIFY(w.boardLayout().cellHeight != first.cellHeight);
        STEP(resizeTo(QSize(975, 535)));
        const Placement again = Placement::of(w);

        COMPARE_EXACT_RECT(again.layout.background, first.layout.background);
        COMPARE_EXACT_RECT(again.layout.board, first.layout.board);
        COMPARE_EXACT_RECT(again.layout.frame, first.layout.frame);
        COMPARE_EXACT(again.layout.columnWidth, first.layout.columnWidth);
        COMPARE_EXACT(again.layout.cellHeight, first.layout.cellHeight);
        COMPARE_EXACT(again.cellHeight, first.cellHeight);
        COMPARE_EXACT_POINT(again.layout.ballPanel, first.layout.ballPanel);
        COMPARE_EXACT_POINT(again.layout.optionsPanel, first.layout.optionsPanel);
        QCOMPARE(again.background, first.background);
        QCOMPARE(again.board, first.board);
        QCOMPARE(again.frame, first.frame);
        QCOMPARE(again.ballPanel, first.ballPanel);
        QCOMPARE(again.optionsPanel, first.optionsPanel);
        // The same total is not enough: the wider columns must be the same ones as before.
        QCOMPARE(again.columns, first.columns);
        QCOMPARE(again.rows, first.rows);
    }
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
