/*
 * Turns pixel sizes into fonts and text into labels, in layers: fontOf and arial size through
 * setPixelSize, and headingLabel joins fontOf, plainLabel and setTextColor.
 */
#include "textstyle.h"

#include "colors.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

void setPixelSize(QFont &font, qreal pixels)
{
    // 18 pixels become 13.5 points; the floating-point setter keeps the half.
    font.setPointSizeF(pixels * 72.0 / 96.0);
}

QFont fontOf(const QWidget *widget, qreal pixels, QFont::Weight weight)
{
    // A copy, so the widget's own font stays as it is.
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

void setTextColor(QWidget *widget, QRgb color)
{
    QPalette palette = widget->palette();
    // Labels paint with WindowText, buttons with ButtonText and line edits with Text, so setting
    // all three lets one call serve these kinds of widget.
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
