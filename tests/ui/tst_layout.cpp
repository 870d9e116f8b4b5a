// The layout pass: the board, its frame and the two panels over it follow
// the window's size, to the last bit of single precision, and the widgets
// land on those values to within a pixel. In full screen the parts of fixed
// design size grow with the screen by one factor, and the board takes what
// is left; out of full screen the design sizes come back exactly. At each
// of the room's sizes every text of ours reads whole, inside its control
// and its band: the card check's verdict and field, the cage's field, the
// last numbers beside the status text, the options panel's texts.
//
// ctest runs this on the offscreen platform with the screens of
// screens.json: 1920 x 1080, 3840 x 2160, and 3840 x 2160 at a pixel ratio
// of 2 (1920 x 1080 device-independent pixels).

#include "boardpicture.h"
#include "eventloop.h"
#include "windowdriver.h"
#include "windowtestcase.h"

#include <QHeaderView>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QScreen>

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

// Everything the pass sets, as the widgets show it, and every control's
// place and font in the window.
struct Placement
{
    BoardLayout layout;
    float cellHeight;
    QRect background, board, frame, ballPanel, optionsPanel;
    QList<int> columns, rows;
    QList<QRect> controls;
    QList<QFont> fonts;

    static Placement of(const TestingDrawWindow &w)
    {
        Placement p{w.boardLayout(), w.boardLayout().cellHeight, w.boardBackground->geometry(), w.numberBoard->geometry(),
                    w.boardFrame->geometry(), w.ballPanel->geometry(), w.optionsPanel->geometry(), {}, {}, {}, {}};
        for (int c = 0; c < w.numberBoard->columnCount(); ++c)
            p.columns << w.numberBoard->columnWidth(c);
        for (int r = 0; r < w.numberBoard->rowCount(); ++r)
            p.rows << w.numberBoard->rowHeight(r);
        for (const QWidget *control : w.findChildren<QWidget *>()) {
            p.controls << control->geometry();
            p.fonts << control->font();
        }
        return p;
    }
};

// Where a label paints its text, in its own coordinates: the font's
// bounding rect of the text laid out as QLabel lays it out (its contents
// less its margin, wrapped if it wraps, in its alignment).
QRect textBoxOf(const QLabel *label)
{
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
    return QFontMetrics(label->font()).boundingRect(room, flags, label->text());
}

// Where a line edit shows one line of `text` from its start, as QLineEdit
// paints it: in its contents less its text margins, 2 pixels in from the
// left, centred in height; and the contents, which clip it. A text wider
// than its room scrolls or, a placeholder, is cut short with "…".
struct LineRoom
{
    QRect clip, text;
    int width; // the room for the text's width
};

LineRoom lineRoomOf(const QLineEdit *field, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect clip = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins());
    const QFontMetrics metrics(field->font());
    constexpr int HorizontalMargin = 2;
    const int top = clip.y() + (clip.height() - metrics.height() + 1) / 2;
    return {clip, QRect(clip.x() + HorizontalMargin, top, metrics.horizontalAdvance(text), metrics.height()),
            clip.width() - 2 * HorizontalMargin};
}

// Where a push button paints its text: centred in the style's contents of
// the button.
QRect textBoxOf(const QPushButton *button, QRect *room)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    option.text = button->text();
    *room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return QFontMetrics(button->font()).boundingRect(*room, Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
}

