#pragma once

// The words the room reads and hears, written once: the operator's window,
// the hall's screen and a screen reader all take them from here. The
// engine gives kinds and numbers; these are their French sentences.

#include <engine/cardcheck.h>
#include <engine/draw.h>

#include <QString>

#include <optional>

namespace kalvora::ui {

// What the ball shows: "?" while a number is on its way, else the number.
QString ballText(std::optional<int> number);
// What a number's landing says: "Numéro 34".
QString numberAnnouncement(int number);
// What a ball taken back says, to the operator, the room and a screen
// reader: "Numéro 34 retiré".
QString takenBackText(int number);
// The end of the draw, in words: the status text shows it and a screen
// reader hears it.
QString drawOverText();
// The status text: "Reste dans le panier 89 numéros", or the end of the draw.
QString statusText(const kalvora::DrawState &state);
// Why a ball typed from the cage is refused: « 34 » est déjà sorti.
QString cageRefusalText(const kalvora::CageRefusal &refusal);
// Why a typed card is refused, naming the fault.
QString cardRefusalText(const kalvora::CardRefusal &refusal);
// "5 numéros sur 5 sont sortis", then "Manquent : 34, 56" or "Aucun numéro
// ne manque", then the latest number's line, one line each.
QString verdictText(const kalvora::CardVerdict &verdict);
// Several things said at once, in one announcement.
QString announcementOf(const QStringList &said);

} // namespace kalvora::ui
