#pragma once

// What a screen reader says at once, wherever the focus is: a number that
// lands on the ball, the end of the draw, the card check's verdict. The
// room works out what is to be said, each change once and the changes of one
// event in one announcement (roomState); the announcer says it.
//
// Orca speaks an object with the notification role when it becomes
// showing, whatever has the focus; it speaks a name change only of the
// focused object, which the ball and the status text never are. The
// announcer is that object: a child of the window, zero-sized, never
// focused, never painted, that a screen reader sees as a notification
// (installAccessibleRoles()). To speak, it takes the text as its name, then
// hides and shows itself: the screen reader is told it became showing and
// reads its name.

#include "room/roomstate.h"

#include <QWidget>

namespace kalvora::ui {

class Announcer : public QWidget, public RoomView
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    // Says what the room worked out must be said since the last render
    // (RoomState::announcement), if anything.
    void showRoom(const RoomState &room) override;
};


// Gives screen readers the roles Qt's own widgets do not have: the
// announcer a notification, the draw window a frame (a top-level QWidget is
// otherwise a filler). Qt asks the most recently installed factory first,
// and QApplication installs its widgets' own factory when it is made, so
// this runs after the QApplication exists; it installs once however often
// it is called.
void installAccessibleRoles();

} // namespace kalvora::ui
