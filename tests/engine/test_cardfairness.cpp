// Are the planches fair? Each number's card on its planche (1 to 6) and its
// line on that card (1 to 3), counted over many planches and compared, one
// number at a time, with what a draw uniform over all valid planches gives.
//
// The prediction is worked out here from the rules alone, independently of
// the generator: the card layouts are counted by brute force, and the
// odds of each card's column counts by a recursion over the cards. Under a
// uniform draw:
//   - a number's card is 1 to 6 with the same chance (the cards of a valid
//     planche can be put in any order), whatever its line;
//   - its line depends on how many numbers its card holds in its column
//     (v) and its rank among them: v = 1, any line; v = 2, the two lines of
//     three left filled; v = 3, its rank. Its card holds v numbers of its
//     column with the chance v E_c(v) / s_c, E_c(v) being the expected
//     number of cards of a planche with v numbers in column c, and its rank
//     is hypergeometric among the decade's numbers.
//
// Each number's 18 counts are a multinomial over independent planches, so
// its Pearson sum is a chi-square with 17 degrees of freedom; the 90 sums
// are tied to each other within a planche, so each is compared on its own,
// both sides, at 0.1 % / 180 (a fair draw then fails in fewer than 1 run in
// 1,000, whatever the ties).
//
// KALVORA_CARD_FAIRNESS_PLANCHES=N measures on N planches of new series
// codes from the kernel (1000 planches a series) and prints every number's
// figure; by default 20,000 planches of 20 fixed codes.

#include <engine/series.h>
#include <engine/seriescode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <vector>

using kalvora::CardColumns;
using kalvora::CardLines;
using kalvora::PlancheCards;

namespace {

using Counts = std::array<int, CardColumns>;
constexpr Counts ColumnSizes = {9, 10, 10, 10, 10, 10, 10, 10, 11};

// The layouts of a card (which of its 27 cells hold a number, 5 on each
// line, 1 to 3 in each column), counted by brute force and grouped by the
// card's column counts.
std::map<Counts, double> layoutsByCounts()
{
    std::vector<int> lines; // the 126 ways to fill 5 cells of 9, as bit masks
    for (int mask = 0; mask < 512; ++mask)
        if (__builtin_popcount(static_cast<unsigned>(mask)) == 5)
            lines.push_back(mask);
    std::map<Counts, double> layouts;
    for (int a : lines)
        for (int b : lines)
            for (int c : lines) {
                Counts counts{};
                bool valid = true;
                for (int column = 0; column < CardColumns; ++column) {
                    counts[static_cast<std::size_t>(column)] = ((a >> column) & 1) + ((b >> column) & 1) + ((c >> column) & 1);
                    valid = valid && counts[static_cast<std::size_t>(column)] > 0;
                }
                if (valid)
                    layouts[counts] += 1;
            }
    return layouts;
}

double factorial(int n)
{
    return n <= 1 ? 1.0 : n * factorial(n - 1);
}

// The weight of a card's column counts in the number of planches: its
// layouts over prod_c n_c! (the decades' shares count s_c! / prod_k n_kc!).
class PlancheOdds
{
public:
    PlancheOdds()
    {
        for (const auto &[counts, layouts] : layoutsByCounts()) {
            double weight = layouts;
            for (int n : counts)
                weight /= factorial(n);
            m_cards.emplace_back(counts, weight);
        }
    }

    // Planches of `cards` cards whose columns hold `left` numbers, weighted.
    double ways(int cards, Counts left)
    {
        std::sort(left.begin(), left.end());
        if (cards == 0)
            return std::all_of(left.begin(), left.end(), [](int n) { return n == 0; }) ? 1.0 : 0.0;
        const auto key = std::make_pair(cards, left);
        if (auto found = m_ways.find(key); found != m_ways.end())
            return found->second;
        double total = 0;
        for (const auto &[counts, weight] : m_cards) {
            Counts rest{};
            bool possible = true;
            for (std::size_t c = 0; c < CardColumns; ++c) {
                rest[c] = left[c] - counts[c];
                possible = possible && rest[c] >= cards - 1 && rest[c] <= 3 * (cards - 1);
            }
            if (possible)
                total += weight * ways(cards - 1, rest);
        }
        m_ways[key] = total;
        return total;
    }

