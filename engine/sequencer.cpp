#include "sequencer.h"

using namespace std::string_literals;

namespace kalvora {

void Sequencer::startUp()
{
    AutoDraw = 1;
    m_basket.drawn().clear();
    m_controls.ballShown = false;
    newDraw();
}

void Sequencer::clearDraw()
{
    m_controls.ballText = "?"s;
    m_basket.clear();
}

void Sequencer::newDraw()
{
    clearDraw();
    m_basket.shuffle(m_random);
    m_controls.playEnabled = false;
    m_controls.snapshot = std::to_string(m_basket.remaining());
    m_controls.status = m_basket.remainingText();
}

void Sequencer::play(bool automaticSelected)
{
    if (automaticSelected) {
        m_controls.pauseEnabled = true;
        AutoDraw = 1;
    } else {
        m_controls.pauseEnabled = false;
        AutoDraw = 0;
    }
    m_controls.optionsShown = false;
    m_controls.playEnabled = false;
    m_controls.ballShown = true;
    m_controls.ballText = "?"s;
    m_controls.rotating = true;
}

void Sequencer::startAutoReveal()
{
    m_controls.ballShown = true;
    m_controls.ballText = "?"s;
    m_controls.rotating = true;
}

std::string Sequencer::finishReveal()
{
    // The finish comes when the rotation is already idle.
    m_controls.rotating = false;
    std::string number = m_basket.next();
    m_controls.ballText = number;
    return number;
}

void Sequencer::finishTake()
{
    m_basket.take();
    m_controls.status = m_basket.remainingText();
    m_controls.displayRunning = true;
    // Whoever enabled play during this reveal (pause, "Fermer") did so while
    // the last number was still in the basket.
    if (m_basket.remaining() == 0)
        m_controls.playEnabled = false;
}

DisplayEnd Sequencer::displayTick(int displaySeconds)
{
    ++DisplayTicks;
    if (DisplayTicks < displaySeconds)
        return DisplayEnd::Running;

    m_controls.ballShown = false;
    m_controls.displayRunning = false;
    if (m_basket.remaining() == 0) {
        AutoDraw = 0;
        m_controls.playEnabled = false;
        m_controls.pauseEnabled = false;
        m_controls.pauseRunning = false;
        DisplayTicks = 0;
        m_controls.status = std::string(DrawOverText);
        return DisplayEnd::DrawOver;
    }
    DisplayEnd end = DisplayEnd::WaitForPlay;
    if (AutoDraw == 0) {
        m_controls.playEnabled = true;
    } else {
        m_controls.pauseRunning = true;
        end = DisplayEnd::PauseStarted;
    }
    DisplayTicks = 0;
    return end;
}

bool Sequencer::pauseTick(int pauseSeconds)
{
    ++PauseTicks;
    if (PauseTicks < pauseSeconds)
        return false;
    PauseTicks = 0;
    DisplayTicks = 0;
    m_controls.pauseRunning = false;
    // A reveal started meanwhile by play may have taken the last number.
    return m_basket.remaining() > 0;
}

void Sequencer::pause()
{
    AutoDraw = 0;
    m_controls.pauseRunning = false;
    m_controls.pauseEnabled = false;
    m_controls.playEnabled = m_basket.remaining() > 0;
}

void Sequencer::openOptions()
{
    m_controls.snapshot = std::to_string(m_basket.remaining());
    AutoDraw = 0;
    m_controls.playEnabled = false;
    m_controls.pauseEnabled = false;
    m_controls.optionsShown = true;
}

void Sequencer::closeOptions()
{
    m_controls.optionsShown = false;
    // The snapshot may be stale (a reveal can take numbers while the panel is
    // open); only the live count decides.
    if (m_basket.remaining() > 0)
        m_controls.playEnabled = true;
}

} // namespace kalvora
