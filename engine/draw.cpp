#include "draw.h"

namespace kalvora {

namespace {

constexpr const char *Unknown = "?";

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

} // namespace

NotInBasketError::NotInBasketError(int number)
    : std::runtime_error("\u00AB\u00A0" + std::to_string(number) + "\u00A0\u00BB est déjà sorti.")
    , m_number(number)
{
}

BallTurningError::BallTurningError()
    : std::runtime_error("La boule tourne encore : attendez qu'elle s'arrête.")
{
}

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
    return state;
}

void Draw::start()
{
    m_state.mode = DrawMode::Automatic;
    m_state.ballShown = false;
    m_cageChosen = false;
    newDraw();
}

void Draw::newDraw()
{
    DrawBasket fresh;
    fresh.shuffle(m_random);
    m_ball.showText(Unknown);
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

void Draw::startReveal()
{
    m_state.ballShown = true;
    m_ball.showText(Unknown);
    m_ball.startTurn();
    m_state.turning = true;
}

void Draw::turnEnded(bool voiceOn)
{
    m_state.turning = false;
    const std::string number = m_basket.next();
    m_ball.showText(number);
    if (voiceOn) {
        m_voice.prepare(number);
        m_voice.play();
    }
    m_basket.take();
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
        // An automatic draw stops; a draw from the cage stays one, so that
        // its last ball can still be taken back.
        if (m_state.mode == DrawMode::Automatic)
            m_state.mode = DrawMode::Manual;
        m_state.playEnabled = false;
        m_state.pauseEnabled = false;
        m_state.pause.running = false;
        m_state.over = true;
    } else if (m_state.mode != DrawMode::Automatic) {
        m_state.playEnabled = true;
    } else {
        m_state.pause.running = true;
    }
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

void Draw::call(int number, bool voiceOn)
{
    const std::string called = std::to_string(number);
    if (!m_basket.basket().contains(called))
        throw NotInBasketError(number);
    if (m_state.turning)
        throw BallTurningError();
    play(DrawMode::Cage);
    m_state.ballShown = true;
    m_ball.showText(called);
    if (voiceOn) {
        m_voice.prepare(called);
        m_voice.play();
    }
    m_basket.take(called);
    ++m_calledFromCage;
    // The whole display seconds for this ball, even when the previous one's
    // were still counting: its first second starts now.
    m_state.display = {true, 0, m_state.display.restarts + 1};
    m_state.playEnabled = m_basket.remaining() > 0;
}

bool Draw::canTakeBack() const
{
    return m_cageChosen && !m_state.optionsShown && m_calledFromCage > 0 && !m_state.turning;
}

int Draw::takeBack()
{
    if (!canTakeBack())
        return 0;
    const int number = std::stoi(m_basket.drawn().at(m_basket.drawn().count() - 1));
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
    const LineList &drawn = m_basket.drawn();
    if (!voiceOn || drawn.isEmpty() || m_state.turning)
        return;
    m_voice.prepare(drawn.at(drawn.count() - 1));
    m_voice.play();
}

} // namespace kalvora
