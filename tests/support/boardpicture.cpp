#include "boardpicture.h"

#include "look/colors.h"
#include "board/numberboard.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace kalvora::ui;

namespace support {

CellLook expectedLook(const QString &text, const QStringList &drawn)
{
    // The latest number is also contained in drawn, so it must be tested first: with 5 and 12
    // drawn, 12 is gold, 5 blue and 7 grey. last() needs a list that is not empty.
    if (!drawn.isEmpty() && text == drawn.last())
        return {Colors::Gold, Colors::Black};
    if (drawn.contains(text))
        return {Colors::Blue, Colors::White};
    return {Colors::CellGrey, Colors::SlateGrey};
}

QRect cellInPicture(const NumberBoard &board, int row, int column, const QImage &picture)
{
    // visualRect is relative to the viewport; adding the viewport's position makes it relative to
    // the board, whose whole picture is expected here.
    const QRectF cell = QRectF(board.visualRect(board.model()->index(row, column)))
                            .translated(board.viewport()->pos());
    const qreal ratio = picture.devicePixelRatio();
    const QPoint topLeft(qRound(cell.left() * ratio), qRound(cell.top() * ratio));
    // Edges are scaled before rounding, and one logical pixel is added: a cell at 10, 30 wide, at
    // ratio 2 runs from 20 up to but not including 82.
    const QPoint end(qRound(cell.right() * ratio + ratio), qRound(cell.bottom() * ratio + ratio));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())).intersected(picture.rect());
}

// Projects the pixel's colour onto the line from background to ink, giving 0 for background and 1
// for full ink. Grey 128 between black and white gives 128/255, about 0.5. The two colours must
// differ, or length2 is zero.
double inkCoverage(QRgb pixel, CellLook look)
{
    const int br = qRed(look.background), bg = qGreen(look.background), bb = qBlue(look.background);
    const int dr = qRed(look.ink) - br, dg = qGreen(look.ink) - bg, db = qBlue(look.ink) - bb;
    const double length2 = double(dr) * dr + double(dg) * dg + double(db) * db;
    const int pr = qRed(pixel) - br, pg = qGreen(pixel) - bg, pb = qBlue(pixel) - bb;
    // How far along from the background to the ink, and how far off that
    // line (8 levels of rounding allowed on each channel).
    const double along = (double(pr) * dr + double(pg) * dg + double(pb) * db) / length2;
    const double offR = pr - along * dr, offG = pg - along * dg, offB = pb - along * db;
    // The limit of 192 applies to the squared distance of the three channels together. An
    // overshoot up to 1.05 passes and is cut to 1 below.
    if (along < 0 || along > 1.05 || offR * offR + offG * offG + offB * offB > 3 * 8 * 8)
        return 0;
    return std::min(along, 1.0);
}

int inkPixels(const QImage &picture, const QRect &area, CellLook look)
{
    int count = 0;
    // QRect's bottom() and right() lie inside the area, hence the inclusive bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += inkCoverage(picture.pixel(x, y), look) >= 0.5;
    return count;
}

QRect inkBox(const QImage &picture, const QRect &area, CellLook look)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (inkCoverage(picture.pixel(x, y), look) >= 0.5)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The tolerance holds for each channel separately, and alpha is ignored.
int pixelsOfColour(const QImage &picture, QRgb colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            count += std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
                     && std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
        }
    }
    return count;
}

QString boardInkProblems(const NumberBoard &board, const QStringList &drawn, const QImage &picture)
{
    QStringList problems;
    const qreal ratio = picture.devicePixelRatio();
    // The numbers' size in device pixels; a number's ink covers at least a
    // few hundredths of its size squared ("1" at the least).
    const qreal textSize = (board.rowHeight(0) - 20) * ratio;
    const int least = std::max(3, static_cast<int>(0.02 * textSize * textSize));
    for (int row = 0; row < board.rowCount(); ++row) {
        for (int column = 0; column < board.columnCount(); ++column) {
            const QString text = board.item(row, column)->text();
            const CellLook look = expectedLook(text, drawn);
            const QRect cell = cellInPicture(board, row, column, picture);
            // Inside a checked number's frame (which grows with the cell, to
            // less than a seventh of its height), above and left of the
            // number.
            const int in = cell.height() / 7 + 2;
            const QPoint corner = cell.topLeft() + QPoint(in, in);
            if (picture.pixel(corner) != look.background)
                problems << QStringLiteral("cell \"%1\": background #%2, not #%3")
                                .arg(text)
                                .arg(picture.pixel(corner), 8, 16, QLatin1Char('0'))
                                .arg(look.background, 8, 16, QLatin1Char('0'));
            const int ink = inkPixels(picture, cell, look);
            if (ink < least)
                problems << QStringLiteral("cell \"%1\": %2 pixels of ink #%3, fewer than %4")
                                .arg(text)
                                .arg(ink)
                                .arg(look.ink, 8, 16, QLatin1Char('0'))
                                .arg(least);
        }
    }
    return problems.join(QLatin1Char('\n'));
}

} // namespace support
