#include "room/roomtexts.h"

QString numberAnnouncement(const QString &number)
{
    return QStringLiteral("Numéro ") + number;
}

QString takenBackText(int number)
{
    return QStringLiteral("Numéro %1 retiré").arg(number);
}

QString drawOverText()
{
    return QStringLiteral("Tirage terminé");
}
