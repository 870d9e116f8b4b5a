#include "parts/noticeband.h"

#include "look/colors.h"
#include "look/textstyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kalvora::ui {

namespace {

// As the other bands over the header.
constexpr qreal Outline = 3;
constexpr QMargins GridMargins{16, 4, 16, 4};
constexpr int ColumnSpacing = 12;
constexpr int RowSpacing = 4;

} // namespace

NoticeBand::NoticeBand(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("noticeBand"));
    setAccessibleName(QStringLiteral("Écran de salle"));
    giveWhitePanelLook(this, Outline);

    m_heading = headingLabel(QStringLiteral("Écran de salle"), this, "noticeHeading");
    // Named as the options panel's message under its button once was, for
    // whoever looks for it.
    m_message = plainLabel(QString(), this, "hallScreenMessage");
    m_message->setFont(fontOf(m_message, BandAnswerPixels, QFont::Bold));
    setTextColor(m_message, Colors::Black);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    m_closeButton->setObjectName(QStringLiteral("noticeCloseButton"));
    m_closeButton->setAccessibleName(QStringLiteral("Fermer le message"));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setFocusPolicy(Qt::NoFocus);

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(GridMargins);
    m_grid->setHorizontalSpacing(ColumnSpacing);
    m_grid->setVerticalSpacing(RowSpacing);
    m_grid->addWidget(m_heading, 0, 0);
    m_grid->addWidget(m_message, 1, 0);
    m_grid->addWidget(m_closeButton, 0, 1, 2, 1, Qt::AlignVCenter);
    m_grid->setColumnStretch(0, 1);
    m_grid->setRowStretch(1, 1);
    m_controls.remember(this);

    connect(m_closeButton, &QPushButton::clicked, this, &NoticeBand::closeClicked);
}

void NoticeBand::showMessage(const QString &text)
{
    if (m_message->text() != text)
        m_message->setText(text);
}

QString NoticeBand::message() const
{
    return m_message->text();
}

void NoticeBand::setScale(const ViewScale &scale)
{
    setStroke(stroke(), scale.length(Outline));
    m_grid->setContentsMargins(scale.margins(GridMargins));
    m_grid->setHorizontalSpacing(scale.length(ColumnSpacing));
    m_grid->setVerticalSpacing(scale.length(RowSpacing));
    m_controls.apply(scale);
}

void NoticeBand::showRoom(const RoomState &room)
{
    showMessage(room.notice);
}

} // namespace kalvora::ui
