#include "board/numberboard.h"

#include "board/boardlayout.h"
#include "board/celllook.h"
#include "board/digitpictures.h"
#include "look/colors.h"
#include "look/textstyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace kalvora::ui {

namespace {

constexpr int Columns = BoardLayout::Columns;
constexpr int Rows = BoardLayout::Rows;

// What a screen reader says of a cell after its number: its look, in words.
constexpr char CellNotDrawn[] = "Numéro non tiré";
constexpr char CellDrawn[] = "Numéro tiré";
constexpr char CellLatest[] = "Dernier numéro tiré";

// A cell's number: the number whose decimal text the cell holds ("07" is no
// number's text), or 0. An edited cell is what its text says.
int numberOf(const QTableWidgetItem *item)
{
    const QString cell = item ? item->text() : QString();
    bool isNumber = false;
    const int number = cell.toInt(&isNumber);
    return isNumber && QString::number(number) == cell ? number : 0;
}

// A cell's state among the numbers drawn, oldest first.
CellState cellState(const QList<int> &drawn, const QTableWidgetItem *item)
{
    const int number = numberOf(item);
    if (number == 0)
        return CellState::NotDrawn;
    if (!drawn.isEmpty() && drawn.last() == number)
        return CellState::Latest;
    return drawn.contains(number) ? CellState::Drawn : CellState::NotDrawn;
}

// Every cell's paint goes to the board's own painter, which covers the whole
// cell, so the grid's own text, selection and focus marks would never show:
// they are not drawn at all. The grid's editing stays the standard one.
class CellDelegate final : public QStyledItemDelegate
{
public:
    explicit CellDelegate(const NumberBoard *board)
        : QStyledItemDelegate(const_cast<NumberBoard *>(board))
        , m_board(board)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        m_board->paintCell(*painter, index.column(), QRectF(option.rect), index.row());
        painter->restore();
    }

    // An editor takes its cell's text once, as it opens; from then on its
    // text is the operator's. The view would load the cell into it again at
    // every change of the cell's data: the top-left cell's "1", given back
    // under the editor when a number is taken, never reaches what the
    // operator is typing.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (editor == m_openedEditor)
            return;
        m_openedEditor = editor;
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    const NumberBoard *m_board;
    // The editor last opened, until it is gone.
    mutable QPointer<QWidget> m_openedEditor;
};

} // namespace

NumberBoard::NumberBoard(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("numberBoard"));
    setAccessibleName(QStringLiteral("Tableau des numéros"));
    // The headers are hidden before the board has its rows and columns: a
    // shown header measures every section's title in a bold font of its own
    // as the sections come, a font the board never shows.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setRowCount(Rows);
    setColumnCount(Columns);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new CellDelegate(this));
    // The cells cover the board but for a strip right and below them: only
    // that strip is filled here, not the whole board under the cells again
    // (a 4K board is 30 MB of pixels a fill).
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    fill();

    // A cell the operator edits is described again by its new text, once
    // its edit has ended.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                        if (QTableWidgetItem *cell = item(row, column); !isBeingEdited(cell))
                            describeCell(cell);
            });
}

NumberBoard::~NumberBoard()
{
    // A cell still being edited commits its text while the board's items
    // are destroyed, after this board's own part is gone.
    disconnect(model(), nullptr, this, nullptr);
}

void NumberBoard::fill()
{
    for (int i = 1; i <= 9; ++i) {
        setItem(0, i - 1, new QTableWidgetItem(QString::number(i)));
        for (int row = 1; row <= 8; ++row)
            setItem(row, i - 1, new QTableWidgetItem(QString::number(row) + QString::number(i)));
    }
    for (int i = 1; i <= Rows; ++i)
        setItem(i - 1, Columns - 1, new QTableWidgetItem(QString::number(10 * i)));
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            item(row, column)->setTextAlignment(Qt::AlignCenter);
}

void NumberBoard::setCellSize(float columnWidth, float cellHeight)
{
    if (clampTextSize(cellHeight - 20) != clampTextSize(m_cellHeight - 20))
        m_digitPictures.clear();
    m_cellHeight = cellHeight;
    for (int column = 0; column < Columns; ++column)
        setColumnWidth(column, BoardLayout::edge(columnWidth, column + 1) - BoardLayout::edge(columnWidth, column));
    for (int row = 0; row < Rows; ++row)
        setRowHeight(row, BoardLayout::edge(cellHeight, row + 1) - BoardLayout::edge(cellHeight, row));
    // The cell editor shows the number as the board paints it.
    setFont(numberFont(false));
}

