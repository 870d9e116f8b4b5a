#pragma once

#include <cstdint>
#include <random>

namespace kalvora {

// The source of the shuffle's choices. A new draw reseeds it once, then asks
// for one uniform index per pass; tests replace it with a scripted source.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    // A uniformly distributed integer k with 0 <= k < n (n >= 1).
    virtual int below(int n) = 0;
};

// Mersenne Twister reseeded at every new draw from the high-resolution clock
// mixed with std::random_device, so that two draws made within the same clock
// tick still differ.
class ClockRandom final : public RandomSource
{
public:
    ClockRandom();
    void reseed() override;
    int below(int n) override;

private:
    std::mt19937 m_engine;
    std::random_device m_device;
};

} // namespace kalvora
