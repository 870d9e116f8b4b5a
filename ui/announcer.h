#pragma once

// What a screen reader says at once, wherever the focus is: a number that
// lands on the ball, the end of the draw.
//
// Orca speaks an object with the notification role when it becomes
// showing, whatever has the focus; it speaks a name change only of the
// focused object, which the ball and the status text never are. The
// announcer is that object: a child of the window, zero-sized, never
// focused, never painted, that a screen reader sees as a notification
// (installAccessibleRoles()). announce() names it with the text, then hides
// and shows it: the screen reader is told it became showing and reads its
// name.

#include <QWidget>

class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
};

// What a number's landing says: "Numéro 34".
QString numberAnnouncement(const QString &number);
// What the end of the draw says.
QString drawOverAnnouncement();

// Gives screen readers the roles Qt's own widgets do not have: the
// announcer a notification, the draw window a frame (a top-level QWidget is
// otherwise a filler). Qt asks the most recently installed factory first,
// and QApplication installs its widgets' own factory when it is made, so
// this runs after the QApplication exists; it installs once however often
// it is called.
void installAccessibleRoles();
