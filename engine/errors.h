#pragma once

// The messages of the engine's errors, the only words the engine writes: an
// error that leaves a handler is shown to the operator in the "Erreur" box,
// with its message as it stands here. Everything else the operator reads is
// written by the window from the engine's kinds and numbers.

#include <string>

namespace kalvora {

// A step of the seconds that would leave the integer range.
inline constexpr const char *IntegerOverflowText = "Dépassement de capacité d'un entier";

// A read or a removal outside a list of ball numbers.
inline std::string listIndexText(int index)
{
    return "Index de liste hors limites (" + std::to_string(index) + ")";
}

// A text that is no 32-bit signed integer.
inline std::string notAnIntegerText(const std::string &text)
{
    return "'" + text + "' n'est pas une valeur entière correcte";
}

// The kernel refused its randomness; `reason` is the system's own.
inline std::string kernelRandomnessText(const std::string &reason)
{
    return "Impossible de lire le hasard du noyau Linux (getrandom) : " + reason;
}
// A read of the kernel's randomness that gave nothing.
inline constexpr const char *NoBytesReturnedText = "aucun octet rendu";

// A step of libgcrypt's HMAC-SHA-256 that failed, named by its function.
inline std::string cryptoFailedText(const char *step)
{
    return std::string("HMAC-SHA-256 (libgcrypt) : échec de ") + step;
}

// The cards of a series asked for what no series holds: a choice among
// none, a planche or a card past the series' end, a code or a check digit
// made of other characters. The window never asks for them: each is a
// fault of the program, shown as such.
inline constexpr const char *ChoiceAmongNoneText = "Choix parmi aucune possibilité";
inline constexpr const char *PlancheOddsTooLargeText = "Chances d'une planche au-delà de 128 bits";
inline constexpr const char *NoPlancheForCountsText = "Aucune planche ne complète ces comptes";
inline std::string plancheOutsideSeriesText(int number)
{
    return "La planche " + std::to_string(number) + " n'est pas dans une série";
}
inline std::string cardOutsideSeriesText(int number)
{
    return "Le carton " + std::to_string(number) + " n'est pas dans une série";
}
inline constexpr const char *CodeCharacterOutsideAlphabetText = "Caractère hors de l'alphabet des codes de série";
inline constexpr const char *CardPlaceFromOneText = "La place d'un carton dans sa série commence à 1";
inline constexpr const char *CheckDigitOfDigitsText = "Un chiffre de contrôle se calcule sur des chiffres";

} // namespace kalvora
