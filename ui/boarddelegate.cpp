#include "boarddelegate.h"

#include <QPainter>

BoardDelegate::BoardDelegate(CellPainter cellPainter, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_cellPainter(std::move(cellPainter))
{
}

void BoardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell painter fills the whole cell opaquely, so the grid's own text,
    // selection and focus marks would never show: they are not drawn at all.
    painter->save();
    m_cellPainter(*painter, index.column(), QRectF(option.rect), index.row());
    painter->restore();
}
