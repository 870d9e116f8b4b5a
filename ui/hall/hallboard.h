#pragma once

#include "board/celllook.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace kalvora::ui {

class DigitPictures;

// The board as the hall's screen shows it: the 90 numbers in nine rows of
// ten, in the operator's board's looks (grey, blue, the latest gold) and
// with the frames of a checked card, drawn from the numbers it is given and
// nothing else. Nothing in it can be edited, selected or focused. It paints
// again only the cells whose look changed.
class HallBoard : public QWidget
{
    Q_OBJECT

public:
    explicit HallBoard(QWidget *parent);
    ~HallBoard() override;

    // The numbers drawn, oldest first (the last is the latest), and the
    // numbers of a card being checked, each framed.
    void render(const QList<int> &drawn, const QSet<int> &checked);

    // Where the cell of `number` (1 to 90) is painted, in the board.
    QRect cellRect(int number) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Cell
    {
        CellState state = CellState::NotDrawn;
        bool checked = false;
        bool operator==(const Cell &) const = default;
    };

    QFont numberFont(bool bold) const;
    void paintCell(QPainter &painter, int number);

    std::array<Cell, 90> m_cells{};
    std::vector<std::unique_ptr<DigitPictures>> m_digitPictures;
};

} // namespace kalvora::ui
