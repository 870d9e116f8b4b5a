#include "random.h"

#include "errors.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace kalvora {

namespace {

using State = std::array<std::uint32_t, KernelRandom::StateWords>;

// A seed sequence that hands its words to the engine unchanged: seeding
// std::mt19937 with it sets the state to exactly these words. (std::seed_seq
// would mix them first, and whether its mixing reaches every state is not
// something it promises.)
class VerbatimSeed
{
public:
    using result_type = std::uint32_t;

    explicit VerbatimSeed(const State &words) : m_words(words) {}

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
    const State &m_words;
};

[[noreturn]] void kernelRefused(const std::string &reason)
{
    throw std::runtime_error(kernelRandomnessText(reason));
}

} // namespace

void readKernelWords(std::span<std::uint32_t> words)
{
    readKernelWords(words, [](void *buffer, std::size_t length, unsigned int flags) -> long {
        return ::getrandom(buffer, length, flags);
    });
}

void readKernelWords(std::span<std::uint32_t> words, const GetRandomCall &call)
{
    auto *at = reinterpret_cast<unsigned char *>(words.data());
    std::size_t left = words.size_bytes();
    while (left > 0) {
        errno = 0;
        const long got = call(at, left, 0);
        if (got < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            kernelRefused(std::strerror(error));
        }
        // Never seen from the kernel; without this a read that gives nothing
        // would be asked again for ever.
        if (got == 0)
            kernelRefused(NoBytesReturnedText);
        at += got;
        left -= static_cast<std::size_t>(got);
    }
}

KernelRandom::KernelRandom()
    : KernelRandom([](std::span<std::uint32_t> words) { readKernelWords(words); })
{
}

KernelRandom::KernelRandom(WordSource device) : m_device(std::move(device))
{
    reseed();
}

void KernelRandom::reseed()
{
    State words;
    m_device(words);
    VerbatimSeed seed(words);
    m_engine.seed(seed);
}

int KernelRandom::below(int n)
{
    std::uniform_int_distribution<int> pick(0, n - 1);
    return pick(m_engine);
}

} // namespace kalvora
