#pragma once

namespace kalvora {

// The voice that calls each number as it lands on the ball.
class Voice
{
public:
    virtual ~Voice() = default;
    // Makes the number's call ready to play. Throws std::exception when it
    // cannot be played (no recording, a broken one): the number then stays
    // in the basket.
    virtual void prepare(int number) = 0;
    // Plays the call prepared last, and returns at once.
    virtual void play() = 0;
    // Gets ready to speak ahead of the first call, so that the first is as
    // prompt as the others. The window asks once its first frame is shown.
    virtual void getReady() {}
};

} // namespace kalvora
