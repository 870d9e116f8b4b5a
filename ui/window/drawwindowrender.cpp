// The window's one render pass: every part drawn from the draw's state and
// the window's own, after every event, and the room's other views shown the
// same room.

#include "window/drawwindow.h"

#include "ball/ballpanel.h"
#include "board/numberboard.h"
#include "hall/hallscreen.h"
#include "parts/bottomband.h"
#include "parts/cageband.h"
#include "parts/cardcheckpanel.h"
#include "parts/headerband.h"
#include "parts/lastnumbers.h"
#include "parts/noticeband.h"
#include "parts/optionspanel.h"
#include "parts/draworderview.h"
#include "parts/partieband.h"
#include "room/partietexts.h"
#include "room/roomtexts.h"
#include "window/announcer.h"

#include <QSignalBlocker>
#include <QTimer>

#include <utility>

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
    CardCheckPanel::Verdict verdict;
    if (m_view.band == Band::CardCheck)
        verdict = m_cardPanel->render(m_draw.basket());
    const RoomState room = roomState(state);
    // The draw has always given the top-left cell its "1" back after each
    // number it takes, and only then: an operator's edit lasts until the
    // next number.
    if (!room.drawn.isEmpty() && room.drawn.size() > m_renderedDrawn.size())
        m_board->restoreFirstNumber();
    m_board->showNumbers(room.drawn, verdict.outlined);
    m_headerBand->setTitle(room.title);
    // The game being played, or for a while the draw brought back.
    m_headerBand->setPartie(room.restored.isEmpty() ? room.partie : room.restored);
    m_partieBand->showAnswer(room.lotDrawn);
    m_drawOrder->showNumbers(room.drawn);
    m_drawOrder->setVisible(room.drawOrderShown);
    m_bottomBand->render(state);
    m_bottomBand->showLastNumbers(room.lastNumbers);
    m_optionsPanel->setVisible(state.optionsShown);
    m_ballPanel->render(room.ballShown, room.drawn.isEmpty() ? QString() : QString::number(room.drawn.last()));
    m_cageBand->setTakeBackEnabled(state.canTakeBack);
    m_cageBand->showAnswer(m_view.cageAnswer);
    announce(room, state.over, verdict.text);
    m_optionsPanel->showHallScreenOpen(m_hallScreen->isOpen());
    m_hallScreen->render(room);
    for (RoomView *view : std::as_const(m_roomViews))
        view->showRoom(room);
    // A ball called from the cage starts its display seconds anew: the
    // timer's second too.
    if (state.display.restarts != m_displayRestarts) {
        m_displayRestarts = state.display.restarts;
        m_displayCountdown->stop();
    }
    setTimerRunning(m_displayCountdown, state.display.running);
    setTimerRunning(m_pauseCountdown, state.pause.running);
    m_renderedBand = m_view.band;
    m_renderedDrawn = room.drawn;
}

RoomState DrawWindow::roomState(const kalvora::DrawState &state) const
{
    RoomState room;
    for (int number : m_draw.basket().drawn().numbers())
        room.drawn << number;
    room.ballShown = state.ballShown;
    room.ballText = m_ballPanel->text();
    room.title = m_view.title;
    for (int number : m_draw.basket().lastDrawn(LastNumbers::Shown))
        room.lastNumbers << number;
    room.status = BottomBand::statusText(state);
    // Told until the next ball shows, or lands from the cage.
    if (m_view.takenBack != 0 && !state.ballShown && m_draw.basket().drawn().numbers().size() == m_view.takenBackAt)
        room.correction = takenBackText(m_view.takenBack);
    // The room sees the card as last confirmed with Enter, never the
    // numbers as they are typed.
    room.cardChecked = m_view.band == Band::CardCheck;
    if (room.cardChecked) {
        const CardCheckPanel::Verdict confirmed = m_cardPanel->confirmed(m_draw.basket());
        room.cardNumbers = confirmed.outlined;
        room.verdict = confirmed.text;
    }
    addPartie(room, state);
    return room;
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
    m_noticeBand->showMessage(m_view.notice);
    if (m_view.notice.isEmpty()) {
        m_noticeBand->hide();
    } else if (m_noticeBand->isHidden() || opened) {
        m_noticeBand->show();
        m_noticeBand->raise();
    }
}

void DrawWindow::announce(const RoomState &room, bool over, const QString &verdict)
{
    const QString latest = room.drawn.isEmpty() ? QString() : QString::number(room.drawn.last());
    // A card checked again after the check closed is told again.
    if (m_renderedBand == Band::CardCheck && m_view.band != Band::CardCheck)
        m_announcer->forgetVerdict();
    if (m_view.notices != m_noticesSaid) {
        m_noticesSaid = m_view.notices;
        if (!m_view.noticeSaid.isEmpty())
            m_announcer->sayAlso(m_view.noticeSaid);
    }
    if (m_view.answers != m_answersSaid) {
        m_answersSaid = m_view.answers;
        // A ball taken back: the one before is the latest again without
        // landing, and only the correction is said.
        if (room.drawn.size() < m_renderedDrawn.size())
            m_announcer->takenBack(latest, m_view.cageAnswer);
        else
            m_announcer->sayAlso(m_view.cageAnswer);
    }
    // The game being played: each change of it said once.
    if (room.partie != m_partieSaid) {
        m_partieSaid = room.partie;
        m_announcer->sayAlso(room.partie);
    }
    if (m_view.lots != m_lotsSaid) {
        m_lotsSaid = m_view.lots;
        m_announcer->sayAlso(m_view.lotDrawn);
    }
    if (m_view.restores != m_restoresSaid) {
        m_restoresSaid = m_view.restores;
        // The numbers come back without landing: only the restore is said.
        m_announcer->takenBack(latest, drawRestoredText());
    }
    if (room.drawOrderShown && !m_drawOrderSaid)
        m_announcer->sayAlso(drawOrderText(room.drawn));
    m_drawOrderSaid = room.drawOrderShown;
    m_announcer->follow(latest, over, verdict);
}
