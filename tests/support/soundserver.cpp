#include "soundserver.h"

#include "measure.h"
#include "timeouts.h"

#include "sound/numbersound.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace kalvora::ui;

namespace support {

namespace {

// Asks a process to end, and kills it if it has not within `graceMs`.
void endProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(graceMs);
    }
}

// Far above the hiss of nothing (exact zeros on a null sink), far below a
// voice normalised to -1 dBFS.
constexpr int LoudThreshold = 300;
// Ten milliseconds of samples, which is why counts of windows are multiplied by 10 below.
constexpr qsizetype SamplesPerWindow = SinkRecorder::Rate / 100;
// PulseAudio names a sink's monitor after the sink, with ".monitor" added, so this name and
// monitor() must change together. start() and addCard() share the string, so a card put back has
// the same name and rate.
const QString CardArguments = QStringLiteral("sink_name=salle rate=44100");

} // namespace

bool makeTone(const QString &mp3, double seconds, int rate, int channels)
{
    // The intermediate file stays beside the result: a.mp3 leaves a.mp3.wav.
    const QString wav = mp3 + QStringLiteral(".wav");
    QProcess sox;
    sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate),
                                      QStringLiteral("-c"), QString::number(channels), wav, QStringLiteral("synth"),
                                      QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440"),
                                      QStringLiteral("vol"), QStringLiteral("0.5")});
    if (!sox.waitForFinished(ProcessTimeoutMs) || sox.exitCode() != 0)
        return false;
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, mp3});
    return lame.waitForFinished(ProcessTimeoutMs) && lame.exitCode() == 0;
}

// Works window by window, and one loud sample makes its window loud. A pause counts only once a
// loud window follows it: loud, quiet, quiet, loud, quiet gives 20 ms loud and a longest quiet of
// 20 ms, the last window adding only its energy.
Voice measureVoice(const QVector<qint16> &samples)
{
    Voice voice;
    int quietRun = 0;
    bool started = false;
    for (qsizetype start = 0; start < samples.size(); start += SamplesPerWindow) {
        // The last window may be shorter, yet it still counts as 10 ms.
        const qsizetype end = std::min(start + SamplesPerWindow, samples.size());
        bool loud = false;
        double energy = 0;
        for (qsizetype i = start; i < end; ++i) {
            const double v = samples.at(i) / 32768.0;
            energy += v * v;
            loud = loud || std::abs(samples.at(i)) > LoudThreshold;
        }
        // Silence before the first loud window is left out of the energy and the pauses.
        if (!loud && !started)
            continue;
        started = true;
        voice.energy += energy;
        if (loud) {
            voice.loudMs += 10;
            voice.longestQuietMs = std::max(voice.longestQuietMs, quietRun * 10);
            quietRun = 0;
        } else {
            ++quietRun;
        }
    }
    return voice;
}

QVector<qint16> asRecorded(const DecodedSound &sound)
{
    const int channels = sound.format.channelCount();
    const int rate = sound.format.sampleRate();
    const auto *pcm = reinterpret_cast<const qint16 *>(sound.pcm.constData());
    const qsizetype frames = sound.pcm.size() / (2 * channels);
    const auto mono = [pcm, channels](qsizetype frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += pcm[frame * channels + c];
        return double(sum) / channels;
    };
    if (frames == 0 || rate <= 0)
        return {};
    const qsizetype count = frames * SinkRecorder::Rate / rate;
    QVector<qint16> samples(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double at = double(i) * rate / SinkRecorder::Rate;
        const qsizetype before = std::min(static_cast<qsizetype>(at), frames - 1);
        const qsizetype after = std::min(before + 1, frames - 1);
        const double part = at - double(before);
        samples[i] = static_cast<qint16>(std::lround(mono(before) * (1 - part) + mono(after) * part));
    }
    return samples;
}

