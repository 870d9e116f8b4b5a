#include "bottomband.h"

#include "announcer.h"
#include "boardlayout.h"
#include "colors.h"
#include "lastnumbers.h"
#include "picturebutton.h"
#include "textstyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// One of the band's pictures, `width` wide, showing the SVG `name` of
// `size` x `size`.
PictureButton *picture(const QString &name, qreal size, PictureButton::Fit fit, int width, QWidget *parent,
                       const char *objectName, const QString &accessibleName)
{
    // The name becomes a resource path: "play" gives ":/pictures/play.svg". The SVG's size and the
    // button's width are given apart, as with the options picture's 36 and 50.
    auto *button = new PictureButton(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"),
                                     QSizeF(size, size), fit, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedWidth(width);
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

BottomBand::BottomBand(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("bottomBand"));
    setFill(QColor::fromRgba(Colors::Brown));
    setStroke(QColor::fromRgba(Colors::Black), 0);
    // DrawWindow::layOut() subtracts the same constant from the window's height to find the board
    // area, so changing the height only here would put the two out of step.
    setFixedHeight(static_cast<int>(BoardLayout::BottomHeight));

    m_playPicture = picture(QStringLiteral("play"), 40, PictureButton::Fit::Natural, 40, this, "playPicture",
                            QStringLiteral("Tirer le numéro suivant"));
    m_playPicture->setEnabled(false);
    m_pausePicture = picture(QStringLiteral("pause"), 40, PictureButton::Fit::ScaleToFit, 40, this, "pausePicture",
                             QStringLiteral("Pause du tirage automatique"));
    m_pausePicture->setEnabled(false);
    m_optionsPicture = picture(QStringLiteral("options"), 36, PictureButton::Fit::ScaleToFit, 50, this,
                               "optionsPicture", QStringLiteral("Options du tirage"));

    m_statusText = plainLabel(QStringLiteral("TIRAGE"), this, "statusText");
    m_statusText->setFont(arial(22, QFont::Black));
    setTextColor(m_statusText, Colors::White);
    m_statusText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_statusText->setWordWrap(true);
    // The fixed width keeps the pictures in place when the words change; m_lastNumbers, the one
    // item with a stretch, takes up changes in the band's width.
    m_statusText->setFixedWidth(417);
    // No accessible name of its own: a screen reader reads the text itself
    // ("Reste dans le panier 89 numéros") and hears each change of it.
    m_statusText->setAccessibleDescription(QStringLiteral("État du tirage"));

    m_lastNumbers = new LastNumbers(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);
    row->addWidget(m_optionsPicture);
    row->addSpacing(16);
    // The band's free part, left of the status text.
    row->addWidget(m_lastNumbers, 1);
    row->addSpacing(16);
    row->addWidget(m_statusText);
    row->addWidget(m_pausePicture);
    row->addSpacing(10);
    row->addWidget(m_playPicture);

    connect(m_playPicture, &PictureButton::clicked, this, &BottomBand::playClicked);
    connect(m_pausePicture, &PictureButton::clicked, this, &BottomBand::pauseClicked);
    connect(m_optionsPicture, &PictureButton::clicked, this, &BottomBand::optionsClicked);
}

QString BottomBand::statusText(const kalvora::DrawState &state)
{
    if (state.over)
        return drawOverText();
    return QStringLiteral("Reste dans le panier %1 numéros").arg(state.remaining);
}

void BottomBand::showLastNumbers(const std::vector<int> &newestFirst)
{
    m_lastNumbers->showNumbers(newestFirst);
}

void BottomBand::render(const kalvora::DrawState &state)
{
    // The options picture is left alone here: no state disables it.
    m_playPicture->setEnabled(state.playEnabled);
    m_pausePicture->setEnabled(state.pauseEnabled);
    m_statusText->setText(statusText(state));
}
