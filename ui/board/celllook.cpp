#include "board/celllook.h"

#include "look/colors.h"

#include <QList>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace kalvora::ui {

namespace {

// A checked number's frame lies inside its cell and grows with it: at the
// design size (cells 36.67 high) it is 5 wide, its dashes 9 long with gaps
// of 6. Every band or dash of it is edged in black, so that it stands out
// from the cell's grey, blue or gold by at least 4:1 (its green and red
// alone are as dark as the blue).
constexpr qreal FramePerCellHeight = 5 / 36.67;
constexpr qreal DashPerFrame = 9.0 / 5;
constexpr qreal GapPerFrame = 6.0 / 5;
constexpr qreal EdgePerFrame = 1.0 / 5;

// The dashes of a band along one edge, from its start: dash, gap, dash...
void addDashes(QList<QRect> &pieces, const QRect &band, bool horizontal, int dashLength, int gap)
{
    const int length = horizontal ? band.width() : band.height();
    for (int at = 0; at < length; at += dashLength + gap) {
        const int dash = std::min(dashLength, length - at);
        pieces << (horizontal ? QRect(band.left() + at, band.top(), dash, band.height())
                              : QRect(band.left(), band.top() + at, band.width(), dash));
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

void paintCheckFrame(QPainter &painter, const QRect &cell, bool drawn)
{
    const int w = std::min({static_cast<int>(std::lround(cell.height() * FramePerCellHeight)), cell.width() / 4,
                            cell.height() / 4});
    if (w <= 0)
        return;
    const int edge = std::max(1, static_cast<int>(std::lround(w * EdgePerFrame)));
    const QRect top(cell.left(), cell.top(), cell.width(), w);
    const QRect bottom(cell.left(), cell.bottom() - w + 1, cell.width(), w);
    const QRect left(cell.left(), cell.top(), w, cell.height());
    const QRect right(cell.right() - w + 1, cell.top(), w, cell.height());
    QList<QRect> pieces;
    if (drawn) {
        pieces = {top, bottom, left, right};
    } else {
        const int dash = std::max(1, static_cast<int>(std::lround(w * DashPerFrame)));
        const int gap = std::max(1, static_cast<int>(std::lround(w * GapPerFrame)));
        addDashes(pieces, top, true, dash, gap);
        addDashes(pieces, bottom, true, dash, gap);
        addDashes(pieces, left, false, dash, gap);
        addDashes(pieces, right, false, dash, gap);
    }
    // Every piece black first, then its colour inside its edge: where two
    // pieces meet at a corner, their colours join without a black seam.
    for (const QRect &piece : pieces)
        painter.fillRect(piece, QColor::fromRgba(Colors::Black));
    const QColor colour = QColor::fromRgba(drawn ? Colors::CheckDrawn : Colors::CheckMissing);
    for (const QRect &piece : pieces) {
        const QRect inside = piece.adjusted(edge, edge, -edge, -edge);
        if (!inside.isEmpty())
            painter.fillRect(inside, colour);
    }
}

} // namespace kalvora::ui
