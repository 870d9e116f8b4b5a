#include "parts/partieband.h"

#include "look/colors.h"
#include "look/textstyle.h"
#include "parts/overlayband.h"
#include "room/partietexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstddef>

namespace kalvora::ui {

namespace {

// As the other bands over the header.
constexpr qreal Outline = 3;
constexpr QMargins RowMargins{12, 3, 12, 3};
constexpr int Spacing = 8;
constexpr int FieldPixels = 15;
// The answer's room at the design size: "Tirage au sort : 20 sur 20" on two
// lines.
constexpr int AnswerWidth = 190;

// One lot's field: what tells the three apart.
struct LotField
{
    kalvora::Phase phase;
    const char *objectName;
    QString name;        // its accessible name and tooltip
    QString placeholder;
};

const std::array<LotField, kalvora::PhaseCount> &lotFieldDesigns()
{
    static const std::array<LotField, kalvora::PhaseCount> designs{{
        {.phase = kalvora::Phase::Quine,
         .objectName = "quineLotField",
         .name = QStringLiteral("Lot de la quine"),
         .placeholder = QStringLiteral("Lot de la quine")},
        {.phase = kalvora::Phase::DoubleQuine,
         .objectName = "doubleQuineLotField",
         .name = QStringLiteral("Lot de la double quine"),
         .placeholder = QStringLiteral("Lot de la double quine")},
        {.phase = kalvora::Phase::CartonPlein,
         .objectName = "cartonPleinLotField",
         .name = QStringLiteral("Lot du carton plein"),
         .placeholder = QStringLiteral("Lot du carton plein")},
    }};
    return designs;
}

template<typename Control>
Control *named(Control *control, const char *objectName, const QString &accessibleName)
{
    control->setObjectName(QLatin1String(objectName));
    control->setAccessibleName(accessibleName);
    control->setToolTip(accessibleName);
    control->setFont(arial(FieldPixels, QFont::Normal));
    return control;
}

} // namespace

PartieBand::PartieBand(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("partieBand"));
    setAccessibleName(QStringLiteral("Partie"));
    giveWhitePanelLook(this, Outline);

    m_heading = headingLabel(QStringLiteral("Partie"), this, "partieHeading");

    m_numberField = named(new QSpinBox(this), "partieNumberField", QStringLiteral("Numéro de la partie"));
    m_numberField->setRange(1, 999);
    m_numberField->setPrefix(QStringLiteral("Partie "));

    m_phaseField = named(new QComboBox(this), "phaseField", QStringLiteral("On joue"));
    for (const LotField &design : lotFieldDesigns())
        m_phaseField->addItem(phaseName(design.phase));

    for (const LotField &design : lotFieldDesigns()) {
        auto *field = named(new QLineEdit(this), design.objectName, design.name);
        field->setPlaceholderText(design.placeholder);
        m_lotFields[static_cast<std::size_t>(design.phase)] = field;
    }

    m_seriesField = named(new QLineEdit(this), "seriesCodeField", QStringLiteral("Code de la série"));
    m_seriesField->setPlaceholderText(QStringLiteral("Code de la série"));

    m_claimantsField = named(new QSpinBox(this), "claimantsField", QStringLiteral("Joueurs à départager"));
    m_claimantsField->setRange(FewestClaimants, MostClaimants);
    m_claimantsField->setSuffix(QStringLiteral(" joueurs"));

    m_lotButton = new QPushButton(QStringLiteral("Tirer au sort"), this);
    m_lotButton->setObjectName(QStringLiteral("lotButton"));
    m_lotButton->setAccessibleName(QStringLiteral("Tirer au sort"));
    m_lotButton->setToolTip(QStringLiteral("Désigne un gagnant parmi les joueurs à départager (Alt+T)."));
    m_lotButton->setCursor(Qt::PointingHandCursor);

    m_closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    m_closeButton->setObjectName(QStringLiteral("partieCloseButton"));
    m_closeButton->setAccessibleName(QStringLiteral("Fermer la partie"));
    m_closeButton->setCursor(Qt::PointingHandCursor);

    m_answer = plainLabel(QString(), this, "lotAnswer");
    m_answer->setFont(arial(BandAnswerPixels, QFont::Bold));
    setTextColor(m_answer, Colors::Black);
    m_answer->setWordWrap(true);
    m_answer->setAlignment(Qt::AlignCenter);
    m_answer->setFixedWidth(AnswerWidth);

