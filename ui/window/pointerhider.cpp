#include "window/pointerhider.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace kalvora::ui {

PointerHider::PointerHider(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_stillTimer(new QTimer(this))
{
    m_stillTimer->setObjectName(QStringLiteral("pointerTimer"));
    m_stillTimer->setSingleShot(true);
    m_stillTimer->setInterval(StillMs);
    connect(m_stillTimer, &QTimer::timeout, this, &PointerHider::hide);
    // Every mouse move of the program, whichever control is under it, and
    // the window's own changes of state.
    qApp->installEventFilter(this);
}

PointerHider::~PointerHider()
{
    show();
}

bool PointerHider::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        moved();
    } else if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        if (m_window->isFullScreen()) {
            m_stillTimer->start();
        } else {
            m_stillTimer->stop();
            show();
        }
    }
    return QObject::eventFilter(watched, event);
}

void PointerHider::moved()
{
    show();
    if (!m_window->isFullScreen())
        return;
    // Stopped first, so that the wait counts again from this move.
    m_stillTimer->stop();
    m_stillTimer->start();
}

void PointerHider::hide()
{
    if (m_hidden || !m_window->isFullScreen())
        return;
    m_hidden = true;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

void PointerHider::show()
{
    if (!m_hidden)
        return;
    m_hidden = false;
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kalvora::ui
