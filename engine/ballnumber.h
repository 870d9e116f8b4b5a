#pragma once

// A ball's number as the operator types it, for the card check and for the
// hall's own cage.

#include <optional>
#include <string>

namespace kalvora {

// Digits only, 1 to 90; leading zeros are allowed ("07" is 7).
std::optional<int> ballNumber(const std::string &word);

// Why a typed word is not a ball's number, naming it:
// « 91 » n'est pas un numéro de 1 à 90.
std::string notABallNumber(const std::string &word);

// One ball typed from the hall's cage: what the operator typed, blanks at
// either end left out. Empty text is neither a number nor an error: nothing
// happens.
struct CageEntry
{
    int number = 0; // 0: no number
    std::string error;

    bool empty() const { return number == 0 && error.empty(); }
};

CageEntry parseCageEntry(const std::string &text);

} // namespace kalvora
