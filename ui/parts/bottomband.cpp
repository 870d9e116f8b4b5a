#include "parts/bottomband.h"

#include "board/boardlayout.h"
#include "look/colors.h"
#include "look/picturebutton.h"
#include "look/textstyle.h"
#include "parts/lastnumbers.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kalvora::ui {

namespace {

// The design sizes of the band's pictures: the picture, and the width it is
// given in the band.
struct PictureSize
{
    qreal picture;
    int width;
};
constexpr PictureSize PlaySize{40, 40};
constexpr PictureSize PauseSize{40, 40};
constexpr PictureSize OptionsSize{36, 50};
constexpr int StatusWidth = 417;
constexpr qreal StatusPixels = 22;
constexpr QMargins RowMargins{20, 0, 20, 0};

// One of the band's pictures, `width` wide, showing the SVG `name` of
// `size` x `size`.
PictureButton *picture(const QString &name, qreal size, PictureButton::Fit fit, int width, QWidget *parent,
                       const char *objectName, const QString &accessibleName)
{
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
    setFixedHeight(static_cast<int>(BoardLayout::BottomHeight));

    m_playPicture = picture(QStringLiteral("play"), PlaySize.picture, PictureButton::Fit::Natural, PlaySize.width,
                            this, "playPicture",
                            QStringLiteral("Tirer le numéro suivant"));
    m_playPicture->setEnabled(false);
    m_pausePicture = picture(QStringLiteral("pause"), PauseSize.picture, PictureButton::Fit::ScaleToFit,
                             PauseSize.width, this, "pausePicture",
                             QStringLiteral("Pause du tirage automatique"));
    m_pausePicture->setEnabled(false);
    m_optionsPicture = picture(QStringLiteral("options"), OptionsSize.picture, PictureButton::Fit::ScaleToFit,
                               OptionsSize.width, this, "optionsPicture", QStringLiteral("Options du tirage"));

    m_statusText = plainLabel(QStringLiteral("TIRAGE"), this, "statusText");
    m_statusText->setFont(arial(StatusPixels, QFont::Black));
    setTextColor(m_statusText, Colors::White);
    m_statusText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_statusText->setWordWrap(true);
    m_statusText->setFixedWidth(StatusWidth);
    // No accessible name of its own: a screen reader reads the text itself
    // ("Reste dans le panier 89 numéros") and hears each change of it.
    m_statusText->setAccessibleDescription(QStringLiteral("État du tirage"));

    m_lastNumbers = new LastNumbers(this);

    const auto gap = [this](int width) {
        auto *spacer = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        m_gaps.append({spacer, width});
        m_row->addSpacerItem(spacer);
    };
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(RowMargins);
    m_row->setSpacing(0);
    m_row->addWidget(m_optionsPicture);
    gap(16);
    // The band's free part, left of the status text.
    m_row->addWidget(m_lastNumbers, 1);
    gap(16);
    m_row->addWidget(m_statusText);
    m_row->addWidget(m_pausePicture);
    gap(10);
    m_row->addWidget(m_playPicture);

    // The last numbers fit their text to their room themselves.
    m_controls.remember(this, m_lastNumbers);

    connect(m_playPicture, &PictureButton::clicked, this, &BottomBand::playClicked);
    connect(m_pausePicture, &PictureButton::clicked, this, &BottomBand::pauseClicked);
    connect(m_optionsPicture, &PictureButton::clicked, this, &BottomBand::optionsClicked);
}

void BottomBand::setScale(const ViewScale &scale)
{
    setFixedHeight(scale.length(BoardLayout::BottomHeight));
    const std::pair<PictureButton *, PictureSize> pictures[] = {
        {m_playPicture, PlaySize}, {m_pausePicture, PauseSize}, {m_optionsPicture, OptionsSize}};
    for (const auto &[button, design] : pictures) {
        const qreal side = scale.length(design.picture);
        button->setPictureSize(QSizeF(side, side));
        button->setFixedWidth(scale.length(design.width));
    }
    m_statusText->setFixedWidth(scale.length(StatusWidth));
    for (const auto &[spacer, width] : m_gaps)
        spacer->changeSize(scale.length(width), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_row->setContentsMargins(scale.margins(RowMargins));
    m_row->invalidate();
    m_controls.apply(scale);
    m_lastNumbers->setScale(scale);
}

void BottomBand::showRoom(const RoomState &room)
{
    m_lastNumbers->showNumbers(room.lastNumbers);
    m_statusText->setText(room.status);
}

void BottomBand::render(const kalvora::DrawState &state)
{
    m_playPicture->setEnabled(state.playEnabled);
    m_pausePicture->setEnabled(state.pauseEnabled);
}

} // namespace kalvora::ui
