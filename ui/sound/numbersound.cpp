#include "sound/numbersound.h"

#include "sound/soundoutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <stdexcept>

namespace kalvora::ui {

namespace {

// The recordings made for the program: espeak-ng's French voice through
// lame, 22.05 kHz mono. The output is opened in this format ahead of the
// first sound; a hall's own recordings in another format reopen it.
constexpr int RecordingRate = 22050;
constexpr int RecordingChannels = 1;

// What the output holds ahead of what the card plays. A sound that cuts
// another waits behind what the output still holds of the cut one, so this
// is short; the rest of a sound is handed over in small steps as the output
// takes it, often enough that a step of the window's (a number landing at
// 4K) does not leave the output empty. PulseAudio makes 30 ms about 22 ms.
constexpr int OutputBufferMs = 30;
constexpr int FeedIntervalMs = 5;

// Silence before each voice. The voice is started as the number lands, a
// moment before the frame that shows it is painted, and that frame reaches
// the screen later still (at the screen's next refresh): without this the
// voice comes a few ms before the number, with it about 5 to 10 ms after,
// well inside the lip-sync limits (no more than 15 ms early, 45 ms late)
// either way the window's paint goes.
constexpr int LeadInMs = 10;

// Whole frames of `format` that last `ms` (QAudioFormat's own count lives in
// Qt Multimedia, which the program does not link: see soundoutput.h).
qsizetype bytesFor(const QAudioFormat &format, int ms)
{
    return qsizetype(format.sampleRate()) * ms / 1000 * format.bytesPerFrame();
}

QAudioFormat pcmFormat(int rate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

[[noreturn]] void unplayable(const QString &path)
{
    throw std::runtime_error(
        (QStringLiteral("Le fichier son ne peut pas être lu : ") + QDir::toNativeSeparators(path)).toStdString());
}

} // namespace

OpenSoundOutput soundOutputOpener()
{
    // Loaded once and never unloaded: the outputs it made live on.
    static const OpenSoundOutput open = [] {
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/kalvora90-sound"));
        return reinterpret_cast<OpenSoundOutput>(module.resolve(OpenSoundOutputName));
    }();
    return open;
}

DecodedSound decodeRecording(const QString &path)
{
    // A no-op in current libmpg123, required by older ones; done once.
    static const int initialised = mpg123_init();
    if (initialised != MPG123_OK)
        unplayable(path);

    int error = MPG123_OK;
    const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(mpg123_new(nullptr, &error), &mpg123_delete);
    mpg123_handle *mh = handle.get();
    if (!mh)
        unplayable(path);
    // Broken files are the caller's to report, not libmpg123's to print.
    // Gapless: the encoder's delay and padding that a file's Info header
    // declares (lame writes one) are dropped, so the sound starts with the
    // voice, not with silence.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.);
    mpg123_format_none(mh);
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open(mh, QFile::encodeName(path).constData()) != MPG123_OK)
        unplayable(path);
    const std::unique_ptr<mpg123_handle, decltype(&mpg123_close)> open(mh, &mpg123_close);

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
        unplayable(path);

    DecodedSound sound{pcmFormat(static_cast<int>(rate), channels), {}};
    const qsizetype frameBytes = sound.format.bytesPerFrame();
    const qsizetype limit = static_cast<qsizetype>(rate) * NumberSound::MaxSeconds * frameBytes;
    // The length is known without a scan for a file with a header frame
    // (as lame writes); otherwise the buffer grows as it goes.
    const off_t samples = mpg123_length(mh);
    if (samples > 0)
        sound.pcm.reserve(std::min<qsizetype>(limit, static_cast<qsizetype>(samples) * frameBytes));

    constexpr qsizetype Chunk = 64 * 1024;
    qsizetype size = 0;
    while (size < limit) {
        const qsizetype want = std::min(Chunk, limit - size);
        sound.pcm.resize(size + want);
        size_t done = 0;
        const int result = mpg123_read(mh, sound.pcm.data() + size, static_cast<size_t>(want), &done);
        size += static_cast<qsizetype>(done);
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0;
            mpg123_getformat(mh, &newRate, &newChannels, &encoding);
            if (newRate == rate && newChannels == channels)
                continue;
            break; // a stream that changes its format midway: its first part
        }
        if (result != MPG123_OK)
            break; // the end, or a break in the file
    }
    // Whole frames only.
    size -= size % frameBytes;
    if (size <= 0)
        unplayable(path);
    sound.pcm.resize(size);
    sound.pcm.squeeze();
    return sound;
}

