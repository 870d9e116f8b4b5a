#include "room/roomstate.h"

#include "room/partietexts.h"
#include "room/roomtexts.h"

#include <engine/cardcheck.h>

#include <QStringList>

namespace kalvora::ui {

namespace {

// A card check's entry against the draw: its numbers and the verdict, or why
// it is refused (then no numbers).
struct CardAnswer
{
    QSet<int> numbers;
    QString verdict;
    QString refusal;
};

CardAnswer answerTo(const QString &entry, const kalvora::DrawBasket &basket)
{
    const kalvora::CardEntry card = kalvora::parseCard(entry.toStdString());
    if (!card.valid())
        return {.refusal = cardRefusalText(card.refusal)};
    return {.numbers = QSet<int>(card.numbers.begin(), card.numbers.end()),
            .verdict = verdictText(kalvora::checkCard(card.numbers, basket))};
}

} // namespace

RoomState roomState(const kalvora::DrawState &draw, const kalvora::DrawBasket &basket, const ViewState &view,
                    const RoomState &before)
{
    RoomState room;
    for (int number : basket.drawn().numbers())
        room.drawn << number;
    room.numbersTaken = draw.numbersTaken;
    room.over = draw.over;
    room.ballShown = draw.ballShown;
    room.ballText = ballText(draw.ballNumber);
    room.title = view.title;
    for (int number : basket.lastDrawn(LastNumbersShown))
        room.lastNumbers << number;
    room.status = statusText(draw);
    room.cageAnswer = view.cageAnswer;
    room.notice = view.notice;
    // Told until the next ball shows, or lands from the cage.
    if (view.takenBack != 0 && !draw.ballShown && static_cast<std::size_t>(room.drawn.size()) == view.takenBackAt)
        room.correction = takenBackText(view.takenBack);
    // The operator sees the verdict on the card as it is typed; the room
    // sees the card as last confirmed with Enter.
    room.cardChecked = view.band == Band::CardCheck;
    CardAnswer typed;
    if (room.cardChecked) {
        typed = answerTo(view.cardTyped, basket);
        room.cardTyped = typed.numbers;
        room.cardAnswer = typed.refusal.isEmpty() ? typed.verdict : typed.refusal;
        const CardAnswer confirmed = answerTo(view.cardConfirmed, basket);
        room.cardNumbers = confirmed.numbers;
        room.verdict = confirmed.verdict;
    }
    // The game being played, and for a while the draw brought back.
    if (view.partie)
        room.partie = partieText(*view.partie);
    if (view.band == Band::Partie)
        room.lotDrawn = view.lotDrawn;
    room.drawOrderShown = view.drawOrderShown;
    if (view.restored && draw.numbersTaken == view.restoredAt)
        room.restored = drawRestoredText();

    // What changed since the room before, said in one announcement: a
    // screen reader may cut one short with the next.
    QStringList said;
    if (view.notices != before.noticesTold && !view.noticeSaid.isEmpty())
        said << view.noticeSaid;
    room.noticesTold = view.notices;
    if (view.answers != before.answersTold && !view.cageAnswer.isEmpty())
        said << view.cageAnswer;
    room.answersTold = view.answers;
    // A draw brought back: its numbers come back without landing, and only
    // the restore is said.
    const bool restoredNow = view.restores != before.restoresTold;
    if (restoredNow)
        said << drawRestoredText();
    room.restoresTold = view.restores;
    // A number is said once it is taken, at its turn's end: nothing while
    // the ball turns. A ball taken back makes the one before the latest
    // again without landing: only the correction is said. A new draw
    // empties the list and says nothing.
    const bool shrank = room.drawn.size() < before.drawn.size();
    if (!restoredNow && !room.drawn.isEmpty() && !shrank
        && (before.drawn.isEmpty() || before.drawn.last() != room.drawn.last()))
        said << numberAnnouncement(room.drawn.last());
    if (room.over && !before.over)
        said << drawOverText();
    // A verdict is said when it changes while the check is open; a card
    // checked again after the check closed is told again.
    if (room.cardChecked) {
        room.verdictTold = before.verdictTold;
        if (!typed.verdict.isEmpty() && typed.verdict != before.verdictTold) {
            room.verdictTold = typed.verdict;
            said << typed.verdict;
        }
    }
    // The game being played: each change of it said once.
    if (room.partie != before.partie && !room.partie.isEmpty())
        said << room.partie;
    if (view.lots != before.lotsTold && !view.lotDrawn.isEmpty())
        said << view.lotDrawn;
    room.lotsTold = view.lots;
    if (room.drawOrderShown && !before.drawOrderShown)
        said << drawOrderText(room.drawn);
    if (!said.isEmpty())
        room.announcement = announcementOf(said);
    return room;
}

} // namespace kalvora::ui
