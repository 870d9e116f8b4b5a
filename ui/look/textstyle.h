#pragma once

// Fonts and text colours shared by the window's parts. Sizes are in
// device-independent pixels (1/96 inch), as the window is designed.

#include <QFont>
#include <QRgb>

class QLabel;
class QString;
class QWidget;

namespace kalvora::ui {

// The answers of the bands over the header (the card check's verdict, the
// cage's refusals) and, at the largest, the last numbers in the bottom band:
// the verdict is never smaller than the last numbers. Both shrink, at the
// room's scale, to what their room holds whole: the bands leave their answer
// the room of the longest verdict, three lines at this size, where the last
// numbers beside the status text come out a little smaller.
constexpr qreal BandAnswerPixels = 19;

// Qt's points are 1/72 inch.
void setPixelSize(QFont &font, qreal pixels);
// The widget's own family at that size and weight.
QFont fontOf(const QWidget *widget, qreal pixels, QFont::Weight weight = QFont::Normal);
// Arial (Liberation Sans where Arial is not installed) at that size and weight.
QFont arial(qreal pixels, QFont::Weight weight);
// The largest pixel size from `largest` down to `smallest`, by half pixels,
// at which `text`, laid out in `room` with the alignment and wrapping
// `flags`, lies inside it whole; `smallest` when even that cuts it.
qreal fittingPixels(QFont font, const QString &text, QSize room, int flags, qreal largest, qreal smallest);
void setTextColor(QWidget *widget, QRgb color);
// A label that shows its text exactly as text, never as markup.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *objectName);
// A heading of the options panel and of the bands over the header: blue,
// bold, italic and underlined.
QLabel *headingLabel(const QString &text, QWidget *parent, const char *objectName);

} // namespace kalvora::ui
