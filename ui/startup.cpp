#include "startup.h"

#include "drawwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installFrenchQtTexts(QApplication &application)
{
    auto *texts = new QTranslator(&application);
    if (texts->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(texts);
    else
        delete texts;
}

int runKalvora90(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The menu entry's id: on Wayland the window's app id, through which the
    // desktop finds the window's icon and its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KALVORA_APP_ID));
    installFrenchQtTexts(application);

    DrawWindow window;
    window.show();
    return application.exec();
}
