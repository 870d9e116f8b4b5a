#pragma once

#include "rectangleshape.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Vérifier un carton": a band in the options panel's look, laid over the
// header band so that the whole board stays in view at its size, where the
// operator types the numbers of a claimed card. The board below outlines
// them; the verdict, large enough for the room, is shown here. The window reads the entry and writes the verdict;
// the panel only hears the operator.
class CardCheckPanel : public RectangleShape
{
    Q_OBJECT

public:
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
