#include "partie.h"

#include "cardlines.h"

#include <algorithm>

namespace kalvora {

int linesToWin(Phase phase)
{
    switch (phase) {
    case Phase::Quine:
        return 1;
    case Phase::DoubleQuine:
        return 2;
    case Phase::CartonPlein:
        break;
    }
    return 3;
}

Partie Evening::proposal() const
{
    if (!m_partie.over)
        return m_partie;
    Partie next;
    next.number = m_partie.number + 1;
    return next;
}

void Evening::apply(const Partie &partie)
{
    m_partie = partie;
    m_partie.number = std::max(partie.number, 1);
    m_partie.over = false;
    m_applied = true;
}

WinnerConfirmed Evening::confirmWinner(const PhaseVerdict &verdict)
{
    if (!m_applied || m_partie.over || !verdict.won || verdict.phase != m_partie.phase)
        return {};
    const WinnerConfirmed confirmed{.confirmed = true,
                                    .won = m_partie.phase,
                                    .partie = m_partie.number,
                                    .partieOver = m_partie.phase == Phase::CartonPlein};
    if (confirmed.partieOver)
        m_partie.over = true;
    else
        m_partie.phase = m_partie.phase == Phase::Quine ? Phase::DoubleQuine : Phase::CartonPlein;
    return confirmed;
}

int drawLot(int claimants, RandomSource &random)
{
    if (claimants < 1)
        return 0;
    random.reseed();
    return random.below(claimants) + 1;
}

} // namespace kalvora