    // The heading and the buttons on the first row, the fields under them,
    // the answer at the right across the band's height.
    m_headingRow = new QHBoxLayout;
    m_headingRow->setSpacing(Spacing);
    m_headingRow->addWidget(m_heading);
    m_headingRow->addStretch(1);
    m_headingRow->addWidget(m_lotButton);
    m_headingRow->addWidget(m_closeButton);
    m_fieldsRow = new QHBoxLayout;
    m_fieldsRow->setSpacing(Spacing);
    m_fieldsRow->addWidget(m_numberField);
    m_fieldsRow->addWidget(m_phaseField);
    for (QLineEdit *field : m_lotFields)
        m_fieldsRow->addWidget(field, 1);
    m_fieldsRow->addWidget(m_claimantsField);
    m_fieldsRow->addWidget(m_seriesField);
    m_controlsColumn = new QVBoxLayout;
    m_controlsColumn->setSpacing(Spacing / 2);
    m_controlsColumn->addStretch(1);
    m_controlsColumn->addLayout(m_headingRow);
    m_controlsColumn->addLayout(m_fieldsRow);
    m_controlsColumn->addStretch(1);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(RowMargins);
    m_row->setSpacing(Spacing);
    m_row->addLayout(m_controlsColumn, 1);
    m_row->addWidget(m_answer);

    setTabOrder(m_numberField, m_phaseField);
    setTabOrder(m_phaseField, m_lotFields[0]);
    for (std::size_t i = 1; i < m_lotFields.size(); ++i)
        setTabOrder(m_lotFields[i - 1], m_lotFields[i]);
    setTabOrder(m_lotFields.back(), m_claimantsField);
    setTabOrder(m_claimantsField, m_seriesField);
    setTabOrder(m_seriesField, m_lotButton);
    setTabOrder(m_lotButton, m_closeButton);
    m_controls.remember(this);

    connect(m_lotButton, &QPushButton::clicked, this, &PartieBand::lotRequested);
    // Alt+T from any of the band's controls draws at once (a button's
    // mnemonic would click it a moment later).
    auto *lotKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_T), this);
    lotKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(lotKey, &QShortcut::activated, this, &PartieBand::lotRequested);
    connect(m_closeButton, &QPushButton::clicked, this, &PartieBand::closeClicked);
}

void PartieBand::fill(const kalvora::Partie &partie)
{
    m_numberField->setValue(partie.number);
    m_phaseField->setCurrentIndex(static_cast<int>(partie.phase));
    for (const LotField &design : lotFieldDesigns())
        m_lotFields[static_cast<std::size_t>(design.phase)]->setText(QString::fromStdString(partie.lot(design.phase)));
    m_claimantsField->setValue(FewestClaimants);
    showAnswer({});
}

kalvora::Partie PartieBand::partie() const
{
    kalvora::Partie partie;
    partie.number = m_numberField->value();
    partie.phase = static_cast<kalvora::Phase>(m_phaseField->currentIndex());
    for (std::size_t i = 0; i < m_lotFields.size(); ++i)
        partie.lots[i] = m_lotFields[i]->text().trimmed().toStdString();
    return partie;
}

void PartieBand::fillSeries(const QString &code)
{
    m_seriesField->setText(code);
}

QString PartieBand::seriesTyped() const
{
    return m_seriesField->text();
}

void PartieBand::focusSeries()
{
    m_seriesField->setFocus(Qt::OtherFocusReason);
    m_seriesField->selectAll();
}

int PartieBand::claimants() const
{
    return m_claimantsField->value();
}

void PartieBand::focusEntry()
{
    QLineEdit *lot = m_lotFields[static_cast<std::size_t>(m_phaseField->currentIndex())];
    lot->setFocus(Qt::OtherFocusReason);
    lot->selectAll();
}

void PartieBand::showAnswer(const QString &text)
{
    if (m_answer->text() != text)
        m_answer->setText(text);
}

QString PartieBand::answer() const
{
    return m_answer->text();
}

void PartieBand::setScale(const ViewScale &scale)
{
    setStroke(stroke(), scale.length(Outline));
    m_row->setContentsMargins(scale.margins(RowMargins));
    m_row->setSpacing(scale.length(Spacing));
    m_headingRow->setSpacing(scale.length(Spacing));
    m_fieldsRow->setSpacing(scale.length(Spacing));
    m_controlsColumn->setSpacing(scale.length(Spacing / 2));
    m_answer->setFixedWidth(scale.length(AnswerWidth));
    m_controls.apply(scale);
}

void PartieBand::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape come here from whichever of its controls had no use
    // for them: a field, the phase, the number, a button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit applied();
        return;
    case Qt::Key_Escape:
        emit closeClicked();
        return;
    default:
        RectangleShape::keyPressEvent(event);
    }
}

} // namespace kalvora::ui
