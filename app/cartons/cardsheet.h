#pragma once

// The printed series: one planche a page of A4 portrait, its 6 cards one
// under another with cut lines between them. Each card shows its number,
// the series code and the evening's title above its 3 x 9 grid, the
// numbers at 28 pt, black on white, drawn as text so that the file's text
// layer holds them.

#include <engine/seriescode.h>

#include <QRectF>
#include <QString>

class QPagedPaintDevice;

struct CardSheetJob
{
    kalvora::SeriesCode code;
    int planches = 1;
    QString title;
};

// The A4 page in millimetres (210 x 297) and, on it, where card k (0 to
// 5) of a planche lies: its slot between two cut lines, and in it its grid
// of 3 x 9 cells.
QRectF cardSlotMillimetres(int card);
QRectF cardGridMillimetres(int card);

// Paints planches 1 to job.planches on `device`, one a page. Returns an
// empty string, or what went wrong, in French.
QString paintCardSheets(QPagedPaintDevice &device, const CardSheetJob &job);

// Writes the series to one PDF file at `path` (through a temporary file
// beside it, renamed at the end, so that a failure leaves no half file).
// Returns an empty string, or what went wrong, in French.
QString writeCardSheetsPdf(const QString &path, const CardSheetJob &job);
