#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"

#include <engine/ball.h>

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
    // The draw's text for the ball, which the next render shows.
    void showText(const std::string &text) override;
    // What the ball shows ("?" while it turns).
    QString text() const { return m_text; }
    // Shown or hidden, with the draw's text; a screen reader hears the ball
    // as the latest number taken (`latest`, empty before the first).
    void render(bool shown, const QString &latest);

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
    QString m_text = QStringLiteral("?");
};
