#pragma once

#include "look/colors.h"

#include <QColor>
#include <QWidget>

namespace kalvora::ui {

// A filled rectangle with an optional outline and rounded corners: the
// bands, the board's background and frame, the ball panel and the options
// panel are all one of these.
class RectangleShape : public QWidget
{
    Q_OBJECT

public:
    explicit RectangleShape(QWidget *parent = nullptr);

    void setFill(const QColor &color);
    QColor fill() const { return m_fill; }
    // A thickness of 0 draws no outline.
    void setStroke(const QColor &color, qreal thickness);
    QColor stroke() const { return m_stroke; }
    void setCornerRadius(qreal radius);
    void setRoundCaps(bool round);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = QColor::fromRgba(Colors::ShapeGrey);
    QColor m_stroke = QColor::fromRgba(Colors::Black);
    qreal m_thickness = 1;
    qreal m_radius = 0;
    bool m_roundCaps = false;
};

// The white look of the panels over the window (the options panel and the
// bands): white, the options panel's outline, black texts whatever the
// platform's colours are.
void giveWhitePanelLook(RectangleShape *panel, qreal outline);

} // namespace kalvora::ui
