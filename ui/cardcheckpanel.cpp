#include "cardcheckpanel.h"

#include "overlayband.h"
#include "textstyle.h"

#include <cardcheck.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

    m_grid = overlayBandGrid(this);
    m_grid->addWidget(m_heading, 0, 0, 1, 2);
    m_grid->addWidget(m_cardField, 1, 0);
    m_grid->addWidget(m_closeButton, 1, 1);
    m_grid->addWidget(m_verdict, 0, 2, 2, 1);
    m_grid->setColumnStretch(0, 3);
    m_grid->setColumnStretch(2, 4);

    m_controls.remember(this);

    setTabOrder(m_cardField, m_closeButton);

    connect(m_cardField, &QLineEdit::textChanged, this, &CardCheckPanel::entryChanged);
    connect(m_closeButton, &QPushButton::clicked, this, &CardCheckPanel::closeClicked);
}

CardCheckPanel::Verdict CardCheckPanel::render(const kalvora::DrawBasket &draw)
{
    Verdict verdict;
    const kalvora::CardEntry entry = kalvora::parseCard(m_cardField->text().toStdString());
    if (entry.valid()) {
        for (int number : entry.numbers)
            verdict.outlined.insert(QString::number(number));
        verdict.text = QString::fromStdString(kalvora::checkCard(entry.numbers, draw).text());
    }
    const QString shown = entry.valid() ? verdict.text : QString::fromStdString(entry.error);
    if (m_verdict->text() != shown)
        m_verdict->setText(shown);
    return verdict;
}

void CardCheckPanel::clearEntry()
{
    m_cardField->clear();
}

void CardCheckPanel::focusEntry()
{
    m_cardField->setFocus(Qt::OtherFocusReason);
}

void CardCheckPanel::setScale(const ViewScale &scale)
{
    scaleOverlayBand(this, m_grid, m_controls, scale);
}
