#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"

#include <engine/draw.h>

#include <QList>

class LastNumbers;
class PictureButton;
class QHBoxLayout;
class QLabel;
class QSpacerItem;

// The bottom band: the options picture at the left, the last numbers drawn,
// the status text, the pause and the play pictures at the right. It shows what the draw's state
// says of them and passes on their clicks.
class BottomBand : public RectangleShape
{
    Q_OBJECT

public:
    explicit BottomBand(QWidget *parent);

    // Play and pause enabled as the draw says, and the status text: the
    // numbers left in the basket, or the end of the draw.
    void render(const kalvora::DrawState &state);

    // The last numbers drawn, newest first.
    void showLastNumbers(const QList<int> &newestFirst);

    // The status text for a state.
    static QString statusText(const kalvora::DrawState &state);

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
