#pragma once

#include <engine/partie.h>

#include <QList>
#include <QString>

namespace kalvora::ui {

// The words of the game being played, written once: the operator's header,
// the partie band, the hall's screen and a screen reader all take them from
// here.

// "Quine", "Double quine", "Carton plein".
QString phaseName(kalvora::Phase phase);
// What the room reads of the partie being played: "Partie 2 · Quine · Un
// jambon", or with no lot for the phase "Partie 2 · Quine".
QString partieText(const kalvora::Partie &partie);
// The winner drawn by lot among the claimants: "Tirage au sort : 3 sur 5".
QString lotDrawnText(int winner, int claimants);
// The draw that a new draw had discarded, brought back.
QString drawRestoredText();
// The heading over the drawn numbers in their order.
QString drawOrderHeading();
// One number of the drawn list at its place: "1. 34".
QString drawOrderEntry(int place, int number);
// The whole order, for a screen reader: "Ordre du tirage : 1. 34, 2. 7".
QString drawOrderText(const QList<int> &drawn);

} // namespace kalvora::ui
