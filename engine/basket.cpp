#include "basket.h"

#include <array>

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
    for (int number : sequence)
        m_basket.append(std::to_string(number));
}

const std::string &DrawBasket::next() const
{
    return m_basket.at(0);
}

void DrawBasket::take()
{
    std::string number = m_basket.at(0);
    m_drawn.append(std::move(number));
    m_basket.removeAt(0);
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
