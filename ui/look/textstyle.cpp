#include "look/textstyle.h"

#include "look/colors.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace kalvora::ui {

void setPixelSize(QFont &font, qreal pixels)
{
    font.setPointSizeF(pixels * 72.0 / 96.0);
}

QFont fontOf(const QWidget *widget, qreal pixels, QFont::Weight weight)
{
    QFont font = widget->font();
    setPixelSize(font, pixels);
    font.setWeight(weight);
    return font;
}

QFont arial(qreal pixels, QFont::Weight weight)
{
    QFont font(QStringLiteral("Arial"));
    setPixelSize(font, pixels);
    font.setWeight(weight);
    return font;
}

qreal fittingPixels(QFont font, const QString &text, QSize room, int flags, qreal largest, qreal smallest)
{
    const QRect box(QPoint(0, 0), room);
    const auto fits = [&](qreal pixels) {
        setPixelSize(font, pixels);
        return box.contains(QFontMetrics(font).boundingRect(box, flags, text));
    };
    if (fits(largest))
        return largest;
    // Glyph advances are rounded at each size, so the room a text takes is
    // not quite proportional to its size: every size is measured. Halving
    // the steps finds one that fits in a few measures; it is taken only
    // once measured whole.
    int fitting = 0;
    int cutting = static_cast<int>((largest - smallest) * 2);
    if (cutting <= 0 || !fits(smallest))
        return smallest;
    while (cutting - fitting > 1) {
        const int half = (fitting + cutting) / 2;
        (fits(smallest + half / 2.0) ? fitting : cutting) = half;
    }
    return smallest + fitting / 2.0;
}

void setTextColor(QWidget *widget, QRgb color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(color));
    palette.setColor(QPalette::Text, QColor::fromRgba(color));
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *headingLabel(const QString &text, QWidget *parent, const char *objectName)
{
    QFont font = fontOf(parent, 18, QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);
    QLabel *label = plainLabel(text, parent, objectName);
    label->setFont(font);
    setTextColor(label, Colors::Blue);
    return label;
}

} // namespace kalvora::ui
