#include "look/rectangleshape.h"

#include "look/colors.h"

#include <QPainter>
#include <QPalette>
#include <QPen>

namespace kalvora::ui {

RectangleShape::RectangleShape(QWidget *parent)
    : QWidget(parent)
{
}

void RectangleShape::setFill(const QColor &color)
{
    m_fill = color;
    update();
}

void RectangleShape::setStroke(const QColor &color, qreal thickness)
{
    m_stroke = color;
    m_thickness = thickness;
    update();
}

void RectangleShape::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void RectangleShape::setRoundCaps(bool round)
{
    m_roundCaps = round;
    update();
}

void RectangleShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_radius > 0 || m_roundCaps);
    // The outline lies inside the rectangle, so a thick one is not clipped.
    const qreal inset = m_thickness / 2;
    const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_thickness > 0) {
        QPen pen(m_stroke, m_thickness);
        pen.setCapStyle(m_roundCaps ? Qt::RoundCap : Qt::SquareCap);
        pen.setJoinStyle(m_roundCaps ? Qt::RoundJoin : Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(m_fill);
    if (m_radius > 0)
        painter.drawRoundedRect(shape, m_radius, m_radius);
    else
        painter.drawRect(shape);
}

void giveWhitePanelLook(RectangleShape *panel, qreal outline)
{
    panel->setFill(QColor::fromRgba(Colors::White));
    panel->setStroke(QColor::fromRgba(Colors::OptionsOutline), outline);
    QPalette light = panel->palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(light);
}

} // namespace kalvora::ui
