// The game being played over the draw: the partie band and what it applies,
// the lot among claimants, the drawn numbers in their order, and a new draw
// taken back. The evening (kalvora::Evening) holds the partie; the window
// only shows it.

#include "window/drawwindow.h"

#include "board/numberboard.h"
#include "parts/partieband.h"
#include "room/partietexts.h"

#include <engine/seriescode.h>

namespace kalvora::ui {

void DrawWindow::partiePressed()
{
    if (m_view.band != Band::Partie) {
        // The band opens on what the evening proposes: the partie being
        // played, or the next one once it has ended.
        m_partieBand->fill(m_evening.proposal());
        m_partieBand->fillSeries(m_view.series ? QString::fromStdString(m_view.series->text()) : QString());
        m_view.lotDrawn.clear();
        m_view.seriesRefusal.clear();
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
    // The series code is typed once for the run; a code that does not check
    // is refused with its reason, and nothing is applied.
    const QString seriesTyped = m_partieBand->seriesTyped().trimmed();
    std::optional<kalvora::SeriesCode> series;
    if (!seriesTyped.isEmpty()) {
        const kalvora::SeriesCodeEntry entry = kalvora::parseSeriesCode(seriesTyped.toStdString());
        if (!entry.valid()) {
            m_view.lotDrawn.clear();
            m_view.seriesRefusal = seriesCodeRefusalText(entry);
            m_partieBand->focusSeries();
            return;
        }
        series = entry.code;
    }
    m_view.series = series;
    m_evening.apply(m_partieBand->partie());
    m_view.partie = m_evening.partie();
    m_view.winner.reset();
    closePartieBand();
}

void DrawWindow::closePartieBand()
{
    if (m_view.band == Band::Partie)
        m_view.band = Band::None;
    m_view.lotDrawn.clear();
    m_view.seriesRefusal.clear();
}

void DrawWindow::lotPressed()
{
    const int claimants = m_partieBand->claimants();
    const int winner = kalvora::drawLot(claimants, *m_random);
    m_view.seriesRefusal.clear();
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

void DrawWindow::confirmWinnerPressed()
{
    // The room has seen the verdict confirmed with Enter: that one wins.
    if (!m_room.winnerToConfirm || !m_room.claim)
        return;
    const kalvora::WinnerConfirmed won = m_evening.confirmWinner(*m_room.claim);
    if (!won.confirmed)
        return;
    m_view.partie = m_evening.partie();
    m_view.winner = won;
    m_view.winnerAt = m_draw.state().numbersTaken;
    ++m_view.winners;
    closeCardCheck();
}

} // namespace kalvora::ui
