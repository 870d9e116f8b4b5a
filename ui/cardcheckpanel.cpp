#include "cardcheckpanel.h"

#include "overlayband.h"
#include "textstyle.h"

#include <cardcheck.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The verdict on one entry; `refusal` gets why it is not a card.
CardCheckPanel::Verdict verdictOn(const QString &text, const kalvora::LineList &drawn, QString *refusal = nullptr)
{
    CardCheckPanel::Verdict verdict;
    const kalvora::CardEntry entry = kalvora::parseCard(text.toStdString());
    if (!entry.valid()) {
        if (refusal)
            *refusal = QString::fromStdString(entry.error);
        return verdict;
    }
    for (int number : entry.numbers)
        verdict.outlined.insert(QString::number(number));
    verdict.text = QString::fromStdString(kalvora::checkCard(entry.numbers, drawn).text(drawn));
    return verdict;
}

} // namespace

CardCheckPanel::CardCheckPanel(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("cardCheckPanel"));
    setAccessibleName(QStringLiteral("Vérifier un carton"));
    giveOverlayBandLook(this);

    m_heading = headingLabel(QStringLiteral("Vérifier un carton"), this, "cardHeading");

    m_cardField = new QLineEdit(this);
    m_cardField->setObjectName(QStringLiteral("cardField"));
    m_cardField->setAccessibleName(QStringLiteral("Numéros du carton"));
    m_cardField->setPlaceholderText(QStringLiteral("Numéros du carton (Exemple : 5 12 34 56 78)"));
    m_cardField->setFont(fontOf(m_cardField, 16));

    m_closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    m_closeButton->setObjectName(QStringLiteral("cardCloseButton"));
    // Told apart from the options panel's "Fermer".
    m_closeButton->setAccessibleName(QStringLiteral("Fermer la vérification"));
    m_closeButton->setCursor(Qt::PointingHandCursor);

    m_verdict = overlayBandAnswer(this, "cardVerdict");

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 4, 16, 4);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_heading, 0, 0, 1, 2);
    grid->addWidget(m_cardField, 1, 0);
    grid->addWidget(m_closeButton, 1, 1);
    grid->addWidget(m_verdict, 0, 2, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 4);

    setTabOrder(m_cardField, m_closeButton);

    connect(m_cardField, &QLineEdit::textChanged, this, &CardCheckPanel::entryChanged);
    connect(m_cardField, &QLineEdit::returnPressed, this, [this] {
        m_confirmedEntry = m_cardField->text();
        emit entryChanged();
    });
    connect(m_closeButton, &QPushButton::clicked, this, &CardCheckPanel::closeClicked);
}

CardCheckPanel::Verdict CardCheckPanel::render(const kalvora::LineList &drawn)
{
    QString refusal;
    const Verdict verdict = verdictOn(m_cardField->text(), drawn, &refusal);
    const QString shown = refusal.isEmpty() ? verdict.text : refusal;
    if (m_verdict->text() != shown)
        m_verdict->setText(shown);
    return verdict;
}

CardCheckPanel::Verdict CardCheckPanel::confirmed(const kalvora::LineList &drawn) const
{
    return verdictOn(m_confirmedEntry, drawn);
}

void CardCheckPanel::clearEntry()
{
    m_confirmedEntry.clear();
    m_cardField->clear();
}

void CardCheckPanel::focusEntry()
{
    // This focus reason does not select the text, so an entry still in the field is kept and
    // typing adds to it.
    m_cardField->setFocus(Qt::OtherFocusReason);
}
