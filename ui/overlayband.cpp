#include "overlayband.h"

#include "colors.h"
#include "rectangleshape.h"
#include "textstyle.h"
#include "viewscale.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>

namespace {
constexpr qreal Outline = 3;
constexpr QMargins GridMargins{16, 4, 16, 4};
constexpr int ColumnSpacing = 12;
constexpr int RowSpacing = 4;
} // namespace

void giveOverlayBandLook(RectangleShape *band)
{
    band->setFill(QColor::fromRgba(Colors::White));
    band->setStroke(QColor::fromRgba(Colors::OptionsOutline), Outline);
    QPalette light = band->palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(light);
}

QLabel *overlayBandAnswer(QWidget *band, const char *objectName)
{
    QLabel *answer = plainLabel(QString(), band, objectName);
    answer->setFont(fontOf(answer, BandAnswerPixels, QFont::Bold));
    setTextColor(answer, Colors::Black);
    answer->setWordWrap(true);
    answer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return answer;
}

QGridLayout *overlayBandGrid(QWidget *band)
{
    auto *grid = new QGridLayout(band);
    grid->setContentsMargins(GridMargins);
    grid->setHorizontalSpacing(ColumnSpacing);
    grid->setVerticalSpacing(RowSpacing);
    return grid;
}

void scaleOverlayBand(RectangleShape *band, QGridLayout *grid, ScaledControls &controls, const ViewScale &scale)
{
    band->setStroke(band->stroke(), scale.length(Outline));
    grid->setContentsMargins(scale.margins(GridMargins));
    grid->setHorizontalSpacing(scale.length(ColumnSpacing));
    grid->setVerticalSpacing(scale.length(RowSpacing));
    controls.apply(scale);
}
