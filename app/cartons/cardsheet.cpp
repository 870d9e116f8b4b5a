#include "cardsheet.h"

#include <engine/series.h>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSaveFile>

namespace {

// Page geometry in millimetres.
constexpr double PageMargin = 10;
constexpr double CardPadding = 3;
constexpr double HeaderHeight = 7;
constexpr int NumberPoints = 28;
constexpr int HeaderPoints = 11;

QFont sheetFont(int points, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

constexpr double PageWidth = 210;
constexpr double PageHeight = 297;

QRectF scaled(const QRectF &millimetres, double mm)
{
    return QRectF(millimetres.topLeft() * mm, millimetres.size() * mm);
}

void paintCard(QPainter &painter, int k, double mm, const kalvora::Card &card, const kalvora::CardNumber &number,
    const CardSheetJob &job)
{
    const QRectF slot = scaled(cardSlotMillimetres(k), mm);
    const QRectF inner = slot.adjusted(CardPadding * mm, CardPadding * mm, -CardPadding * mm, -CardPadding * mm);
    const QRectF header(inner.left(), inner.top(), inner.width(), HeaderHeight * mm);
    painter.setPen(Qt::black);
    painter.setFont(sheetFont(HeaderPoints + 2, true));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Carton n° %1").arg(QString::fromStdString(number.text())));
    painter.setFont(sheetFont(HeaderPoints, false));
    painter.drawText(header, Qt::AlignHCenter | Qt::AlignVCenter, job.title);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Série %1").arg(QString::fromStdString(job.code.text())));

    const QRectF grid = scaled(cardGridMillimetres(k), mm);
    const double cellWidth = grid.width() / kalvora::CardColumns;
    const double cellHeight = grid.height() / kalvora::CardLines;
    painter.setPen(QPen(Qt::black, 0.4 * mm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(grid);
    for (int column = 1; column < kalvora::CardColumns; ++column)
        painter.drawLine(QPointF(grid.left() + column * cellWidth, grid.top()),
            QPointF(grid.left() + column * cellWidth, grid.bottom()));
    for (int line = 1; line < kalvora::CardLines; ++line)
        painter.drawLine(QPointF(grid.left(), grid.top() + line * cellHeight),
            QPointF(grid.right(), grid.top() + line * cellHeight));
    painter.setFont(sheetFont(NumberPoints, true));
    for (int line = 0; line < kalvora::CardLines; ++line)
        for (int column = 0; column < kalvora::CardColumns; ++column) {
            const int value = card.cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
            if (value == 0)
                continue;
            const QRectF cell(grid.left() + column * cellWidth, grid.top() + line * cellHeight, cellWidth, cellHeight);
            painter.drawText(cell, Qt::AlignCenter, QString::number(value));
        }
}

} // namespace

QRectF cardSlotMillimetres(int card)
{
    const double height = (PageHeight - 2 * PageMargin) / kalvora::PlancheCards;
    return QRectF(PageMargin, PageMargin + card * height, PageWidth - 2 * PageMargin, height);
}

QRectF cardGridMillimetres(int card)
{
    const QRectF inner = cardSlotMillimetres(card).adjusted(CardPadding, CardPadding, -CardPadding, -CardPadding);
    const double top = inner.top() + HeaderHeight + 1;
    return QRectF(inner.left(), top, inner.width(), inner.bottom() - top);
}

QString paintCardSheets(QPagedPaintDevice &device, const CardSheetJob &job)
{
    if (job.planches < 1 || job.planches > kalvora::SeriesMaxPlanches)
        return QStringLiteral("le nombre de planches doit aller de 1 à %1").arg(kalvora::SeriesMaxPlanches);
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("impossible de commencer l'impression");
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect page = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double mm = device.logicalDpiX() / 25.4;
    kalvora::Series series(job.code);
    for (int p = 1; p <= job.planches; ++p) {
        if (p > 1)
            device.newPage();
        painter.fillRect(page, Qt::white);
        const auto &planche = series.planche(p);
        for (int k = 0; k < kalvora::PlancheCards; ++k)
            paintCard(painter, k, mm, planche[static_cast<std::size_t>(k)],
                kalvora::CardNumber((p - 1) * kalvora::PlancheCards + k + 1), job);
        // Cut lines between the cards, dashed, from edge to edge.
        painter.setPen(QPen(Qt::black, 0.3 * mm, Qt::DashLine));
        for (int k = 1; k < kalvora::PlancheCards; ++k) {
            const double y = cardSlotMillimetres(k).top() * mm;
            painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
        }
    }
    if (!painter.end())
        return QStringLiteral("l'impression n'a pas pu se terminer");
    return {};
}

QString writeCardSheetsPdf(const QString &path, const CardSheetJob &job)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("impossible d'écrire « %1 » : %2").arg(path, file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("Kalvora 90 — Cartons"));
        pdf.setTitle(job.title.isEmpty() ? QStringLiteral("Cartons, série %1").arg(QString::fromStdString(job.code.text()))
                                         : job.title);
        if (const QString failed = paintCardSheets(pdf, job); !failed.isEmpty()) {
            file.cancelWriting();
            return failed;
        }
    }
    if (!file.commit())
        return QStringLiteral("impossible d'écrire « %1 » : %2").arg(path, file.errorString());
    return {};
}
