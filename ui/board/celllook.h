#pragma once

#include <QRgb>

class QPainter;
class QRect;

namespace kalvora::ui {

// How a cell of the board looks by what its number is in the draw: the
// operator's board and the hall's screen paint their cells alike.
enum class CellState { NotDrawn, Drawn, Latest };

struct CellLook
{
    QRgb background;
    QRgb ink;
    bool bold;
};

// Grey with slate-grey text, blue with white bold text, gold with black
// bold text.
CellLook cellLook(CellState state);

// A checked card's number, framed inside its cell: a solid frame round a
// number already drawn, a dashed one round a number not drawn yet. The
// frame grows with the cell, and every piece of it is edged in black, so
// that it stands out from the cell's grey, blue or gold.
void paintCheckFrame(QPainter &painter, const QRect &cell, bool drawn);

} // namespace kalvora::ui
