#include "room/partietexts.h"

#include "room/roomtexts.h"

#include <QStringList>

namespace kalvora::ui {

namespace {

QString numbersText(const std::vector<int> &numbers)
{
    QStringList words;
    for (int number : numbers)
        words << QString::number(number);
    return words.join(QStringLiteral(", "));
}

QString notABallNumber(const QString &word)
{
    kalvora::CardRefusal refusal;
    refusal.kind = kalvora::CardRefusal::Kind::NotABallNumber;
    refusal.word = word.toStdString();
    return cardRefusalText(refusal);
}

} // namespace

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
    if (partie.over)
        return QStringLiteral("Partie %1 terminée").arg(partie.number);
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

QString phaseHeadline(const kalvora::PhaseVerdict &verdict)
{
    if (!verdict.won)
        return QStringLiteral("PAS ENCORE");
    switch (verdict.phase) {
    case kalvora::Phase::Quine:
        return QStringLiteral("QUINE !");
    case kalvora::Phase::DoubleQuine:
        return QStringLiteral("DOUBLE QUINE !");
    case kalvora::Phase::CartonPlein:
        break;
    }
    return QStringLiteral("CARTON PLEIN !");
}

QString phaseVerdictText(const kalvora::PhaseVerdict &verdict)
{
    QStringList lines;
    if (!verdict.enoughLines)
        lines << QStringLiteral("%1 : %2 lignes").arg(phaseName(verdict.phase)).arg(verdict.linesNeeded);
    for (std::size_t i = 0; i < verdict.lines.size(); ++i) {
        const kalvora::LineVerdict &line = verdict.lines[i];
        const QString which = QStringLiteral("ligne %1 : ").arg(i + 1);
        if (line.complete())
            lines << which + QStringLiteral("complète");
        else
            lines << which + (line.missing.size() == 1 ? QStringLiteral("manque ") : QStringLiteral("manquent "))
                         + numbersText(line.missing);
    }
    if (verdict.won && verdict.latest) {
        const bool one = verdict.linesNeeded == 1 && verdict.completeLines.size() == 1;
        const QString on = one ? QStringLiteral("est sur la ligne gagnante") : QStringLiteral("est sur une ligne gagnante");
        const QString off =
            one ? QStringLiteral("n'est pas sur la ligne gagnante") : QStringLiteral("n'est sur aucune ligne gagnante");
        lines << QStringLiteral("Le dernier numéro, %1, %2").arg(*verdict.latest).arg(verdict.latestOnCompleteLine ? on : off);
    }
    return lines.join(QLatin1Char('\n'));
}

QString lineRefusalText(const kalvora::LineRefusal &refusal)
{
    using Kind = kalvora::LineRefusal::Kind;
    const auto number = [&refusal](std::size_t i) { return i < refusal.numbers.size() ? refusal.numbers[i] : 0; };
    const auto line = [&refusal](std::size_t i) { return i < refusal.lines.size() ? refusal.lines[i] : 0; };
    switch (refusal.kind) {
    case Kind::NotANumber:
        return notABallNumber(QString::fromStdString(refusal.word));
    case Kind::OutOfRange:
        return notABallNumber(QString::number(number(0)));
    case Kind::TooManyLines:
        return QStringLiteral("%1 lignes : un carton en a 3.").arg(refusal.count);
    case Kind::EmptyLine:
        return QStringLiteral("La ligne %1 est vide.").arg(line(0));
    case Kind::Repeated:
        return QStringLiteral("%1 est deux fois sur la ligne %2.").arg(number(0)).arg(line(0));
    case Kind::WrongCount:
        return QStringLiteral("La ligne %1 a %2 %3 : une ligne a 5 numéros.")
            .arg(line(0))
            .arg(refusal.count)
            .arg(refusal.count > 1 ? QStringLiteral("numéros") : QStringLiteral("numéro"));
    case Kind::SameColumn:
        return QStringLiteral("Ligne %1 : %2 et %3 sont dans la même colonne.").arg(line(0)).arg(number(0)).arg(number(1));
    case Kind::OnTwoLines:
        return QStringLiteral("%1 est sur les lignes %2 et %3 : un numéro n'est qu'une fois sur un carton.")
            .arg(number(0))
            .arg(line(0))
            .arg(line(1));
    }
    return {};
}

QString cardName(const kalvora::CardNumber &number)
{
    return QStringLiteral("Carton %1").arg(QString::fromStdString(number.text()));
}

QString cardNumberRefusalText(kalvora::CardNumberProblem problem, const QString &typed)
{
    if (problem == kalvora::CardNumberProblem::NotDigits)
        return QStringLiteral("Tapez le numéro du carton après « * » ou « n » (Exemple : *356).");
    return QStringLiteral("Carton %1 inconnu : vérifiez le numéro").arg(typed);
}

QString seriesMissingText()
{
    return QStringLiteral("Tapez d'abord le code de la série dans la bande de la partie (P)");
}

QString seriesCodeRefusalText(const kalvora::SeriesCodeEntry &entry)
{
    if (!entry.problem)
        return {};
    switch (*entry.problem) {
    case kalvora::SeriesCodeProblem::Length:
        return QStringLiteral("Code de la série refusé : il a 8 caractères.");
    case kalvora::SeriesCodeProblem::Character:
        return QStringLiteral("Code de la série refusé : « %1 » n'y figure pas (ni O, ni I, ni 0, ni 1).")
            .arg(QChar::fromLatin1(entry.badCharacter));
    case kalvora::SeriesCodeProblem::CheckCharacter:
        break;
    }
    return QStringLiteral("Code de la série refusé : un caractère est faux, vérifiez-le.");
}

QString winnerText(const kalvora::WinnerConfirmed &won)
{
    switch (won.won) {
    case kalvora::Phase::Quine:
        return QStringLiteral("Quine gagnée ! On joue la double quine");
    case kalvora::Phase::DoubleQuine:
        return QStringLiteral("Double quine gagnée ! On joue le carton plein");
    case kalvora::Phase::CartonPlein:
        break;
    }
    return QStringLiteral("Carton plein gagné ! Partie %1 terminée").arg(won.partie);
}

} // namespace kalvora::ui
