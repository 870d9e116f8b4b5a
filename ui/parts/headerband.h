#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"
#include "room/roomstate.h"

class QHBoxLayout;
class QLabel;

namespace kalvora::ui {

class PictureButton;

// The dark red band at the top of the window: the logo on the left, and on
// the right the title the operator types in the options panel, large enough
// for the room.
class HeaderBand : public RectangleShape, public RoomView
{
    Q_OBJECT

public:
    explicit HeaderBand(QWidget *parent);

    // The title shown until the operator types one.
    static QString designTitle();
    void setTitle(const QString &title);
    // The room's title.
    void showRoom(const RoomState &room) override;
    // The game being played under the title, "Partie 2 · Quine · Un
    // jambon"; empty: none, and the title alone as designed.
    void setPartie(const QString &partie);
    QString partie() const;
    // Its height, logo and title at the room's scale.
    void setScale(const ViewScale &scale);
    QString title() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The partie's line at its full size when it fits beside the logo, else
    // as much smaller as it needs: a long line ("Quine gagnée ! On joue la
    // double quine", a long lot) is never cut.
    void fitPartie();

    PictureButton *m_logo;
    QLabel *m_title;
    QLabel *m_partie;
    QFont m_partieFont; // the partie's line at the room's scale
    QHBoxLayout *m_row;
    ScaledControls m_controls;
};

} // namespace kalvora::ui
