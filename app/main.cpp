#include <Unit1.h>
#include <startup.h>

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    prepareApplicationEnvironment();
    QApplication application(argc, argv);
    installFrenchQtTexts(application);

    TForm1 window;
    Form1 = &window;
    // KALVORA_REPORT_FIRST_PAINT=1: the start-up benchmark's measurement.
    if (qEnvironmentVariable("KALVORA_REPORT_FIRST_PAINT") == QLatin1String("1"))
        new FirstPaintReport(sinceMain, &window);

    window.show();
    return application.exec();
}
