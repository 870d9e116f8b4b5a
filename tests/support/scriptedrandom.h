#pragma once

// The one scripted source of the shuffle's choices, shared by the engine's
// tests and the window's tests and benchmarks. Plain C++: the engine's tests
// include it without Qt.

#include <engine/basket.h>
#include <engine/random.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kalvora::test {

// A source whose choices follow a rule of (pass, n), where pass counts the
// choices made since the last reseed. It counts its reseeds, so a test can
// tell one new draw's reseed from another's, and it remembers the choices of
// the latest deal, so a test can work out the order that deal had to give.
class ScriptedRandom final : public RandomSource
{
public:
    using Rule = std::function<int(int pass, int n)>;

    explicit ScriptedRandom(Rule rule = [](int, int) { return 0; })
        : m_rule(std::move(rule))
    {
    }

    // Throws std::runtime_error with `message`, as the kernel's source does
    // when the kernel refuses, until called again with an empty message.
    void refuseReseeds(std::string message) { m_refusal = std::move(message); }

    void reseed() override
    {
        if (!m_refusal.empty())
            throw std::runtime_error(m_refusal);
        ++m_reseeds;
        m_picks.clear();
    }

    int below(int n) override
    {
        const int k = m_rule(static_cast<int>(m_picks.size()), n);
        m_picks.push_back(k);
        return k;
    }

    int reseeds() const { return m_reseeds; }

    // The order of the latest deal: the new draw's pool hands out, for the
    // pick k, the (k + 1)-th smallest number not yet placed. Empty while the
    // deal is incomplete.
    std::vector<int> dealtOrder() const
    {
        if (m_picks.size() != static_cast<std::size_t>(BallCount))
            return {};
        std::vector<int> left;
        for (int n = 1; n <= BallCount; ++n)
            left.push_back(n);
        std::vector<int> order;
        for (const int k : m_picks) {
            order.push_back(left.at(static_cast<std::size_t>(k)));
            left.erase(left.begin() + k);
        }
        return order;
    }

private:
    Rule m_rule;
    std::vector<int> m_picks; // since the last reseed
    int m_reseeds = 0;
    std::string m_refusal; // what reseed throws; nothing when empty
};

// Always the smallest number left: the deal is 1, 2, ..., 90.
inline ScriptedRandom::Rule smallestFirst()
{
    return [](int, int) { return 0; };
}

// Always the largest number left: the deal is 90, 89, ..., 1.
inline ScriptedRandom::Rule largestFirst()
{
    return [](int, int n) { return n - 1; };
}

// `number` first, then the others from the smallest up.
inline ScriptedRandom::Rule firstThenSmallest(int number)
{
    return [number](int pass, int) { return pass == 0 ? number - 1 : 0; };
}

// Uniform choices from a generator seeded once with `seed`, not at each
// reseed: one seed replays a whole run of deals.
inline ScriptedRandom::Rule seeded(std::uint64_t seed)
{
    return [engine = std::mt19937_64(seed)](int, int n) mutable {
        return std::uniform_int_distribution<int>(0, n - 1)(engine);
    };
}

// A draw in which `numbers` came out, in that order.
inline DrawBasket drawnList(const std::vector<int> &numbers)
{
    ScriptedRandom random;
    DrawBasket draw;
    draw.shuffle(random);
    for (int number : numbers)
        draw.take(number);
    return draw;
}

} // namespace kalvora::test
