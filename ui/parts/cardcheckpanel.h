#pragma once

#include "parts/overlayband.h"
#include "room/roomstate.h"

#include <QString>

class QLabel;

namespace kalvora::ui {

class CardPicture;

// "Vérifier un carton": the band where the operator types the numbers of a
// claimed card. The board below outlines them; the verdict, large enough
// for the room, is the band's answer: how many of the card's numbers are
// out, the missing ones, and whether the latest number drawn is on the card.
// With a partie applied the operator types the card's lines, separated by
// "/", or "*" and a card's number: the verdict then leads with its headline
// for the phase being played ("QUINE !", "PAS ENCORE"), beside the card
// itself when it was found by its number. An entry that is not a card is
// refused, naming the bad entry, and nothing is outlined. Enter confirms
// the card for the room's own screen, which never shows the numbers as they
// are typed. The band only hears the operator and shows the answer it is
// handed (RoomState::cardAnswer, cardHeadline, typedCard): the room works
// the verdict out.
class CardCheckPanel : public OverlayBand, public RoomView
{
    Q_OBJECT

public:
    explicit CardCheckPanel(QWidget *parent);

    void showRoom(const RoomState &room) override;

    QString headline() const;
    const CardPicture *cardPicture() const { return m_card; }

signals:
    // The entry as typed, at each change.
    void entryEdited(const QString &entry);
    // Enter: the entry as it stands, for the room.
    void entryConfirmed(const QString &entry);

private:
    QWidget *m_verdictHead;
    QLabel *m_headline;
    CardPicture *m_card;
};

} // namespace kalvora::ui
