#pragma once

// What a screen reader says at once, wherever the focus is: a number that
// lands on the ball, the end of the draw, the card check's verdict. The
// announcer keeps what it last said, so that each change is said once, and
// the changes of one event in one announcement: a screen reader may cut one
// short with the next.
//
// Orca speaks an object with the notification role when it becomes
// showing, whatever has the focus; it speaks a name change only of the
// focused object, which the ball and the status text never are. The
// announcer is that object: a child of the window, zero-sized, never
// focused, never painted, that a screen reader sees as a notification
// (installAccessibleRoles()). To speak, it takes the text as its name, then
// hides and shows itself: the screen reader is told it became showing and
// reads its name.

#include <QStringList>
#include <QWidget>

class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    // The draw as it stands after an event: the latest number taken (empty
    // before the first), whether the draw is over, and the card check's
    // verdict (empty when it has none to give). Says what changed since the
    // last call: a newly landed number, the end of the draw, a new verdict.
    void follow(const QString &latest, bool over, const QString &verdict);
    // The card check closed: its next verdict is said even if it is the last
    // one again.
    void forgetVerdict();
    // Said with the next follow(), before what changed there: the cage's
    // answers.
    void sayAlso(const QString &text);
    // The latest number taken back: `latestNow`, the one before, is the
    // latest again without landing, and `said` tells the correction.
    void takenBack(const QString &latestNow, const QString &said);

private:
    void announce(const QString &text);

    QString m_latest;
    bool m_over = false;
    QString m_verdict;
    QStringList m_pending;
};


// Gives screen readers the roles Qt's own widgets do not have: the
// announcer a notification, the draw window a frame (a top-level QWidget is
// otherwise a filler). Qt asks the most recently installed factory first,
// and QApplication installs its widgets' own factory when it is made, so
// this runs after the QApplication exists; it installs once however often
// it is called.
void installAccessibleRoles();
