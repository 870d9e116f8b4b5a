#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"
#include "room/roomstate.h"

#include <engine/draw.h>

#include <QList>

class QHBoxLayout;
class QLabel;
class QSpacerItem;

namespace kalvora::ui {

class LastNumbers;
class PictureButton;

// The bottom band: the options picture at the left, the last numbers drawn,
// the status text, the pause and the play pictures at the right. It shows
// what the room sees (the last numbers, the status text), enables the
// pictures as the draw's state says and passes on their clicks.
class BottomBand : public RectangleShape, public RoomView
{
    Q_OBJECT

public:
    explicit BottomBand(QWidget *parent);

    // Play and pause enabled as the draw says.
    void render(const kalvora::DrawState &state);
    // The last numbers drawn and the status text.
    void showRoom(const RoomState &room) override;

    // Its height, pictures and texts at the room's scale.
    void setScale(const ViewScale &scale);

signals:
    void playClicked();
    void pauseClicked();
    void optionsClicked();

private:
    PictureButton *m_optionsPicture;
    PictureButton *m_pausePicture;
    PictureButton *m_playPicture;
    QLabel *m_statusText;
    LastNumbers *m_lastNumbers;
    QHBoxLayout *m_row;
    // The gaps between the band's parts, in their design widths.
    QList<std::pair<QSpacerItem *, int>> m_gaps;
    ScaledControls m_controls;
};

} // namespace kalvora::ui