namespace {

// How well `sound` matches `recording` from `at` (normalised correlation,
// 1 for the same shape at any volume).
double match(const QVector<qint16> &recording, qsizetype at, const QVector<qint16> &sound)
{
    double both = 0;
    double heard = 0;
    double own = 0;
    for (qsizetype i = 0; i < sound.size(); ++i) {
        const double r = recording.at(at + i);
        const double s = sound.at(i);
        both += r * s;
        heard += r * r;
        own += s * s;
    }
    return heard > 0 && own > 0 ? both / std::sqrt(heard * own) : 0;
}

// The mean of every `width` samples in a row: the sound low-passed, with
// what lies above a quarter of the rate (where the card's resampler and
// asRecorded() differ most) taken out.
QVector<qint16> smoothed(const QVector<qint16> &samples, qsizetype width)
{
    QVector<qint16> mean(std::max<qsizetype>(samples.size() - width + 1, 0));
    for (qsizetype i = 0; i < mean.size(); ++i) {
        int sum = 0;
        for (qsizetype j = 0; j < width; ++j)
            sum += samples.at(i + j);
        mean[i] = static_cast<qint16>(sum / width);
    }
    return mean;
}

// Every `factor`th sample.
QVector<qint16> thinned(const QVector<qint16> &samples, qsizetype factor)
{
    QVector<qint16> some(samples.size() / factor);
    for (qsizetype i = 0; i < some.size(); ++i)
        some[i] = samples.at(i * factor);
    return some;
}

} // namespace

qsizetype findVoice(const QVector<qint16> &recording, qsizetype from, const QVector<qint16> &sound)
{
    const auto loud = std::find_if(sound.begin(), sound.end(), [](qint16 v) { return std::abs(v) >= LoudSample; });
    if (loud == sound.end())
        return -1;
    const qsizetype onset = loud - sound.begin();
    const QVector<qint16> voice = sound.mid(onset, std::min<qsizetype>(SinkRecorder::Rate / 10, sound.size() - onset));
    from = std::max<qsizetype>(from, 0);
    const qsizetype last = recording.size() - voice.size();
    if (from > last)
        return -1;
    // Both low-passed; every 4th place first, then each place within half a
    // millisecond of the best one found there (where the voice opens on a
    // hiss, "six", "soixante", the first look can be a few places off).
    constexpr qsizetype Factor = 4;
    const QVector<qint16> heard = smoothed(recording, Factor);
    const QVector<qint16> own = smoothed(voice, Factor);
    const QVector<qint16> heardThinned = thinned(heard, Factor);
    const QVector<qint16> ownThinned = thinned(own, Factor);
    qsizetype around = -1;
    double bestMatch = 0;
    for (qsizetype at = from / Factor; at + ownThinned.size() <= heardThinned.size(); ++at) {
        if (const double m = match(heardThinned, at, ownThinned); m > bestMatch) {
            bestMatch = m;
            around = at * Factor;
        }
    }
    if (around < 0)
        return -1;
    qsizetype best = -1;
    bestMatch = -1;
    const qsizetype lastSmoothed = heard.size() - own.size();
    constexpr qsizetype Around = SinkRecorder::Rate / 2000;
    for (qsizetype at = std::max(from, around - Around); at <= std::min(lastSmoothed, around + Around); ++at) {
        if (const double m = match(heard, at, own); m > bestMatch) {
            bestMatch = m;
            best = at;
        }
    }
    return bestMatch >= 0.9 ? best : -1;
}

// Gives the samples in the recorder's own form, mono 16-bit at its Rate, so the two can be
// compared. lame decodes to a file in scratch, then sox converts it to standard output. An empty
// result means that one of them failed.
QVector<qint16> decodeAsRecorded(const QString &mp3, const QString &scratch)
{
    const QString wav = scratch + QStringLiteral("/decoded.wav");
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("--decode"), mp3, wav});
    if (!lame.waitForFinished(ProcessTimeoutMs) || lame.exitCode() != 0)
        return {};
    QProcess sox;
    sox.start(QStringLiteral("sox"), {wav, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                                      QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("16"),
                                      QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-r"),
                                      QString::number(SinkRecorder::Rate), QStringLiteral("-")});
    if (!sox.waitForFinished(ProcessTimeoutMs) || sox.exitCode() != 0)
        return {};
    const QByteArray raw = sox.readAllStandardOutput();
    // Two bytes make a sample; the division drops an odd last byte.
    QVector<qint16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.constData(), static_cast<std::size_t>(samples.size()) * 2);
    return samples;
}

SoundServer::Setup soundServerSetupFromEnvironment()
{
    return qEnvironmentVariable("KALVORA_TEST_SOUND_SERVER") == QLatin1String("by-hand") ? SoundServer::Setup::ByHandWithItsOwnHome
                                                                                         : SoundServer::Setup::NullSink;
}

