// kalvora90 as it ships, with one measuring aid: it prints the time from
// main() to its first painted frame, then quits. bench_startup runs it. It
// starts as the program does (startup.h), with the report set on the window
// before it shows.

#include "measure.h"

#include "window/drawwindow.h"
#include "window/startup.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace kalvora::ui;

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication application(argc, argv);
    installFrenchQtTexts(application);
    DrawWindow window;
    new support::FirstPaintReport(sinceMain, &window);
    window.show();
    return application.exec();
}
