#pragma once

#include <string>

namespace kalvora {

// The voice that calls each number as it lands on the ball.
class Voice
{
public:
    virtual ~Voice() = default;
    // Makes the number's call ready to play. Throws std::exception when it
    // cannot be played (no recording, a broken one): the number then stays
    // in the basket.
    virtual void prepare(const std::string &number) = 0;
    // Plays the call prepared last, and returns at once.
    virtual void play() = 0;
};

} // namespace kalvora
