#include "cardcheckpanel.h"

#include <cardcheck.h>

#include <QLineEdit>

CardCheckPanel::CardCheckPanel(QWidget *parent)
    : OverlayBand(parent, {"cardCheckPanel", "card", QStringLiteral("Vérifier un carton"),
                           QStringLiteral("Numéros du carton"),
                           QStringLiteral("Numéros du carton (Exemple : 5 12 34 56 78)"), 16, false,
                           QStringLiteral("Fermer la vérification"), "cardVerdict"})
{
    layOut({}, 3);
    connect(field(), &QLineEdit::textChanged, this, &CardCheckPanel::entryChanged);
}

CardCheckPanel::Verdict CardCheckPanel::render(const kalvora::DrawBasket &draw)
{
    Verdict verdict;
    const kalvora::CardEntry card = kalvora::parseCard(entry().toStdString());
    if (card.valid()) {
        verdict.outlined = QSet<int>(card.numbers.begin(), card.numbers.end());
        verdict.text = QString::fromStdString(kalvora::checkCard(card.numbers, draw).text());
    }
    showAnswer(card.valid() ? verdict.text : QString::fromStdString(card.error));
    return verdict;
}
