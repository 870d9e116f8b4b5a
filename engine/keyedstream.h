#pragma once

// The deterministic randomness of a card series: HMAC-SHA-256 (libgcrypt)
// keyed by the series code, read as a stream of 32-bit words.
// Without the code nobody can work out a card; with it, every machine gets
// the same words, and the choices made from them are plain integer
// arithmetic (no library distribution whose output may change between
// versions).

#include <cstdint>
#include <string>
#include <string_view>

struct gcry_md_handle;

namespace kalvora {

__extension__ typedef unsigned __int128 WideCount;

// The uniform choices a planche is drawn from; tests script them.
class ChoiceSource
{
public:
    virtual ~ChoiceSource() = default;
    // A uniformly distributed k with 0 <= k < n (n >= 1).
    virtual std::uint32_t below(std::uint32_t n) = 0;
    virtual WideCount belowWide(WideCount n) = 0;
};

// The HMAC key of a series, set up once.
class SeriesKey
{
public:
    explicit SeriesKey(std::string_view key);
    ~SeriesKey();
    SeriesKey(const SeriesKey &) = delete;
    SeriesKey &operator=(const SeriesKey &) = delete;

    // HMAC-SHA-256 of `message` under the key.
    void mac(std::string_view message, unsigned char (&digest)[32]) const;

private:
    gcry_md_handle *m_keyed = nullptr;
};

// Block i of the stream is HMAC(key, label, i) for i = 0, 1, ...: 8 words
// each, read in order. The label names what the stream draws (a planche and
// its attempt), so that distinct labels give independent streams.
class KeyedStream final : public ChoiceSource
{
public:
    KeyedStream(const SeriesKey &key, std::string label);

    std::uint32_t word();
    // Rejection sampling: the words at or past the largest multiple of n
    // below 2^32 are thrown away, so that every k has the same share.
    std::uint32_t below(std::uint32_t n) override;
    // The same over 128 bits: as many low bits as n - 1 needs, and values
    // of n or more thrown away (fewer than half of them).
    WideCount belowWide(WideCount n) override;

private:
    void refill();

    const SeriesKey &m_key;
    std::string m_label;
    std::uint32_t m_block = 0;
    unsigned char m_digest[32] = {};
    int m_used = 8;
};

} // namespace kalvora