    // The chance that the first card holds v numbers in column c: [c][v].
    std::array<std::array<double, 4>, CardColumns> firstCardCounts()
    {
        std::array<std::array<double, 4>, CardColumns> odds{};
        const double all = ways(PlancheCards, ColumnSizes);
        for (const auto &[counts, weight] : m_cards) {
            Counts rest{};
            bool possible = true;
            for (std::size_t c = 0; c < CardColumns; ++c) {
                rest[c] = ColumnSizes[c] - counts[c];
                possible = possible && rest[c] >= 5 && rest[c] <= 15;
            }
            if (!possible)
                continue;
            const double chance = weight * ways(PlancheCards - 1, rest) / all;
            for (std::size_t c = 0; c < CardColumns; ++c)
                odds[c][static_cast<std::size_t>(counts[c])] += chance;
        }
        return odds;
    }

private:
    std::vector<std::pair<Counts, double>> m_cards;
    std::map<std::pair<int, Counts>, double> m_ways;
};

double choose(int n, int k)
{
    return k < 0 || k > n ? 0.0 : factorial(n) / (factorial(k) * factorial(n - k));
}

// The chance of each line (1 to 3) for each number, under a uniform draw.
std::array<std::array<double, CardLines>, 91> predictedLines()
{
    PlancheOdds odds;
    const auto first = odds.firstCardCounts();
    std::array<std::array<double, CardLines>, 91> lines{};
    for (int number = 1; number <= 90; ++number) {
        const int column = kalvora::columnOf(number);
        const int size = ColumnSizes[static_cast<std::size_t>(column)];
        const int rank = number - kalvora::columnFirst(column) + 1; // 1-based, in its decade
        for (int v = 1; v <= 3; ++v) {
            const double cardHoldsV = v * PlancheCards * first[static_cast<std::size_t>(column)][static_cast<std::size_t>(v)] / size;
            for (int within = 1; within <= v; ++within) {
                const double atRank = choose(rank - 1, within - 1) * choose(size - rank, v - within) / choose(size - 1, v - 1);
                std::array<double, CardLines> line{};
                if (v == 1)
                    line = {1.0 / 3, 1.0 / 3, 1.0 / 3};
                else if (v == 2)
                    line = within == 1 ? std::array<double, 3>{2.0 / 3, 1.0 / 3, 0} : std::array<double, 3>{0, 1.0 / 3, 2.0 / 3};
                else
                    line[static_cast<std::size_t>(within - 1)] = 1;
                for (std::size_t l = 0; l < CardLines; ++l)
                    lines[static_cast<std::size_t>(number)][l] += cardHoldsV * atRank * line[l];
            }
        }
    }
    return lines;
}

// The regularized lower incomplete gamma function P(a, x), by its series
// below a + 1 and its continued fraction above (Numerical Recipes 6.2).
double lowerGamma(double a, double x)
{
    if (x <= 0)
        return 0;
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (term < sum * 1e-16)
                break;
        }
        return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
    }
    double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        d = std::fabs(d) < 1e-300 ? 1e-300 : d;
        c = b + an / c;
        c = std::fabs(c) < 1e-300 ? 1e-300 : c;
        d = 1 / d;
        h *= d * c;
        if (std::fabs(d * c - 1) < 1e-16)
            break;
    }
    return 1 - std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

double chiSquareCdf(double degrees, double x)
{
    return lowerGamma(degrees / 2, x / 2);
}

double chiSquareQuantile(double degrees, double chance)
{
    double low = 0, high = 10 * degrees + 100;
    for (int i = 0; i < 200; ++i) {
        const double middle = (low + high) / 2;
        (chiSquareCdf(degrees, middle) < chance ? low : high) = middle;
    }
    return (low + high) / 2;
}

kalvora::SeriesCode fixedCode(std::uint32_t seed)
{
    return kalvora::SeriesCode::fresh([seed](std::span<std::uint32_t> words) mutable {
        for (auto &word : words) {
            seed = seed * 1664525u + 1013904223u;
            word = seed >> 3;
        }
    });
}

