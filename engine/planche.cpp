#include "planche.h"

#include "errors.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace kalvora {

namespace {

// How many numbers each column of the planche holds: 9, 10 x 7, 11.
constexpr std::array<int, CardColumns> ColumnSizes = {9, 10, 10, 10, 10, 10, 10, 10, 11};

using Counts = std::array<int, CardColumns>;

// The planches whose cards have the column counts N (a 6 x 9 matrix, 1 to 3
// each, 15 in each card and the column sizes down each column) number
//   prod over columns c of  s_c! / prod over cards k of n_kc!
//   x prod over cards k of  layouts(k),
// the ways to share each decade out among the cards times the ways to lay
// each card out. Per card that is layouts / prod_c n_kc!, which depends
// only on the card's count of full columns d (it has 6 - 2d columns of 2):
// 1710 / 64, 639 / 96, 240 / 144, 90 / 216, in whole numbers 2565, 639,
// 160, 40 (times 1728 / 18). N is drawn with the product of its cards'
// weights.
constexpr std::array<int, 4> CardWeights = {2565, 639, 160, 40};

int fullColumns(const Counts &counts)
{
    return static_cast<int>(std::count(counts.begin(), counts.end(), 3));
}

// Every column-count vector a card can have: 1 to 3 in each column, 15 in
// all (1554 of them), in lexicographic order.
std::vector<Counts> cardCountVectors()
{
    std::vector<Counts> vectors;
    Counts counts{};
    auto fill = [&](auto &&self, int column, int sum) -> void {
        if (column == CardColumns) {
            if (sum == CardSize)
                vectors.push_back(counts);
            return;
        }
        for (int count = 1; count <= 3; ++count) {
            counts[static_cast<std::size_t>(column)] = count;
            self(self, column + 1, sum + count);
        }
    };
    fill(fill, 0, 0);
    return vectors;
}

// The weighted number of ways to give `cards` cards column counts that add
// up to `left` down each column, and, for drawing, each state's choices of
// the next card with their cumulative weights. A state is the multiset of
// the columns' remaining counts (the weights do not depend on which column
// is which), kept sorted.
class CountsOdds
{
public:
    struct Choice
    {
        WideCount cumulative; // weight of this choice and those before it
        std::uint16_t vector; // index in the card vectors, in the sorted frame
    };

    CountsOdds() : m_vectors(cardCountVectors()) {}

    const Counts &vector(std::uint16_t index) const { return m_vectors[index]; }

    WideCount ways(int cards, const Counts &sortedLeft)
    {
        if (cards == 0)
            return 1;
        const std::uint64_t key = packed(cards, sortedLeft);
        if (const auto found = m_ways.find(key); found != m_ways.end())
            return found->second;
        WideCount total = 0;
        forEachChoice(cards, sortedLeft, [&](std::size_t, WideCount weight) {
            if (__builtin_add_overflow(total, weight, &total))
                throw std::logic_error(PlancheOddsTooLargeText);
        });
        m_ways.emplace(key, total);
        return total;
    }

    const std::vector<Choice> &choices(int cards, const Counts &sortedLeft)
    {
        const std::uint64_t key = packed(cards, sortedLeft);
        if (const auto found = m_choices.find(key); found != m_choices.end())
            return found->second;
        std::vector<Choice> list;
        WideCount cumulative = 0;
        forEachChoice(cards, sortedLeft, [&](std::size_t index, WideCount weight) {
            cumulative += weight;
            list.push_back({cumulative, static_cast<std::uint16_t>(index)});
        });
        return m_choices.emplace(key, std::move(list)).first->second;
    }

private:
    static std::uint64_t packed(int cards, const Counts &sortedLeft)
    {
        std::uint64_t key = static_cast<std::uint64_t>(cards);
        for (int left : sortedLeft)
            key = (key << 5) | static_cast<std::uint64_t>(left);
        return key;
    }

    // Calls take(index, weight) for each card vector the next card can take,
    // with the weight of that card times the ways to complete the rest.
    template<typename Take>
    void forEachChoice(int cards, const Counts &sortedLeft, Take take)
    {
        const int rest = cards - 1;
        for (std::size_t index = 0; index < m_vectors.size(); ++index) {
            const Counts &counts = m_vectors[index];
            Counts after{};
            bool possible = true;
            for (std::size_t c = 0; c < CardColumns && possible; ++c) {
                after[c] = sortedLeft[c] - counts[c];
                possible = after[c] >= rest && after[c] <= 3 * rest;
            }
            if (!possible)
                continue;
            std::sort(after.begin(), after.end());
            const WideCount completions = ways(rest, after);
            if (completions == 0)
                continue;
            WideCount weight = 0;
            if (__builtin_mul_overflow(completions, static_cast<WideCount>(CardWeights[static_cast<std::size_t>(fullColumns(counts))]), &weight))
                throw std::logic_error(PlancheOddsTooLargeText);
            take(index, weight);
        }
    }

