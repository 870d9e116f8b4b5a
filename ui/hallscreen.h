#pragma once

#include <QObject>
#include <QString>

class BallPanel;
class HallWindow;
class QScreen;
class QWidget;
struct RoomState;

// "Écran de salle": opens the hall's screen (HallWindow) full screen on a
// screen other than the operator's window's, and follows the screens as
// they come and go: the projector unplugged closes it, the operator's window
// moved onto its screen sends it to another one. It hands the hall what
// the room sees after every render of the operator's window, and the
// ball's every angle as the operator's ball turns.
class HallScreen : public QObject
{
    Q_OBJECT

public:
    // What the operator is told when there is no screen for the hall.
    static const QString OneScreenMessage;

    HallScreen(QWidget *operatorWindow, BallPanel *ball);

    // Opens the hall's screen, or closes it when open. Returns why it could
    // not open (one screen only), else an empty text.
    QString toggle();
    bool isOpen() const { return m_window != nullptr; }
    // The hall's window while open, else null.
    HallWindow *window() const { return m_window; }

    void render(const RoomState &room);

private:
    // A screen other than the operator window's, or null.
    QScreen *otherScreen() const;
    void showOn(QScreen *screen);
    void close();
    void screenRemoved(QScreen *screen);
    void operatorScreenChanged(QScreen *screen);

    QWidget *m_operatorWindow;
    BallPanel *m_ball;
    HallWindow *m_window = nullptr;
};