SoundServer::SoundServer(Setup setup)
    : m_setup(setup)
{
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SoundServer::~SoundServer()
{
    stop();
}

QString SoundServer::address() const
{
    // By hand, the server makes its socket where it always does, in the
    // pulse folder of its runtime folder.
    return QStringLiteral("unix:")
        + m_dir.filePath(m_setup == Setup::NullSink ? QStringLiteral("native") : QStringLiteral("pulse/native"));
}

QString SoundServer::monitor() const
{
    return m_setup == Setup::NullSink ? QStringLiteral("salle.monitor") : QStringLiteral("auto_null.monitor");
}

void SoundServer::usePrivately() const
{
    // Changes this process's own environment, so it must come before the program connects to its
    // sound server.
    qputenv("PULSE_SERVER", address().toLocal8Bit());
}

QString SoundServer::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no scratch folder for the sound server");
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        return QStringLiteral("pulseaudio or pactl is missing (bash scripts/deps.sh installs them)");

    // Its own home, runtime and configuration folders: nothing of a
    // desktop's server is read or disturbed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
    environment.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error")};
    if (m_setup == Setup::NullSink) {
        arguments += {QStringLiteral("-n"), QStringLiteral("-L"), QStringLiteral("module-null-sink ") + CardArguments,
                      QStringLiteral("-L"),
                      QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=")
                          + m_dir.filePath(QStringLiteral("native"))};
    }
    m_server.start(QStringLiteral("pulseaudio"), arguments);
    if (!m_server.waitForStarted(ProcessTimeoutMs))
        return QStringLiteral("pulseaudio did not start: ") + m_server.errorString();

    const QDeadlineTimer deadline(ProcessTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_server.state() != QProcess::Running)
            return QStringLiteral("pulseaudio stopped at start (exit code %1)").arg(m_server.exitCode());
        QProcess info;
        info.start(QStringLiteral("pactl"), {QStringLiteral("-s"), address(), QStringLiteral("info")});
        if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
            return {};
        m_server.waitForFinished(50); // a pause that also notices an early exit
    }
    return QStringLiteral("pulseaudio did not answer in time");
}

QString SoundServer::removeCard()
{
    if (m_setup != Setup::NullSink)
        return QStringLiteral("only the null sink's card can be pulled out");
    return pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")});
}

QString SoundServer::addCard()
{
    if (m_setup != Setup::NullSink)
        return QStringLiteral("only the null sink's card can be put back");
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), CardArguments});
}

