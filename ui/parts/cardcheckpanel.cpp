#include "parts/cardcheckpanel.h"

#include <QLineEdit>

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
    layOut({});
    connect(field(), &QLineEdit::textChanged, this, &CardCheckPanel::entryEdited);
    connect(field(), &QLineEdit::returnPressed, this, [this] { emit entryConfirmed(entry()); });
}

void CardCheckPanel::showRoom(const RoomState &room)
{
    if (room.cardChecked)
        showAnswer(room.cardAnswer);
}

} // namespace kalvora::ui
