#pragma once

// The names an evening's numbered cards go by: the series code, which keys
// every card of the series, and a card's number, which says which card of
// it. Both are typed by hand at the check (read off a printed card), so each
// carries a check character that refuses every single mistyped character and
// every swap of two neighbouring ones, rather than taking it for another
// series or another card.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kalvora {

struct SeriesCodeEntry;

// 8 characters from the 32 below: the digits 2 to 9 and the letters A to Z
// without I and O, so that no character is read for another (no 0/O, no
// 1/I). The first 7 are random; the last is their check character.
constexpr std::string_view SeriesCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int SeriesCodeLength = 8;

// Why a typed series code is refused.
enum class SeriesCodeProblem {
    Length,          // not 8 characters (blanks and hyphens aside)
    Character,       // a character outside the alphabet (see badCharacter)
    CheckCharacter,  // the 8 characters do not check: a character mistyped
};

class SeriesCode
{
public:
    // Fills `words` with random words.
    using WordSource = std::function<void(std::span<std::uint32_t> words)>;

    // A new code: 7 characters from the kernel's randomness (readKernelWords)
    // and their check character. Throws std::runtime_error when the kernel
    // refuses.
    static SeriesCode fresh();
    // The same from `words`, for tests.
    static SeriesCode fresh(const WordSource &words);

    // The 8 characters, upper case, no blank.
    const std::string &text() const { return m_text; }
    bool operator==(const SeriesCode &other) const = default;

private:
    explicit SeriesCode(std::string text) : m_text(std::move(text)) {}
    friend SeriesCodeEntry parseSeriesCode(std::string_view typed);
    std::string m_text;
};

// A typed series code: the code, or why it is refused; never both.
struct SeriesCodeEntry
{
    std::optional<SeriesCode> code;
    std::optional<SeriesCodeProblem> problem;
    char badCharacter = 0; // with SeriesCodeProblem::Character

    bool valid() const { return code.has_value(); }
};

// Lower case counts as upper case; blanks and hyphens are ignored, so that
// "abcd-efgh" is "ABCDEFGH".
SeriesCodeEntry parseSeriesCode(std::string_view typed);

// The check character of 7 characters of the alphabet (anything else throws
// std::invalid_argument).
char seriesCheckCharacter(std::string_view sevenCharacters);

// A card's number: its place in the series (1 for the first card of the
// first planche, 7 for the first of the second, ...), written with a Damm
// check digit after it: card 123 is "1234".
class CardNumber
{
public:
    // The card at `place` (1 or more; anything less throws
    // std::invalid_argument).
    explicit CardNumber(int place);

    int place() const { return m_place; }
    // 1-based planche of the series and the card's place on it (0 to 5).
    int planche() const { return (m_place - 1) / 6 + 1; }
    int onPlanche() const { return (m_place - 1) % 6; }
    // The place's digits followed by the check digit.
    std::string text() const;

    bool operator==(const CardNumber &other) const = default;

private:
    int m_place;
};

// The check digit of a string of decimal digits (Damm's quasigroup of
// order 10): appended, it makes the whole string check.
int dammCheckDigit(std::string_view digits);

// Why a typed card number is refused.
enum class CardNumberProblem {
    NotDigits,   // empty, or something else than the digits 0 to 9
    CheckDigit,  // its check digit is wrong: a digit mistyped
    OutOfSeries, // it checks but names no card of a series (0, or past the last)
};

struct CardNumberEntry
{
    std::optional<CardNumber> number;
    std::optional<CardNumberProblem> problem;

    bool valid() const { return number.has_value(); }
};

// A card number as typed, its check digit last; blanks at either end are
// ignored. Accepts places 1 to `lastPlace`.
CardNumberEntry parseCardNumber(std::string_view typed, int lastPlace);

} // namespace kalvora
