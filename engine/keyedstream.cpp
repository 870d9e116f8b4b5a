#include "keyedstream.h"

#include "errors.h"

#include <gcrypt.h>

#include <cstring>
#include <stdexcept>

namespace kalvora {

namespace {

[[noreturn]] void cryptoFailed(const char *step)
{
    throw std::runtime_error(cryptoFailedText(step));
}

void appendBigEndian(std::string &message, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        message += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

SeriesKey::SeriesKey(std::string_view key)
{
    // The library is set up once per process, by whoever comes first (the
    // desktop libraries may have done it); no secure memory is needed for
    // a key the operator types in the open.
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
        if (!gcry_check_version(GCRYPT_VERSION))
            cryptoFailed("gcry_check_version");
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
    if (gcry_md_open(&m_keyed, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC) != 0)
        cryptoFailed("gcry_md_open");
    if (gcry_md_setkey(m_keyed, key.data(), key.size()) != 0) {
        gcry_md_close(m_keyed);
        cryptoFailed("gcry_md_setkey");
    }
}

SeriesKey::~SeriesKey()
{
    gcry_md_close(m_keyed);
}

void SeriesKey::mac(std::string_view message, unsigned char (&digest)[32]) const
{
    // A copy of the keyed context: the key's set-up is done once.
    gcry_md_hd_t context = nullptr;
    if (gcry_md_copy(&context, m_keyed) != 0)
        cryptoFailed("gcry_md_copy");
    gcry_md_write(context, message.data(), message.size());
    const unsigned char *result = gcry_md_read(context, GCRY_MD_SHA256);
    if (result)
        std::memcpy(digest, result, sizeof digest);
    gcry_md_close(context);
    if (!result)
        cryptoFailed("gcry_md_read");
}

KeyedStream::KeyedStream(const SeriesKey &key, std::string label) : m_key(key), m_label(std::move(label))
{
}

void KeyedStream::refill()
{
    std::string message = m_label;
    appendBigEndian(message, m_block++);
    m_key.mac(message, m_digest);
    m_used = 0;
}

std::uint32_t KeyedStream::word()
{
    if (m_used == 8)
        refill();
    const unsigned char *at = m_digest + 4 * m_used++;
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

std::uint32_t KeyedStream::below(std::uint32_t n)
{
    if (n == 0)
        throw std::invalid_argument(ChoiceAmongNoneText);
    // 2^32 mod n words are left over after sharing 2^32 evenly among n.
    const std::uint32_t leftOver = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % n);
    const std::uint32_t limit = static_cast<std::uint32_t>((std::uint64_t{1} << 32) - leftOver - 1);
    for (;;) {
        const std::uint32_t value = word();
        if (value <= limit)
            return value % n;
    }
}

WideCount KeyedStream::belowWide(WideCount n)
{
    if (n == 0)
        throw std::invalid_argument(ChoiceAmongNoneText);
    WideCount mask = n - 1;
    for (int shift = 1; shift < 128; shift <<= 1)
        mask |= mask >> shift;
    for (;;) {
        WideCount value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 32) | word();
        value &= mask;
        if (value < n)
            return value;
    }
}

} // namespace kalvora
