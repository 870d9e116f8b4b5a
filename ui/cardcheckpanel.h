#pragma once

#include "overlayband.h"

#include <basket.h>

#include <QSet>
#include <QString>

// "Vérifier un carton": the band where the operator types the numbers of a
// claimed card. The board below outlines them; the verdict, large enough
// for the room, is the band's answer: how many of the card's numbers are
// out, the missing ones, and whether the latest number drawn is on the card
// (kalvora::parseCard and checkCard, engine/cardcheck.h). An entry that is
// not a card is refused, naming the bad entry, and nothing is outlined.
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

signals:
    void entryChanged();
};
