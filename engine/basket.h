#pragma once

#include "numberlist.h"
#include "random.h"

#include <array>
#include <optional>
#include <vector>

namespace kalvora {

constexpr int BallCount = 90;

// The state of one draw: the numbers already out (oldest first) and the
// basket (next number first). The drawn list followed by the basket is
// always a permutation of 1..90, and the basket always keeps the order made
// by its shuffle: numbers called from the hall's cage leave it from
// wherever they are, and a number taken back returns to its place in that
// order.
class DrawBasket
{
public:
    const NumberList &drawn() const { return m_drawn; }
    const NumberList &basket() const { return m_basket; }

    // Reseeds the source once, then deals 1..90 into the basket through a
    // pool of the numbers not yet placed: the k drawn at pass i picks the
    // (k + 1)-th smallest of them. Expects a new, empty basket.
    void shuffle(RandomSource &random);

    // Basket line 0; throws ListIndexError(0) on an empty basket.
    int next() const;
    // Moves basket line 0 to the end of the drawn list; throws
    // ListIndexError(0) on an empty basket and then changes nothing.
    void take();

    // Moves `number` from wherever it is in the basket to the end of the
    // drawn list; throws ListIndexError(-1) when the basket does not hold it,
    // and then changes nothing.
    void take(int number);
    // Moves the latest drawn number back into the basket, at its place in
    // the order of its shuffle; throws ListIndexError(-1) on an empty
    // drawn list, and then changes nothing.
    void putBack();

    // The latest number drawn; none before the first.
    std::optional<int> latest() const;
    // The last `count` numbers drawn, newest first (fewer when fewer are out).
    std::vector<int> lastDrawn(int count) const;

    int remaining() const { return m_basket.count(); }
    // The drawn list followed by the basket.
    std::vector<int> order() const;

private:
    NumberList m_drawn;
    NumberList m_basket;
    // Each number's place in the order of its shuffle.
    std::array<int, BallCount + 1> m_dealtAt{};
};

} // namespace kalvora
