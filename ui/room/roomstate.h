#pragma once

#include <QList>
#include <QSet>
#include <QString>

// What the room sees of the draw, worked out once in each render pass from
// the draw's state and the window's own (the title, the card as confirmed).
// Every view of the draw shows it as it stands: the operator's window, and
// the hall's screen on the projector.
struct RoomState
{
    QList<int> drawn;         // oldest first; the last is the latest number
    bool ballShown = false;   // the ball over the board
    QString ballText;         // as the ball shows it: "?" while it turns, else the latest number
    QString title;            // the header band's title
    QList<int> lastNumbers;   // the last numbers drawn, newest first (five at most)
    QString status;           // "Reste dans le panier 89 numéros", or "Tirage terminé"
    bool cardChecked = false; // a claimed card is being checked
    QSet<int> cardNumbers;    // that card's numbers, as last confirmed with Enter
    QString verdict;          // the verdict on that card, as last confirmed
    // A ball just taken back, "Numéro 21 retiré", until the next ball shows:
    // the room is told of a correction, not shown a new ball.
    QString correction;

    // The game being played, once the operator has applied a partie (the
    // partie band); all empty or false until then.
    QString partie;           // "Partie 2 · Quine · Un jambon"
    QString lotDrawn;         // "Tirage au sort : 3 sur 5", while the partie band shows it
    bool drawOrderShown = false; // the drawn numbers in their order, over the board (H)
    // The draw a new draw had discarded, brought back (Ctrl+Z), until the
    // next number is taken: "Tirage précédent rétabli".
    QString restored;

    bool operator==(const RoomState &) const = default;
};

// A view of the draw that shows the room what it sees, beside the window's
// own parts: the hall's screen. The window's render pass shows it every room
// as it stands; it has no handler, timer or rule of its own.
class RoomView
{
public:
    virtual ~RoomView() = default;
    virtual void showRoom(const RoomState &room) = 0;
};
