#include "parts/optionspanel.h"

#include "look/colors.h"
#include "look/textstyle.h"

#include <QCheckBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <limits>

namespace kalvora::ui {

namespace {

// Where each control sits inside the panel, by object name: the one place
// these are written down.
struct Place
{
    const char *name;
    QRect rect;
};
constexpr Place Places[] = {
    {"newDrawHeading", {24, 8, 369, 25}},
    {"newDrawButton", {24, 44, 153, 29}},
    {"titleField", {24, 96, 513, 22}},
    {"optionsHeading", {24, 128, 369, 25}},
    {"automaticRadio", {25, 174, 176, 19}},
    {"manualRadio", {225, 174, 160, 19}},
    // On the radios' row, beside the two others; its text fits before the
    // panel's edge.
    {"cageRadio", {390, 174, 160, 19}},
    {"displaySecondsField", {29, 219, 100, 22}},
    {"displaySecondsLabel", {136, 224, 385, 17}},
    {"pauseSecondsField", {29, 259, 100, 22}},
    {"pauseSecondsLabel", {136, 264, 417, 17}},
    {"soundBox", {32, 296, 321, 19}},
    {"closeButton", {465, 323, 80, 22}},
    {"cardCheckButton", {305, 323, 150, 22}},
    // The top right corner, beside the new draw's heading, is free; as wide
    // as "Nouveau tirage", for "Fermer l'écran de salle" to be read whole.
    {"hallScreenButton", {394, 8, 153, 25}},
    // The bottom row's free left end, under the sound's box.
    {"partieButton", {24, 323, 150, 22}},
};
constexpr qreal Outline = 3;

// A mode radio that stays a Tab stop when it is not the selected one, so that
// Tab visits both radios in the panel's order. Qt keeps only the focused
// radio of an exclusive group in the Tab chain and drops the others from it
// at every focus-in; this puts them back.
class ModeRadioButton final : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QRadioButton::focusInEvent(event);
        for (QRadioButton *radio : parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            radio->setFocusPolicy(Qt::StrongFocus);
    }
};

QRadioButton *modeRadio(const QString &text, QWidget *parent, const char *objectName)
{
    auto *radio = new ModeRadioButton(text, parent);
    radio->setObjectName(QLatin1String(objectName));
    radio->setFont(fontOf(radio, 16));
    return radio;
}

// The control's font made smaller by steps of 1 % until its text takes no
// more than `width`; a wrapping label wraps instead.
void shrinkToWidth(QWidget *control, int width)
{
    const auto *label = qobject_cast<QLabel *>(control);
    if (label && label->wordWrap())
        return;
    QFont font = control->font();
    for (int step = 0; step < 20 && control->sizeHint().width() > width; ++step) {
        font.setPointSizeF(font.pointSizeF() * 0.99);
        control->setFont(font);
    }
}

// Disabled, the control is drawn at the dimmed opacity, in its enabled
// colours.
void setDimmed(QWidget *control, bool dimmed)
{
    control->setEnabled(!dimmed);
    if (!dimmed) {
        control->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(control);
    effect->setOpacity(Colors::DisabledOpacity);
    control->setGraphicsEffect(effect);
}

} // namespace

OptionsPanel::OptionsPanel(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("optionsPanel"));
    giveWhitePanelLook(this, Outline);
    resize(Size);
    // A disabled control keeps the panel's colours too, and is dimmed by its
    // opacity.
    QPalette light = palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::Base, QPalette::Button,
                                           QPalette::ButtonText})
        light.setColor(QPalette::Disabled, role, light.color(QPalette::Active, role));
    setPalette(light);

    m_newDrawButton = new QPushButton(QStringLiteral("Nouveau tirage"), this);
    m_newDrawButton->setObjectName(QStringLiteral("newDrawButton"));
    m_newDrawButton->setFont(fontOf(m_newDrawButton, 16));
    setTextColor(m_newDrawButton, Colors::Black);
    m_newDrawButton->setCursor(Qt::PointingHandCursor);
    m_newDrawButton->setToolTip(QStringLiteral("Cette action effacera les données du tirage en cours."));

    m_closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setCursor(Qt::PointingHandCursor);

    m_cardCheckButton = new QPushButton(QStringLiteral("Vérifier un carton"), this);
    m_cardCheckButton->setObjectName(QStringLiteral("cardCheckButton"));
    m_cardCheckButton->setCursor(Qt::PointingHandCursor);

    m_automaticRadio = modeRadio(QStringLiteral("Tirage automatique"), this, "automaticRadio");
    m_automaticRadio->setChecked(true);
    m_manualRadio = modeRadio(QStringLiteral("Tirage manuel"), this, "manualRadio");
    m_cageRadio = modeRadio(QStringLiteral("Tirage au boulier"), this, "cageRadio");

    m_displaySecondsField = new SecondsField(QStringLiteral("display"), QStringLiteral("Temps d'affichage en secondes"),
                                             QStringLiteral("Augmenter le temps d'affichage"),
                                             QStringLiteral("Diminuer le temps d'affichage"), this);
    m_pauseSecondsField = new SecondsField(QStringLiteral("pause"), QStringLiteral("Temps de pause en secondes"),
                                           QStringLiteral("Augmenter le temps de pause"),
                                           QStringLiteral("Diminuer le temps de pause"), this);
    for (SecondsField *field : secondsFields())
        field->setFont(fontOf(field, 16));

    m_optionsHeading = headingLabel(QStringLiteral("Options pour le tirage"), this, "optionsHeading");
    m_newDrawHeading = headingLabel(QStringLiteral("Créer un nouveau tirage"), this, "newDrawHeading");

    m_titleField = new QLineEdit(this);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(QStringLiteral("Titre pour le tirage (Exemple : Kalvora - Tirage N°1)."));
    m_titleField->setAccessibleName(QStringLiteral("Titre pour le tirage"));
    // A title has no length limit (QLineEdit would cut a paste at 32767).
    m_titleField->setMaxLength(std::numeric_limits<int>::max());
    // Every edit: typed, pasted (keyboard, menu, middle button) or dropped.
    connect(m_titleField, &QLineEdit::textChanged, this, &OptionsPanel::titleEdited);
    m_titleField->installEventFilter(this);

    m_displaySecondsLabel = plainLabel(QStringLiteral("Temps d'affichage en secondes du dernier numéro tiré."), this,
                                       "displaySecondsLabel");
    m_pauseSecondsLabel = plainLabel(QStringLiteral("Temps de pause en secondes entre 2 numéros. (Tirage automatique)"),
                                     this, "pauseSecondsLabel");

    m_soundBox = new QCheckBox(QStringLiteral("Lire le son du numéro"), this);
    m_soundBox->setObjectName(QStringLiteral("soundBox"));
    m_soundBox->setFont(fontOf(m_soundBox, 16));
    m_soundBox->setChecked(true);

    m_hallScreenButton = new QPushButton(QStringLiteral("Écran de salle"), this);
    m_hallScreenButton->setObjectName(QStringLiteral("hallScreenButton"));
    m_hallScreenButton->setCursor(Qt::PointingHandCursor);
    m_hallScreenButton->setToolTip(
        QStringLiteral("Le tirage en plein écran sur le projecteur ; la fenêtre reste sur cet écran."));
    m_partieButton = new QPushButton(QStringLiteral("Partie"), this);
    m_partieButton->setObjectName(QStringLiteral("partieButton"));
    m_partieButton->setCursor(Qt::PointingHandCursor);
    m_partieButton->setToolTip(QStringLiteral("La partie jouée, sa phase et ses lots, et un tirage au sort (P)."));
    for (const Place &place : Places)
        findChild<QWidget *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly)->setGeometry(place.rect);
    m_controls.remember(this);

    setTabOrder(m_newDrawButton, m_closeButton);
    setTabOrder(m_closeButton, m_automaticRadio);
    setTabOrder(m_automaticRadio, m_manualRadio);
    setTabOrder(m_manualRadio, m_displaySecondsField);
    setTabOrder(m_displaySecondsField, m_pauseSecondsField);
    setTabOrder(m_pauseSecondsField, m_titleField);
    setTabOrder(m_titleField, m_soundBox);
    setTabOrder(m_soundBox, m_cardCheckButton);
    // The cage's radio comes after the card check, though it lies beside
    // the other radios: the controls the operator uses every evening come
    // first, in the order they lie in.
    setTabOrder(m_cardCheckButton, m_cageRadio);
    setTabOrder(m_cageRadio, m_hallScreenButton);
    setTabOrder(m_hallScreenButton, m_partieButton);

    connect(m_newDrawButton, &QPushButton::clicked, this, &OptionsPanel::newDrawClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &OptionsPanel::closeClicked);
    connect(m_cardCheckButton, &QPushButton::clicked, this, &OptionsPanel::cardCheckClicked);
    connect(m_hallScreenButton, &QPushButton::clicked, this, &OptionsPanel::hallScreenClicked);
    connect(m_partieButton, &QPushButton::clicked, this, &OptionsPanel::partieClicked);
    // The pause seconds count only in an automatic draw.
    connect(m_automaticRadio, &QRadioButton::clicked, this, [this] { choosePauseSetting(true); });
    connect(m_manualRadio, &QRadioButton::clicked, this, [this] { choosePauseSetting(false); });
    connect(m_cageRadio, &QRadioButton::clicked, this, [this] { choosePauseSetting(false); });
    for (QRadioButton *radio : {m_automaticRadio, m_manualRadio, m_cageRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                emit modeChosen(chosenMode());
        });
}

