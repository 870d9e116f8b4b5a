#pragma once

#include "rectangleshape.h"

#include <linelist.h>

#include <QSet>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// "Vérifier un carton": a band in the options panel's look, laid over the
// header band so that the whole board stays in view at its size, where the
// operator types the numbers of a claimed card. The board below outlines
// them; the verdict, large enough for the room, is shown here: how many of
// the card's numbers are out, the missing ones, and whether the latest
// number drawn is on the card (kalvora::parseCard and checkCard,
// engine/cardcheck.h). An entry that is not a card is refused, naming the
// bad entry, and nothing is outlined.
class CardCheckPanel : public RectangleShape
{
    Q_OBJECT

public:
    explicit CardCheckPanel(QWidget *parent);

    // What the check gives the rest of the window.
    struct Verdict
    {
        QSet<QString> outlined; // the card's numbers, to outline on the board
        QString text;           // the verdict; empty when the entry is refused
    };
    // Shows the verdict on the entry against the drawn list, or why the
    // entry is refused.
    Verdict render(const kalvora::LineList &drawn);
    // The verdict on the card as last confirmed with Enter, for the room:
    // never the numbers as they are typed. Empty before the first Enter.
    Verdict confirmed(const kalvora::LineList &drawn) const;
    // An empty field, ready for the next card.
    void clearEntry();
    void focusEntry();

signals:
    // The entry edited, or confirmed with Enter.
    void entryChanged();
    void closeClicked();

private:
    QLabel *m_heading;
    QLineEdit *m_cardField;
    QPushButton *m_closeButton;
    QLabel *m_verdict;
    QString m_confirmedEntry;
};
