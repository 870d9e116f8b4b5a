// kalvora90-cartons: prints an evening's series of numbered cards to a PDF.
// With arguments it works from the command line (see CartonsUsage); without
// any, it opens its small window.

#include "cardsheet.h"
#include "cartonsoptions.h"
#include "cartonswindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <exception>

namespace {

void say(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int runCommand(const CartonsOptions &options)
{
    try {
        const bool fresh = !options.code;
        const CardSheetJob job{
            .code = fresh ? kalvora::SeriesCode::fresh() : *options.code,
            .planches = options.planches,
            .title = options.title,
        };
        if (const QString failed = writeCardSheetsPdf(options.file, job); !failed.isEmpty()) {
            say(stderr, QStringLiteral("kalvora90-cartons : %1\n").arg(failed));
            return 1;
        }
        if (fresh)
            say(stdout, QString::fromStdString(job.code.text()) + QLatin1Char('\n'));
        return 0;
    } catch (const std::exception &error) {
        say(stderr, QStringLiteral("kalvora90-cartons : %1\n").arg(QString::fromUtf8(error.what())));
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!arguments.isEmpty()) {
        const CartonsCommand command = parseCartonsCommand(arguments);
        if (command.help) {
            say(stdout, QString::fromUtf8(CartonsUsage));
            return 0;
        }
        if (!command.options) {
            say(stderr, QStringLiteral("kalvora90-cartons : %1\n%2").arg(command.error, QString::fromUtf8(CartonsUsage)));
            return 2;
        }
        // The PDF needs fonts, not a screen: without a display the command
        // line runs on Qt's offscreen platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return runCommand(*command.options);
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvora90-cartons"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kalvora 90 — Cartons"));
    QApplication::setDesktopFileName(QStringLiteral(KALVORA_CARTONS_APP_ID));
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);
    CartonsWindow window;
    window.show();
    return application.exec();
}
