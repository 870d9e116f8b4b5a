#pragma once

#include <QObject>
#include <QString>

class QScreen;
class QWidget;

namespace kalvora::ui {

class BallPanel;
class HallWindow;

// "Écran de salle": opens the hall's screen (HallWindow) full screen on a
// screen other than the operator's window's, and follows the screens as
// they come and go: the projector unplugged closes it and plugged back (or
// another screen plugged) opens it again; the operator's window moved onto
// its screen sends it to another one. It hands the hall's window to the
// operator's window as it opens (opened), to be shown the room as every
// other view is, and takes it back as it closes (closing); it hands it the
// ball's every angle as the operator's ball turns. The words the operator is told of it are
// written here.
class HallScreen : public QObject
{
    Q_OBJECT

public:
    // What the operator is told when there is no screen for the hall: with
    // the window in full screen it already is the room's view.
    static const QString OneScreenMessage;
    static const QString OneScreenInFullScreenMessage;
    // The projector unplugged while the hall's screen was open; plugged
    // back, the hall's screen opens again and a screen reader hears it.
    static const QString UnpluggedMessage;
    static const QString PluggedBackMessage;

    HallScreen(QWidget *operatorWindow, BallPanel *ball);

    enum class Toggled { Opened, Closed, NoOtherScreen };
    // Opens the hall's screen, or closes it when open.
    Toggled toggle();
    bool isOpen() const { return m_window != nullptr; }
    // The hall's window while open, else null.
    HallWindow *window() const { return m_window; }

signals:
    // The hall's window, just made and about to show; and about to go.
    void opened(HallWindow *window);
    void closing(HallWindow *window);

    // The hall's screen closed because its screen went, and opened again
    // because a screen came.
    void unplugged();
    void pluggedBack();

private:
    // A screen other than the operator window's, or null.
    QScreen *otherScreen() const;
    void open(QScreen *screen);
    void showOn(QScreen *screen);
    void close();
    void screenAdded();
    void screenRemoved(QScreen *screen);
    void operatorScreenChanged(QScreen *screen);

    QWidget *m_operatorWindow;
    BallPanel *m_ball;
    HallWindow *m_window = nullptr;
    // Closed by its screen's going, not by the operator: the next screen
    // that comes takes it.
    bool m_reopenOnPlug = false;
};

} // namespace kalvora::ui
