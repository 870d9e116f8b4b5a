#include "keyedstream.h"

#include "errors.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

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
    EVP_MAC *hmac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    if (!hmac)
        cryptoFailed("EVP_MAC_fetch");
    m_keyed = EVP_MAC_CTX_new(hmac);
    EVP_MAC_free(hmac); // the context keeps its own reference
    if (!m_keyed)
        cryptoFailed("EVP_MAC_CTX_new");
    char digestName[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
        OSSL_PARAM_construct_end(),
    };
    if (EVP_MAC_init(m_keyed, reinterpret_cast<const unsigned char *>(key.data()), key.size(), params) != 1) {
        EVP_MAC_CTX_free(m_keyed);
        cryptoFailed("EVP_MAC_init");
    }
}

SeriesKey::~SeriesKey()
{
    EVP_MAC_CTX_free(m_keyed);
}

void SeriesKey::mac(std::string_view message, unsigned char (&digest)[32]) const
{
    // A copy of the keyed context: the key's set-up is done once.
    EVP_MAC_CTX *context = EVP_MAC_CTX_dup(m_keyed);
    if (!context)
        cryptoFailed("EVP_MAC_CTX_dup");
    std::size_t length = 0;
    const bool done = EVP_MAC_update(context, reinterpret_cast<const unsigned char *>(message.data()), message.size()) == 1
        && EVP_MAC_final(context, digest, &length, sizeof digest) == 1 && length == sizeof digest;
    EVP_MAC_CTX_free(context);
    if (!done)
        cryptoFailed("EVP_MAC_final");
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
        throw std::invalid_argument("below(0)");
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
        throw std::invalid_argument("belowWide(0)");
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