QFont NumberBoard::numberFont(bool bold) const
{
    // The platform's own user-interface font, 20 px less than the cells are
    // high.
    QFont font = QApplication::font();
    setPixelSize(font, clampTextSize(m_cellHeight - 20));
    font.setBold(bold);
    return font;
}

void NumberBoard::showNumbers(const QList<int> &drawn, const QSet<int> &checked)
{
    const QSet<int> reframed = (checked - m_checked) + (m_checked - checked);
    m_drawn = drawn;
    m_checked = checked;
    // A cell's description says its look: the cells whose description
    // changed are the ones to paint again, and those that gain or lose a
    // frame. A cell being edited is left as it is: any change of its data
    // would reach its editor; it catches up when its edit ends.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            QTableWidgetItem *cell = item(row, column);
            if (isBeingEdited(cell))
                continue;
            if (describeCell(cell) || reframed.contains(numberOf(cell)))
                updateCell(cell);
        }
}

bool NumberBoard::isBeingEdited(const QTableWidgetItem *cell) const
{
    // The board sets no widget of its own on a cell: a cell's widget is
    // the editor open on it.
    return cell && indexWidget(indexFromItem(cell));
}

void NumberBoard::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableWidgetItem *edited = nullptr;
    for (int row = 0; row < Rows && !edited; ++row)
        for (int column = 0; column < Columns && !edited; ++column)
            if (indexWidget(model()->index(row, column)) == editor)
                edited = item(row, column);
    QTableWidget::closeEditor(editor, hint);
    // The edit has ended (committed or not): the cell is described and
    // painted by the text it is left with, among the numbers drawn now.
    if (edited && !isBeingEdited(edited)) {
        describeCell(edited);
        updateCell(edited);
    }
}

void NumberBoard::paintEvent(QPaintEvent *event)
{
    QRegion bare = event->region();
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            bare -= visualRect(model()->index(row, column));
    if (!bare.isEmpty()) {
        QPainter painter(viewport());
        for (const QRect &rect : bare)
            painter.fillRect(rect, viewport()->palette().brush(viewport()->backgroundRole()));
    }
    QTableWidget::paintEvent(event);
}

void NumberBoard::updateCell(const QTableWidgetItem *cell)
{
    if (cell)
        viewport()->update(visualItemRect(cell));
}

void NumberBoard::followNumbersTaken(int numbersTaken)
{
    if (numbersTaken == m_numbersTaken)
        return;
    m_numbersTaken = numbersTaken;
    restoreFirstNumber();
}

void NumberBoard::restoreFirstNumber()
{
    // Under an open editor too: the cell reads "1" again while the editor
    // keeps what the operator typed, which a commit then gives the cell.
    QTableWidgetItem *first = item(0, 0);
    if (first->text() != QLatin1String("1"))
        first->setText(QStringLiteral("1"));
}

bool NumberBoard::describeCell(QTableWidgetItem *cell)
{
    if (!cell)
        return false;
    const char *state = CellNotDrawn;
    switch (cellState(m_drawn, cell)) {
    case CellState::NotDrawn:
        break;
    case CellState::Drawn:
        state = CellDrawn;
        break;
    case CellState::Latest:
        state = CellLatest;
        break;
    }
    const QString description = QString::fromUtf8(state);
    // Only a change reaches the view and the screen reader.
    if (cell->data(Qt::AccessibleDescriptionRole).toString() == description)
        return false;
    cell->setData(Qt::AccessibleDescriptionRole, description);
    return true;
}

void NumberBoard::paintCell(QPainter &painter, int column, const QRectF &bounds, int row) const
{
    const QTableWidgetItem *cell = item(row, column);
    const CellState state = cellState(m_drawn, cell);
    const CellLook look = cellLook(state);
    const QColor background = QColor::fromRgba(look.background);
    const QColor text = QColor::fromRgba(look.ink);
    const bool bold = look.bold;

    painter.fillRect(bounds, background);
    painter.setFont(numberFont(bold));
    const QString number = cell ? cell->text() : QString();
    // The numbers from their rendered digits, on whole device pixels; any
    // other text an operator typed is laid out and filled from its outline.
    const QTransform::TransformationType transform = painter.deviceTransform().type();
    if (DigitPictures::canPaint(number) && transform <= QTransform::TxScale
        && painter.deviceTransform().m11() == painter.deviceTransform().m22()) {
        digitPicturesFor(m_digitPictures, painter, numberFont(bold), text.rgba(), background.rgba())
            .paint(painter, bounds, number);
    } else {
        fillTextOutline(painter, bounds, number, painter.font(), text);
    }
    if (const int checked = numberOf(cell); checked != 0 && m_checked.contains(checked))
        paintCheckFrame(painter, bounds.toAlignedRect(), state != CellState::NotDrawn);
}

} // namespace kalvora::ui
