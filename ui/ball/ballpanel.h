#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"

#include <engine/ball.h>

#include <optional>

namespace kalvora::ui {

class BallRotation;
class BallView;

// The ball panel over the board: a white card with a gold outline holding
// the ball's 3D view. It is the ball the draw drives: it shows the draw's
// text and turns, and says when a turn has ended. A screen reader hears the
// ball as "Boule" until a number lands on it, then as "Numéro tiré : 34".
class BallPanel : public RectangleShape, public kalvora::Ball
{
    Q_OBJECT

public:
    static constexpr QSize Size{250, 218};

    explicit BallPanel(QWidget *parent);

    void startTurn() override;
    // The draw's number for the ball, or none for "?", which the next
    // render shows.
    void showNumber(std::optional<int> number) override;
    // Shown or hidden, with the draw's number; a screen reader hears the
    // ball as the latest number taken (none before the first).
    void render(bool shown, std::optional<int> latest);

    // Its size, outline, corners and ball at the room's scale.
    void setScale(const ViewScale &scale);

    // The ball's angle now.
    qreal angle() const;

signals:
    void turnEnded();
    // Each frame of the turn: the ball's angle, in degrees.
    void angleChanged(qreal degrees);

private:
    BallView *m_view;
    BallRotation *m_rotation;
    std::optional<int> m_number;
};

} // namespace kalvora::ui
