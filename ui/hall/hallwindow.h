#pragma once

#include "room/roomstate.h"

#include <QRect>
#include <QWidget>

namespace kalvora::ui {

class BallView;
class CardPicture;
class DrawOrderView;
class HallBoard;
class HallText;
class RectangleShape;

// The hall's screen: a second top-level window, full screen on the
// projector, that shows the room the draw and nothing else: the title, the
// board with a checked card's frames, the latest number very large on the
// ball, the last numbers (or, while a card is checked, its verdict: with a
// partie applied, its headline "QUINE !" very large over the claimed lines
// drawn as a card's, the drawn numbers marked), and the
// count or "Tirage terminé". Before the first ball the ball's panel holds the
// title and the one under it the count; a ball taken back is told as a
// correction over the number before it, shown smaller. It shows no control
// and no pointer, takes no focus and is no window the window manager
// manages, so that a click on it leaves the keys with the operator's window
// (which it asks to be active again), and tells a screen reader nothing:
// the operator's window announces. It has no rule, timer or
// handler of its own: it is one of the operator window's room views, and
// what it shows comes from showRoom(); its ball turns
// with the operator's ball through setBallAngle(), one animation clock for
// both pictures.
class HallWindow : public QWidget, public RoomView
{
    Q_OBJECT

public:
    // Where each part goes, for a window of a given size: the one place the
    // hall's proportions are written down.
    struct Layout
    {
        QRect header;   // the dark red band with the title
        QRect board;    // the 90 numbers, inside their gold frame
        QRect ballPanel;
        QRect ball;     // in the ball panel
        QRect side;     // under the ball: the last numbers, or a card's verdict
        QRect bottom;   // the band with the count
        qreal scale;    // text sizes, 1 at 1080 lines

        // While a card is checked its verdict takes more room under the
        // ball, and more again when the card is drawn there.
        static Layout compute(QSize size, bool cardChecked, bool cardDrawn = false);
    };

    // A child of the operator's window, so that it goes with it, in a window
    // of its own.
    explicit HallWindow(QWidget *operatorWindow);

    void showRoom(const RoomState &room) override;
    void setBallAngle(qreal degrees);

signals:
    // A mouse button pressed on it.
    void pressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void layOut();

    bool m_cardChecked = false;
    bool m_captionOverBall = false;
    bool m_partieShown = false;
    bool m_headlineShown = false;
    bool m_cardDrawn = false;

    RectangleShape *m_header;
    HallText *m_title;
    // Beside the title once a partie is applied: what is being played.
    HallText *m_partie;
    // Over the board, on H: the drawn numbers in their order.
    DrawOrderView *m_drawOrder;
    RectangleShape *m_boardFrame;
    HallBoard *m_board;
    RectangleShape *m_ballPanel;
    BallView *m_ball;
    // Over the ball, or in its place when there is none: the title before
    // the first ball, a correction.
    HallText *m_caption;
    RectangleShape *m_sidePanel;
    HallText *m_side;
    // In the side panel while a claim is judged for the phase being played:
    // the headline over the card.
    HallText *m_headline;
    CardPicture *m_card;
    RectangleShape *m_bottom;
    HallText *m_status;
};

} // namespace kalvora::ui
