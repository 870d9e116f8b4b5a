#include "window/startup.h"

int main(int argc, char *argv[])
{
    return runKalvora90(argc, argv);
}
