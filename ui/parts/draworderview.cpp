#include "parts/draworderview.h"

#include "look/colors.h"
#include "look/textstyle.h"
#include "room/partietexts.h"

#include <engine/basket.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kalvora::ui {

namespace {

// Every number of a draw has its place, the latest included; the fewer are
// out, the larger they are shown, never larger than ten would be.
constexpr int Places = kalvora::BallCount;
constexpr int FewestPlaces = 10;
// Of an entry's row, what its text takes.
constexpr qreal TextOfRow = 0.72;
// The heading's height, in entries' rows.
constexpr qreal HeadingRows = 1.4;

QFont entryFont(qreal pixels)
{
    return arial(pixels, QFont::Bold);
}

} // namespace

DrawOrderView::DrawOrderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("drawOrderView"));
    setAccessibleName(drawOrderHeading());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    layOut();
}

void DrawOrderView::showNumbers(const QList<int> &drawn)
{
    if (drawn == m_drawn)
        return;
    const bool reflow = std::max<qsizetype>(drawn.size(), FewestPlaces) != std::max<qsizetype>(m_drawn.size(), FewestPlaces);
    m_drawn = drawn;
    setAccessibleDescription(drawOrderText(drawn));
    if (reflow)
        layOut();
    update();
}

void DrawOrderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void DrawOrderView::layOut()
{
    // The widest entry, "90. 90", at 100 pixels, and a blank after it.
    const qreal widest = QFontMetricsF(entryFont(100)).horizontalAdvance(drawOrderEntry(Places, 88) + QLatin1String("  "));
    const QRectF inside = QRectF(rect()).adjusted(width() * 0.01, 0, -width() * 0.01, 0);
    // The columns that give the largest text, the heading above them.
    const int places = static_cast<int>(std::clamp<qsizetype>(m_drawn.size(), FewestPlaces, Places));
    qreal best = 0;
    for (int columns = 1; columns <= places; ++columns) {
        const int rows = (places + columns - 1) / columns;
        const qreal rowHeight = inside.height() / (rows + HeadingRows);
        const qreal pixels = std::min(rowHeight * TextOfRow, inside.width() / columns * 100 / widest);
        if (pixels > best) {
            best = pixels;
            m_columns = columns;
            m_rows = rows;
        }
    }
    m_pixels = std::max<qreal>(best, 1);
    const qreal rowHeight = inside.height() / (m_rows + HeadingRows);
    m_heading = QRectF(inside.left(), inside.top(), inside.width(), rowHeight * HeadingRows);
    m_grid = QRectF(inside.left(), m_heading.bottom(), inside.width(), rowHeight * m_rows);
    update();
}

QRectF DrawOrderView::entryRect(int place) const
{
    const int index = place - 1;
    const qreal columnWidth = m_grid.width() / m_columns;
    const qreal rowHeight = m_grid.height() / m_rows;
    // Down each column, then across: the order reads as a list.
    return {m_grid.left() + (index / m_rows) * columnWidth, m_grid.top() + (index % m_rows) * rowHeight, columnWidth,
            rowHeight};
}

qreal DrawOrderView::entryPixels() const
{
    return m_pixels;
}

void DrawOrderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const qreal outline = std::max<qreal>(2, height() / 150.0);
    painter.setPen(QPen(QColor::fromRgba(Colors::Gold), outline));
    painter.drawRect(QRectF(rect()).adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2));

    painter.setPen(QColor::fromRgba(Colors::Blue));
    painter.setFont(entryFont(std::min(m_heading.height() * 0.6, m_pixels * 1.3)));
    painter.drawText(m_heading, Qt::AlignCenter, drawOrderHeading());

    painter.setFont(entryFont(m_pixels));
    for (qsizetype i = 0; i < m_drawn.size() && i < Places; ++i) {
        const int place = static_cast<int>(i) + 1;
        // The latest number stands out, as on the ball.
        const bool latest = i == m_drawn.size() - 1;
        painter.setPen(QColor::fromRgba(latest ? Colors::DarkRed : Colors::Black));
        painter.drawText(entryRect(place).adjusted(m_pixels * 0.3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         drawOrderEntry(place, m_drawn[i]));
    }
}

} // namespace kalvora::ui
