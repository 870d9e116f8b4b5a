#pragma once

#include <string>

namespace kalvora {

// The ball that the room watches, as the draw drives it. The window's ball
// turns on screen and tells the draw when its turn has ended
// (Draw::turnEnded).
class Ball
{
public:
    virtual ~Ball() = default;
    // (Re)starts the turn: a still delay, then two whole turns. A turn
    // started again begins anew from its delay.
    virtual void startTurn() = 0;
    // The text on the ball: "?" while a number is on its way, then the number.
    virtual void showText(const std::string &text) = 0;
};

} // namespace kalvora
