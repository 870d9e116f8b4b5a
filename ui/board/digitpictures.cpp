#include "board/digitpictures.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <cmath>

namespace kalvora::ui {

DigitPictures::DigitPictures(const Look &look)
    : m_look(look)
{
    const QFontMetricsF metrics(m_look.font);
    m_ascent = metrics.ascent();
    m_lineHeight = metrics.ascent() + metrics.descent();
}

bool DigitPictures::canPaint(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

DigitPictures::Digit &DigitPictures::digit(int value)
{
    Digit &digit = m_digits[static_cast<std::size_t>(value)];
    if (digit.rendered)
        return digit;
    digit.rendered = true;

    const QString text(QChar(u'0' + value));
    digit.advance = QFontMetricsF(m_look.font).horizontalAdvance(text);
    QPainterPath outline;
    outline.addText(0, 0, m_look.font, text);
    const QRectF ink = outline.boundingRect();
    if (ink.isEmpty())
        return digit;

    // The ink in device pixels from the pen, with a pixel to spare round it
    // for the antialiased edges.
    const qreal ratio = m_look.devicePixelRatio;
    const int left = static_cast<int>(std::floor(ink.left() * ratio)) - 1;
    const int top = static_cast<int>(std::floor(ink.top() * ratio)) - 1;
    const int right = static_cast<int>(std::ceil(ink.right() * ratio)) + 1;
    const int bottom = static_cast<int>(std::ceil(ink.bottom() * ratio)) + 1;
    digit.offset = QPoint(left, top);
    digit.picture = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    digit.picture.fill(Qt::transparent);
    QPainter painter(&digit.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-left, -top);
    painter.scale(ratio, ratio);
    painter.fillPath(outline, m_look.ink);
    painter.end();
    digit.picture.setDevicePixelRatio(ratio);
    return digit;
}

void DigitPictures::paint(QPainter &painter, const QRectF &cell, const QString &text)
{
    qreal width = 0;
    for (const QChar c : text)
        width += digit(c.digitValue()).advance;
    // Where a centred line of text has its pen: the line's advance and its
    // height (ascent and descent) centred in the cell.
    const QPointF pen(cell.left() + (cell.width() - width) / 2,
                      cell.top() + (cell.height() - m_lineHeight) / 2 + m_ascent);
    const QTransform toDevice = painter.deviceTransform();
    const QTransform toLogical = toDevice.inverted();
    const QPointF devicePen = toDevice.map(pen);
    const QPoint start(qRound(devicePen.x()), qRound(devicePen.y()));

    qreal advanced = 0;
    for (const QChar c : text) {
        const Digit &d = digit(c.digitValue());
        if (!d.picture.isNull()) {
            const QPoint at = start + QPoint(qRound(advanced * m_look.devicePixelRatio), 0) + d.offset;
            painter.drawImage(toLogical.map(QPointF(at)), d.picture);
        }
        advanced += d.advance;
    }
}

void fillTextOutline(QPainter &painter, const QRectF &bounds, const QString &text, const QFont &font,
                     const QColor &ink)
{
    QTextLayout layout(text, font, painter.device());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(bounds.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    QPainterPath outline;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outline.addPath(raw.pathForGlyph(glyphs.at(i)).translated(positions.at(i)));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(bounds.left(), bounds.top() + (bounds.height() - height) / 2);
    painter.fillPath(outline, ink);
    painter.restore();
}

DigitPictures &digitPicturesFor(DigitPicturesCache &cache, const QPainter &painter, const QFont &font, QRgb ink,
                                QRgb background)
{
    // Device pixels per pixel of the board, whether painted on the screen or
    // rendered into an image.
    const qreal ratio = painter.deviceTransform().m11();
    const QFont resolved(font, painter.device());
    for (const auto &pictures : cache) {
        const DigitPictures::Look &look = pictures->look();
        if (look.font == resolved && look.ink.rgba() == ink && look.background.rgba() == background
            && look.devicePixelRatio == ratio)
            return *pictures;
    }
    cache.push_back(std::make_unique<DigitPictures>(
        DigitPictures::Look{resolved, QColor::fromRgba(ink), QColor::fromRgba(background), ratio}));
    return *cache.back();
}

} // namespace kalvora::ui
