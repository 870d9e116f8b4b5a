#pragma once

#include "room/roomstate.h"

#include <QList>
#include <QSet>
#include <QWidget>

namespace kalvora::ui {

// A claimed card drawn as a carton: its lines one under the other, nine
// columns, each number in its decade's column; the numbers already drawn
// filled in the board's blue, the lines complete outlined in green. The
// check band draws a card found by its number with it, the hall's screen
// every card confirmed. It draws what it is handed and decides nothing.
class CardPicture : public QWidget
{
    Q_OBJECT

public:
    explicit CardPicture(QWidget *parent);

    void showCard(const ClaimCard &card, const QList<int> &drawn);
    const ClaimCard &card() const { return m_card; }

    // Where the cell of `line` (0 for the first) and `column` (0 to 8) is
    // painted; the cells keep a carton's proportions, centred in the widget.
    QRectF cellRect(int line, int column) const;

    // Three lines of its font's numbers.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ClaimCard m_card;
    QSet<int> m_drawn;
};

} // namespace kalvora::ui
