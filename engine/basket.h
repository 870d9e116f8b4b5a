#pragma once

#include "linelist.h"
#include "random.h"

#include <array>
#include <string>
#include <vector>

namespace kalvora {

constexpr int BallCount = 90;

// The state of one draw: the numbers already out (oldest first), the shuffle
// pool (empty between two operations) and the basket (next number first).
// The drawn list followed by the basket is always a permutation of 1..90,
// and the basket always keeps the order made by the last new draw: numbers
// called from the hall's cage leave it from wherever they are, and a number
// taken back returns to its place in that order.
class DrawBasket
{
public:
    LineList &drawn() { return m_drawn; }
    LineList &pool() { return m_pool; }
    LineList &basket() { return m_basket; }
    const LineList &drawn() const { return m_drawn; }
    const LineList &pool() const { return m_pool; }
    const LineList &basket() const { return m_basket; }

    // Empties the drawn list and the basket (the pool is left alone).
    void clear();
    // Reseeds the source once, then deals 1..90 into the basket through the
    // pool: the k drawn at pass i picks the (k + 1)-th smallest number not yet
    // placed. Expects an empty pool and basket; leaves the pool empty.
    void shuffle(RandomSource &random);

    // Basket line 0; throws ListIndexError(0) on an empty basket.
    const std::string &next() const;
    // Moves basket line 0 to the end of the drawn list; throws
    // ListIndexError(0) on an empty basket and then changes nothing.
    void take();

    // Moves `number` from wherever it is in the basket to the end of the
    // drawn list; throws ListIndexError(-1) when the basket does not hold it,
    // and then changes nothing.
    void take(const std::string &number);
    // Moves the latest drawn number back into the basket, at its place in
    // the order of the last new draw; throws ListIndexError(-1) on an empty
    // drawn list, and then changes nothing.
    void putBack();

    // The last `count` numbers drawn, newest first (fewer when fewer are out).
    std::vector<std::string> latest(int count) const;

    int remaining() const { return m_basket.count(); }
    // The drawn list followed by the basket, as integers.
    std::vector<int> order() const;

private:
    LineList m_drawn;
    LineList m_pool;
    LineList m_basket;
    // Each number's place in the order of the last new draw.
    std::array<int, BallCount + 1> m_dealtAt{};
};

} // namespace kalvora
