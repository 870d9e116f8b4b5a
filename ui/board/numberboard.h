#pragma once

#include <QList>
#include <QSet>
#include <QTableWidget>

#include <memory>
#include <vector>

class QPainter;

namespace kalvora::ui {

class DigitPictures;


// The board of the 90 numbers, nine rows of ten: column c holds c+1, 1(c+1),
// ..., 8(c+1) and the last column the tens 10 to 90. Each cell is painted in
// one of three looks by whether its text is the decimal text of a number
// drawn: not drawn (grey),
// drawn (blue), the latest drawn (gold); a screen reader hears the same
// state after the cell's number. The operator may edit a cell's text: the
// cell is then painted and described by its new text. While a cell is being
// edited, nothing the board is shown reaches its editor: the editor keeps
// what the operator typed, and the cell's look catches up when the edit
// ends.
class NumberBoard : public QTableWidget
{
    Q_OBJECT

public:
    explicit NumberBoard(QWidget *parent);
    ~NumberBoard() override;

    // Cells of that height and columns of that width, the numbers sized to
    // the cells; both the painting and the cell editor use the one font.
    void setCellSize(float columnWidth, float cellHeight);

    // Shows the numbers drawn, oldest first (the last is the latest), and
    // the numbers of a card being checked, each outlined by whether it is
    // drawn (a solid frame) or not yet (a dashed frame) over its cell's own
    // look. The board keeps what it last showed: only the cells whose look
    // or frame changed are described and painted again (when a number
    // lands: its cell and the previous number's).
    void showNumbers(const QList<int> &drawn, const QSet<int> &checked);

    // The draw's count of numbers taken (DrawState::numbersTaken). Each
    // number taken gives the top-left cell its "1" back if the operator
    // edited it, and only a number taken: an edit lasts until the next one.
    void followNumbersTaken(int numbersTaken);

    // Paints one cell whole, covering its rectangle.
    void paintCell(QPainter &painter, int column, const QRectF &bounds, int row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The font the numbers are painted and edited in, by look.
    QFont numberFont(bool bold) const;
    void fill();
    // Whether the cell's description changed.
    bool describeCell(QTableWidgetItem *item);
    // Whether an editor is open on the cell: its data is then left alone.
    bool isBeingEdited(const QTableWidgetItem *cell) const;
    void updateCell(const QTableWidgetItem *cell);

    // Brings back the top-left number if the operator edited that cell.
    void restoreFirstNumber();

    QList<int> m_drawn;
    int m_numbersTaken = 0;
    float m_cellHeight = 0;
    QSet<int> m_checked;
    // The digits rendered for the current cell size, by look and device;
    // a few at most.
    mutable std::vector<std::unique_ptr<DigitPictures>> m_digitPictures;
};

} // namespace kalvora::ui
