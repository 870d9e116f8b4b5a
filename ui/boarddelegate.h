#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Hands every cell paint of the board to the window's cell painter, which
// covers the whole cell; the grid's editing stays the standard one.
class BoardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using CellPainter = std::function<void(QPainter &painter, int column, const QRectF &bounds, int row)>;

    BoardDelegate(CellPainter cellPainter, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    CellPainter m_cellPainter;
};