QStringList SoundServer::playbackStreams() const
{
    QProcess command;
    command.start(QStringLiteral("pactl"), {QStringLiteral("-s"), address(), QStringLiteral("list"),
                                            QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!command.waitForFinished(ProcessTimeoutMs) || command.exitStatus() != QProcess::NormalExit
        || command.exitCode() != 0)
        return {QStringLiteral("pactl failed")};
    QStringList streams;
    for (const QString &line : QString::fromLocal8Bit(command.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        streams << line.section(QLatin1Char('\t'), 0, 0);
    return streams;
}

QString SoundServer::pactl(const QStringList &arguments) const
{
    QProcess command;
    // Merged so that pactl's error text ends up in the message returned below.
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(QStringLiteral("pactl"), QStringList{QStringLiteral("-s"), address()} + arguments);
    if (command.waitForFinished(ProcessTimeoutMs) && command.exitStatus() == QProcess::NormalExit
        && command.exitCode() == 0)
        return {};
    // The two-argument arg() fills both places in one pass, so a %2 inside the arguments is left
    // as it is.
    return QStringLiteral("pactl %1: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(command.readAll()));
}

void SoundServer::stop()
{
    endProcess(m_server, 10000);
}

SinkRecorder::SinkRecorder(QObject *parent)
    : QObject(parent)
{
    connect(&m_recorder, &QProcess::readyReadStandardOutput, this, &SinkRecorder::read);
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SinkRecorder::~SinkRecorder()
{
    stop();
}

QString SinkRecorder::start(const SoundServer &server)
{
    stop(); // a recorder whose server went away may not have ended yet
    // Cleared only after stop(), whose wait can still deliver the old recorder's last bytes to
    // read(). Positions start again from 0.
    m_samples.clear();
    m_first = 0;
    m_pieces.clear();
    m_partial.clear();
    // The low latency asks for small, frequent pieces, on which the arrival times depend.
    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--server=") + server.address().mid(5), QStringLiteral("--device=") + server.monitor(),
                      QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                      QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--latency-msec=5"),
                      QStringLiteral("--raw")});
    if (!m_recorder.waitForStarted(ProcessTimeoutMs))
        return QStringLiteral("parec did not start: ") + m_recorder.errorString();
    // Recording has begun once the first silence comes in.
    const QDeadlineTimer deadline(ProcessTimeoutMs);
    // The monitor of an idle null sink still delivers zeros, so a first sample proves that
    // recording runs, with no sound played.
    while (samples() == 0 && !deadline.hasExpired()) {
        if (m_recorder.state() != QProcess::Running)
            return QStringLiteral("parec stopped at start");
        // Works without a running event loop, and returns within 100 ms so that an early exit or
        // the deadline is noticed.
        m_recorder.waitForReadyRead(100);
    }
    return samples() > 0 ? QString() : QStringLiteral("parec recorded nothing");
}

void SinkRecorder::stop()
{
    endProcess(m_recorder, 5000);
}

void SinkRecorder::read()
{
    // Taken before the copying, so that the work below does not delay the noted time.
    const qint64 arrived = steadyNowNs();
    m_partial += m_recorder.readAllStandardOutput();
    // A read may end in the middle of a sample: 7 bytes give 3 samples, and the odd byte waits in
    // m_partial for the next read.
    const qsizetype whole = m_partial.size() / 2;
    if (whole == 0)
        return;
    const qsizetype first = m_samples.size();
    m_samples.resize(first + whole);
    std::memcpy(m_samples.data() + first, m_partial.constData(), static_cast<size_t>(whole * 2));
    m_partial.remove(0, whole * 2);
    // A piece is noted by the position just past its last sample: with 1000 samples forgotten and
    // 500 held, that is 1500.
    m_pieces.append({m_first + m_samples.size(), arrived});
}

qsizetype SinkRecorder::samples()
{
    // Fetches bytes whose signal has not been delivered yet, so the count is current even when the
    // event loop is not running.
    if (m_recorder.bytesAvailable() > 0)
        read();
    return m_first + m_samples.size();
}

QVector<qint16> SinkRecorder::recorded(qsizetype from)
{
    const qsizetype end = samples();
    // With m_first at 1000 and 500 samples held, from = 1200 gives start 200 and the last 300
    // samples. A position already forgotten starts at the oldest sample kept, and one past the end
    // gives an empty result.
    const qsizetype start = std::clamp<qsizetype>(from - m_first, 0, m_samples.size());
    return m_samples.mid(start, end - m_first - start);
}

void SinkRecorder::forgetBefore(qsizetype sample)
{
    const qsizetype count = std::clamp<qsizetype>(sample - m_first, 0, m_samples.size());
    m_samples.remove(0, count);
    m_first += count;
    // Needs the new m_first. A piece that straddles the cut stays, as its later samples are still
    // held.
    m_pieces.removeIf([this](const std::pair<qsizetype, qint64> &piece) { return piece.first <= m_first; });
}

qsizetype SinkRecorder::firstLoud(qsizetype from)
{
    const qsizetype end = samples();
    for (qsizetype i = std::max(from, m_first); i < end; ++i) {
        // Positions are absolute, the buffer's indexes are not, hence the subtraction.
        if (std::abs(m_samples.at(i - m_first)) > LoudThreshold)
            return i;
    }
    return -1;
}

bool SinkRecorder::silentFor(int ms)
{
    const qsizetype span = static_cast<qsizetype>(Rate) * ms / 1000;
    const qsizetype count = samples();
    // Too short a recording answers false: silence has to be heard for the whole span.
    return count - m_first >= span && firstLoud(count - span) < 0;
}

int SinkRecorder::loudMs(qsizetype from)
{
    const qsizetype last = samples();
    int windows = 0;
    // Windows are laid from the starting position, not from the recording's start, so another
    // start can change the count slightly.
    for (qsizetype start = std::max(from, m_first); start < last; start += SamplesPerWindow) {
        const qsizetype end = std::min(start + SamplesPerWindow, last);
        for (qsizetype i = start; i < end; ++i) {
            if (std::abs(m_samples.at(i - m_first)) > LoudThreshold) {
                ++windows;
                break;
            }
        }
    }
    return windows * 10;
}

qint64 SinkRecorder::arrivalNs(qsizetype sample)
{
    // Called for its effect: it takes in waiting bytes and their arrival time.
    samples();
    // Pieces are in ascending order, so the first that ends past the sample holds it. Its last
    // sample is given the arrival time itself, and earlier ones are set back by their distance:
    // with end 1000, sample 899 lies 100 samples, or 100 / Rate seconds, before it.
    for (const auto &[end, arrived] : m_pieces) {
        if (sample < end)
            return arrived - (end - 1 - sample) * 1000000000LL / Rate;
    }
    // The sample has not been recorded yet.
    return -1;
}

} // namespace support
