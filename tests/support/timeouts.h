#pragma once

// How long the tests and the benchmarks wait before they give up. Every wait
// ends as soon as what it waits for has happened, so these only set how long
// a failure takes to show: long enough for a loaded machine or a sanitizer
// build, where starting a process or a sound server takes seconds.

namespace support {

// Something the window or Qt does within a second or two: a countdown on the
// real clock, a window shown, the event loop turning.
inline constexpr int WaitTimeoutMs = 20000;

// A sound heard at the card, or the card quiet again.
inline constexpr int HearTimeoutMs = 20000;

// A program the tests start: the sound server, the recorder, espeak-ng,
// lame, sox.
inline constexpr int ProcessTimeoutMs = 30000;

} // namespace support
