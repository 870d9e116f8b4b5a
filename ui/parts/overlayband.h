#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"

#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvora::ui {

// A band laid over the header band, so that the whole board stays in view
// at its size: the card check and the cage's entry. White with the options
// panel's outline; a heading, the field where the operator types, the
// band's buttons ending with its "Fermer", and at the right a large answer
// that wraps, for the room to read. The field is wide enough for its
// placeholder and its longest entry; the answer takes the rest, and its
// text shrinks until every line of it shows whole in the band's height.
class OverlayBand : public RectangleShape
{
    Q_OBJECT

public:
    // What tells one band from the other: its texts and names.
    struct Design
    {
        const char *objectName;      // of the band; its parts' names start with `prefix`
        const char *prefix;          // "card": cardHeading, cardField, cardCloseButton
        QString heading;             // also the band's accessible name
        QString fieldName;           // the field's accessible name
        QString placeholder;
        QString widestEntry;         // the longest entry, which the field shows whole
        int fieldPixels;             // the field's text size
        bool boldField;
        QString closeName;           // the "Fermer" button's accessible name
        const char *answerName;      // the answer line's object name
    };

    QString entry() const;
    // The field where the operator types, for the window's keys.
    const QWidget *entryField() const;
    virtual void clearEntry();
    virtual void focusEntry();
    void showAnswer(const QString &text);

    // Its outline, margins and controls at the room's scale; its height is
    // the header band's, which the window gives it.
    void setScale(const ViewScale &scale);

    // The field's font, which start-up leaves until just after the
    // window's first frame (the window calls this for every band then):
    // a line edit lays its text out in a new font at once, loading the
    // font, hidden or not. Grown at the room's scale, or shown, the band
    // gets it at once.
    void prepare();
    void setVisible(bool visible) override;

signals:
    void closeClicked();

protected:
    void showEvent(QShowEvent *event) override;
    OverlayBand(QWidget *parent, const Design &design);
    // The heading, then `buttons` and "Fermer" on the first row, the field
    // under them; the answer at the right, after `beforeAnswer` if any,
    // across the band's height.
    void layOut(const QList<QPushButton *> &buttons, QWidget *beforeAnswer = nullptr);

    QLineEdit *field() const;

private:
    QFont m_fieldFont;
    ViewScale m_scale;
    QLabel *m_heading;
    class Field;
    Field *m_field;
    QPushButton *m_closeButton;
    class Answer;
    Answer *m_answer;
    QGridLayout *m_grid;
    ScaledControls m_controls;
};

} // namespace kalvora::ui
