#pragma once

// Every colour of the window, as 0xAARRGGBB: the one place they are named,
// for the window, the ball, the board and their tests.

#include <QRgb>

namespace kalvora::ui {

namespace Colors {
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
// The board's latest number, the ball panel's outline and the ball's back.
constexpr QRgb Gold = 0xFFFFC412;
// The board's drawn numbers and the ball's front.
constexpr QRgb Blue = 0xFF0666FF;
// The ball's side walls.
constexpr QRgb DarkGrey = 0xFFA9A9A9;
// The board's numbers not drawn yet: text on cell.
constexpr QRgb CellGrey = 0xFFDDDDDD;
constexpr QRgb SlateGrey = 0xFF778899;
// The bottom band and the header band.
constexpr QRgb Brown = 0xFFA52A2A;
constexpr QRgb DarkRed = 0xFF9F3131;
// The ball's view: midnight blue as designed, white with alpha 0xFE once
// the window has made it.
constexpr QRgb MidnightBlue = 0xFF191970;
constexpr QRgb ViewBackground = 0xFEFFFFFF;
constexpr QRgb OptionsOutline = 0xFDFFC412;
// A rectangle shape before it is given its own fill.
constexpr QRgb ShapeGrey = 0xFFE0E0E0;
// A checked card's numbers on the board: a solid green frame round a
// number already drawn, a dashed red frame round one not drawn yet.
constexpr QRgb CheckDrawn = 0xFF00873C;
constexpr QRgb CheckMissing = 0xFFE0102A;
// A disabled control (a picture, a dimmed setting) is drawn at this opacity.
constexpr qreal DisabledOpacity = 0.6;
} // namespace Colors

} // namespace kalvora::ui
