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
    QPalette light = band->palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(light);
}

QLabel *overlayBandHeading(const QString &text, QWidget *band, const char *objectName)
{
    QFont font = fontOf(band, 18, QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);
    QLabel *heading = plainLabel(text, band, objectName);
    heading->setFont(font);
    setTextColor(heading, Colors::Blue);
    return heading;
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
