#pragma once

#include "look/rectangleshape.h"
#include "look/viewscale.h"

#include <engine/partie.h>

#include <array>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace kalvora::ui {

// "Partie": the band laid over the header band, in the look of the card
// check's, where the operator says what is being played: the partie's
// number, the phase (Quine, Double quine, Carton plein) and a lot for each
// phase, free text, none needed. Keyboard-first: it opens on the lot of the
// phase being played; Enter in any of its controls applies the partie,
// Escape closes it and applies nothing. When several players claim the same
// phase at once, it draws one of them by lot: their number, then "Tirer au
// sort" (Alt+T); the winner shows as its answer, large, for the room. The
// evening's series code, for checking a card by its number, is typed here
// once: kept for the run, never saved.
// The window fills it from the evening, reads it back and renders the
// answer; the band only hears the operator.
class PartieBand : public RectangleShape
{
    Q_OBJECT

public:
    // How many players a lot can be drawn among.
    static constexpr int FewestClaimants = 2;
    static constexpr int MostClaimants = 20;

    explicit PartieBand(QWidget *parent);

    // Its fields as `partie` stands, the claimants back to two, no answer.
    void fill(const kalvora::Partie &partie);
    // The partie as its fields read now.
    kalvora::Partie partie() const;
    // The series code's field: as the evening holds it, and as typed.
    void fillSeries(const QString &code);
    QString seriesTyped() const;
    // The series code's field takes the focus, its text selected: a code
    // refused is typed again there.
    void focusSeries();
    int claimants() const;
    // The lot of the phase chosen takes the focus, its text selected.
    void focusEntry();
    void showAnswer(const QString &text);
    QString answer() const;

    // Its outline, margins and controls at the room's scale; its height is
    // the header band's, which the window gives it.
    void setScale(const ViewScale &scale);

signals:
    // Enter: the partie as typed is to be applied.
    void applied();
    // Escape or "Fermer".
    void closeClicked();
    // "Tirer au sort".
    void lotRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_heading;
    QSpinBox *m_numberField;
    QComboBox *m_phaseField;
    std::array<QLineEdit *, kalvora::PhaseCount> m_lotFields{};
    QLineEdit *m_seriesField;
    QSpinBox *m_claimantsField;
    QPushButton *m_lotButton;
    QPushButton *m_closeButton;
    QLabel *m_answer;
    QHBoxLayout *m_row;
    QVBoxLayout *m_controlsColumn;
    QHBoxLayout *m_headingRow;
    QHBoxLayout *m_fieldsRow;
    ScaledControls m_controls;
};

} // namespace kalvora::ui
