// kalvora90 as it ships, with one measuring aid: it prints the time from
// main() to its first painted frame, then quits. bench_startup runs it.

#include "measure.h"

#include <Unit1.h>
#include <startup.h>

#include <QElapsedTimer>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    return runKalvora90(argc, argv, [&sinceMain](TForm1 &window) { new support::FirstPaintReport(sinceMain, &window); });
}
