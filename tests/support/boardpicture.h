#pragma once

// What a picture of the board shows, cell by cell: read by the window tests
// and checked by the benchmarks before they report a figure. The pictures
// are the board's own (grab() or render()), at any device pixel ratio.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

namespace kalvora::ui {
class NumberBoard;
} // namespace kalvora::ui
using namespace kalvora::ui;


namespace support {

// A cell's look for a drawn list, by the cell's text: its background and
// the colour of its number.
struct CellLook
{
    QRgb background;
    QRgb ink;
};
CellLook expectedLook(const QString &text, const QStringList &drawn);

// The cell's rectangle in a picture of the whole board, in device pixels.
QRect cellInPicture(const NumberBoard &board, int row, int column, const QImage &picture);

// How much of the pixel is ink: 0 (the background) to 1 (the ink), for a
// colour between the two; 0 for any other colour (a frame, another look).
double inkCoverage(QRgb pixel, CellLook look);

// The pixels of `area` that are mostly ink: a colour between the background
// and the ink, nearer the ink. Antialiased edges count when more than half
// covered; any other colour (a frame, another look) never counts.
int inkPixels(const QImage &picture, const QRect &area, CellLook look);

// The box of the pixels of `area` that are mostly ink (as inkPixels counts
// them): how tall and wide a number is drawn.
QRect inkBox(const QImage &picture, const QRect &area, CellLook look);

// The pixels of a picture within `tolerance` of `colour` on each channel
// (the ball's blue front, say).
int pixelsOfColour(const QImage &picture, QRgb colour, int tolerance = 8);

// Every cell of the picture against the drawn list: its background, and
// enough of its number's ink for a number of the board's text size.
// Returns what is wrong, cell by cell (empty when every number is there).
QString boardInkProblems(const NumberBoard &board, const QStringList &drawn, const QImage &picture);

} // namespace support
