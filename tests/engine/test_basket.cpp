#include <engine/basket.h>
#include "scriptedrandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

using kalvora::BallCount;
using kalvora::DrawBasket;
using kalvora::ListIndexError;
using kalvora::test::ScriptedRandom;

namespace {

std::vector<int> ascending()
{
    std::vector<int> numbers(BallCount);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

// A fixed but irregular order, so that a fault that only shows off the
// ascending order (a lost or doubled number) can show.
ScriptedRandom seededSource(unsigned seed)
{
    return ScriptedRandom([engine = std::mt19937(seed)](int, int n) mutable {
        return std::uniform_int_distribution<int>(0, n - 1)(engine);
    });
}

} // namespace

// The k drawn at each pass picks the (k + 1)-th smallest number not yet
// placed, so a scripted source gives a known order.
TEST(NewDraw, scriptedChoicesGiveTheirKnownOrder)
{
    std::vector<int> descending = ascending();
    std::reverse(descending.begin(), descending.end());
    std::vector<int> twoFirst = ascending();
    std::swap(twoFirst[0], twoFirst[1]);

    struct Case {
        const char *name;
        ScriptedRandom::Rule rule;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"always 0", kalvora::test::smallestFirst(), ascending()},
        {"always n - 1", kalvora::test::largestFirst(), descending},
        {"1, then 0", kalvora::test::firstThenSmallest(2), twoFirst},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random(c.rule);
        DrawBasket basket;
        basket.shuffle(random);
        EXPECT_EQ(basket.basket().numbers(), c.order);
        EXPECT_EQ(random.reseeds(), 1);
        // The window's tests work the dealt order out the same way.
        EXPECT_EQ(random.dealtOrder(), c.order);
    }
}

TEST(NewDraw, dealsEveryNumberOnceAndLeavesTheDrawnListEmpty)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScriptedRandom random = seededSource(seed);
        DrawBasket basket;
        basket.shuffle(random);

        std::vector<int> sorted = basket.order();
        ASSERT_EQ(sorted.size(), std::size_t{BallCount});
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, ascending());
        EXPECT_EQ(basket.basket().count(), BallCount);
        EXPECT_TRUE(basket.drawn().isEmpty());
    }
}

TEST(NewDraw, reseedsTheSourceOncePerDraw)
{
    ScriptedRandom random = seededSource(7);
    for (int draw = 1; draw <= 3; ++draw) {
        DrawBasket basket;
        basket.shuffle(random);
        EXPECT_EQ(random.reseeds(), draw);
        EXPECT_EQ(basket.basket().count(), BallCount);
    }
}

// Invariant: the drawn list followed by the basket is the order of the last
// new draw, whatever the number of numbers taken.
TEST(TakeNumber, movesTheNextNumberToTheEndOfTheDrawnList)
{
    ScriptedRandom random = seededSource(11);
    DrawBasket basket;
    basket.shuffle(random);
    const std::vector<int> order = basket.basket().numbers();

    for (int taken = 1; taken <= BallCount; ++taken) {
        SCOPED_TRACE("taken " + std::to_string(taken));
        const int next = basket.next();
        EXPECT_EQ(next, order[static_cast<std::size_t>(taken - 1)]);
        basket.take();
        EXPECT_EQ(basket.latest(), next);
        const auto split = order.begin() + taken;
        ASSERT_EQ(basket.drawn().numbers(), std::vector<int>(order.begin(), split));
        ASSERT_EQ(basket.basket().numbers(), std::vector<int>(split, order.end()));
        EXPECT_EQ(basket.remaining(), BallCount - taken);
    }
}

TEST(TakeNumber, fromAnEmptyBasketThrowsIndexErrorZeroAndChangesNothing)
{
    ScriptedRandom random;
    DrawBasket basket;
    basket.shuffle(random);
    for (int i = 0; i < BallCount; ++i)
        basket.take();
    const std::vector<int> drawn = basket.drawn().numbers();

    try {
        basket.take();
        FAIL() << "no error raised";
    } catch (const ListIndexError &error) {
        EXPECT_EQ(error.index(), 0);
        EXPECT_STREQ(error.what(), "Index de liste hors limites (0)");
    }
    EXPECT_THROW(static_cast<void>(basket.next()), ListIndexError);
    EXPECT_EQ(basket.drawn().numbers(), drawn);
    EXPECT_TRUE(basket.basket().isEmpty());
}

// A number called from the hall's cage leaves the basket from wherever it
// is; putting the latest back returns it to its place in the deal, so the
// basket keeps the deal's order throughout. The last numbers read newest
// first.
TEST(CalledNumbers, leaveFromAnywhereAndGoBackToTheirPlaceInTheDeal)
{
    ScriptedRandom random = seededSource(5);
    DrawBasket basket;
    basket.shuffle(random);
    const std::vector<int> deal = basket.basket().numbers();
    const std::vector<int> called = {deal[40], deal[0], deal[89], deal[41], deal[7], deal[8]};
    for (int number : called)
        basket.take(number);
    EXPECT_EQ(basket.drawn().numbers(), called);
    EXPECT_EQ(basket.lastDrawn(5), (std::vector<int>{deal[8], deal[7], deal[41], deal[89], deal[0]}));
    EXPECT_EQ(basket.lastDrawn(0), std::vector<int>{});

    std::vector<int> left;
    auto expectDealOrder = [&] {
        left.clear();
        for (int number : deal)
            if (!basket.drawn().contains(number))
                left.push_back(number);
        EXPECT_EQ(basket.basket().numbers(), left);
    };
    expectDealOrder();
    for (std::size_t i = called.size(); i > 0; --i) {
        EXPECT_EQ(basket.latest(), called[i - 1]);
        basket.putBack();
        EXPECT_EQ(basket.drawn().count(), static_cast<int>(i) - 1);
        expectDealOrder();
    }
    EXPECT_EQ(basket.basket().numbers(), deal);
    EXPECT_EQ(basket.lastDrawn(5), std::vector<int>{});
    EXPECT_EQ(basket.latest(), std::nullopt);
}

TEST(CalledNumbers, aNumberNotInTheBasketOrNothingToPutBackThrowsAndChangesNothing)
{
    ScriptedRandom random([](int, int) { return 0; });
    DrawBasket basket;
    basket.shuffle(random);
    EXPECT_THROW(basket.putBack(), ListIndexError);
    basket.take(34);
    EXPECT_THROW(basket.take(34), ListIndexError);
    EXPECT_THROW(basket.take(91), ListIndexError);
    EXPECT_EQ(basket.drawn().numbers(), std::vector<int>{34});
    EXPECT_EQ(basket.remaining(), BallCount - 1);
}
