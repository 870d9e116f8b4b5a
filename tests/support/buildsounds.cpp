#include "buildsounds.h"

#include "sound/numbersound.h"

#include <engine/basket.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kalvora::ui;

namespace support {

QString buildSoundFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/numeros");
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        const QFileInfo file(folder + QStringLiteral("/%1.mp3").arg(n));
        if (!file.isFile() || file.size() == 0)
            return {};
    }
    return folder;
}

bool copySounds(const QString &programDir)
{
    const QString from = buildSoundFolder();
    const QString to = programDir + QStringLiteral("/numeros");
    if (from.isEmpty() || !QDir().mkpath(to))
        return false;
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        const QString name = QStringLiteral("/%1.mp3").arg(n);
        // QFile::copy does not overwrite: a recording already present in the target makes the copy
        // fail, with the earlier ones left there.
        if (!QFile::copy(from + name, to + name))
            return false;
    }
    return true;
}

qint64 recordingMs(const QString &path)
{
    const DecodedSound sound = decodeRecording(path);
    // Worked out here, not by Qt Multimedia, which the window's programs
    // do not link (it is the sound module's).
    const qint64 frames = sound.pcm.size() / sound.format.bytesPerFrame();
    return frames * 1000 / sound.format.sampleRate();
}

} // namespace support
