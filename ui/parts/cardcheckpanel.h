#pragma once

#include "parts/overlayband.h"

#include <engine/basket.h>

#include <QSet>
#include <QString>

// "Vérifier un carton": the band where the operator types the numbers of a
// claimed card. The board below outlines them; the verdict, large enough
// for the room, is the band's answer: how many of the card's numbers are
// out, the missing ones, and whether the latest number drawn is on the card
// (kalvora::parseCard and checkCard, engine/cardcheck.h). An entry that is
// not a card is refused, naming the bad entry, and nothing is outlined.
// Enter confirms the card for the room's own screen, which never shows the
// numbers as they are typed.
class CardCheckPanel : public OverlayBand
{
    Q_OBJECT

public:
    explicit CardCheckPanel(QWidget *parent);

    // What the check gives the rest of the window.
    struct Verdict
    {
        QSet<int> outlined; // the card's numbers, to outline on the board
        QString text;       // the verdict; empty when the entry is refused
    };
    // Shows the verdict on the entry against the draw, or why the entry is
    // refused.
    Verdict render(const kalvora::DrawBasket &draw);
    // The verdict on the card as last confirmed with Enter, for the room;
    // empty before the first Enter.
    Verdict confirmed(const kalvora::DrawBasket &draw) const;
    void clearEntry() override;

signals:
    void entryChanged();

private:
    QString m_confirmedEntry;
};
