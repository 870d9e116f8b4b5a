#include "parts/cageband.h"

#include <QLineEdit>
#include <QPushButton>

namespace kalvora::ui {

CageBand::CageBand(QWidget *parent)
    : OverlayBand(parent, {.objectName = "cageBand",
                           .prefix = "cage",
                           .heading = QStringLiteral("Tirage au boulier"),
                           .fieldName = QStringLiteral("Numéro de la boule"),
                           .placeholder = QStringLiteral("Numéro de la boule, puis Entrée"),
                           .widestEntry = QStringLiteral("88"),
                           .fieldPixels = 20,
                           .boldField = true,
                           .closeName = QStringLiteral("Fermer la saisie des boules"),
                           .answerName = "cageAnswer"})
{
    m_takeBackButton = new QPushButton(QStringLiteral("Annuler le dernier numéro"), this);
    m_takeBackButton->setObjectName(QStringLiteral("takeBackButton"));
    m_takeBackButton->setToolTip(QStringLiteral("Remet le dernier numéro appelé dans le panier (Ctrl+Z)."));
    m_takeBackButton->setCursor(Qt::PointingHandCursor);
    m_takeBackButton->setEnabled(false);
    layOut({m_takeBackButton});

    connect(field(), &QLineEdit::returnPressed, this, &CageBand::entered);
    connect(field(), &QLineEdit::textEdited, this, [this] { m_holdsRefused = false; });
    connect(m_takeBackButton, &QPushButton::clicked, this, &CageBand::takeBackClicked);
}

void CageBand::type(const QString &typed)
{
    if (m_holdsRefused) {
        field()->setText(typed);
        m_holdsRefused = false;
    } else {
        field()->setText(field()->text() + typed);
    }
}

void CageBand::markRefused()
{
    m_holdsRefused = true;
    field()->selectAll();
}

void CageBand::clearEntry()
{
    OverlayBand::clearEntry();
    m_holdsRefused = false;
}

void CageBand::focusEntry()
{
    OverlayBand::focusEntry();
    if (m_holdsRefused)
        field()->selectAll();
}

void CageBand::setTakeBackEnabled(bool enabled)
{
    m_takeBackButton->setEnabled(enabled);
}

void CageBand::showRoom(const RoomState &room)
{
    showAnswer(room.cageAnswer);
}

} // namespace kalvora::ui
