#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"
#include "parts/secondsfield.h"

#include <engine/draw.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kalvora::ui {

// The options panel over the board: a new draw, the header's title, the draw
// mode (automatic, manual, or from the hall's own cage), the display and
// pause seconds, the sound, "Fermer", "Vérifier un carton" and "Écran de
// salle" (or, while it is open, "Fermer l'écran de salle"), and "Partie". It keeps its
// own controls' looks (the pause seconds dim while a manual draw is chosen);
// the window asks it for the settings when it needs them and hears its
// buttons through its signals.
class OptionsPanel : public RectangleShape
{
    Q_OBJECT

public:
    static constexpr QSize Size{561, 361};

    explicit OptionsPanel(QWidget *parent);

    kalvora::DrawMode chosenMode() const;
    // The seconds as their fields read now; they throw
    // kalvora::ConversionError on a field that holds no integer.
    int displaySeconds() const;
    int pauseSeconds() const;
    bool soundOn() const;
    // The title field, for the window's keys: a key the window takes there
    // still shows the field in the header.
    const QLineEdit *titleField() const { return m_titleField; }

    // The two seconds fields, for the window to wire their steps through its
    // error report.
    QList<SecondsField *> secondsFields() const;

    // Its size, outline and every control in it at the room's scale.
    void setScale(const ViewScale &scale);
    // "Écran de salle" says what it will do: open the hall's screen, or
    // close it.
    void showHallScreenOpen(bool open);

signals:
    void newDrawClicked();
    void closeClicked();
    void cardCheckClicked();
    void hallScreenClicked();
    // "Partie": the partie band.
    void partieClicked();
    // A radio chosen, by a click or the keyboard.
    void modeChosen(kalvora::DrawMode mode);
    // The title field's text, after each edit of it and each key released
    // in it.
    void titleEdited(const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choosePauseSetting(bool enabled);

    QPushButton *m_newDrawButton;
    QPushButton *m_closeButton;
    QPushButton *m_cardCheckButton;
    QRadioButton *m_automaticRadio;
    QRadioButton *m_manualRadio;
    QRadioButton *m_cageRadio;
    SecondsField *m_displaySecondsField;
    SecondsField *m_pauseSecondsField;
    QLabel *m_optionsHeading;
    QLabel *m_newDrawHeading;
    QLineEdit *m_titleField;
    QLabel *m_displaySecondsLabel;
    QLabel *m_pauseSecondsLabel;
    QCheckBox *m_soundBox;
    ScaledControls m_controls;
    QPushButton *m_hallScreenButton;
    QPushButton *m_partieButton;
};

} // namespace kalvora::ui