QString describe(const QRect &r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Fails the test unless `inner`, in `widget`'s coordinates, lies inside
// `outer` given in `container`'s.
void verifyInside(const QWidget *widget, QRect inner, const QWidget *container, QRect outer, const QString &what)
{
    const QRect mapped = inner.translated(widget->mapTo(container->window(), QPoint(0, 0))
                                          - container->mapTo(container->window(), QPoint(0, 0)));
    QVERIFY2(outer.contains(mapped), qPrintable(what + QStringLiteral(": ") + describe(mapped)
                                                + QStringLiteral(" is not inside ") + describe(outer)));
}

// A label's text whole in the label, and the label inside `band` less
// `border` on every side.
void verifyWhole(const QLabel *label, const QWidget *band, int border)
{
    const QString name = label->objectName();
    const QRect inside = band->rect().adjusted(border, border, -border, -border);
    STEP(verifyInside(label, textBoxOf(label), label, label->rect(), name + QStringLiteral("'s text")));
    STEP(verifyInside(label, label->rect(), band, inside, name));
}

// A field's text (or its placeholder, empty) shown whole from its start,
// and the field inside its band.
void verifyWhole(const QLineEdit *field, const QString &text, const QWidget *band, int border)
{
    const QString name = field->objectName() + QStringLiteral(" showing \"") + text + QLatin1Char('"');
    const LineRoom room = lineRoomOf(field, text);
    QVERIFY2(room.text.width() <= room.width,
             qPrintable(name + QStringLiteral(": %1 px wide in %2").arg(room.text.width()).arg(room.width)));
    STEP(verifyInside(field, room.text, field, room.clip, name));
    const QRect inside = band->rect().adjusted(border, border, -border, -border);
    STEP(verifyInside(field, field->rect(), band, inside, field->objectName()));
}

void verifyWhole(const QPushButton *button, const QWidget *band, int border)
{
    QRect room;
    const QRect text = textBoxOf(button, &room);
    STEP(verifyInside(button, text, button, room, button->objectName() + QStringLiteral("'s text")));
    const QRect inside = band->rect().adjusted(border, border, -border, -border);
    STEP(verifyInside(button, button->rect(), band, inside, button->objectName()));
}

enum class Shown { Normal, Maximised, FullScreen };

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Shown)

class LayoutTest : public support::WindowTestCase
{
    Q_OBJECT

public:
    LayoutTest() : WindowTestCase({.show = Show::Shown}) {}

private:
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

    // The sizes at which the room reads the window: the laptop's, and a
    // 1080p and a 4K projector.
    void atTheRoomsSizes()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Shown>("shown");
        QTest::newRow("design size") << QStringLiteral("1080p") << Shown::Normal;
        QTest::newRow("maximised at 1920 x 1080") << QStringLiteral("1080p") << Shown::Maximised;
        QTest::newRow("full screen at 1920 x 1080") << QStringLiteral("1080p") << Shown::FullScreen;
        QTest::newRow("full screen at 3840 x 2160") << QStringLiteral("4K") << Shown::FullScreen;
        QTest::newRow("full screen at 3840 x 2160, pixel ratio 2") << QStringLiteral("4K at 200 %") << Shown::FullScreen;
    }

    // The room's scale at the window's size now.
    ViewScale scaleNow() const { return ViewScale::of(d->w.size(), d->w.isFullScreen()); }
    // The outline of the bands over the header and of the options panel.
    int outlineNow() const { return scaleNow().length(3); }

