#include "parts/cardpicture.h"

#include "look/colors.h"

#include <engine/planche.h>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <QStringList>

#include <algorithm>
#include <array>

namespace kalvora::ui {

namespace {

// A carton's cell is a little wider than high.
constexpr qreal CellAspect = 1.4;

} // namespace

CardPicture::CardPicture(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Carton vérifié"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void CardPicture::showCard(const ClaimCard &card, const QList<int> &drawn)
{
    QSet<int> marked;
    for (const QList<int> &line : card.lines)
        for (int number : line)
            if (drawn.contains(number))
                marked.insert(number);
    if (card == m_card && marked == m_drawn)
        return;
    m_card = card;
    m_drawn = marked;
    QStringList lines;
    for (const QList<int> &line : card.lines) {
        QStringList numbers;
        for (int number : line)
            numbers << QString::number(number);
        lines << numbers.join(QLatin1Char(' '));
    }
    setAccessibleDescription(lines.join(QStringLiteral(" / ")));
    update();
}

QRectF CardPicture::cellRect(int line, int column) const
{
    const int lines = std::max(1, static_cast<int>(m_card.lines.size()));
    const qreal cellWidth = std::min(width() / qreal(kalvora::CardColumns), height() / qreal(lines) * CellAspect);
    const qreal cellHeight = cellWidth / CellAspect;
    const QPointF origin((width() - cellWidth * kalvora::CardColumns) / 2, (height() - cellHeight * lines) / 2);
    return {origin + QPointF(column * cellWidth, line * cellHeight), QSizeF(cellWidth, cellHeight)};
}

QSize CardPicture::sizeHint() const
{
    const int cell = QFontMetrics(font()).height();
    return {static_cast<int>(cell * CellAspect * kalvora::CardColumns), cell * kalvora::CardLines};
}

void CardPicture::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void CardPicture::paintEvent(QPaintEvent *)
{
    if (m_card.lines.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal cellHeight = cellRect(0, 0).height();
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(cellHeight * 0.62)));
    painter.setFont(font);
    const qreal rule = std::max<qreal>(1, cellHeight / 30);
    for (int line = 0; line < m_card.lines.size(); ++line) {
        std::array<int, kalvora::CardColumns> cells{};
        for (int number : m_card.lines[line])
            cells[static_cast<std::size_t>(kalvora::columnOf(number))] = number;
        for (int column = 0; column < kalvora::CardColumns; ++column) {
            const QRectF cell = cellRect(line, column);
            const int number = cells[static_cast<std::size_t>(column)];
            const bool drawn = number != 0 && m_drawn.contains(number);
            const QRgb fill = number == 0 ? Colors::CellGrey : drawn ? Colors::Blue : Colors::White;
            painter.setPen(QPen(QColor::fromRgba(Colors::SlateGrey), rule));
            painter.setBrush(QColor::fromRgba(fill));
            painter.drawRect(cell);
            if (number == 0)
                continue;
            painter.setPen(drawn ? Qt::white : Qt::black);
            painter.drawText(cell, Qt::AlignCenter, QString::number(number));
        }
    }
    // The complete lines, outlined over their cells.
    const qreal outline = std::max<qreal>(2, cellHeight / 10);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(Colors::CheckDrawn), outline));
    for (int complete : m_card.completeLines) {
        const int line = complete - 1;
        if (line < 0 || line >= m_card.lines.size())
            continue;
        const QRectF row = cellRect(line, 0).united(cellRect(line, kalvora::CardColumns - 1));
        painter.drawRect(row.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2));
    }
}

} // namespace kalvora::ui