kalvora::DrawMode OptionsPanel::chosenMode() const
{
    if (m_automaticRadio->isChecked())
        return kalvora::DrawMode::Automatic;
    return m_cageRadio->isChecked() ? kalvora::DrawMode::Cage : kalvora::DrawMode::Manual;
}

int OptionsPanel::displaySeconds() const
{
    return m_displaySecondsField->seconds();
}

int OptionsPanel::pauseSeconds() const
{
    return m_pauseSecondsField->seconds();
}

bool OptionsPanel::soundOn() const
{
    return m_soundBox->isChecked();
}

QList<SecondsField *> OptionsPanel::secondsFields() const
{
    return {m_displaySecondsField, m_pauseSecondsField};
}

void OptionsPanel::setScale(const ViewScale &scale)
{
    setStroke(QColor::fromRgba(Colors::OptionsOutline), scale.length(Outline));
    resize(scale.size(Size));
    m_controls.apply(scale);
    // A text ends an outline's width clear of the outline, at the least.
    const int inside = width() - 2 * scale.length(Outline);
    for (const Place &place : Places) {
        QWidget *control = findChild<QWidget *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly);
        QRect rect = scale.rect(place.rect);
        // Glyph advances are rounded at each size, so a label's or a radio's
        // text may need a few pixels more than its design width grown: it
        // takes them, up to the panel's edge, and where even that is short
        // its text is made a little smaller. At the design size every place
        // and font is as designed.
        const bool text = qobject_cast<QLabel *>(control) || qobject_cast<QRadioButton *>(control)
                          || qobject_cast<QCheckBox *>(control);
        if (scale != ViewScale() && text) {
            const int room = std::max(rect.width(), inside - rect.left());
            shrinkToWidth(control, room);
            rect.setWidth(std::clamp(control->sizeHint().width(), rect.width(), room));
        }
        control->setGeometry(rect);
    }
    for (SecondsField *field : secondsFields())
        field->setScale(scale);
}

void OptionsPanel::showHallScreenOpen(bool open)
{
    const QString text = open ? QStringLiteral("Fermer l'écran de salle") : QStringLiteral("Écran de salle");
    if (m_hallScreenButton->text() != text)
        m_hallScreenButton->setText(text);
}

bool OptionsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A key released in the field copies its text too, even a key that
    // changed nothing: the header then shows the field as it stands.
    if (watched == m_titleField && event->type() == QEvent::KeyRelease)
        emit titleEdited(m_titleField->text());
    return RectangleShape::eventFilter(watched, event);
}

void OptionsPanel::choosePauseSetting(bool enabled)
{
    setDimmed(m_pauseSecondsField, !enabled);
    setDimmed(m_pauseSecondsLabel, !enabled);
}

} // namespace kalvora::ui
