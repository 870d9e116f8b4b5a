#include "window/startup.h"

#include "window/drawwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <engine/random.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace kalvora::ui {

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
    // A draw needs the kernel's randomness from the first: a kernel that
    // refuses it, now or for the first draw, ends the program at once,
    // saying why, before any window is shown.
    std::unique_ptr<kalvora::RandomSource> random;
    try {
        random = std::make_unique<kalvora::KernelRandom>();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kalvora90 : %s\n", error.what());
        return 1;
    }
    QApplication application(argc, argv);
    // The menu entry's id: on Wayland the window's app id, through which the
    // desktop finds the window's icon and its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KALVORA_APP_ID));
    installFrenchQtTexts(application);

    // The window deals the first draw, which reads the kernel again.
    std::unique_ptr<DrawWindow> window;
    try {
        window = std::make_unique<DrawWindow>(std::move(random));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kalvora90 : %s\n", error.what());
        return 1;
    }
    window->show();
    return application.exec();
}

} // namespace kalvora::ui
