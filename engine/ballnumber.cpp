#include "ballnumber.h"

#include "basket.h"

#include <algorithm>
#include <cctype>

namespace kalvora {

namespace {

bool isBlank(char c)
{
    // std::isspace is undefined for a negative char, which a byte of an accented letter can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<int> ballNumber(const std::string &word)
{
    if (word.empty()
        || !std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // At most two digits after leading zeros keeps stoi in range.
    const std::size_t firstNonZero = word.find_first_not_of('0');
    // "007" has its first other digit at 2, leaving one digit; "000" has none and is refused here.
    if (firstNonZero == std::string::npos || word.size() - firstNonZero > 2)
        return std::nullopt;
    const int number = std::stoi(word);
    if (number < 1 || number > BallCount)
        return std::nullopt;
    return number;
}

CageEntry parseCageEntry(const std::string &text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    CageEntry entry;
    if (first >= last)
        return entry;
    const std::string word(first, last);
    if (const std::optional<int> number = ballNumber(word))
        entry.number = *number;
    else
        entry.notANumber = word;
    return entry;
}

} // namespace kalvora
