#include "hall/hallscreen.h"

#include "ball/ballpanel.h"
#include "hall/hallwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace kalvora::ui {

const QString HallScreen::OneScreenMessage =
    QStringLiteral("Un seul écran : branchez le projecteur, ou passez en plein écran avec F11.");
const QString HallScreen::OneScreenInFullScreenMessage =
    QStringLiteral("Un seul écran : branchez le projecteur. Cette fenêtre est déjà en plein écran.");
const QString HallScreen::UnpluggedMessage =
    QStringLiteral("Projecteur débranché : l'écran de salle est fermé. Il se rouvrira au rebranchement.");
const QString HallScreen::PluggedBackMessage = QStringLiteral("Projecteur rebranché : l'écran de salle est rouvert.");

HallScreen::HallScreen(QWidget *operatorWindow, BallPanel *ball)
    : QObject(operatorWindow)
    , m_operatorWindow(operatorWindow)
    , m_ball(ball)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &HallScreen::screenAdded);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &HallScreen::screenRemoved);
    // The hall's window takes no focus; a platform that activates it all
    // the same (the offscreen one does on every show) gives the keys back.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        if (m_window && focused && focused == m_window->windowHandle())
            m_operatorWindow->activateWindow();
    });
}

HallScreen::Toggled HallScreen::toggle()
{
    m_reopenOnPlug = false;
    if (isOpen()) {
        close();
        return Toggled::Closed;
    }
    QScreen *screen = otherScreen();
    if (!screen)
        return Toggled::NoOtherScreen;
    open(screen);
    return Toggled::Opened;
}

QScreen *HallScreen::otherScreen() const
{
    const QScreen *operatorScreen = m_operatorWindow->screen();
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != operatorScreen)
            return screen;
    return nullptr;
}

void HallScreen::open(QScreen *screen)
{
    m_window = new HallWindow(m_operatorWindow);
    // Shown the room as it stands at once.
    emit opened(m_window);
    m_window->setBallAngle(m_ball->angle());
    connect(m_ball, &BallPanel::angleChanged, m_window, &HallWindow::setBallAngle);
    // A click on the hall's screen is a hand on the wrong mouse: the keys
    // stay the operator's.
    connect(m_window, &HallWindow::pressed, m_operatorWindow, [this] { m_operatorWindow->activateWindow(); });
    if (QWindow *operatorHandle = m_operatorWindow->windowHandle())
        connect(operatorHandle, &QWindow::screenChanged, m_window, [this](QScreen *s) { operatorScreenChanged(s); });
    showOn(screen);
}

void HallScreen::showOn(QScreen *screen)
{
    m_window->hide();
    m_window->setScreen(screen);
    m_window->setGeometry(screen->geometry());
    // Full screen without taking the keyboard from the operator's window
    // (showFullScreen() would ask for it).
    m_window->setWindowState(Qt::WindowFullScreen);
    m_window->show();
}

void HallScreen::close()
{
    // Deleted rather than hidden: with the hall's screen closed the program
    // holds no more than before it had one.
    emit closing(m_window);
    delete m_window;
    m_window = nullptr;
}

void HallScreen::screenAdded()
{
    if (!m_reopenOnPlug || isOpen())
        return;
    QScreen *screen = otherScreen();
    if (!screen)
        return;
    m_reopenOnPlug = false;
    open(screen);
    emit pluggedBack();
}

void HallScreen::screenRemoved(QScreen *screen)
{
    // The projector unplugged: its window goes; the draw and the operator's
    // window go on. The window is told of its screen's going by where it
    // lies too: the platform may have moved it to another screen already.
    if (m_window
        && (m_window->screen() == screen || screen->geometry().contains(m_window->geometry().center()))) {
        close();
        m_reopenOnPlug = true;
        emit unplugged();
    }
}

void HallScreen::operatorScreenChanged(QScreen *screen)
{
    if (!m_window || m_window->screen() != screen)
        return;
    if (QScreen *other = otherScreen())
        showOn(other);
    else
        close();
}

} // namespace kalvora::ui
