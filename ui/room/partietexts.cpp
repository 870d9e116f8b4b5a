#include "room/partietexts.h"

#include <QStringList>

namespace kalvora::ui {

QString phaseName(kalvora::Phase phase)
{
    switch (phase) {
    case kalvora::Phase::Quine:
        return QStringLiteral("Quine");
    case kalvora::Phase::DoubleQuine:
        return QStringLiteral("Double quine");
    case kalvora::Phase::CartonPlein:
        return QStringLiteral("Carton plein");
    }
    return {};
}

QString partieText(const kalvora::Partie &partie)
{
    const QString separator = QStringLiteral(" \u00B7 ");
    QString text = QStringLiteral("Partie %1").arg(partie.number) + separator + phaseName(partie.phase);
    const QString lot = QString::fromStdString(partie.lot()).simplified();
    if (!lot.isEmpty())
        text += separator + lot;
    return text;
}

QString lotDrawnText(int winner, int claimants)
{
    return QStringLiteral("Tirage au sort : %1 sur %2").arg(winner).arg(claimants);
}

QString drawRestoredText()
{
    return QStringLiteral("Tirage précédent rétabli");
}

QString drawOrderHeading()
{
    return QStringLiteral("Ordre du tirage");
}

QString drawOrderEntry(int place, int number)
{
    return QStringLiteral("%1. %2").arg(place).arg(number);
}

QString drawOrderText(const QList<int> &drawn)
{
    QStringList entries;
    for (qsizetype i = 0; i < drawn.size(); ++i)
        entries << drawOrderEntry(static_cast<int>(i) + 1, drawn[i]);
    if (entries.isEmpty())
        return drawOrderHeading() + QStringLiteral(" : aucun numéro sorti");
    return drawOrderHeading() + QStringLiteral(" : ") + entries.join(QStringLiteral(", "));
}

} // namespace kalvora::ui
