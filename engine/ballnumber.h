#pragma once

// A ball's number as the operator types it, for the card check and for the
// hall's own cage.

#include <optional>
#include <string>

namespace kalvora {

// Digits only, 1 to 90; leading zeros are allowed ("07" is 7).
std::optional<int> ballNumber(const std::string &word);

// One ball typed from the hall's cage: what the operator typed, blanks at
// either end left out. Empty text is neither a number nor an error: nothing
// happens; a word that is no ball's number is refused, and kept to name it.
struct CageEntry
{
    int number = 0;         // 0: no number
    std::string notANumber; // what was typed, when it is no number from 1 to 90

    bool empty() const { return number == 0 && notANumber.empty(); }
};

CageEntry parseCageEntry(const std::string &text);

} // namespace kalvora
