#pragma once

#include "rectangleshape.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Vérifier un carton": a band across the foot of the board area, in the
// options panel's look, where the operator types the numbers of a claimed
// card. The board above it outlines them; the verdict, large enough for the
// room, is shown here. The window reads the entry and writes the verdict;
// the panel only hears the operator.
class CardCheckPanel : public RectangleShape
{
    Q_OBJECT

public:
    static constexpr int Height = 132;

    explicit CardCheckPanel(QWidget *parent);

    QString entry() const;
    // The verdict, or why the entry is refused.
    void showVerdict(const QString &text);
    // An empty field, ready for the next card.
    void clearEntry();
    void focusEntry();

signals:
    void entryChanged();
    void closeClicked();

private:
    QLabel *m_heading;
    QLineEdit *m_cardField;
    QPushButton *m_closeButton;
    QLabel *m_verdict;
};
