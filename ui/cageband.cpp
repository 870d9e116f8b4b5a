#include "cageband.h"

#include "overlayband.h"
#include "textstyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CageBand::CageBand(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("cageBand"));
    setAccessibleName(QStringLiteral("Tirage au boulier"));
    giveOverlayBandLook(this);

    m_heading = headingLabel(QStringLiteral("Tirage au boulier"), this, "cageHeading");

    m_numberField = new QLineEdit(this);
    m_numberField->setObjectName(QStringLiteral("cageField"));
    m_numberField->setAccessibleName(QStringLiteral("Numéro de la boule"));
    m_numberField->setPlaceholderText(QStringLiteral("Numéro de la boule, puis Entrée"));
    m_numberField->setFont(fontOf(m_numberField, 20, QFont::Bold));

    m_takeBackButton = new QPushButton(QStringLiteral("Annuler le dernier numéro"), this);
    m_takeBackButton->setObjectName(QStringLiteral("takeBackButton"));
    m_takeBackButton->setToolTip(QStringLiteral("Remet le dernier numéro appelé dans le panier (Ctrl+Z)."));
    m_takeBackButton->setCursor(Qt::PointingHandCursor);
    m_takeBackButton->setEnabled(false);

    m_closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    m_closeButton->setObjectName(QStringLiteral("cageCloseButton"));
    // Told apart from the options panel's "Fermer".
    m_closeButton->setAccessibleName(QStringLiteral("Fermer la saisie des boules"));
    m_closeButton->setCursor(Qt::PointingHandCursor);

    m_answer = overlayBandAnswer(this, "cageAnswer");

    m_grid = overlayBandGrid(this);
    m_grid->addWidget(m_heading, 0, 0, 1, 3);
    m_grid->addWidget(m_numberField, 1, 0);
    m_grid->addWidget(m_takeBackButton, 1, 1);
    m_grid->addWidget(m_closeButton, 1, 2);
    m_grid->addWidget(m_answer, 0, 3, 2, 1);
    m_grid->setColumnStretch(0, 2);
    m_grid->setColumnStretch(3, 4);

    m_controls.remember(this);

    setTabOrder(m_numberField, m_takeBackButton);
    setTabOrder(m_takeBackButton, m_closeButton);

    connect(m_numberField, &QLineEdit::returnPressed, this, &CageBand::entered);
    connect(m_numberField, &QLineEdit::textEdited, this, [this] { m_holdsRefused = false; });
    connect(m_takeBackButton, &QPushButton::clicked, this, &CageBand::takeBackClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &CageBand::closeClicked);
}

void CageBand::open(const QString &typed)
{
    if (!isVisible())
        clearEntry();
    if (m_holdsRefused && !typed.isEmpty()) {
        m_numberField->setText(typed);
        m_holdsRefused = false;
    } else if (!typed.isEmpty()) {
        m_numberField->setText(m_numberField->text() + typed);
    }
    show();
    raise();
    m_numberField->setFocus(Qt::OtherFocusReason);
    // The refused text stays selected, whatever had the focus meanwhile: the
    // next digit typed in the field replaces it too.
    if (m_holdsRefused)
        m_numberField->selectAll();
}

QString CageBand::entry() const
{
    return m_numberField->text();
}

const QWidget *CageBand::entryField() const
{
    return m_numberField;
}

void CageBand::clearEntry()
{
    m_numberField->clear();
    m_holdsRefused = false;
}

void CageBand::showAnswer(const QString &text)
{
    if (m_answer->text() != text)
        m_answer->setText(text);
}

void CageBand::refuse(const QString &why)
{
    showAnswer(why);
    m_numberField->selectAll();
    m_holdsRefused = true;
}

void CageBand::setTakeBackEnabled(bool enabled)
{
    m_takeBackButton->setEnabled(enabled);
}

void CageBand::setScale(const ViewScale &scale)
{
    scaleOverlayBand(this, m_grid, m_controls, scale);
}
