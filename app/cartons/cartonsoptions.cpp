#include "cartonsoptions.h"

#include <engine/series.h>

const char *const CartonsUsage =
    "usage : kalvora90-cartons [--serie CODE] [--planches N] [--titre TEXTE] FICHIER.pdf\n"
    "Écrit les planches 1 à N (1 par défaut) de la série CODE dans FICHIER.pdf, une planche de 6 cartons\n"
    "par page A4. Sans --serie, une nouvelle série est tirée et son code écrit sur la sortie standard :\n"
    "notez-le, il sert à vérifier les cartons. Sans argument, ouvre la fenêtre.\n";

QString seriesCodeRefusal(const kalvora::SeriesCodeEntry &entry)
{
    switch (entry.problem.value_or(kalvora::SeriesCodeProblem::Length)) {
    case kalvora::SeriesCodeProblem::Length:
        return QStringLiteral("un code de série a 8 caractères");
    case kalvora::SeriesCodeProblem::Character:
        return QStringLiteral("« %1 » n'est pas un caractère des codes de série (les chiffres 2 à 9 et les lettres "
                              "sans I ni O)")
            .arg(QChar::fromLatin1(entry.badCharacter));
    case kalvora::SeriesCodeProblem::CheckCharacter:
        break;
    }
    return QStringLiteral("son caractère de contrôle ne correspond pas : un caractère est mal tapé");
}

CartonsCommand parseCartonsCommand(const QStringList &arguments)
{
    CartonsCommand command;
    CartonsOptions options;
    auto refuse = [&](const QString &error) {
        command.error = error;
        return command;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--aide") || argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            command.help = true;
            return command;
        }
        if (argument == QLatin1String("--serie") || argument == QLatin1String("--planches")
            || argument == QLatin1String("--titre")) {
            if (i + 1 >= arguments.size())
                return refuse(QStringLiteral("il manque la valeur de %1").arg(argument));
            const QString value = arguments[++i];
            if (argument == QLatin1String("--serie")) {
                const auto entry = kalvora::parseSeriesCode(value.toStdString());
                if (!entry.valid())
                    return refuse(QStringLiteral("le code de série « %1 » est refusé : %2").arg(value, seriesCodeRefusal(entry)));
                options.code = entry.code;
            } else if (argument == QLatin1String("--planches")) {
                bool number = false;
                const int planches = value.toInt(&number);
                if (!number || planches < 1 || planches > kalvora::SeriesMaxPlanches)
                    return refuse(QStringLiteral("« %1 » planches : le nombre de planches va de 1 à %2")
                                      .arg(value)
                                      .arg(kalvora::SeriesMaxPlanches));
                options.planches = planches;
            } else {
                options.title = value;
            }
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return refuse(QStringLiteral("option inconnue « %1 »").arg(argument));
        if (!options.file.isEmpty())
            return refuse(QStringLiteral("un seul fichier PDF à la fois (« %1 » et « %2 »)").arg(options.file, argument));
        options.file = argument;
    }
    if (options.file.isEmpty())
        return refuse(QStringLiteral("il manque le fichier PDF à écrire"));
    command.options = options;
    return command;
}
