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

} // namespace kalvora
