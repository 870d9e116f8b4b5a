#pragma once

#include "errors.h"

#include <stdexcept>
#include <string>

namespace kalvora {

class IntegerOverflowError : public std::overflow_error
{
public:
    IntegerOverflowError() : std::overflow_error(IntegerOverflowText) {}
};

class ConversionError : public std::invalid_argument
{
public:
    explicit ConversionError(const std::string &text);
};

// Decimal text to a 32-bit signed integer: optional sign, digits, nothing
// else. Throws ConversionError on anything else or out of range.
int toInteger(const std::string &text);

// The "+" and "-" of the seconds fields. "+" has no limit below the
// integer range and throws IntegerOverflowError past it; "-" never goes
// below 1.
int stepUp(int value);
int stepDown(int value);

} // namespace kalvora