NumberSound::NumberSound(QString programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(std::move(programFolder))
{
    m_feeder.setInterval(FeedIntervalMs);
    m_feeder.setTimerType(Qt::PreciseTimer);
    connect(&m_feeder, &QTimer::timeout, this, &NumberSound::feed);
}

NumberSound::~NumberSound()
{
    closeOutput();
}

QString NumberSound::soundPath(const QString &programDir, const QString &number)
{
    // cleanPath drops a trailing separator (but keeps a root "/"), and
    // filePath adds one only where none is, so exactly one separator stands
    // before "numeros" whatever form the folder came in.
    const QDir program(QDir::cleanPath(programDir));
    return QDir::toNativeSeparators(
        program.filePath(QStringLiteral("numeros/") + number + QStringLiteral(".mp3")));
}

void NumberSound::openOutput()
{
    ensureOutput(m_pcm.isEmpty() ? pcmFormat(RecordingRate, RecordingChannels) : m_format);
}

void NumberSound::prepare(int number)
{
    setFileName(soundPath(m_programFolder, QString::number(number)));
}

void NumberSound::setFileName(const QString &path)
{
    // The previous sound is let go of first, whatever becomes of this one:
    // what the output has not taken of it is dropped and its PCM freed. The
    // output stays open: closing it to drop a sound would cost the next one
    // the opening of a new stream, which some sound servers take seconds
    // to start. What the output already holds of it (OutputBufferMs at
    // most) plays out before the next sound.
    m_feeder.stop();
    m_pcm.clear();
    m_pcm.squeeze();
    m_written = 0;

    // A folder, a dangling link or a pipe named like the file is no sound.
    if (!QFileInfo(path).isFile())
        throw std::runtime_error("Fichier introuvable");
    DecodedSound sound = decodeRecording(path);
    m_format = sound.format;
    m_pcm = QByteArray(bytesFor(sound.format, LeadInMs), '\0');
    m_pcm.append(sound.pcm);
}

void NumberSound::play()
{
    if (m_pcm.isEmpty())
        return;
    if (!ensureOutput(m_format))
        return; // no output: silence, and the draw goes on
    m_written = 0;
    feed();
    if (m_written < m_pcm.size())
        m_feeder.start();
}

void NumberSound::feed()
{
    if (!m_sink || !m_device || m_sink->state() == QAudio::StoppedState) {
        // The output went away mid-sound: the rest of this one is lost, and
        // the next play opens an output again.
        m_feeder.stop();
        return;
    }
    const qsizetype free = m_sink->bytesFree();
    if (free < 0) {
        // The sound server let go of the output (its card was pulled out):
        // the rest of this sound is lost, and the next play opens another.
        closeOutput();
        return;
    }
    const qsizetype left = m_pcm.size() - m_written;
    const qsizetype size = std::min(free, left);
    if (size > 0) {
        const qint64 written = m_device->write(m_pcm.constData() + m_written, size);
        if (written > 0)
            m_written += written;
    }
    if (m_written >= m_pcm.size())
        m_feeder.stop();
}

bool NumberSound::ensureOutput(const QAudioFormat &format)
{
    // An output in another format, one that failed (its sound server gone,
    // or the stream it had there: bytesFree() is then negative), or one on
    // a card that is no longer the default (pulled out, another chosen), is
    // closed, and a new one opened on today's default.
    if (m_sink
        && (m_sink->format() != format || m_sink->state() == QAudio::StoppedState || m_sink->bytesFree() < 0
            || !m_sink->onDefaultDevice()))
        closeOutput();
    if (m_sink)
        return true;

    const OpenSoundOutput open = soundOutputOpener();
    m_sink = open ? open(format) : nullptr;
    if (!m_sink)
        return false;
    m_sink->setBufferSize(bytesFor(format, OutputBufferMs));
    m_device = m_sink->start();
    if (!m_device || m_sink->state() == QAudio::StoppedState) {
        closeOutput();
        return false;
    }
    return true;
}

void NumberSound::closeOutput()
{
    m_feeder.stop();
    if (!m_sink)
        return;
    m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
    m_device = nullptr;
}

} // namespace kalvora::ui
