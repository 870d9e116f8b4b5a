#include "room/roomtexts.h"

#include <QStringList>

namespace kalvora::ui {

namespace {

// « x », with the non-breaking blanks of French quotes.
QString quoted(const QString &word)
{
    return QStringLiteral("\u00AB\u00A0") + word + QStringLiteral("\u00A0\u00BB");
}

QString notABallNumber(const std::string &word)
{
    return quoted(QString::fromStdString(word)) + QStringLiteral(" n'est pas un numéro de 1 à 90.");
}

} // namespace

QString ballText(std::optional<int> number)
{
    return number ? QString::number(*number) : QStringLiteral("?");
}

QString numberAnnouncement(int number)
{
    return QStringLiteral("Numéro %1").arg(number);
}

QString takenBackText(int number)
{
    return QStringLiteral("Numéro %1 retiré").arg(number);
}

QString drawOverText()
{
    return QStringLiteral("Tirage terminé");
}

QString statusText(const kalvora::DrawState &state)
{
    if (state.over)
        return drawOverText();
    return QStringLiteral("Reste dans le panier %1 numéros").arg(state.remaining);
}

QString cageRefusalText(const kalvora::CageRefusal &refusal)
{
    using Kind = kalvora::CageRefusal::Kind;
    switch (refusal.kind) {
    case Kind::None:
        break;
    case Kind::NotABallNumber:
        return notABallNumber(refusal.word);
    case Kind::AlreadyOut:
        return quoted(QString::number(refusal.number)) + QStringLiteral(" est déjà sorti.");
    case Kind::StillTurning:
        return QStringLiteral("La boule tourne encore : attendez qu'elle s'arrête.");
    }
    return {};
}

QString cardRefusalText(const kalvora::CardRefusal &refusal)
{
    using Kind = kalvora::CardRefusal::Kind;
    switch (refusal.kind) {
    case Kind::None:
        break;
    case Kind::NotABallNumber:
        return notABallNumber(refusal.word);
    case Kind::NoNumber:
        return QStringLiteral("Tapez de 1 à 15 numéros, séparés par des espaces ou des virgules.");
    case Kind::TooMany:
        return QStringLiteral("%1 numéros : un carton en porte 15 au plus.").arg(refusal.count);
    }
    return {};
}

QString verdictText(const kalvora::CardVerdict &verdict)
{
    const bool several = verdict.drawnCount > 1;
    QString text = QStringLiteral("%1 %2 %3 %4")
                       .arg(verdict.drawnCount)
                       .arg(several ? QStringLiteral("numéros sur") : QStringLiteral("numéro sur"))
                       .arg(verdict.total)
                       .arg(several ? QStringLiteral("sont sortis") : QStringLiteral("est sorti"));
    if (verdict.missing.empty()) {
        text += QStringLiteral("\nAucun numéro ne manque");
    } else {
        QStringList missing;
        for (int number : verdict.missing)
            missing << QString::number(number);
        text += QStringLiteral("\nManquent : ") + missing.join(QStringLiteral(", "));
    }
    if (!verdict.latest)
        text += QStringLiteral("\nAucun numéro n'est encore sorti");
    else if (verdict.latestOnCard)
        text += QStringLiteral("\nLe dernier numéro, %1, est sur le carton").arg(*verdict.latest);
    else
        text += QStringLiteral("\nLe dernier numéro, %1, n'est pas sur le carton").arg(*verdict.latest);
    return text;
}

QString announcementOf(const QStringList &said)
{
    // A verdict's lines are sentences of their own; a headline that ends
    // with "!" ends its own.
    return said.join(QStringLiteral(". "))
        .replace(QStringLiteral("!\n"), QStringLiteral("! "))
        .replace(QLatin1Char('\n'), QStringLiteral(". "));
}

} // namespace kalvora::ui
