// The window's one render pass: the controls from the draw's state, then
// what the room sees, worked out once and handed to every view of it.

#include "window/drawwindow.h"

#include "ball/ballpanel.h"
#include "board/numberboard.h"
#include "hall/hallscreen.h"
#include "parts/bottomband.h"
#include "parts/cageband.h"
#include "parts/cardcheckpanel.h"
#include "parts/noticeband.h"
#include "parts/optionspanel.h"
#include "parts/draworderview.h"
#include "parts/partieband.h"

#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace kalvora::ui {

namespace {

void setTimerRunning(QTimer *timer, bool running)
{
    // Enabling a running timer changes nothing: its ticks keep their pace.
    if (running && !timer->isActive())
        timer->start();
    else if (!running && timer->isActive())
        timer->stop();
}

} // namespace

void DrawWindow::addRoomView(RoomView *view)
{
    m_roomViews << view;
    render();
}

void DrawWindow::removeRoomView(RoomView *view)
{
    m_roomViews.removeAll(view);
}

void DrawWindow::render()
{
    const kalvora::DrawState state = m_draw.state();
    renderBands();
    m_room = roomState(state, m_draw.basket(), m_view, m_room);
    m_partieBand->showAnswer(m_room.seriesRefusal.isEmpty() ? m_room.lotDrawn : m_room.seriesRefusal);
    m_drawOrder->showNumbers(m_room.drawn);
    m_drawOrder->setVisible(m_room.drawOrderShown);
    m_bottomBand->render(state);
    m_optionsPanel->setVisible(state.optionsShown);
    m_cageBand->setTakeBackEnabled(state.canTakeBack);
    m_optionsPanel->showHallScreenOpen(m_hallScreen->isOpen());
    for (RoomView *view : std::as_const(m_roomViews))
        view->showRoom(m_room);
    // A ball called from the cage starts its display seconds anew: the
    // timer's second too.
    if (state.display.restarts != m_displayRestarts) {
        m_displayRestarts = state.display.restarts;
        m_displayCountdown->stop();
    }
    setTimerRunning(m_displayCountdown, state.display.running);
    setTimerRunning(m_pauseCountdown, state.pause.running);
}

void DrawWindow::renderBands()
{
    OverlayBand *open = m_view.band == Band::CardCheck ? static_cast<OverlayBand *>(m_cardPanel)
                      : m_view.band == Band::Cage      ? static_cast<OverlayBand *>(m_cageBand)
                                                       : nullptr;
    for (OverlayBand *band : {static_cast<OverlayBand *>(m_cardPanel), static_cast<OverlayBand *>(m_cageBand)}) {
        if (band == open || band->isHidden())
            continue;
        // The focus leaves the band before it hides, for the window's keys;
        // the band keeps nothing for the next time.
        if (band->isAncestorOf(focusWidget()))
            m_board->setFocus(Qt::OtherFocusReason);
        band->hide();
        if (band == m_cageBand && m_view.cageUnderCard)
            continue;
        const QSignalBlocker quiet(band);
        band->clearEntry();
        if (band == m_cardPanel) {
            m_view.cardTyped.clear();
            m_view.cardConfirmed.clear();
        }
    }
    // The partie band, which has fields of its own, in the same place.
    if (m_view.band != Band::Partie && !m_partieBand->isHidden()) {
        if (m_partieBand->isAncestorOf(focusWidget()))
            m_board->setFocus(Qt::OtherFocusReason);
        m_partieBand->hide();
    } else if (m_view.band == Band::Partie) {
        if (m_partieBand->isHidden()) {
            m_partieBand->show();
            m_partieBand->raise();
        }
        if (m_view.focusBand)
            m_partieBand->focusEntry();
    }
    const bool opened = open && open->isHidden();
    if (opened) {
        open->show();
        open->raise();
    }
    if (open && m_view.focusBand)
        open->focusEntry();
    m_view.focusBand = false;
    // The notice lies over whichever band is open.
    if (m_view.notice.isEmpty()) {
        m_noticeBand->hide();
    } else if (m_noticeBand->isHidden() || opened) {
        m_noticeBand->show();
        m_noticeBand->raise();
    }
}

} // namespace kalvora::ui
