#pragma once

#include "rectangleshape.h"

class PictureButton;
class QLabel;

// The dark red band at the top of the window: the logo on the left, and on
// the right the title the operator types in the options panel, large enough
// for the room.
class HeaderBand : public RectangleShape
{
    Q_OBJECT

public:
    explicit HeaderBand(QWidget *parent);

    void setTitle(const QString &title);
    QString title() const;

private:
    PictureButton *m_logo;
    QLabel *m_title;
};
