#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace kalvora::ui {

// The places and sizes of everything over the board area, computed from the
// area's size alone. All values are single precision, as the board's
// painting and the window both read them.
struct BoardLayout
{
    static constexpr float HeaderHeight = 88;
    static constexpr float BottomHeight = 50;
    static constexpr int Columns = 10;
    static constexpr int Rows = 9;

    QRectF background;     // board background, in the board area
    QRectF board;          // the grid, in the board area
    QRectF frame;          // the gold frame around the grid, in the board area
    float columnWidth = 0; // each of the ten columns
    float cellHeight = 0;  // each of the nine rows
    QPointF ballPanel;     // top-left of the ball panel, in the board area
    QPointF optionsPanel;  // top-left of the options panel, in the window

    // `headerHeight` carries the board's centre into the window's
    // coordinates for the options panel: the header band's height, grown
    // with the room's scale in full screen (viewscale.h).
    static BoardLayout compute(float width, float height, QSizeF ballPanelSize, QSizeF optionsPanelSize,
                               float headerHeight = HeaderHeight);

    // Whole-pixel edges of column or row i when n of them, each `size` wide,
    // are laid from 0: rounding the running total keeps the sum exact.
    static int edge(float size, int i);
};

// Text sizes are kept within 1 to 512.
float clampTextSize(float size);

} // namespace kalvora::ui
