// The board's numbers as the room reads them, at the sizes the window takes
// on a projector: the design size, a 1080p and a 4K full screen. Every cell
// must hold its number in its colour (grey, blue, gold, under a checked
// card's frames too), and sampled cells must show their own number, shape
// for shape, against the number rendered alone.
//
// ctest runs this at device pixel ratios 1, 1.5 and 2 (QT_SCALE_FACTOR), and
// once with QT_MAX_CACHED_GLYPH_SIZE=256 in the environment: a glyph cache
// told to hold glyphs beyond the 64 px its font engine caches skips every
// glyph between 64 and 256 px, which once left a maximised board blank.

#include "boardpicture.h"
#include "windowdriver.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

using support::CellLook;
using support::WindowDriver;

namespace {

// The ink of each pixel of a picture, 0 to 1, row by row.
struct Ink
{
    QSize size;
    std::vector<double> coverage;
    QRect box; // of the pixels more than half covered

    Ink(const QImage &picture, CellLook look)
        : size(picture.size())
        , coverage(static_cast<std::size_t>(size.width() * size.height()))
    {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const double ink = support::inkCoverage(picture.pixel(x, y), look);
                coverage[static_cast<std::size_t>(y * size.width() + x)] = ink;
                if (ink >= 0.5)
                    box |= QRect(x, y, 1, 1);
            }
        }
    }

    double at(QPoint p) const
    {
        return QRect(QPoint(0, 0), size).contains(p) ? coverage[static_cast<std::size_t>(p.y() * size.width() + p.x())]
                                                     : 0.0;
    }
};

// `text` alone, filled from its outline in `font`, centred in a cell of
// `size` device pixels: what the cell should hold. Rendered whole, not
// digit by digit as the board does, its pen `phase` of a device pixel off
// the pixel grid.
QImage numberAlone(const QString &text, const QFont &font, QSize size, qreal ratio, CellLook look, QPointF phase)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(look.background);
    QPainterPath outline;
    outline.addText(0, 0, font, text);
    const QRectF ink = outline.boundingRect();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    const QSizeF cell = QSizeF(size) / ratio;
    // The pen on a whole device pixel and `phase` (device pixels) beyond.
    const QPointF pen = (QPointF(cell.width(), cell.height()) / 2 - ink.center()) * ratio;
    painter.translate((QPointF(std::round(pen.x()), std::round(pen.y())) + phase) / ratio);
    painter.fillPath(outline, QColor::fromRgba(look.ink));
    return picture;
}

// How the cell's number differs from `expected` rendered alone: the size of
// its ink, then the share of ink in common once both are laid on the same
// corner. Empty when they agree.
QString compareNumber(const QImage &cellPicture, const std::function<QImage(QPointF)> &alone, CellLook look,
                      const QString &expected)
{
    const Ink cell(cellPicture, look);
    const Ink reference(alone({}), look);
    if (cell.box.isEmpty())
        return QStringLiteral("no ink where \"%1\" should be").arg(expected);
    const int slack = std::max(2, reference.box.height() / 20);
    if (std::abs(cell.box.width() - reference.box.width()) > slack
        || std::abs(cell.box.height() - reference.box.height()) > slack)
        return QStringLiteral("ink %1 x %2, \"%3\" alone is %4 x %5")
            .arg(cell.box.width())
            .arg(cell.box.height())
            .arg(expected)
            .arg(reference.box.width())
            .arg(reference.box.height());
    // Ink in common over ink in either (a weighted intersection over union),
    // at the best of the placements a third of a pixel apart: the cell's
    // number and the one rendered alone may fall differently on the grid.
    double shared = 0;
    for (const qreal phaseY : {0.0, 1.0 / 3, 2.0 / 3}) {
        for (const qreal phaseX : {0.0, 1.0 / 3, 2.0 / 3}) {
            const Ink shifted(alone(QPointF(phaseX, phaseY)), look);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    double both = 0;
                    double either = 0;
                    for (int y = -2; y <= reference.box.height() + 1; ++y) {
                        for (int x = -2; x <= reference.box.width() + 1; ++x) {
                            const double c = cell.at(cell.box.topLeft() + QPoint(x + dx, y + dy));
                            const double r = shifted.at(reference.box.topLeft() + QPoint(x, y));
                            both += std::min(c, r);
                            either += std::max(c, r);
                        }
                    }
                    if (either > 0)
                        shared = std::max(shared, both / either);
                }
            }
        }
    }
    if (shared < 0.8)
        return QStringLiteral("only %1 % of the ink is that of \"%2\"").arg(qRound(shared * 100)).arg(expected);
    return {};
}

} // namespace

class BoardLegibleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;

    // The font the board paints a look in, as its painting sets it.
    QFont paintedFont(int row, int column)
    {
        QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        d->w.numberBoard->paintCell(painter, column, QRectF(0, 0, 8, 8), row);
        return painter.font();
    }

    // The cell holds its own number: compared with it rendered alone, and
    // (so that the comparison can tell numbers apart) not with `other`.
    void verifyReadBack(const QImage &board, int row, int column, const QString &other)
    {
        NumberBoard &grid = *d->w.numberBoard;
        const QString text = grid.item(row, column)->text();
        const CellLook look = support::expectedLook(text, d->drawn());
        const QRect cell = support::cellInPicture(grid, row, column, board);
        QImage cellPicture = board.copy(cell);
        const qreal ratio = board.devicePixelRatio();
        const QFont font = paintedFont(row, column);
        const auto alone = [&](const QString &number) {
            return [&, number](QPointF phase) { return numberAlone(number, font, cell.size(), ratio, look, phase); };
        };
        const QString own = compareNumber(cellPicture, alone(text), look, text);
        QVERIFY2(own.isEmpty(), qPrintable(QStringLiteral("cell \"%1\": %2").arg(text, own)));
        const QString wrong = compareNumber(cellPicture, alone(other), look, other);
        QVERIFY2(!wrong.isEmpty(), qPrintable(QStringLiteral("cell \"%1\" reads as \"%2\" too").arg(text, other)));
    }

private slots:
    void cleanup()
    {
        const auto driver = std::move(d);
        if (driver)
            driver->verifyNoErrorBox();
    }

    void everyNumberDrawnAtEverySize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("design size 975 x 535") << QSize(975, 535);
        QTest::newRow("1080p full screen") << QSize(1920, 1080);
        QTest::newRow("4K full screen") << QSize(3840, 2160);
    }

    void everyNumberDrawnAtEverySize()
    {
        QFETCH(QSize, window);
        d = std::make_unique<WindowDriver>(WindowDriver::Setup{});
        d->soundOff();
        d->w.resize(window);
        QVERIFY(d->show());
        QCOMPARE(d->w.size(), window);
        // 1 and 2 blue, 3 gold, the rest grey.
        STEP(d->drawManually(3));
        NumberBoard &board = *d->w.numberBoard;

        QImage picture = board.grab().toImage();
        QCOMPARE(picture.devicePixelRatio(), d->w.devicePixelRatio());
        QString problems = support::boardInkProblems(board, d->drawn(), picture);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // Gold, blue and grey cells, two-digit numbers that differ by their
        // order, and the widest ones.
        STEP(verifyReadBack(picture, 0, 2, QStringLiteral("8")));   // "3", gold
        STEP(verifyReadBack(picture, 0, 1, QStringLiteral("7")));   // "2", blue
        STEP(verifyReadBack(picture, 1, 1, QStringLiteral("21")));  // "12"
        STEP(verifyReadBack(picture, 2, 0, QStringLiteral("12")));  // "21"
        STEP(verifyReadBack(picture, 8, 7, QStringLiteral("86")));  // "88"
        STEP(verifyReadBack(picture, 4, 9, QStringLiteral("60")));  // "50"

        // A card checked over the board: frames on a blue, the gold and a
        // grey cell, the numbers still there beneath them.
        board.showNumbers(d->w.roomState().drawn, {2, 3, 50});
        picture = board.grab().toImage();
        problems = support::boardInkProblems(board, d->drawn(), picture);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        STEP(verifyReadBack(picture, 4, 9, QStringLiteral("60")));
    }

    // A cell the operator typed into shows what was typed, at full screen
    // size: other digits, or any other text.
    void editedCellsShowTheirOwnText()
    {
        d = std::make_unique<WindowDriver>(WindowDriver::Setup{});
        d->soundOff();
        d->w.resize(1920, 1080);
        QVERIFY(d->show());
        NumberBoard &board = *d->w.numberBoard;
        board.item(3, 3)->setText(QStringLiteral("99"));
        board.item(5, 5)->setText(QStringLiteral("x"));
        const QImage picture = board.grab().toImage();
        STEP(verifyReadBack(picture, 3, 3, QStringLiteral("66")));
        const CellLook grey = support::expectedLook(QStringLiteral("x"), {});
        const int ink = support::inkPixels(picture, support::cellInPicture(board, 5, 5, picture), grey);
        QVERIFY2(ink > 200, qPrintable(QStringLiteral("%1 pixels of ink where \"x\" was typed").arg(ink)));
        const QString problems = support::boardInkProblems(board, {}, picture);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(BoardLegibleTest)
#include "tst_boardlegible.moc"
