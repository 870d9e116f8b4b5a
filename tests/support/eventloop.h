#pragma once

// Turning the event loop from a test or a benchmark.

#include "timeouts.h"

#include <functional>

namespace support {

// Delivers what is waiting now: posted events (state changes, the paints of
// widgets marked for an update) and deferred deletions. Waits for nothing.
void flushEvents();

// True when the event loop runs a zero-delay call within the timeout:
// nothing is holding up the UI thread for good.
bool eventLoopTurns(int timeoutMs = WaitTimeoutMs);

// The benchmarks' waits on the real clock. The event loop runs as the
// program's own would, blocked in it between events and never asleep, so the
// frames and the sounds keep their real pace.
void runFor(int ms);
// False if the condition still fails after the timeout.
bool runUntil(const std::function<bool()> &condition, int timeoutMs = WaitTimeoutMs);

} // namespace support
