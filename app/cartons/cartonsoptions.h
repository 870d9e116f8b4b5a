#pragma once

// The printer's command line:
//   kalvora90-cartons [--serie CODE] [--planches N] [--titre TEXTE] FICHIER.pdf
// Without arguments the printer opens its window instead.

#include <engine/seriescode.h>

#include <QString>
#include <QStringList>

#include <optional>

struct CartonsOptions
{
    std::optional<kalvora::SeriesCode> code; // none: a new series
    int planches = 1;
    QString title;
    QString file;
};

struct CartonsCommand
{
    std::optional<CartonsOptions> options;
    QString error; // in French, when the arguments are refused
    bool help = false;
};

// `arguments` without the program's name.
CartonsCommand parseCartonsCommand(const QStringList &arguments);

// Why a typed series code is refused, in French.
QString seriesCodeRefusal(const kalvora::SeriesCodeEntry &entry);

extern const char *const CartonsUsage;
