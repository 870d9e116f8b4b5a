/*
 * Deals the 90 numbers into a random order, then moves them between the basket and the drawn list.
 * shuffle records each number's place in the deal, and putBack reads that record to return a
 * number between its old neighbours. Both lists hold decimal text, turned back into integers where
 * places are compared.
 */
#include "basket.h"

#include <algorithm>

namespace kalvora {

void DrawBasket::shuffle(RandomSource &random)
{
    random.reseed();
    LineList pool;
    for (int i = 1; i <= BallCount; ++i)
        pool.append(std::to_string(i));

    // A draw without replacement from the ascending pool: every order of the
    // 90 numbers is equally likely.
    std::array<int, BallCount> sequence{};
    int n = BallCount;
    for (int i = 0; i < BallCount; ++i) {
        const int k = random.below(n);
        sequence[static_cast<std::size_t>(i)] = std::stoi(pool.at(k));
        pool.removeAt(k);
        --n;
    }
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        m_dealtAt[static_cast<std::size_t>(sequence[i])] = static_cast<int>(i);
        m_basket.append(std::to_string(sequence[i]));
    }
}

const std::string &DrawBasket::next() const
{
    return m_basket.at(0);
}

void DrawBasket::take()
{
    // Read before either list changes, so the throw on an empty basket leaves both as they were.
    std::string number = m_basket.at(0);
    m_drawn.append(std::move(number));
    m_basket.removeAt(0);
}

void DrawBasket::take(const std::string &number)
{
    const int at = m_basket.indexOf(number);
    if (at < 0)
        throw ListIndexError(at);
    m_drawn.append(number);
    m_basket.removeAt(at);
}

void DrawBasket::putBack()
{
    if (m_drawn.isEmpty())
        throw ListIndexError(-1);
    const int last = m_drawn.count() - 1;
    std::string number = m_drawn.at(last);
    const int dealtAt = m_dealtAt[static_cast<std::size_t>(std::stoi(number))];
    // If the deal began 7, 3, 12 and 3 was called first, the basket starts 7, 12: the scan passes
    // 7 (place 0), stops at 12 (place 2) and 3 goes back between them.
    int at = 0;
    while (at < m_basket.count() && m_dealtAt[static_cast<std::size_t>(std::stoi(m_basket.at(at)))] < dealtAt)
        ++at;
    m_basket.insertAt(at, std::move(number));
    m_drawn.removeAt(last);
}

std::vector<std::string> DrawBasket::latest(int count) const
{
    const auto &lines = m_drawn.lines();
    // A negative count becomes 0 before the cast, which would otherwise make it huge and return
    // the whole list.
    const auto shown = std::min(static_cast<std::size_t>(std::max(count, 0)), lines.size());
    return {lines.rbegin(), lines.rbegin() + static_cast<std::ptrdiff_t>(shown)};
}

std::vector<int> DrawBasket::order() const
{
    std::vector<int> all;
    all.reserve(static_cast<std::size_t>(m_drawn.count() + m_basket.count()));
    for (const auto &line : m_drawn.lines())
        all.push_back(std::stoi(line));
    for (const auto &line : m_basket.lines())
        all.push_back(std::stoi(line));
    return all;
}

} // namespace kalvora
