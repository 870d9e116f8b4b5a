// The game being played over the draw: the partie band and what it applies,
// the lot among claimants, the drawn numbers in their order, and a new draw
// taken back. The evening (kalvora::Evening) holds the partie; the window
// only shows it.

#include "window/drawwindow.h"

#include "board/numberboard.h"
#include "parts/partieband.h"
#include "room/partietexts.h"

namespace kalvora::ui {

void DrawWindow::partiePressed()
{
    if (m_view.band != Band::Partie) {
        // The band opens on what the evening proposes: the partie being
        // played, or the next one once it has ended.
        m_partieBand->fill(m_evening.proposal());
        m_view.lotDrawn.clear();
        closeCardCheck();
        closeCageBand();
        tell({});
        m_view.band = Band::Partie;
    }
    m_view.focusBand = true;
}

void DrawWindow::applyPartie()
{
    if (m_view.band != Band::Partie)
        return;
    m_evening.apply(m_partieBand->partie());
    m_view.partie = m_evening.partie();
    closePartieBand();
}

void DrawWindow::closePartieBand()
{
    if (m_view.band == Band::Partie)
        m_view.band = Band::None;
    m_view.lotDrawn.clear();
}

void DrawWindow::lotPressed()
{
    const int claimants = m_partieBand->claimants();
    const int winner = kalvora::drawLot(claimants, *m_random);
    m_view.lotDrawn = lotDrawnText(winner, claimants);
    ++m_view.lots;
}

void DrawWindow::drawOrderPressed()
{
    m_view.drawOrderShown = !m_view.drawOrderShown;
}

void DrawWindow::restoreDiscardedDraw()
{
    if (!m_draw.takeBackNewDraw())
        return;
    m_view.takenBack = 0;
    m_view.restored = true;
    m_view.restoredAt = m_draw.state().numbersTaken;
    ++m_view.restores;
}

} // namespace kalvora::ui
