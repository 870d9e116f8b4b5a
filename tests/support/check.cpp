/*
 * Routes a helper's failure to QtTest while a test function runs, otherwise to stderr and a
 * failing exit.
 */
#include "check.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace support {

void fail(const QString &message, const char *file, int line)
{
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(message), file, line);
        return;
    }
    std::fprintf(stderr, "%s:%d: %s\n", file, line, qPrintable(message));
    std::exit(1);
}

} // namespace support
