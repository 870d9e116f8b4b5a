#include "basket.h"

#include <algorithm>

namespace kalvora {

void DrawBasket::shuffle(RandomSource &random)
{
    random.reseed();
    NumberList pool;
    for (int i = 1; i <= BallCount; ++i)
        pool.append(i);

    // A draw without replacement from the ascending pool: every order of the
    // 90 numbers is equally likely.
    std::array<int, BallCount> sequence{};
    int n = BallCount;
    for (int i = 0; i < BallCount; ++i) {
        const int k = random.below(n);
        sequence[static_cast<std::size_t>(i)] = pool.at(k);
        pool.removeAt(k);
        --n;
    }
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        m_dealtAt[static_cast<std::size_t>(sequence[i])] = static_cast<int>(i);
        m_basket.append(sequence[i]);
    }
}

int DrawBasket::next() const
{
    return m_basket.at(0);
}

void DrawBasket::take()
{
    m_drawn.append(m_basket.at(0));
    m_basket.removeAt(0);
}

void DrawBasket::take(int number)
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
    const int number = m_drawn.at(last);
    const int dealtAt = m_dealtAt[static_cast<std::size_t>(number)];
    int at = 0;
    while (at < m_basket.count() && m_dealtAt[static_cast<std::size_t>(m_basket.at(at))] < dealtAt)
        ++at;
    m_basket.insertAt(at, number);
    m_drawn.removeAt(last);
}

std::optional<int> DrawBasket::latest() const
{
    if (m_drawn.isEmpty())
        return std::nullopt;
    return m_drawn.numbers().back();
}

std::vector<int> DrawBasket::lastDrawn(int count) const
{
    const auto &numbers = m_drawn.numbers();
    const auto shown = std::min(static_cast<std::size_t>(std::max(count, 0)), numbers.size());
    return {numbers.rbegin(), numbers.rbegin() + static_cast<std::ptrdiff_t>(shown)};
}

std::vector<int> DrawBasket::order() const
{
    std::vector<int> all = m_drawn.numbers();
    all.insert(all.end(), m_basket.numbers().begin(), m_basket.numbers().end());
    return all;
}

} // namespace kalvora
