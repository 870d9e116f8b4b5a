#include "seriescode.h"

#include "errors.h"

#include "random.h"

#include <array>
#include <stdexcept>

namespace kalvora {

namespace {

// The series code's check character works in the field of 32 elements
// (polynomial x^5 + x^2 + 1), each character of the alphabet being one
// element. It is Damm's scheme over the quasigroup x * y = 2x + y of that
// field: the running value v becomes 2v + c for each character c, and the
// check character is the one that brings it to 0. The whole code then weighs
// its characters by distinct powers of 2: a single change of one character
// by d changes the sum by 2^k d, a swap of two neighbours a, b by
// 2^k (2 + 1)(a + b); neither is ever 0 when a character really changed.
int timesTwo(int element)
{
    const int shifted = element << 1;
    return (shifted & 0x20) ? (shifted ^ 0x25) : shifted;
}

int alphabetIndex(char character)
{
    const auto at = SeriesCodeAlphabet.find(character);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int runSeries(std::string_view characters)
{
    int running = 0;
    for (char character : characters) {
        const int element = alphabetIndex(character);
        if (element < 0)
            throw std::invalid_argument(CodeCharacterOutsideAlphabetText);
        running = timesTwo(running) ^ element;
    }
    return running;
}

// Damm's totally anti-symmetric quasigroup of order 10 (H. M. Damm, 2004):
// every row and column a permutation, so every single wrong digit changes
// the result, and (c * x) * y = (c * y) * x only for x = y, so every swap of
// two neighbours does too.
constexpr std::array<std::array<int, 10>, 10> DammTable = {{
    {0, 3, 1, 7, 5, 9, 8, 6, 4, 2},
    {7, 0, 9, 2, 1, 5, 4, 8, 6, 3},
    {4, 2, 0, 6, 8, 7, 1, 3, 5, 9},
    {1, 7, 5, 0, 9, 8, 3, 4, 2, 6},
    {6, 1, 2, 3, 0, 4, 5, 9, 7, 8},
    {3, 6, 7, 4, 2, 0, 9, 5, 8, 1},
    {5, 8, 6, 9, 7, 2, 0, 1, 3, 4},
    {8, 9, 4, 5, 3, 6, 2, 0, 1, 7},
    {9, 4, 3, 8, 6, 1, 7, 2, 0, 5},
    {2, 5, 8, 1, 4, 3, 6, 7, 9, 0},
}};

int runDamm(std::string_view digits)
{
    int interim = 0;
    for (char digit : digits)
        interim = DammTable[static_cast<std::size_t>(interim)][static_cast<std::size_t>(digit - '0')];
    return interim;
}

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char character : text)
        if (character < '0' || character > '9')
            return false;
    return true;
}

} // namespace

char seriesCheckCharacter(std::string_view sevenCharacters)
{
    // 2v + c = 0 in a field of characteristic 2: c = 2v.
    return SeriesCodeAlphabet[static_cast<std::size_t>(timesTwo(runSeries(sevenCharacters)))];
}

SeriesCode SeriesCode::fresh()
{
    return fresh([](std::span<std::uint32_t> words) { readKernelWords(words); });
}

SeriesCode SeriesCode::fresh(const WordSource &words)
{
    std::array<std::uint32_t, SeriesCodeLength - 1> random{};
    words(random);
    std::string text;
    // 32 divides 2^32: the low 5 bits of a uniform word are uniform.
    for (std::uint32_t word : random)
        text += SeriesCodeAlphabet[word % SeriesCodeAlphabet.size()];
    text += seriesCheckCharacter(text);
    return SeriesCode(text);
}

SeriesCodeEntry parseSeriesCode(std::string_view typed)
{
    std::string text;
    for (char character : typed) {
        if (character == ' ' || character == '\t' || character == '-')
            continue;
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
        text += character;
    }
    SeriesCodeEntry entry;
    for (char character : text)
        if (alphabetIndex(character) < 0) {
            entry.problem = SeriesCodeProblem::Character;
            entry.badCharacter = character;
            return entry;
        }
    if (text.size() != SeriesCodeLength) {
        entry.problem = SeriesCodeProblem::Length;
        return entry;
    }
    if (runSeries(text) != 0) {
        entry.problem = SeriesCodeProblem::CheckCharacter;
        return entry;
    }
    entry.code = SeriesCode(text);
    return entry;
}

CardNumber::CardNumber(int place) : m_place(place)
{
    if (place < 1)
        throw std::invalid_argument(CardPlaceFromOneText);
}

std::string CardNumber::text() const
{
    std::string digits = std::to_string(m_place);
    digits += static_cast<char>('0' + dammCheckDigit(digits));
    return digits;
}

int dammCheckDigit(std::string_view digits)
{
    if (!allDigits(digits))
        throw std::invalid_argument(CheckDigitOfDigitsText);
    return runDamm(digits);
}

CardNumberEntry parseCardNumber(std::string_view typed, int lastPlace)
{
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t'))
        typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t'))
        typed.remove_suffix(1);
    CardNumberEntry entry;
    if (!allDigits(typed)) {
        entry.problem = CardNumberProblem::NotDigits;
        return entry;
    }
    if (runDamm(typed) != 0) {
        entry.problem = CardNumberProblem::CheckDigit;
        return entry;
    }
    // The place is every digit but the last; past 9 digits it is past any
    // series anyway.
    const std::string_view place = typed.substr(0, typed.size() - 1);
    std::size_t significant = place.find_first_not_of('0');
    if (significant == std::string_view::npos || place.size() - significant > 9) {
        entry.problem = CardNumberProblem::OutOfSeries;
        return entry;
    }
    const int value = std::stoi(std::string(place.substr(significant)));
    if (value > lastPlace) {
        entry.problem = CardNumberProblem::OutOfSeries;
        return entry;
    }
    entry.number = CardNumber(value);
    return entry;
}

} // namespace kalvora
