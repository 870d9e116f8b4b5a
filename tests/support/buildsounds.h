#pragma once

// The number sounds the build makes: numeros/1.mp3 ... numeros/90.mp3 beside
// the programs, the tests and the benchmarks included.

#include <QString>

namespace support {

// The build's numeros/ folder beside this program; empty when this build
// has not all 90 sounds there.
QString buildSoundFolder();

// Copies the build's 90 sounds into programDir/numeros, where a test may
// break them. False when there were none to copy or a copy failed.
bool copySounds(const QString &programDir);

// How long a recording plays, in milliseconds, as the voice decodes it.
// Throws as the voice does when it cannot be played.
qint64 recordingMs(const QString &path);

} // namespace support
