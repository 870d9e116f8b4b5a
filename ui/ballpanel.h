#pragma once

#include "rectangleshape.h"

#include <ball.h>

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
    void showText(const std::string &text) override;

    // The name a screen reader hears: the latest number taken, or none.
    void nameLatest(const QString &number);

    // What the ball shows now ("?" while it turns) and its angle.
    QString text() const;
    qreal angle() const;

signals:
    void turnEnded();
    // Each frame of the turn: the ball's angle, in degrees.
    void angleChanged(qreal degrees);

private:
    BallView *m_view;
    BallRotation *m_rotation;
};
