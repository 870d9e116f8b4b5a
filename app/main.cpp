#include "window/startup.h"

using namespace kalvora::ui;

int main(int argc, char *argv[])
{
    return runKalvora90(argc, argv);
}
