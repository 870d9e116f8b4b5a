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

private:
    PictureButton *m_logo;
    QLabel *m_title;
    QLabel *m_partie;
    QHBoxLayout *m_row;
    ScaledControls m_controls;
};

} // namespace kalvora::ui
