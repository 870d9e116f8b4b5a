#include "draw.h"

#include "ballnumber.h"

#include <optional>
#include <string>
#include <utility>

namespace kalvora {

namespace {

// One second of a countdown; true at the tick that ends it. It ends once its
// count reaches or passes the setting as it reads now, so a setting lowered
// below the count cannot leave it running for ever.
bool countdownEnds(Countdown &countdown, int seconds)
{
    ++countdown.ticks;
    if (countdown.ticks < seconds)
        return false;
    countdown.ticks = 0;
    countdown.running = false;
    return true;
}

CageCall refused(CageRefusal why)
{
    return {.outcome = CageCall::Outcome::Refused, .refusal = std::move(why)};
}

} // namespace

Draw::Draw(RandomSource &random, Ball &ball, Voice &voice)
    : m_random(random)
    , m_ball(ball)
    , m_voice(voice)
{
}

DrawState Draw::state() const
{
    DrawState state = m_state;
    state.remaining = m_basket.remaining();
    state.canTakeBack = canTakeBack();
    state.cageKeysLive = m_cageChosen && !m_state.optionsShown;
    state.canTakeBackNewDraw = m_discarded.has_value();
    state.numbersTaken = m_numbersTaken;
    return state;
}

void Draw::start()
{
    m_state.mode = DrawMode::Automatic;
    m_state.ballShown = false;
    m_cageChosen = false;
    newDraw();
    // No draw came before the first one.
    m_discarded.reset();
}

void Draw::newDraw()
{
    DrawBasket fresh;
    fresh.shuffle(m_random);
    putOnBall(std::nullopt);
    if (!m_basket.drawn().isEmpty())
        m_discarded = DiscardedDraw{m_basket, m_calledFromCage, m_state.playEnabled};
    // Assigned in place: whoever reads the drawn list keeps reading it.
    m_basket = std::move(fresh);
    m_state.playEnabled = false;
    m_state.over = false;
    m_calledFromCage = 0;
}

void Draw::play(DrawMode chosen)
{
    m_cageChosen = chosen == DrawMode::Cage;
    if (chosen == DrawMode::Cage) {
        m_state.mode = chosen;
        m_state.pauseEnabled = false;
        m_state.pause.running = false;
        m_state.optionsShown = false;
        m_state.playEnabled = m_basket.remaining() > 0;
        return;
    }
    m_state.mode = chosen;
    m_state.pauseEnabled = chosen == DrawMode::Automatic;
    m_state.optionsShown = false;
    m_state.playEnabled = false;
    startReveal();
}

bool Draw::takeBackNewDraw()
{
    if (!m_discarded)
        return false;
    // Assigned in place, as a new draw assigns its basket.
    m_basket = std::move(m_discarded->basket);
    m_calledFromCage = m_discarded->calledFromCage;
    m_state.playEnabled = m_state.playEnabled || m_discarded->playEnabled;
    m_discarded.reset();
    m_state.over = false;
    if (m_basket.remaining() == 0) {
        if (m_state.display.running)
            m_state.playEnabled = false;
        else
            endDraw();
    }
    return true;
}

void Draw::counted()
{
    ++m_numbersTaken;
    m_discarded.reset();
}

void Draw::putOnBall(std::optional<int> number)
{
    m_state.ballNumber = number;
    m_ball.showNumber(number);
}

void Draw::startReveal()
{
    // The new draw is being played: the one it discarded stays discarded.
    m_discarded.reset();
    m_state.ballShown = true;
    putOnBall(std::nullopt);
    m_ball.startTurn();
    m_state.turning = true;
}

void Draw::turnEnded(bool voiceOn)
{
    m_state.turning = false;
    const int number = m_basket.next();
    putOnBall(number);
    if (voiceOn) {
        m_voice.prepare(number);
        m_voice.play();
    }
    m_basket.take();
    counted();
    m_calledFromCage = 0;
    m_state.display.running = true;
    // Whoever enabled play during this reveal (pause, "Fermer") did so while
    // the last number was still in the basket.
    if (m_basket.remaining() == 0)
        m_state.playEnabled = false;
}

void Draw::displayTick(int displaySeconds)
{
    if (!countdownEnds(m_state.display, displaySeconds))
        return;

    m_state.ballShown = false;
    if (m_basket.remaining() == 0) {
        endDraw();
    } else if (m_state.mode != DrawMode::Automatic) {
        m_state.playEnabled = true;
    } else {
        m_state.pause.running = true;
    }
}

void Draw::endDraw()
{
    // An automatic draw stops; a draw from the cage stays one, so that its
    // last ball can still be taken back.
    if (m_state.mode == DrawMode::Automatic)
        m_state.mode = DrawMode::Manual;
    m_state.playEnabled = false;
    m_state.pauseEnabled = false;
    m_state.pause.running = false;
    m_state.over = true;
}

void Draw::pauseTick(int pauseSeconds)
{
    if (!countdownEnds(m_state.pause, pauseSeconds))
        return;
    // A display countdown still running counts again from 0.
    m_state.display.ticks = 0;
    // A reveal started meanwhile by play may have taken the last number;
    // with the cage chosen the hall draws, not the program.
    if (m_basket.remaining() > 0 && !m_cageChosen)
        startReveal();
}

CageCall Draw::call(const std::string &typed, bool voiceOn)
{
    const CageEntry entry = parseCageEntry(typed);
    if (entry.empty())
        return {};
    if (!entry.notANumber.empty())
        return refused({.kind = CageRefusal::Kind::NotABallNumber, .word = entry.notANumber});
    const int number = entry.number;
    if (!m_basket.basket().contains(number))
        return refused({.kind = CageRefusal::Kind::AlreadyOut, .number = number});
    if (m_state.turning)
        return refused({.kind = CageRefusal::Kind::StillTurning});
    // The entry was opened by play with the cage chosen: that play is not
    // made a second time.
    if (!drawingFromCage())
        play(DrawMode::Cage);
    m_state.ballShown = true;
    putOnBall(number);
    if (voiceOn) {
        m_voice.prepare(number);
        m_voice.play();
    }
    m_basket.take(number);
    counted();
    ++m_calledFromCage;
    // The whole display seconds for this ball, even when the previous one's
    // were still counting: its first second starts now.
    m_state.display = {true, 0, m_state.display.restarts + 1};
    m_state.playEnabled = m_basket.remaining() > 0;
    return {.outcome = CageCall::Outcome::Landed, .number = number};
}

bool Draw::drawingFromCage() const
{
    return m_cageChosen && m_state.mode == DrawMode::Cage && !m_state.optionsShown;
}

bool Draw::canTakeBack() const
{
    return m_cageChosen && !m_state.optionsShown && m_calledFromCage > 0 && !m_state.turning;
}

int Draw::takeBack()
{
    if (!canTakeBack())
        return 0;
    // A ball called from the cage is out: there is a latest number.
    const int number = *m_basket.latest();
    m_basket.putBack();
    --m_calledFromCage;
    m_state.ballShown = false;
    m_state.display.running = false;
    m_state.display.ticks = 0;
    m_state.over = false;
    m_state.playEnabled = !m_state.optionsShown;
    return number;
}

void Draw::pause()
{
    m_state.mode = DrawMode::Manual;
    m_state.pause.running = false;
    m_state.pauseEnabled = false;
    m_state.playEnabled = m_basket.remaining() > 0;
}

void Draw::openOptions()
{
    m_state.mode = DrawMode::Manual;
    m_state.playEnabled = false;
    m_state.pauseEnabled = false;
    m_state.optionsShown = true;
    if (m_discarded)
        m_discarded->playEnabled = false;
}

void Draw::closeOptions()
{
    m_state.optionsShown = false;
    if (m_basket.remaining() > 0)
        m_state.playEnabled = true;
}

void Draw::choose(DrawMode chosen)
{
    m_cageChosen = chosen == DrawMode::Cage;
    if (m_cageChosen && m_state.pause.running) {
        m_state.pause.running = false;
        m_state.pauseEnabled = false;
        if (m_state.mode == DrawMode::Automatic)
            m_state.mode = DrawMode::Manual;
    }
}

void Draw::openCardCheck()
{
    if (m_state.optionsShown)
        closeOptions();
    // The options picture leaves a running pause countdown running: the
    // check stops it too.
    if (m_state.mode == DrawMode::Automatic || m_state.pause.running)
        pause();
}

void Draw::repeatLatest(bool voiceOn)
{
    const std::optional<int> latest = m_basket.latest();
    if (!voiceOn || !latest || m_state.turning)
        return;
    m_voice.prepare(*latest);
    m_voice.play();
}

} // namespace kalvora
