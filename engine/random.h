#pragma once

#include <cstdint>
#include <functional>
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

// Mersenne Twister whose whole state is refilled at every new draw from the
// operating system's randomness, with the high-resolution clock mixed in.
//
// Why the whole state: 90 numbers have 90! (about 2^458.997) orders, so a draw
// needs at least 459 bits of randomness for every order to be possible. A
// reseed takes SeedWords device words (19,968 bits, of which the generator
// keeps 19,937) and puts them into the state as they are, so nothing is lost
// to a hash on the way; the first 227 outputs after a reseed are then as
// random as the device's words, and a draw uses about 90 of them.
//
// The clock adds no randomness; it keeps two draws apart should the device
// ever repeat itself. It is xor-ed into the words, which keeps every state
// reachable.
class ClockRandom final : public RandomSource
{
public:
    // One 32-bit word of the operating system's randomness per call.
    using WordSource = std::function<std::uint32_t()>;
    // A clock reading, in any unit.
    using TickSource = std::function<std::uint64_t()>;

    static constexpr int SeedWords = static_cast<int>(std::mt19937::state_size);

    // std::random_device and the high-resolution clock.
    ClockRandom();
    // Tests pass their own device and clock to see what a reseed takes.
    ClockRandom(WordSource device, TickSource clock);

    void reseed() override;
    int below(int n) override;

private:
    WordSource m_device;
    TickSource m_clock;
    std::mt19937 m_engine;
};

} // namespace kalvora
