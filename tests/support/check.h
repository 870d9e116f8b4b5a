#pragma once

// Failures found by the shared helpers. In a test they fail the running test
// function; a benchmark cannot go on from a failed step, so there they end
// the program.

#include <QString>
#include <QTest>

namespace support {

// Records a failure of the running QtTest function at file:line; outside a
// test (a benchmark) prints it and exits with status 1.
void fail(const QString &message, const char *file, int line);

} // namespace support

// In a helper returning void: a broken condition is reported and ends the
// helper.
#define SUPPORT_CHECK(condition, message)                                                                              \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            support::fail((message), __FILE__, __LINE__);                                                              \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

// A helper that failed has already recorded the failure: stop there.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)
