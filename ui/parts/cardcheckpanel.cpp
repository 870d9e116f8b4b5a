#include "parts/cardcheckpanel.h"

#include "look/colors.h"
#include "look/textstyle.h"
#include "parts/cardpicture.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The headline, larger than the verdict under it; the card's numbers.
constexpr qreal HeadlinePixels = 26;
constexpr qreal CardPixels = 13;

} // namespace

namespace kalvora::ui {

CardCheckPanel::CardCheckPanel(QWidget *parent)
    : OverlayBand(parent,
                  {.objectName = "cardCheckPanel",
                   .prefix = "card",
                   .heading = QStringLiteral("Vérifier un carton"),
                   .fieldName = QStringLiteral("Numéros du carton"),
                   .placeholder = QStringLiteral("Numéros du carton (Exemple : 5 12 34 56 78)"),
                   // A whole card: 15 numbers of two digits, with commas.
                   .widestEntry = QStringLiteral("88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88"),
                   .fieldPixels = 16,
                   .boldField = false,
                   .closeName = QStringLiteral("Fermer la vérification"),
                   .answerName = "cardVerdict"})
{
    // The headline over the card found by its number, before the verdict.
    m_verdictHead = new QWidget(this);
    m_verdictHead->setObjectName(QStringLiteral("cardVerdictHead"));
    m_headline = plainLabel(QString(), m_verdictHead, "cardHeadline");
    m_headline->setFont(arial(HeadlinePixels, QFont::Black));
    m_headline->setAlignment(Qt::AlignCenter);
    m_card = new CardPicture(m_verdictHead);
    m_card->setObjectName(QStringLiteral("cardPicture"));
    m_card->setFont(arial(CardPixels, QFont::Bold));
    m_card->hide();
    auto *column = new QVBoxLayout(m_verdictHead);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(m_headline);
    column->addWidget(m_card, 3);
    column->addStretch(1);
    m_verdictHead->hide();
    layOut({}, m_verdictHead);
    connect(field(), &QLineEdit::textChanged, this, &CardCheckPanel::entryEdited);
    connect(field(), &QLineEdit::returnPressed, this, [this] { emit entryConfirmed(entry()); });
}

void CardCheckPanel::showRoom(const RoomState &room)
{
    if (!room.cardChecked)
        return;
    showAnswer(room.cardAnswer);
    if (m_headline->text() != room.cardHeadline)
        m_headline->setText(room.cardHeadline);
    setTextColor(m_headline, room.cardWins ? Colors::CheckDrawn : Colors::CheckMissing);
    m_card->showCard(room.typedCard, room.drawn);
    m_card->setVisible(!room.typedCard.lines.isEmpty());
    m_verdictHead->setVisible(!room.cardHeadline.isEmpty());
}

QString CardCheckPanel::headline() const
{
    return m_verdictHead->isVisible() ? m_headline->text() : QString();
}

} // namespace kalvora::ui
