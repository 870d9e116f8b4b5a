#include "parts/cardcheckpanel.h"

#include <engine/cardcheck.h>

#include <QLineEdit>

namespace {

// The verdict on one entry; `refusal` gets why it is not a card.
CardCheckPanel::Verdict verdictOn(const QString &text, const kalvora::DrawBasket &draw, QString *refusal = nullptr)
{
    CardCheckPanel::Verdict verdict;
    const kalvora::CardEntry card = kalvora::parseCard(text.toStdString());
    if (!card.valid()) {
        if (refusal)
            *refusal = QString::fromStdString(card.error);
        return verdict;
    }
    verdict.outlined = QSet<int>(card.numbers.begin(), card.numbers.end());
    verdict.text = QString::fromStdString(kalvora::checkCard(card.numbers, draw).text());
    return verdict;
}

} // namespace

CardCheckPanel::CardCheckPanel(QWidget *parent)
    : OverlayBand(parent, {"cardCheckPanel", "card", QStringLiteral("Vérifier un carton"),
                           QStringLiteral("Numéros du carton"),
                           QStringLiteral("Numéros du carton (Exemple : 5 12 34 56 78)"),
                           // A whole card: 15 numbers of two digits, with commas.
                           QStringLiteral("88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88"), 16, false,
                           QStringLiteral("Fermer la vérification"), "cardVerdict"})
{
    layOut({});
    connect(field(), &QLineEdit::textChanged, this, &CardCheckPanel::entryChanged);
    connect(field(), &QLineEdit::returnPressed, this, [this] {
        m_confirmedEntry = entry();
        emit entryChanged();
    });
}

CardCheckPanel::Verdict CardCheckPanel::render(const kalvora::DrawBasket &draw)
{
    QString refusal;
    const Verdict verdict = verdictOn(entry(), draw, &refusal);
    showAnswer(refusal.isEmpty() ? verdict.text : refusal);
    return verdict;
}

CardCheckPanel::Verdict CardCheckPanel::confirmed(const kalvora::DrawBasket &draw) const
{
    return verdictOn(m_confirmedEntry, draw);
}

void CardCheckPanel::clearEntry()
{
    m_confirmedEntry.clear();
    OverlayBand::clearEntry();
}
