#pragma once

// An evening's series of numbered cards: a pure function of its code. Card
// n is card (n - 1) % 6 + 1 of planche (n - 1) / 6 + 1, and planche p is
// drawn from the code's keyed stream labelled with p, so that any machine
// with the code works out the same cards, and nothing is ever stored.
//
// No two cards of a series are equal (hold the same 15 numbers): a planche
// that would repeat a card of an earlier planche is drawn again from the
// next stream of its number (p, attempt 1, 2, ...). Working out planche p
// therefore works out the planches before it too.

#include "planche.h"
#include "seriescode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace kalvora {

// A series holds at most this many planches (6000 cards): a hall's
// evening sells far fewer, and the check of card n works out the planches
// up to its own.
constexpr int SeriesMaxPlanches = 1000;
constexpr int SeriesMaxCards = SeriesMaxPlanches * PlancheCards;

class Series
{
public:
    explicit Series(const SeriesCode &code);
    ~Series();

    const SeriesCode &code() const { return m_code; }

    // Planche 1 to SeriesMaxPlanches (anything else throws
    // std::out_of_range); the ones before it are worked out on the way.
    const Planche &planche(int number);
    const Card &card(const CardNumber &number);

    // Draws planche p at its attempt; tests script it to see a repeated
    // card refused.
    using Draw = std::function<Planche(int planche, int attempt)>;
    Series(const SeriesCode &code, Draw draw);

private:
    SeriesCode m_code;
    std::unique_ptr<SeriesKey> m_key;
    Draw m_draw;
    std::vector<Planche> m_planches;
    // Each card dealt so far as the set of its numbers, bits 1 to 90.
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_cardsDealt;
};

// The entry point of a check by number: the card of that number in the
// series of that code, its 3 lines of 5 numbers. Throws std::out_of_range
// past the series' last card.
std::array<Card::Line, CardLines> seriesCardLines(const SeriesCode &code, const CardNumber &number);

} // namespace kalvora
