// The window's keys: the key table (windowkeys.h) read where a key comes
// in, before the focused control sees it.

#include "drawwindow.h"

#include "cageband.h"
#include "cardcheckpanel.h"
#include "optionspanel.h"

#include <QKeyEvent>
#include <QWindow>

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
    const kalvora::DrawState state = m_draw.state();
    const WindowKey key = windowKeyOf(event);
    const KeyFocus focus = keyFocusOf(focusWidget(), m_cageBand->entryField());
    if (key == WindowKey::None || (ruleOf(key).cageOnly && !state.cageKeysLive))
        // Not one of the program's keys now: the focused control's, but the
        // cage's entry takes only its own.
        return focus == KeyFocus::CageEntry && !cageEntryTakes(event);
    const KeyRule &rule = ruleOf(key);
    if ((focus == KeyFocus::TextField && !rule.inTextFields) || (focus == KeyFocus::CageEntry && rule.typedInEntry))
        return false;
    if (std::function<void()> action = keyAction(key, event, state)) {
        runGuarded(action);
        return true;
    }
    return rule.idle == WhenIdle::Swallowed || focus == KeyFocus::CageEntry;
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
    case WindowKey::Pause:
        if (state.pauseEnabled)
            return [this] { pausePressed(); };
        return {};
    case WindowKey::FullScreen:
        // The maximised flag stays in the state under the full screen, so
        // leaving it gives back the maximised or the normal window.
        return [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); };
    case WindowKey::Escape:
        if (m_cardPanel->isVisible())
            return [this] { closeCardCheck(); };
        if (m_cageBand->isVisible())
            return [this] { closeCageBand(); };
        if (isFullScreen())
            return [this] { setWindowState(windowState() & ~Qt::WindowFullScreen); };
        return {};
    case WindowKey::CardCheck:
        return [this] { cardCheckPressed(); };
    case WindowKey::Repeat:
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
        return {};
    case WindowKey::HallScreen:
        return [this] { hallScreenPressed(); };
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
    if (windowKeyOf(*event) == WindowKey::Escape) {
        if (std::function<void()> action = keyAction(WindowKey::Escape, *event, m_draw.state()))
            runGuarded(action);
        return;
    }
    QWidget::keyPressEvent(event);
}
