#pragma once

// A claimed card checked against the draw, in front of the room: the
// operator types the numbers of the claimed line, double line or full card,
// and the board outlines them while a verdict says how many are out.
// Nothing of it is stored; it reads the draw as it is now.

#include "basket.h"

#include <optional>
#include <string>
#include <vector>

namespace kalvora {

// A card holds at most 15 numbers.
constexpr int CardMaxNumbers = 15;

// What the operator typed: the numbers, ascending and each once, or the
// reason it is refused (in French, naming the bad entry); never both.
struct CardEntry
{
    std::vector<int> numbers;
    std::string error;

    bool valid() const { return error.empty(); }
};

// 1 to 15 numbers from 1 to 90, separated by blanks or commas (any number
// of them, at either end too). A repeated number counts once, and the limit
// counts the numbers once each.
CardEntry parseCard(const std::string &text);

// How a valid card stands against the draw.
struct CardVerdict
{
    int total = 0;             // numbers on the card
    int drawnCount = 0;        // of them, already drawn
    std::vector<int> missing;  // not drawn yet, ascending
    std::optional<int> latest; // the latest number drawn; none before the first
    bool latestOnCard = false; // the latest number drawn is on the card

    // "5 numéros sur 5 sont sortis", then "Manquent : 34, 56" or
    // "Aucun numéro ne manque", then the latest number's line.
    std::string text() const;
};

// `numbers` in any order, each once.
CardVerdict checkCard(const std::vector<int> &numbers, const DrawBasket &draw);

} // namespace kalvora
