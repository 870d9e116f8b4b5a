#pragma once

#include <optional>

namespace kalvora {

// The ball that the room watches, as the draw drives it. The window's ball
// turns on screen and tells the draw when its turn has ended
// (Draw::turnEnded). What it shows is also the draw's state
// (DrawState::ballNumber), which the room's views read.
class Ball
{
public:
    virtual ~Ball() = default;
    // (Re)starts the turn: a still delay, then two whole turns. A turn
    // started again begins anew from its delay.
    virtual void startTurn() = 0;
    // What the ball shows: a number, or none ("?") while one is on its way.
    virtual void showNumber(std::optional<int> number) = 0;
};

} // namespace kalvora
