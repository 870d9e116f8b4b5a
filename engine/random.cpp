#include "random.h"

#include <array>
#include <chrono>
#include <memory>
#include <utility>

namespace kalvora {

namespace {

using StateWords = std::array<std::uint32_t, ClockRandom::SeedWords>;

// A seed sequence that hands its words to the engine unchanged: seeding
// std::mt19937 with it sets the state to exactly these words. (std::seed_seq
// would mix them first, and whether its mixing reaches every state is not
// something it promises.)
class VerbatimSeed
{
public:
    using result_type = std::uint32_t;

    explicit VerbatimSeed(const StateWords &words) : m_words(words) {}

    template<typename Iterator>
    void generate(Iterator begin, Iterator end) const
    {
        auto word = m_words.begin();
        for (; begin != end && word != m_words.end(); ++begin, ++word)
            *begin = *word;
        for (; begin != end; ++begin)
            *begin = 0;
    }
    std::size_t size() const { return m_words.size(); }
    template<typename Iterator>
    void param(Iterator out) const
    {
        for (std::uint32_t word : m_words)
            *out++ = word;
    }

private:
    const StateWords &m_words;
};

ClockRandom::WordSource systemDevice()
{
    // std::random_device can be neither copied nor moved; the function holds
    // it through a shared pointer.
    return [device = std::make_shared<std::random_device>()] {
        return static_cast<std::uint32_t>((*device)());
    };
}

std::uint64_t systemTicks()
{
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

ClockRandom::ClockRandom() : ClockRandom(systemDevice(), systemTicks) {}

ClockRandom::ClockRandom(WordSource device, TickSource clock)
    : m_device(std::move(device))
    , m_clock(std::move(clock))
{
    reseed();
}

void ClockRandom::reseed()
{
    StateWords words;
    for (std::uint32_t &word : words)
        word = m_device();
    // Words 1 and 2 take the clock: the generator ignores all but the top bit
    // of word 0, and these two feed its first outputs.
    const std::uint64_t ticks = m_clock();
    words[1] ^= static_cast<std::uint32_t>(ticks);
    words[2] ^= static_cast<std::uint32_t>(ticks >> 32);
    VerbatimSeed seed(words);
    m_engine.seed(seed);
}

int ClockRandom::below(int n)
{
    std::uniform_int_distribution<int> pick(0, n - 1);
    return pick(m_engine);
}

} // namespace kalvora
