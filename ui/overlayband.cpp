/*
 * Two stateless helpers style a band and build its answer label, which starts empty; its text and
 * position are left to the caller.
 */
#include "overlayband.h"

#include "colors.h"
#include "rectangleshape.h"
#include "textstyle.h"

#include <QLabel>
#include <QPalette>

void giveOverlayBandLook(RectangleShape *band)
{
    band->setFill(QColor::fromRgba(Colors::White));
    band->setStroke(QColor::fromRgba(Colors::OptionsOutline), 3);
    // Both colours are fixed together because a dark platform theme's light text would vanish on
    // the white fill.
    QPalette light = band->palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(light);
}

QLabel *overlayBandAnswer(QWidget *band, const char *objectName)
{
    QLabel *answer = plainLabel(QString(), band, objectName);
    answer->setFont(fontOf(answer, 19, QFont::Bold));
    setTextColor(answer, Colors::Black);
    answer->setWordWrap(true);
    answer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return answer;
}
