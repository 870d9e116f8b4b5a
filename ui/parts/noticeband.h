#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"
#include "room/roomstate.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace kalvora::ui {

// A band laid over the header band, and over the card check or the cage's
// entry when one is open, in their look: what the hall's screen answers to
// "Écran de salle" when it cannot open (one screen only) and that the
// projector went. Its message is as large as the bands' answers, for the
// room too when this window is its view. It takes no focus, so the keys
// stay the window's; "Fermer" takes it away.
class NoticeBand : public RectangleShape, public RoomView
{
    Q_OBJECT

public:
    explicit NoticeBand(QWidget *parent);

    void showMessage(const QString &text);
    QString message() const;
    // The room's notice; the window shows and hides the band.
    void showRoom(const RoomState &room) override;

    // Its outline, margins and controls at the room's scale; its height is
    // the header band's, which the window gives it.
    void setScale(const ViewScale &scale);

signals:
    void closeClicked();

private:
    QLabel *m_heading;
    QLabel *m_message;
    QPushButton *m_closeButton;
    QGridLayout *m_grid;
    ScaledControls m_controls;
};

} // namespace kalvora::ui
