#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <span>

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

// Stands in for getrandom(2): fills up to `length` bytes at `buffer`, returns
// how many it filled, or -1 with errno set.
using GetRandomCall = std::function<long(void *buffer, std::size_t length, unsigned int flags)>;

// Fills `words` from the Linux kernel's random source, getrandom(2) with no
// flags: it blocks until the kernel's pool has been initialised (only ever
// early in the machine's boot), a call cut short by a signal is made again,
// and a short read is continued where it stopped. Throws std::runtime_error,
// with a message in French, when the kernel refuses.
void readKernelWords(std::span<std::uint32_t> words);
// The same through `call` instead of ::getrandom, for tests.
void readKernelWords(std::span<std::uint32_t> words, const GetRandomCall &call);

// Mersenne Twister (std::mt19937) whose whole state, 624 words of 32 bits, is
// refilled from the kernel's randomness at every new draw.
//
// The words become the state as they are, so nothing is lost to a hash on
// the way. With the state filled that way, the generator's first 227 answers
// are independent and uniform whenever the kernel's words are: with words
// 0-227 fixed, answers 0-226 are a one-to-one function of words 397-623. A
// draw asks for 90 answers (one more about once in 2.3 million draws, when
// std::uniform_int_distribution throws an answer away), and its order depends
// on 179 of the words: 0-89 and 397-485 (word 0 only through its top bit,
// the one bit of it the generator keeps). The whole state is filled anyway:
// it is one read from the kernel, and with all of it random the first 623
// answers are independent and uniform (the generator's 623-dimensional
// equidistribution), however many of them (up to 533) a draw throws away.
class KernelRandom final : public RandomSource
{
public:
    static constexpr std::size_t StateWords = std::mt19937::state_size;

    // Fills the given words with random words.
    using WordSource = std::function<void(std::span<std::uint32_t> words)>;

    // The kernel, through readKernelWords.
    KernelRandom();
    // Tests pass their own words to see what a reseed takes and what a draw
    // depends on.
    explicit KernelRandom(WordSource device);

    void reseed() override;
    int below(int n) override;

private:
    WordSource m_device;
    std::mt19937 m_engine;
};

} // namespace kalvora
