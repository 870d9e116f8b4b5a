#include "celllook.h"

#include "colors.h"

#include <QPainter>

#include <algorithm>

namespace {

// The width of a checked number's frame, inside its cell, and the dashes of
// the frame of a number not drawn yet.
constexpr int CheckFrame = 5;
constexpr int DashLength = 9;
constexpr int DashGap = 6;

// A dashed band along one edge, from its start: dash, gap, dash...
void fillDashes(QPainter &painter, const QRect &band, bool horizontal, const QColor &colour, int scale)
{
    const int length = horizontal ? band.width() : band.height();
    for (int at = 0; at < length; at += scale * (DashLength + DashGap)) {
        const int dash = std::min(scale * DashLength, length - at);
        painter.fillRect(horizontal ? QRect(band.left() + at, band.top(), dash, band.height())
                                    : QRect(band.left(), band.top() + at, band.width(), dash),
                         colour);
    }
}

} // namespace

CellLook cellLook(CellState state)
{
    switch (state) {
    case CellState::NotDrawn:
        break;
    case CellState::Drawn:
        return {Colors::Blue, Colors::White, true};
    case CellState::Latest:
        return {Colors::Gold, Colors::Black, true};
    }
    return {Colors::CellGrey, Colors::SlateGrey, false};
}

void paintCheckFrame(QPainter &painter, const QRect &cell, bool drawn, int scale)
{
    const int w = std::min({scale * CheckFrame, cell.width() / 4, cell.height() / 4});
    if (w <= 0)
        return;
    const QRect top(cell.left(), cell.top(), cell.width(), w);
    const QRect bottom(cell.left(), cell.bottom() - w + 1, cell.width(), w);
    const QRect left(cell.left(), cell.top(), w, cell.height());
    const QRect right(cell.right() - w + 1, cell.top(), w, cell.height());
    if (drawn) {
        const QColor colour = QColor::fromRgba(Colors::CheckDrawn);
        for (const QRect &band : {top, bottom, left, right})
            painter.fillRect(band, colour);
        return;
    }
    const QColor colour = QColor::fromRgba(Colors::CheckMissing);
    fillDashes(painter, top, true, colour, scale);
    fillDashes(painter, bottom, true, colour, scale);
    fillDashes(painter, left, false, colour, scale);
    fillDashes(painter, right, false, colour, scale);
}
