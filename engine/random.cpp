#include "random.h"

#include <chrono>

namespace kalvora {

ClockRandom::ClockRandom()
{
    reseed();
}

void ClockRandom::reseed()
{
    // The clock alone repeats when two draws fall in the same tick; the
    // device's entropy keeps them apart.
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                      m_device(), m_device(), m_device(), m_device()};
    m_engine.seed(seq);
}

int ClockRandom::below(int n)
{
    std::uniform_int_distribution<int> pick(0, n - 1);
    return pick(m_engine);
}

} // namespace kalvora
