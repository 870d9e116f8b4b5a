#include "headerband.h"

#include "boardlayout.h"
#include "colors.h"
#include "picturebutton.h"
#include "textstyle.h"

#include <QHBoxLayout>
#include <QLabel>

HeaderBand::HeaderBand(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("headerBand"));
    setFill(QColor::fromRgba(Colors::DarkRed));
    setStroke(QColor::fromRgba(Colors::White), 0);
    setFixedHeight(static_cast<int>(BoardLayout::HeaderHeight));

    m_title = plainLabel(QStringLiteral("KALVORA - TIRAGE N°1"), this, "headerTitle");
    m_title->setFont(fontOf(m_title, 26, QFont::Bold));
    setTextColor(m_title, Colors::White);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_title->setWordWrap(true);
    m_title->setMinimumWidth(1);
    // The layout disregards the text's own size, so a long title wraps in the width it is given
    // instead of forcing the band wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_logo = new PictureButton(QStringLiteral(":/pictures/logo.svg"), QSizeF(400, BoardLayout::HeaderHeight),
                               PictureButton::Fit::ScaleToFit, this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setFixedWidth(400);
    m_logo->setCursor(Qt::ArrowCursor);
    m_logo->setAccessibleName(QStringLiteral("Logo Kalvora"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);
    row->addWidget(m_logo);
    // The title takes all the width left: in a band 1920 wide, 1920 - 40 of margins - 400 of logo
    // = 1480.
    row->addWidget(m_title, 1);
}

void HeaderBand::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString HeaderBand::title() const
{
    return m_title->text();
}
