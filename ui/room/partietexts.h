#pragma once

#include <engine/cardlines.h>
#include <engine/partie.h>
#include <engine/seriescode.h>

#include <QList>
#include <QString>

namespace kalvora::ui {

// The words of the game being played, written once: the operator's header,
// the partie band, the hall's screen and a screen reader all take them from
// here.

// "Quine", "Double quine", "Carton plein".
QString phaseName(kalvora::Phase phase);
// What the room reads of the partie being played: "Partie 2 · Quine · Un
// jambon", or with no lot for the phase "Partie 2 · Quine"; once its carton
// plein is won, "Partie 2 terminée".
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

// A claim judged for the phase being played, as both screens lead with it:
// "QUINE !", "DOUBLE QUINE !", "CARTON PLEIN !" when it wins, else
// "PAS ENCORE".
QString phaseHeadline(const kalvora::PhaseVerdict &verdict);
// The rest of the verdict, one line each: what each line lacks ("ligne 2 :
// manque 34") or that it is complete, after how many lines the phase needs
// when fewer were typed; when it wins, whether the latest number is on the
// winning line.
QString phaseVerdictText(const kalvora::PhaseVerdict &verdict);
// Why typed lines are no lines of a carton: « 3 et 5 sont dans la même
// colonne », « une ligne a 5 numéros »...
QString lineRefusalText(const kalvora::LineRefusal &refusal);
// A card named by its number: "Carton 356".
QString cardName(const kalvora::CardNumber &number);
// Why a card's number, as typed, names no card: "Carton 1235 inconnu :
// vérifiez le numéro".
QString cardNumberRefusalText(kalvora::CardNumberProblem problem, const QString &typed);
// A card by number checked before the evening's series code was typed.
QString seriesMissingText();
// Why the partie band refuses the series code typed.
QString seriesCodeRefusalText(const kalvora::SeriesCodeEntry &entry);
// A winner confirmed: "Quine gagnée ! On joue la double quine", ..., and
// "Carton plein gagné ! Partie 2 terminée".
QString winnerText(const kalvora::WinnerConfirmed &won);

} // namespace kalvora::ui
