#include "hall/hallboard.h"

#include "board/boardlayout.h"
#include "board/digitpictures.h"
#include "look/colors.h"
#include "look/textstyle.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace kalvora::ui {

namespace {

constexpr int Columns = BoardLayout::Columns;
constexpr int Rows = BoardLayout::Rows;

} // namespace

HallBoard::HallBoard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hallBoard"));
    // A name of its own that never changes: a screen reader hears the
    // numbers from the operator's window only.
    setAccessibleName(QStringLiteral("Tableau de la salle"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

HallBoard::~HallBoard() = default;

void HallBoard::render(const QList<int> &drawn, const QSet<int> &checked)
{
    std::array<Cell, 90> cells{};
    for (int number : drawn)
        if (number >= 1 && number <= 90)
            cells[number - 1].state = CellState::Drawn;
    if (!drawn.isEmpty() && drawn.last() >= 1 && drawn.last() <= 90)
        cells[drawn.last() - 1].state = CellState::Latest;
    for (int number : checked)
        if (number >= 1 && number <= 90)
            cells[number - 1].checked = true;
    for (int number = 1; number <= 90; ++number)
        if (!(cells[number - 1] == m_cells[number - 1]))
            update(cellRect(number));
    m_cells = cells;
}

QRect HallBoard::cellRect(int number) const
{
    // Column c holds c+1, 10 + c+1, ... 80 + c+1: the cell of n is at row
    // (n-1) / 10, column (n-1) % 10. A gap of the board's white between
    // cells keeps them apart from the back of the hall.
    const int row = (number - 1) / Columns;
    const int column = (number - 1) % Columns;
    const float columnWidth = static_cast<float>(width()) / Columns;
    const float rowHeight = static_cast<float>(height()) / Rows;
    const int gap = std::max(2, static_cast<int>(rowHeight / 30));
    const int left = BoardLayout::edge(columnWidth, column);
    const int top = BoardLayout::edge(rowHeight, row);
    return QRect(QPoint(left, top), QPoint(BoardLayout::edge(columnWidth, column + 1) - gap,
                                           BoardLayout::edge(rowHeight, row + 1) - gap));
}

void HallBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_digitPictures.clear();
}

QFont HallBoard::numberFont(bool bold) const
{
    QFont font = QApplication::font();
    setPixelSize(font, clampTextSize(static_cast<float>(height()) / Rows * 0.6f));
    font.setBold(bold);
    return font;
}

void HallBoard::paintCell(QPainter &painter, int number)
{
    const Cell &cell = m_cells[number - 1];
    const CellLook look = cellLook(cell.state);
    const QRect bounds = cellRect(number);
    painter.fillRect(bounds, QColor::fromRgba(look.background));
    digitPicturesFor(m_digitPictures, painter, numberFont(look.bold), look.ink, look.background)
        .paint(painter, QRectF(bounds), QString::number(number));
    // The frames thicken with the cells: twice the operator's at 1080
    // lines, four times at 2160.
    if (cell.checked)
        paintCheckFrame(painter, bounds, cell.state != CellState::NotDrawn);
}

void HallBoard::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The gaps between the cells, then the cells the paint reaches.
    QRegion gaps = event->region();
    for (int number = 1; number <= 90; ++number)
        gaps -= cellRect(number);
    for (const QRect &rect : gaps)
        painter.fillRect(rect, QColor::fromRgba(Colors::White));
    for (int number = 1; number <= 90; ++number)
        if (event->region().intersects(cellRect(number)))
            paintCell(painter, number);
}

} // namespace kalvora::ui