    std::vector<Counts> m_vectors;
    std::unordered_map<std::uint64_t, WideCount> m_ways;
    std::unordered_map<std::uint64_t, std::vector<Choice>> m_choices;
};

// One table for the process: it is a pure function of the rules, and the
// first planche builds it (a few milliseconds).
CountsOdds &countsOdds()
{
    static CountsOdds odds;
    return odds;
}

// The 6 cards' column counts, drawn card by card: each card's vector with
// its weight times the ways to complete the planche after it.
std::array<Counts, PlancheCards> drawCounts(ChoiceSource &choices)
{
    CountsOdds &odds = countsOdds();
    std::array<Counts, PlancheCards> cards{};
    Counts left = ColumnSizes;
    for (int card = 0; card < PlancheCards; ++card) {
        // The state in its sorted frame, ties kept in column order so that
        // the draw is the same everywhere.
        std::array<int, CardColumns> order{};
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return left[static_cast<std::size_t>(a)] < left[static_cast<std::size_t>(b)];
        });
        Counts sorted{};
        for (std::size_t i = 0; i < CardColumns; ++i)
            sorted[i] = left[static_cast<std::size_t>(order[i])];
        const auto &list = odds.choices(PlancheCards - card, sorted);
        if (list.empty())
            throw std::logic_error(NoPlancheForCountsText);
        const WideCount pick = list.size() == 1 ? 0 : choices.belowWide(list.back().cumulative);
        const auto chosen = std::upper_bound(list.begin(), list.end(), pick,
            [](WideCount value, const CountsOdds::Choice &choice) { return value < choice.cumulative; });
        const Counts &counts = odds.vector(chosen->vector);
        for (std::size_t i = 0; i < CardColumns; ++i) {
            const auto column = static_cast<std::size_t>(order[i]);
            cards[static_cast<std::size_t>(card)][column] = counts[i];
            left[column] -= counts[i];
        }
    }
    return cards;
}

// Which lines hold a number in each column, uniformly among the layouts
// with these counts: a column of 1 picks its line, a column of 2 the line it
// leaves blank (3 ways each), all in one draw; a layout whose lines do not
// hold 5 each is thrown away and drawn again.
std::array<std::array<bool, CardColumns>, CardLines> drawLayout(const Counts &counts, ChoiceSource &choices)
{
    std::uint32_t ways = 1;
    for (int count : counts)
        if (count < 3)
            ways *= 3;
    for (;;) {
        std::uint32_t pick = choices.below(ways);
        std::array<std::array<bool, CardColumns>, CardLines> filled{};
        std::array<int, CardLines> perLine{};
        for (std::size_t c = 0; c < CardColumns; ++c) {
            const int line = counts[c] < 3 ? static_cast<int>(pick % 3) : -1;
            if (counts[c] < 3)
                pick /= 3;
            for (int l = 0; l < CardLines; ++l) {
                const bool holds = counts[c] == 3 || (counts[c] == 1 ? l == line : l != line);
                filled[static_cast<std::size_t>(l)][c] = holds;
                perLine[static_cast<std::size_t>(l)] += holds;
            }
        }
        if (perLine == std::array<int, CardLines>{LineLength, LineLength, LineLength})
            return filled;
    }
}

} // namespace

std::array<Card::Line, CardLines> Card::lines() const
{
    std::array<Line, CardLines> result{};
    for (std::size_t l = 0; l < CardLines; ++l) {
        std::size_t at = 0;
        for (int number : cells[l])
            if (number != 0 && at < LineLength)
                result[l][at++] = number;
    }
    return result;
}

std::array<int, CardSize> Card::numbers() const
{
    std::array<int, CardSize> result{};
    std::size_t at = 0;
    for (std::size_t c = 0; c < CardColumns; ++c)
        for (std::size_t l = 0; l < CardLines; ++l)
            if (cells[l][c] != 0 && at < CardSize)
                result[at++] = cells[l][c];
    return result;
}

Planche drawPlanche(ChoiceSource &choices)
{
    const auto counts = drawCounts(choices);
    Planche planche{};
    std::array<std::array<std::array<bool, CardColumns>, CardLines>, PlancheCards> layouts{};
    for (std::size_t k = 0; k < PlancheCards; ++k)
        layouts[k] = drawLayout(counts[k], choices);
    for (int column = 0; column < CardColumns; ++column) {
        const auto c = static_cast<std::size_t>(column);
        // The decade shuffled (Fisher-Yates), then dealt out in order:
        // card 1 takes the first n_1c, card 2 the next, ..., each card its
        // share in ascending order down its column.
        std::vector<int> decade;
        for (int number = columnFirst(column); number <= columnLast(column); ++number)
            decade.push_back(number);
        for (std::size_t i = decade.size() - 1; i > 0; --i)
            std::swap(decade[i], decade[choices.below(static_cast<std::uint32_t>(i + 1))]);
        auto next = decade.begin();
        for (std::size_t k = 0; k < PlancheCards; ++k) {
            const auto share = next;
            next += counts[k][c];
            std::sort(share, next);
            auto number = share;
            for (std::size_t l = 0; l < CardLines; ++l)
                if (layouts[k][l][c])
                    planche[k].cells[l][c] = *number++;
        }
    }
    return planche;
}

} // namespace kalvora
