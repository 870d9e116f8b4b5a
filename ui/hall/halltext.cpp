#include "hall/halltext.h"

#include "look/textstyle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kalvora::ui {

HallText::HallText(const QString &name, QColor ink, QWidget *parent)
    : QWidget(parent)
    , m_ink(ink)
{
    setAccessibleName(name);
    setFocusPolicy(Qt::NoFocus);
}

void HallText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void HallText::setInk(QColor ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    update();
}

void HallText::setLook(qreal largestPixels, Qt::Alignment alignment)
{
    m_largest = largestPixels;
    m_alignment = alignment;
    update();
}

void HallText::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    const int flags = static_cast<int>(m_alignment) | Qt::TextWordWrap;
    QFont font = arial(m_largest, QFont::Bold);
    // From the largest size down, by tenths, until it fits its box.
    for (qreal pixels = m_largest; pixels > 8; pixels *= 0.9) {
        setPixelSize(font, pixels);
        const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(rect()), flags, m_text);
        if (needed.width() <= width() && needed.height() <= height())
            break;
    }
    painter.setFont(font);
    painter.setPen(m_ink);
    painter.drawText(rect(), flags, m_text);
}

} // namespace kalvora::ui
