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

// Why a typed card is refused, with what names the fault.
struct CardRefusal
{
    enum class Kind {
        None,           // not refused
        NotABallNumber, // `word` is no number from 1 to 90
        NoNumber,       // nothing but separators
        TooMany         // `count` numbers, more than a card holds
    };
    Kind kind = Kind::None;
    std::string word;
    int count = 0;

    bool operator==(const CardRefusal &) const = default;
};

// What the operator typed: the numbers, ascending and each once, or the
// reason it is refused; never both.
struct CardEntry
{
    std::vector<int> numbers;
    CardRefusal refusal;

    bool valid() const { return refusal.kind == CardRefusal::Kind::None; }
};

// The words of a card's entry: what lies between blanks and commas.
std::vector<std::string> cardWords(const std::string &text);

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
};

// `numbers` in any order, each once.
CardVerdict checkCard(const std::vector<int> &numbers, const DrawBasket &draw);

} // namespace kalvora
