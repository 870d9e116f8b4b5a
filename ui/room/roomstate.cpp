#include "room/roomstate.h"

#include "room/partietexts.h"
#include "room/roomtexts.h"

#include <engine/cardcheck.h>

#include <QStringList>

#include <algorithm>

namespace kalvora::ui {

namespace {

// A card check's entry against the draw: its numbers and the verdict, or why
// it is refused (then no numbers).
struct CardAnswer
{
    QSet<int> numbers;
    QString headline; // lines or a card judged for the phase being played
    QString verdict;
    QString refusal;
    ClaimCard card;
    std::optional<kalvora::PhaseVerdict> judged;

    // What a screen reader hears of the verdict.
    QString said() const { return headline.isEmpty() ? verdict : headline + QLatin1Char('\n') + verdict; }
};

CardAnswer refusedWith(const QString &refusal)
{
    CardAnswer answer;
    answer.refusal = refusal;
    return answer;
}

CardAnswer judged(const std::vector<kalvora::CardLine> &lines, const kalvora::Partie &partie,
                  const kalvora::DrawBasket &basket, ClaimCard card)
{
    CardAnswer answer;
    const kalvora::PhaseVerdict verdict = kalvora::judgeLines(partie.phase, lines, basket);
    card.lines.clear();
    for (const kalvora::CardLine &line : lines) {
        answer.numbers.unite(QSet<int>(line.begin(), line.end()));
        card.lines << QList<int>(line.begin(), line.end());
    }
    card.completeLines = QList<int>(verdict.completeLines.begin(), verdict.completeLines.end());
    answer.headline = phaseHeadline(verdict);
    answer.verdict = phaseVerdictText(verdict);
    if (!card.name.isEmpty())
        answer.verdict = card.name + QLatin1Char('\n') + answer.verdict;
    answer.card = std::move(card);
    answer.judged = verdict;
    return answer;
}

// `known`: a card the room before had worked out, which a card of the same
// number and series takes its lines from rather than dealing its series'
// planches again.
CardAnswer answerTo(const QString &entry, const kalvora::DrawBasket &basket, const ViewState &view,
                    const ClaimCard &known)
{
    const kalvora::ClaimEntry claim = kalvora::parseClaim(entry.toStdString(), view.partie.has_value());
    switch (claim.kind) {
    case kalvora::ClaimEntry::Kind::Set:
        break;
    case kalvora::ClaimEntry::Kind::Refused:
        return refusedWith(lineRefusalText(claim.refusal));
    case kalvora::ClaimEntry::Kind::Lines:
        return judged(claim.lines, *view.partie, basket, {});
    case kalvora::ClaimEntry::Kind::CardNumber: {
        // The series is typed in the partie band, which applies a partie
        // with it: without one there is neither.
        if (!view.series || !view.partie)
            return refusedWith(seriesMissingText());
        if (!claim.card.valid())
            return refusedWith(cardNumberRefusalText(*claim.card.problem, QString::fromStdString(claim.cardTyped)));
        ClaimCard card{.lines = {}, .completeLines = {}, .name = cardName(*claim.card.number),
                       .series = QString::fromStdString(view.series->text())};
        std::vector<kalvora::CardLine> lines;
        if (known.name == card.name && known.series == card.series) {
            for (const QList<int> &line : known.lines) {
                kalvora::CardLine numbers{};
                std::copy(line.begin(), line.end(), numbers.begin());
                lines.push_back(numbers);
            }
        } else {
            lines = kalvora::cardLines(*view.series, *claim.card.number);
        }
        return judged(lines, *view.partie, basket, std::move(card));
    }
    }
    const kalvora::CardEntry &card = claim.set;
    if (!card.valid())
        return refusedWith(cardRefusalText(card.refusal));
    CardAnswer answer;
    answer.numbers = QSet<int>(card.numbers.begin(), card.numbers.end());
    answer.verdict = verdictText(kalvora::checkCard(card.numbers, basket));
    return answer;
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
        typed = answerTo(view.cardTyped, basket, view, before.typedCard);
        room.cardTyped = typed.numbers;
        room.cardAnswer = typed.refusal.isEmpty() ? typed.verdict : typed.refusal;
        room.cardHeadline = typed.headline;
        room.cardWins = typed.judged && typed.judged->won;
        // The check band draws a card found by its number; typed lines it
        // only frames on the board.
        if (!typed.card.name.isEmpty())
            room.typedCard = typed.card;
        const CardAnswer confirmed = answerTo(view.cardConfirmed, basket, view, before.card);
        room.cardNumbers = confirmed.numbers;
        room.verdict = confirmed.verdict;
        room.headline = confirmed.headline;
        room.card = confirmed.card;
        room.claim = confirmed.judged;
        room.winnerToConfirm = confirmed.judged && confirmed.judged->won && view.partie && !view.partie->over;
    }
    // The game being played, and for a while the draw brought back.
    if (view.partie)
        room.partie = partieText(*view.partie);
    if (view.band == Band::Partie)
        room.lotDrawn = view.lotDrawn;
    room.drawOrderShown = view.drawOrderShown;
    if (view.restored && draw.numbersTaken == view.restoredAt)
        room.restored = drawRestoredText();
    if (view.winner && draw.numbersTaken == view.winnerAt)
        room.won = winnerText(*view.winner);
    room.seriesRefusal = view.seriesRefusal;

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
        if (!typed.verdict.isEmpty() && typed.said() != before.verdictTold) {
            room.verdictTold = typed.said();
            said << typed.said();
        }
    }
    // The game being played: each change of it said once; a winner
    // confirmed says what is played next itself.
    const bool winnerNow = view.winners != before.winnersTold;
    if (winnerNow && view.winner)
        said << winnerText(*view.winner);
    room.winnersTold = view.winners;
    if (!winnerNow && room.partie != before.partie && !room.partie.isEmpty())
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