private slots:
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

    // The window on one of the screens of screens.json, as asked.
    void showOn(const QString &screenName, Shown shown)
    {
        TestingDrawWindow &w = d->w;
        QScreen *screen = screenNamed(screenName);
        QVERIFY2(screen, qPrintable(QStringLiteral("no screen ") + screenName + QStringLiteral(": run with screens.json")));
        w.setScreen(screen);
        w.move(screen->geometry().topLeft() + QPoint(20, 20));
        QTRY_COMPARE(w.screen(), screen);
        switch (shown) {
        case Shown::Normal:
            // Moved to a screen of another pixel ratio, the window may keep
            // its size in device pixels for a moment.
            support::flushEvents();
            w.resize(975, 535);
            QTRY_COMPARE(w.size(), QSize(975, 535));
            break;
        case Shown::Maximised:
            w.showMaximized();
            QTRY_COMPARE(w.geometry(), screen->availableGeometry());
            break;
        case Shown::FullScreen:
            w.showFullScreen();
            QTRY_COMPARE(w.geometry(), screen->geometry());
            break;
        }
        support::flushEvents();
    }

    void fullScreenGrowsThePartsOfFixedSize_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QSize>("ballPanel");
        QTest::addColumn<QSize>("optionsPanel");
        QTest::addColumn<float>("cellHeight");
        QTest::addColumn<bool>("ballTwiceTheBoard");

        // The board's rows: (client height - header - bottom - 40) / 9 - 3.
        QTest::newRow("design size") << QStringLiteral("1080p") << Shown::Normal << 88 << 50 << QSize(250, 218)
                                     << QSize(561, 361) << 36.666668f << false;
        QTest::newRow("maximised at 1920 x 1080") << QStringLiteral("1080p") << Shown::Maximised << 88 << 50
                                                  << QSize(250, 218) << QSize(561, 361) << 97.22222f << false;
        // s = 1920 / 975 = 1.969
        QTest::newRow("full screen at 1920 x 1080") << QStringLiteral("1080p") << Shown::FullScreen << 173 << 98
                                                    << QSize(492, 429) << QSize(1105, 711) << 82.44444f << true;
        // s = 3840 / 975 = 3.938
        QTest::newRow("full screen at 3840 x 2160") << QStringLiteral("4K") << Shown::FullScreen << 347 << 197
                                                    << QSize(985, 859) << QSize(2209, 1422) << 172.11111f << true;
        // 1920 x 1080 device-independent pixels: as a 1080p screen.
        QTest::newRow("full screen at 3840 x 2160, pixel ratio 2")
            << QStringLiteral("4K at 200 %") << Shown::FullScreen << 173 << 98 << QSize(492, 429) << QSize(1105, 711)
            << 82.44444f << true;
    }

    // The bands, the ball panel and the options panel keep their design
    // sizes but in full screen, where they grow by min(width / 975, height /
    // 535); the board takes the rest, and both panels stay centred over it.
    void fullScreenGrowsThePartsOfFixedSize()
    {
        QFETCH(QString, screen);
        QFETCH(Shown, shown);
        QFETCH(int, header);
        QFETCH(int, bottom);
        QFETCH(QSize, ballPanel);
        QFETCH(QSize, optionsPanel);
        QFETCH(float, cellHeight);
        QFETCH(bool, ballTwiceTheBoard);
        TestingDrawWindow &w = d->w;
        STEP(showOn(screen, shown));

        const QSize client = w.size();
        QCOMPARE(w.headerBand->geometry(), QRect(0, 0, client.width(), header));
        QCOMPARE(w.bottomBand->geometry(), QRect(0, client.height() - bottom, client.width(), bottom));
        QCOMPARE(w.boardArea->geometry(), QRect(0, header, client.width(), client.height() - header - bottom));
        QCOMPARE(w.numberBoard->geometry(), QRect(16, 20, client.width() - 32, client.height() - header - bottom - 40));
        QVERIFY2(std::abs(w.boardLayout().cellHeight - cellHeight) < 1e-3f,
                 qPrintable(describe(w.boardLayout().cellHeight)));
        int rowsTotal = 0;
        for (int r = 0; r < 9; ++r)
            rowsTotal += w.numberBoard->rowHeight(r);
        QCOMPARE(rowsTotal, qRound(9.0 * cellHeight));
        // The bands over the header lie on it, at its height.
        QCOMPARE(w.cardCheckPanel->geometry(), w.headerBand->geometry());
        QCOMPARE(w.cageBand->geometry(), w.headerBand->geometry());

        const QPointF boardCentre =
            QRectF(w.numberBoard->geometry()).center() + QPointF(w.boardArea->mapTo(&w, QPoint(0, 0)));
        QVERIFY(w.optionsPanel->isVisible());
        QCOMPARE(w.optionsPanel->size(), optionsPanel);
        COMPARE_NEAR(QRectF(w.optionsPanel->geometry()).center(), boardCentre);
        // Every control of the options panel inside it and, grown, every
        // text of it whole (at the design size the places are as designed).
        for (const QWidget *control : w.optionsPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(w.optionsPanel->rect().contains(control->geometry()), qPrintable(control->objectName()));
            if (shown == Shown::FullScreen
                && (qobject_cast<const QLabel *>(control) || qobject_cast<const QAbstractButton *>(control)))
                QVERIFY2(control->width() >= control->sizeHint().width(),
                         qPrintable(control->objectName() + QStringLiteral(" cuts its text")));
        }

        STEP(d->startDraw());
        STEP(d->finishTurn());
        QVERIFY(w.ballPanel->isVisible());
        QCOMPARE(w.ballPanel->size(), ballPanel);
        COMPARE_NEAR(QRectF(w.ballPanel->geometry()).center(), QRectF(w.numberBoard->geometry()).center());

        // The ball's digits against the board's, as the room sees them.
        const QImage ball = w.ballView->grab().toImage();
        const QRect ballDigits = support::inkBox(ball, ball.rect(), {Colors::ViewBackground, Colors::Blue});
        const QImage board = w.numberBoard->grab().toImage();
        const QRect boardDigit = support::inkBox(board, support::cellInPicture(*w.numberBoard, 0, 1, board),
                                                 {Colors::CellGrey, Colors::SlateGrey});
        QVERIFY2(!ballDigits.isEmpty() && !boardDigit.isEmpty(), "no digits on the ball or the board");
        const QString heights = QStringLiteral("ball's digits %1 px high, board's %2 px")
                                    .arg(ballDigits.height() / ball.devicePixelRatio())
                                    .arg(boardDigit.height() / board.devicePixelRatio());
        qInfo("%s", qPrintable(heights));
        if (ballTwiceTheBoard)
            QVERIFY2(ballDigits.height() / ball.devicePixelRatio() >= 2 * boardDigit.height() / board.devicePixelRatio(),
                     qPrintable(heights));
    }

    void leavingFullScreenGivesBackTheDesignLayout_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1920 x 1080") << QStringLiteral("1080p");
        QTest::newRow("3840 x 2160") << QStringLiteral("4K");
        QTest::newRow("3840 x 2160, pixel ratio 2") << QStringLiteral("4K at 200 %");
    }

    // Every part's place, size and font as before full screen, to the pixel.
    void leavingFullScreenGivesBackTheDesignLayout()
    {
        QFETCH(QString, screen);
        TestingDrawWindow &w = d->w;
        STEP(showOn(screen, Shown::Normal));
        const QRect normal = w.geometry();
        const Placement first = Placement::of(w);

        STEP(showOn(screen, Shown::FullScreen));
        QVERIFY(w.headerBand->height() > 88);
        QVERIFY(w.optionsPanel->size() != QSize(561, 361));
        w.showNormal();
        QTRY_COMPARE(w.geometry(), normal);
        support::flushEvents();
        const Placement again = Placement::of(w);

        QCOMPARE(w.headerBand->height(), 88);
        QCOMPARE(w.bottomBand->height(), 50);
        QCOMPARE(w.ballPanel->size(), QSize(250, 218));
        QCOMPARE(w.optionsPanel->size(), QSize(561, 361));
        COMPARE_EXACT_RECT(again.layout.board, first.layout.board);
        COMPARE_EXACT(again.layout.cellHeight, first.layout.cellHeight);
        COMPARE_EXACT_POINT(again.layout.ballPanel, first.layout.ballPanel);
        COMPARE_EXACT_POINT(again.layout.optionsPanel, first.layout.optionsPanel);
        QCOMPARE(again.ballPanel, first.ballPanel);
        QCOMPARE(again.optionsPanel, first.optionsPanel);
        QCOMPARE(again.rows, first.rows);
        QCOMPARE(again.columns, first.columns);
        QCOMPARE(again.controls.size(), first.controls.size());
        const QList<QWidget *> controls = w.findChildren<QWidget *>();
        for (qsizetype i = 0; i < first.controls.size(); ++i) {
            const QString name = controls.at(i)->objectName() + QLatin1Char(' ') + controls.at(i)->metaObject()->className();
            QVERIFY2(again.controls.at(i) == first.controls.at(i), qPrintable(name));
            QVERIFY2(again.fonts.at(i) == first.fonts.at(i), qPrintable(name));
        }
    }

    void cardCheckReadsWhole_data() { atTheRoomsSizes(); }

    // The longest card and verdict: 15 two-digit numbers, with commas, of
    // which one is out (13) and 14 missing, the latest (14) not on it. The
    // field shows the card from its first number, the verdict reads whole
    // in its band, never smaller than the last numbers, and so do the
    // placeholder and "Fermer".
    void cardCheckReadsWhole()
    {
        QFETCH(QString, screen);
        QFETCH(Shown, shown);
        TestingDrawWindow &w = d->w;
        STEP(showOn(screen, shown));
        STEP(d->drawManually(14));
        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.cardCheckButton));
        QVERIFY(w.cardCheckPanel->isVisible());
        support::flushEvents();
        const int border = outlineNow();
        const QString card = QStringLiteral("13, 23, 34, 45, 56, 61, 72, 83, 29, 28, 27, 36, 44, 58, 67");
        QTest::keyClicks(w.cardField, card);
        support::flushEvents();
        QVERIFY2(w.cardVerdict->text().startsWith(QStringLiteral("1 numéro sur 15 est sorti\n")),
                 qPrintable(w.cardVerdict->text()));
        QVERIFY(w.cardVerdict->text().endsWith(QStringLiteral("n'est pas sur le carton")));
        STEP(verifyWhole(w.cardVerdict, w.cardCheckPanel, border));
        const int verdict = QFontInfo(w.cardVerdict->font()).pixelSize();
        const int lastNumbers = QFontInfo(w.lastNumbers->font()).pixelSize();
        QVERIFY2(verdict >= lastNumbers,
                 qPrintable(QStringLiteral("verdict %1 px, last numbers %2 px").arg(verdict).arg(lastNumbers)));
        STEP(verifyWhole(w.cardField, card, w.cardCheckPanel, border));
        STEP(verifyWhole(w.cardCloseButton, w.cardCheckPanel, border));
        w.cardField->clear();
        STEP(verifyWhole(w.cardField, w.cardField->placeholderText(), w.cardCheckPanel, border));
    }

    void cageBandReadsWhole_data() { atTheRoomsSizes(); }

    // The cage's band as play opens it: its placeholder and its buttons.
    void cageBandReadsWhole()
    {
        QFETCH(QString, screen);
        QFETCH(Shown, shown);
        TestingDrawWindow &w = d->w;
        STEP(showOn(screen, shown));
        STEP(d->clickBox(w.cageRadio));
        STEP(d->click(w.closeButton));
        STEP(d->click(w.playPicture));
        QVERIFY(w.cageBand->isVisible());
        support::flushEvents();
        const int border = outlineNow();
        STEP(verifyWhole(w.cageField, w.cageField->placeholderText(), w.cageBand, border));
        STEP(verifyWhole(w.takeBackButton, w.cageBand, border));
        STEP(verifyWhole(w.cageCloseButton, w.cageBand, border));
    }

    void lastNumbersReadWholeBesideTheStatus_data() { atTheRoomsSizes(); }

    // Five two-digit last numbers beside the status text: both whole. The
    // status text keeps its place (ending where the pause picture begins),
    // its width of 417 and its Arial 22 Black, grown with the room's scale;
    // the last numbers take what is left.
    void lastNumbersReadWholeBesideTheStatus()
    {
        QFETCH(QString, screen);
        QFETCH(Shown, shown);
        TestingDrawWindow &w = d->w;
        STEP(showOn(screen, shown));
        STEP(d->drawManually(14));
        support::flushEvents();
        QCOMPARE(w.lastNumbers->text(), QStringLiteral("Derniers numéros : 14 \u00B7 13 \u00B7 12 \u00B7 11 \u00B7 10"));
        // Every count reads as wide as two digits: the widest status.
        QCOMPARE(w.statusText->text(), QStringLiteral("Reste dans le panier 76 numéros"));
        const ViewScale scale = scaleNow();
        QCOMPARE(w.statusText->width(), scale.length(417));
        QCOMPARE(w.statusText->geometry().right() + 1, w.pausePicture->x());
        QCOMPARE(w.statusText->font().family(), QStringLiteral("Arial"));
        QCOMPARE(w.statusText->font().weight(), QFont::Black);
        QCOMPARE(w.statusText->font().pointSizeF(), 22 * scale.factor() * 72 / 96);
        STEP(verifyWhole(w.statusText, w.bottomBand, 0));
        STEP(verifyWhole(w.lastNumbers, w.bottomBand, 0));
        QVERIFY2(w.lastNumbers->geometry().right() < w.statusText->x(),
                 qPrintable(describe(w.lastNumbers->geometry()) + QStringLiteral(" runs under the status text")));
    }

    void optionsTextsClearOfTheBorder_data() { atTheRoomsSizes(); }

    // Every text of the options panel whole in its control and every
    // control inside the panel's gold outline; the title field's
    // placeholder too.
    void optionsTextsClearOfTheBorder()
    {
        QFETCH(QString, screen);
        QFETCH(Shown, shown);
        TestingDrawWindow &w = d->w;
        STEP(showOn(screen, shown));
        QVERIFY(w.optionsPanel->isVisible());
        const int border = outlineNow();
        // A text an outline's width clear of the outline at the least; a
        // button's text inside its button.
        for (const QWidget *control : w.optionsPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            if (const auto *label = qobject_cast<const QLabel *>(control)) {
                STEP(verifyWhole(label, w.optionsPanel, 2 * border));
            } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
                STEP(verifyWhole(button, w.optionsPanel, border));
            } else if (qobject_cast<const QAbstractButton *>(control)) {
                // A radio or the sound box: its mark and its text. At the
                // design size their places are the designed ones, whatever
                // the style's font needs.
                if (scaleNow() != ViewScale())
                    QVERIFY2(control->width() >= control->sizeHint().width(),
                             qPrintable(control->objectName() + QStringLiteral(" cuts its text")));
                STEP(verifyInside(control, control->rect(), w.optionsPanel,
                                  w.optionsPanel->rect().adjusted(2 * border, 2 * border, -2 * border, -2 * border),
                                  control->objectName()));
            }
        }
        STEP(verifyWhole(w.titleField, w.titleField->placeholderText(), w.optionsPanel, border));
    }

    void bandButtonsGrowWithTheScale_data() { atTheRoomsSizes(); }

    // The bands' buttons grow with the room's scale as their texts do: in
    // full screen, "Fermer" and "Annuler le dernier numéro" as large, for
    // the room's scale, as at the design size.
    void bandButtonsGrowWithTheScale()
    {
        QFETCH(QString, screen);
        QFETCH(Shown, shown);
        TestingDrawWindow &w = d->w;
        const QList<QPushButton *> buttons{w.cardCloseButton, w.takeBackButton, w.cageCloseButton};
        STEP(showOn(screen, Shown::Normal));
        STEP(d->clickBox(w.cageRadio));
        STEP(d->click(w.closeButton));
        STEP(d->click(w.playPicture));
        support::flushEvents();
        QList<QSize> design;
        for (const QPushButton *button : buttons)
            design << button->sizeHint();
        QCOMPARE(w.takeBackButton->size(), design.at(1));

        STEP(showOn(screen, shown));
        const ViewScale scale = scaleNow();
        QVERIFY(w.cageBand->isVisible());
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const QPushButton *button = buttons.at(i);
            const QSize grown(scale.length(design.at(i).width()), scale.length(design.at(i).height()));
            const QSize hint = button->sizeHint();
            // Its text and every measure of it grown, give or take their
            // roundings: a few pixels at the scale.
            QVERIFY2(std::abs(hint.width() - grown.width()) <= 4 * scale.factor() + 2
                         && std::abs(hint.height() - grown.height()) <= 2 * scale.factor() + 2,
                     qPrintable(button->objectName() + QStringLiteral(": %1 x %2, not %3 x %4 grown by %5")
                                    .arg(hint.width()).arg(hint.height()).arg(grown.width()).arg(grown.height())
                                    .arg(scale.factor())));
            if (button->isVisible()) {
                QVERIFY2(button->height() >= hint.height() && button->width() >= hint.width(),
                         qPrintable(button->objectName() + QStringLiteral(" %1 x %2, smaller than its %3 x %4")
                                        .arg(button->width()).arg(button->height()).arg(hint.width()).arg(hint.height())));
            }
        }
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
