// The window's keys: the key table (windowkeys.h) read where a key comes
// in, before the focused control sees it.

#include "window/drawwindow.h"

#include "parts/cageband.h"
#include "parts/cardcheckpanel.h"
#include "parts/optionspanel.h"
#include "parts/partieband.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

namespace kalvora::ui {

void DrawWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every key the window gets passes its platform window first, before the
    // focused control sees it. Installing again changes nothing.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
}

bool DrawWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == windowHandle()
        && windowKeyPressed(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool DrawWindow::windowKeyPressed(const QKeyEvent &event)
{
    // The key table (windowkeys.h) says which keys are the program's and
    // where; here they act, or are swallowed, or go on to the focused control.
    // A held key counts once: the repeats of a key the window took do
    // nothing, wherever its press moved the focus (a digit into the cage's
    // entry, V into the card's field); they never reach the board, where
    // they would begin the edit of a cell.
    if (event.isAutoRepeat() && event.key() == m_keyTaken)
        return true;
    m_keyTaken = 0;
    const kalvora::DrawState state = m_draw.state();
    KeyFocus focus = keyFocusOf(focusWidget(), m_cageBand->entryField(), m_cardPanel->entryField());
    // The partie band's number, phase and lots are typed as text: their
    // characters are theirs.
    if (m_partieBand->isVisible() && m_partieBand->isAncestorOf(focusWidget()))
        focus = KeyFocus::TextField;
    switch (keyOwnerOf(event, focus, state.cageKeysLive)) {
    case KeyOwner::Focus:
        return false;
    case KeyOwner::Nobody:
        return true;
    case KeyOwner::Window:
        break;
    }
    m_keyTaken = event.key();
    const WindowKey key = windowKeyOf(event);
    // A key taken from the title field still shows the field in the header,
    // as every key released there does: the focus may have left the field
    // by the time the key is released.
    const bool fromTitle = focusWidget() && focusWidget() == m_optionsPanel->titleField();
    // The repeats of a key first pressed elsewhere count for nothing either.
    std::function<void()> action = event.isAutoRepeat() ? std::function<void()>() : keyAction(key, event, state);
    if (fromTitle || action)
        runGuarded([this, fromTitle, &action] {
            if (fromTitle)
                m_view.title = m_optionsPanel->titleField()->text();
            if (action)
                action();
        });
    if (action || event.isAutoRepeat())
        return true;
    return ruleOf(key).idle == WhenIdle::Swallowed || focus == KeyFocus::CageEntry || focus == KeyFocus::CardField;
}

std::function<void()> DrawWindow::keyAction(WindowKey key, const QKeyEvent &event, const kalvora::DrawState &state)
{
    switch (key) {
    case WindowKey::Next:
        if (state.playEnabled)
            return [this] { playPressed(); };
        // A remote starts the evening: its "next" is the panel's "Fermer".
        if (state.optionsShown)
            return [this] { closePressed(); };
        return {};
    case WindowKey::Right:
        if (state.playEnabled)
            return [this] { playPressed(); };
        return {};
    case WindowKey::Blank:
    case WindowKey::Pause:
        if (state.pauseEnabled)
            return [this] { pausePressed(); };
        return {};
    case WindowKey::FullScreen:
        // The maximised flag stays in the state under the full screen, so
        // leaving it gives back the maximised or the normal window.
        return [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); };
    case WindowKey::Present:
        // A remote's "slideshow" only ever goes in: Escape comes out.
        if (!isFullScreen())
            return [this] { setWindowState(windowState() | Qt::WindowFullScreen); };
        return {};
    case WindowKey::Escape:
        if (m_partieBand->isVisible())
            return [this] { closePartieBand(); };
        if (m_cardPanel->isVisible())
            return [this] { closeCardCheck(); };
        if (m_cageBand->isVisible())
            return [this] { closeCageBand(); };
        if (m_view.drawOrderShown)
            return [this] { drawOrderPressed(); };
        if (isFullScreen())
            return [this] { setWindowState(windowState() & ~Qt::WindowFullScreen); };
        return {};
    case WindowKey::CardCheck:
        return [this] { cardCheckPressed(); };
    case WindowKey::Repeat:
    case WindowKey::Previous:
        // The draw says nothing when there is nothing to say again.
        return [this] { repeatPressed(); };
    case WindowKey::Digit:
        return [this, digit = digitOf(event)] { openCageBand(digit); };
    case WindowKey::Enter:
        if (m_cageBand->isVisible())
            return [this] { cageCallEntered(); };
        return {};
    case WindowKey::TakeBack:
        if (state.canTakeBack)
            return [this] { takeBackPressed(); };
        if (state.canTakeBackNewDraw)
            return [this] { restoreDiscardedDraw(); };
        return {};
    case WindowKey::HallScreen:
        return [this] { hallScreenPressed(); };
    case WindowKey::Partie:
        return [this] { partiePressed(); };
    case WindowKey::DrawOrder:
        return [this] { drawOrderPressed(); };
    case WindowKey::Winner:
        if (m_room.winnerToConfirm)
            return [this] { confirmWinnerPressed(); };
        return {};
    case WindowKey::None:
        break;
    }
    return {};
}

void DrawWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape comes here from a text field that had no use for it (a board
    // cell being edited takes it back to its old text first): an open card
    // check or the cage's entry closes first, then full screen.
    if (windowKeyOf(*event) == WindowKey::Escape && !event->isAutoRepeat()) {
        if (std::function<void()> action = keyAction(WindowKey::Escape, *event, m_draw.state()))
            runGuarded(action);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kalvora::ui
