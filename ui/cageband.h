#pragma once

#include "rectangleshape.h"
#include "viewscale.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// "Tirage au boulier": the band where the operator types each ball the
// hall draws from its own cage, then Enter. It lies over the header band in
// the card check's look, so that the whole board stays in view, and shows
// the answer to each entry (a refusal, a ball taken back) large enough for
// the room. Its "Annuler le dernier numéro" takes the latest ball back, as
// Ctrl+Z does. The window reads the entry and writes the answers; the band
// only hears the operator.
class CageBand : public RectangleShape
{
    Q_OBJECT

public:
    explicit CageBand(QWidget *parent);

    // Shown with the focus in its field, `typed` (the first digit, or
    // nothing) added to what the field holds; after a refusal, `typed`
    // replaces the refused text, as it would typed in the field.
    void open(const QString &typed);
    // The field where the balls are typed, for the window's keys.
    const QWidget *entryField() const;
    QString entry() const;
    void clearEntry();
    void showAnswer(const QString &text);
    // A refused entry: its answer shown and the entry selected, so that the
    // next ball typed replaces it.
    void refuse(const QString &why);
    void setTakeBackEnabled(bool enabled);

    // Its outline, margins and controls at the room's scale; its height is
    // the header band's, which the window gives it.
    void setScale(const ViewScale &scale);

signals:
    // Enter in the field.
    void entered();
    void takeBackClicked();
    void closeClicked();

private:
    QLabel *m_heading;
    QLineEdit *m_numberField;
    QPushButton *m_takeBackButton;
    QPushButton *m_closeButton;
    QLabel *m_answer;
    QGridLayout *m_grid;
    ScaledControls m_controls;
    // The field holds a refused entry, which the next digit replaces.
    bool m_holdsRefused = false;
};
