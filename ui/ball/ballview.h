#pragma once

#include "look/colors.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace kalvora::ui {

// The 3D view of the ball panel: one piece of extruded text ("?" or a number)
// seen by a perspective camera, turned about its vertical axis by the
// rotation. Drawn with QPainter alone: the caps are projective images of the
// glyph outline, the side walls one filled path.
class BallView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal angle READ angle WRITE setAngle)

public:
    explicit BallView(QWidget *parent = nullptr);
    ~BallView() override;

    // The same text again changes nothing; another one rebuilds the outline.
    void setText(const QString &text);
    QString text() const { return m_text; }

    // Rotation about the vertical axis, in degrees.
    void setAngle(qreal degrees);
    qreal angle() const { return m_angle; }

    void setBackgroundColor(const QColor &color);

    // Draws one frame into a painter covering rect (the widget's paintEvent
    // uses it; tests and benchmarks call it directly).
    void render(QPainter &painter, const QRectF &rect) const;

signals:
    // Each new angle of the turn, for the views that follow this ball's
    // turn on the same clock (the hall's screen).
    void angleChanged(qreal degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ensureOutline() const;

    QString m_text = QStringLiteral("?");
    qreal m_angle = 0;
    QColor m_background = QColor::fromRgba(Colors::MidnightBlue);
    mutable bool m_outlineBuilt = false;
    mutable QPainterPath m_outline; // glyph outline in scene units, centred in the text's frame
    mutable QList<QPolygonF> m_contours; // the same outline's contours: the rims of the caps and walls
    mutable QRectF m_capBounds;          // their bounds, whose corners fix each cap's projective map
    mutable qreal m_outlineArea = 0;     // their signed area, which tells how they run
};

} // namespace kalvora::ui
