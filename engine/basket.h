#pragma once

#include "linelist.h"
#include "random.h"

#include <string>
#include <vector>

namespace kalvora {

constexpr int BallCount = 90;

// The state of one draw: the numbers already out (oldest first), the shuffle
// pool (empty between two operations) and the basket (next number first).
// The drawn list followed by the basket is always a permutation of 1..90 in
// the order made by the last new draw.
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

    int remaining() const { return m_basket.count(); }
    // The drawn list followed by the basket, as integers.
    std::vector<int> order() const;

private:
    LineList m_drawn;
    LineList m_pool;
    LineList m_basket;
};

} // namespace kalvora
