#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class QRectF;
class QString;

namespace kalvora::ui {

// Any text centred in `bounds`, wrapped at its words, filled from its glyph
// outlines in `font` and `ink`: what a cell shows when the operator typed
// something else than digits. Slower than the pictures, and as sure.
void fillTextOutline(QPainter &painter, const QRectF &bounds, const QString &text, const QFont &font,
                     const QColor &ink);

// The ten digits in one look of the board (font, ink, cell colour) at one
// device pixel ratio, each rendered once, lazily, as a picture in device
// pixels, then laid side by side to paint a number. A paint of the board
// is then fills and copies: no text layout, no glyph rasterised.
//
// The digits are filled from their outlines, never through Qt's glyph
// cache, so they are drawn at any size: the cache skips glyphs it is told
// to hold above the size its font engine caches (QT_MAX_CACHED_GLYPH_SIZE
// set in the environment beyond Qt's built-in 64 px).
class DigitPictures
{
public:
    struct Look
    {
        QFont font; // resolved against the device painted on
        QColor ink;
        QColor background;
        qreal devicePixelRatio = 1;
    };

    explicit DigitPictures(const Look &look);

    const Look &look() const { return m_look; }

    // Whether `text` is one line of digits, which these pictures can paint.
    static bool canPaint(const QString &text);

    // Paints `text` (canPaint) centred in `cell` as a centred one-line text
    // is laid out, its pen on whole device pixels. The cell's background is
    // the painter's to fill first. The painter's transform must be a
    // translation and a scale by the device pixel ratio at most.
    void paint(QPainter &painter, const QRectF &cell, const QString &text);

private:
    struct Digit
    {
        QImage picture; // device pixels, at the look's device pixel ratio
        QPoint offset;  // of its top-left from the pen, in device pixels
        qreal advance = 0;
        bool rendered = false;
    };

    Digit &digit(int value);

    Look m_look;
    qreal m_ascent = 0;
    qreal m_lineHeight = 0;
    std::array<Digit, 10> m_digits;
};

// The digits of the few looks a board paints in, each kept once rendered.
using DigitPicturesCache = std::vector<std::unique_ptr<DigitPictures>>;

// The pictures of `font`, `ink` on `background`, for the painter's device
// (its font resolution and pixel ratio): those in `cache` with that look,
// else new ones, kept there. A board empties its cache when its numbers
// change size.
DigitPictures &digitPicturesFor(DigitPicturesCache &cache, const QPainter &painter, const QFont &font, QRgb ink,
                                QRgb background);

} // namespace kalvora::ui
