#pragma once

// What the room sees of the draw, worked out by one plain function from the
// draw's state, its basket and the window's own view state, after every
// event. Every view is handed the result through one interface (RoomView):
// the operator window's parts and the hall's screen alike. Nothing here
// reads a widget: the state is tested without one.

#include <engine/basket.h>
#include <engine/cardlines.h>
#include <engine/draw.h>
#include <engine/partie.h>
#include <engine/seriescode.h>

#include <QList>
#include <QSet>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace kalvora::ui {

// How many of the last numbers the room is shown.
constexpr int LastNumbersShown = 5;

// The band open over the header band.
enum class Band { None, CardCheck, Cage, Partie };

// What the operator's window holds of its own, beside the draw's state.
struct ViewState
{
    Band band = Band::None;     // the band open over the header band
    bool focusBand = false;     // its field takes the focus at the next render
    bool cageUnderCard = false; // the cage's entry waits under the card check, as typed
    QString title;              // the header's title, as last typed
    QString cardTyped;          // the card check's entry, as typed
    QString cardConfirmed;      // the card check's entry, as last confirmed with Enter
    QString cageAnswer;         // the cage band's answer: a refusal or a correction
    int answers = 0;            // answers given so far: each is said once
    QString notice;             // the notice band's: what became of the hall's screen
    QString noticeSaid;         // what a screen reader hears of it
    int notices = 0;            // notices given so far: each is said once
    int takenBack = 0;          // the ball last taken back, until the next one shows
    std::size_t takenBackAt = 0; // the drawn list's length just after it was
    // The game being played.
    std::optional<kalvora::Partie> partie; // the partie applied, none until the operator applies one
    QString lotDrawn;           // the lot's winner, while the partie band is open
    int lots = 0;               // lots drawn so far: each is said once
    bool drawOrderShown = false; // H: the drawn numbers in order over the board
    bool restored = false;      // Ctrl+Z brought back the draw a new draw discarded...
    int restoredAt = 0;         // ...and no number was taken since (DrawState::numbersTaken)
    int restores = 0;           // draws brought back so far: each is said once
    // The evening's series of numbered cards, as typed in the partie band:
    // kept for the run, never saved; none until one is typed.
    std::optional<kalvora::SeriesCode> series;
    QString seriesRefusal;      // the partie band's answer to a series code it refused
    // The latest winner confirmed (G), told until the next number is taken
    // (DrawState::numbersTaken at winnerAt).
    std::optional<kalvora::WinnerConfirmed> winner;
    int winnerAt = 0;
    int winners = 0;            // winners confirmed so far: each is said once
};

// A claimed card drawn as a carton's lines, each number in its decade's
// column: the lines typed, or the three lines of a card found by its number.
struct ClaimCard
{
    QList<QList<int>> lines;  // each line's numbers, ascending; none: no card to draw
    QList<int> completeLines; // 1 for the first line: the lines outlined
    QString name;             // "Carton 356" for a card by number, else empty
    QString series;           // the code of that card's series

    bool operator==(const ClaimCard &) const = default;
};

struct RoomState
{
    QList<int> drawn;         // oldest first; the last is the latest number
    int numbersTaken = 0;     // the draw's count of numbers taken: one more at each
    bool over = false;        // the draw is over
    bool ballShown = false;   // the ball over the board
    QString ballText;         // as the ball shows it: "?" while a number is on its way, else the number
    QString title;            // the header band's title
    QList<int> lastNumbers;   // the last numbers drawn, newest first (five at most)
    QString status;           // "Reste dans le panier 89 numéros", or "Tirage terminé"
    bool cardChecked = false; // a claimed card is being checked
    QSet<int> cardTyped;      // that card's numbers as typed, outlined on the operator's board
    QString cardAnswer;       // the check band's answer to the entry as typed: its verdict, or why it is refused
    QSet<int> cardNumbers;    // that card's numbers, as last confirmed with Enter
    QString verdict;          // the verdict on that card, as last confirmed
    // With a partie applied, lines or a card by number are judged for the
    // phase being played, and the verdict leads with a headline, large on
    // both screens: "QUINE !", "PAS ENCORE"; empty for a set of numbers and
    // a refusal.
    QString cardHeadline;     // the check band's, on the entry as typed
    bool cardWins = false;    // that entry wins the phase being played
    ClaimCard typedCard;      // a card by number as typed, drawn in the check band
    QString headline;         // the room's, on the entry as confirmed
    ClaimCard card;           // the lines or the card as confirmed, drawn on the hall's screen
    // The verdict on the entry as confirmed, for the phase being played.
    std::optional<kalvora::PhaseVerdict> claim;
    // It wins the phase of a partie not over: G confirms the winner.
    bool winnerToConfirm = false;
    // A winner just confirmed, "Quine gagnée ! On joue la double quine",
    // until the next number is taken.
    QString won;
    QString seriesRefusal;    // the partie band's answer to a series code it refused
    QString cageAnswer;       // the cage band's answer: a refusal, or a ball taken back
    QString notice;           // the notice band's: what became of the hall's screen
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
    // What a screen reader is told of the changes since the room before, in
    // one announcement; empty when nothing is to be said.
    QString announcement;

    // What was told so far, for the next room to tell only what changed.
    int answersTold = 0;
    int noticesTold = 0;
    QString verdictTold; // the last verdict told while the check stays open
    int lotsTold = 0;
    int restoresTold = 0;
    int winnersTold = 0;


    bool operator==(const RoomState &) const = default;
};

// What the room sees now, after `before`, the room of the previous render
// (a default RoomState before the first).
RoomState roomState(const kalvora::DrawState &draw, const kalvora::DrawBasket &basket, const ViewState &view,
                    const RoomState &before);

// A view of the draw that shows the room what it sees: each part of the
// operator's window, and the hall's screen. The window's render pass hands
// every view the room as it stands; a view has no handler, timer or rule of
// its own.
class RoomView
{
public:
    virtual ~RoomView() = default;
    virtual void showRoom(const RoomState &room) = 0;
};

// A view made of one function: the window's parts that lie below the room
// (the board, the ball) are shown through it.
class RoomViewFunction final : public RoomView
{
public:
    explicit RoomViewFunction(std::function<void(const RoomState &)> show) : m_show(std::move(show)) {}
    void showRoom(const RoomState &room) override { m_show(room); }

private:
    std::function<void(const RoomState &)> m_show;
};

} // namespace kalvora::ui
