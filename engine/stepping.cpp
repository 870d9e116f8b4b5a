#include "stepping.h"

#include <charconv>

namespace kalvora {

ConversionError::ConversionError(const std::string &text)
    : std::invalid_argument(notAnIntegerText(text))
{
}

int toInteger(const std::string &text)
{
    const char *first = text.data();
    const char *last = first + text.size();
    // One sign at most: from_chars takes a '-' itself, so a '+' is skipped
    // only when no sign follows it.
    if (first != last && *first == '+' && (first + 1 == last || (first[1] != '-' && first[1] != '+')))
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw ConversionError(text);
    return value;
}

int stepUp(int value)
{
    int result = 0;
    if (__builtin_add_overflow(value, 1, &result))
        throw IntegerOverflowError();
    return result;
}

int stepDown(int value)
{
    int result = 0;
    if (__builtin_sub_overflow(value, 1, &result))
        throw IntegerOverflowError();
    return result == 0 ? 1 : result;
}

} // namespace kalvora
