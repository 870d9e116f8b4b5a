#pragma once

// Cards as the hall knows them. A card has 3 lines and 9 columns; each line
// holds 5 numbers, column c holds only its decade (1-9, 10-19, ..., 80-90),
// each column of a card 1 to 3 numbers, ascending downwards. A planche is 6
// cards that together hold 1 to 90, each exactly once.
//
// A planche is drawn uniformly among all valid planches (FAIRNESS.md says
// how): first how many numbers each card gets in each column, with the
// exact weight of the planches that share those counts, then which lines
// the numbers sit on, then which numbers of each decade each card gets.

#include "keyedstream.h"

#include <array>
#include <cstdint>

namespace kalvora {

constexpr int CardLines = 3;
constexpr int CardColumns = 9;
constexpr int LineLength = 5;
constexpr int CardSize = CardLines * LineLength; // 15
constexpr int PlancheCards = 6;

// The first and last number of column c (0 to 8).
constexpr int columnFirst(int column) { return column == 0 ? 1 : 10 * column; }
constexpr int columnLast(int column) { return column == CardColumns - 1 ? 90 : 10 * column + 9; }
// The column of a number from 1 to 90.
constexpr int columnOf(int number) { return number == 90 ? CardColumns - 1 : number / 10; }

struct Card
{
    using Line = std::array<int, LineLength>;

    // cells[line][column]: the number, or 0 where the card is blank.
    std::array<std::array<int, CardColumns>, CardLines> cells{};

    // Each line's 5 numbers, left to right.
    std::array<Line, CardLines> lines() const;
    // The 15 numbers, ascending.
    std::array<int, CardSize> numbers() const;

    bool operator==(const Card &other) const = default;
};

using Planche = std::array<Card, PlancheCards>;

// One planche from the source's choices.
Planche drawPlanche(ChoiceSource &choices);

} // namespace kalvora