// counts[number][card * 3 + line] over `planches` planches, 1000 a series.
using Tally = std::array<std::array<double, PlancheCards * CardLines>, 91>;
Tally tally(int planches, bool freshCodes)
{
    Tally counts{};
    for (int done = 0, series = 0; done < planches; ++series) {
        kalvora::Series cards(freshCodes ? kalvora::SeriesCode::fresh() : fixedCode(static_cast<std::uint32_t>(1000 + series)));
        for (int p = 1; p <= kalvora::SeriesMaxPlanches && done < planches; ++p, ++done) {
            const auto &planche = cards.planche(p);
            for (std::size_t k = 0; k < PlancheCards; ++k)
                for (std::size_t l = 0; l < CardLines; ++l)
                    for (int number : planche[k].cells[l])
                        if (number != 0)
                            counts[static_cast<std::size_t>(number)][k * CardLines + l] += 1;
        }
    }
    return counts;
}

int envCount(const char *name, int fallback)
{
    const char *text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

} // namespace

// The prediction's own ground: the brute-force layouts depend only on a
// card's full columns, as the generator's weights assume.
TEST(CardFairness, aCardsLayoutsDependOnlyOnItsFullColumns)
{
    std::map<int, std::set<double>> byFull;
    double all = 0;
    for (const auto &[counts, layouts] : layoutsByCounts()) {
        byFull[static_cast<int>(std::count(counts.begin(), counts.end(), 3))].insert(layouts);
        all += layouts;
    }
    const std::map<int, std::set<double>> expected = {{0, {1710}}, {1, {639}}, {2, {240}}, {3, {90}}};
    EXPECT_EQ(byFull, expected);
    EXPECT_GT(all, 0);
}

// Each number's card and line over many planches, against the uniform
// draw's prediction.
TEST(CardFairness, eachNumbersCardAndLineFollowTheUniformDraw)
{
    const int planches = envCount("KALVORA_CARD_FAIRNESS_PLANCHES", 20000);
    const bool fresh = std::getenv("KALVORA_CARD_FAIRNESS_PLANCHES") != nullptr;
    const auto lines = predictedLines();
    const Tally counts = tally(planches, fresh);

    constexpr double Degrees = PlancheCards * CardLines - 1; // 17
    const double tail = 0.001 / 180;
    const double lower = chiSquareQuantile(Degrees, tail);
    const double upper = chiSquareQuantile(Degrees, 1 - tail);
    double smallestExpected = 1e300;
    double sum = 0;
    std::vector<int> outside;
    for (int number = 1; number <= 90; ++number) {
        double chiSquare = 0;
        for (std::size_t k = 0; k < PlancheCards; ++k)
            for (std::size_t l = 0; l < CardLines; ++l) {
                const double expected = planches * lines[static_cast<std::size_t>(number)][l] / PlancheCards;
                if (expected == 0) {
                    EXPECT_EQ(counts[static_cast<std::size_t>(number)][k * CardLines + l], 0) << number;
                    continue;
                }
                smallestExpected = std::min(smallestExpected, expected);
                const double off = counts[static_cast<std::size_t>(number)][k * CardLines + l] - expected;
                chiSquare += off * off / expected;
            }
        sum += chiSquare;
        if (chiSquare < lower || chiSquare > upper)
            outside.push_back(number);
        if (fresh)
            std::cout << "number " << number << ": chi-square " << chiSquare << " (a fair draw scatters more in "
                      << 100 * (1 - chiSquareCdf(Degrees, chiSquare)) << " %)\n";
    }
    std::cout << planches << " planches; limits " << lower << " and " << upper << " for each number; sum "
              << sum << " over 90 numbers (" << 90 * Degrees << " on average)\n";
    // The chi-square approximation wants no expected count below 5.
    EXPECT_GE(smallestExpected, 5);
    EXPECT_TRUE(outside.empty()) << outside.size() << " numbers outside the limits, the first " << outside.front();
}
