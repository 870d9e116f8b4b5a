#include "soundserver.h"

#include "measure.h"
#include "timeouts.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
constexpr qsizetype SamplesPerWindow = SinkRecorder::Rate / 100;
const QString CardArguments = QStringLiteral("sink_name=salle rate=44100");

} // namespace

bool makeTone(const QString &mp3, double seconds, int rate, int channels)
{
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

Voice measureVoice(const QVector<qint16> &samples)
{
    Voice voice;
    int quietRun = 0;
    bool started = false;
    for (qsizetype start = 0; start < samples.size(); start += SamplesPerWindow) {
        const qsizetype end = std::min(start + SamplesPerWindow, samples.size());
        bool loud = false;
        double energy = 0;
        for (qsizetype i = start; i < end; ++i) {
            const double v = samples.at(i) / 32768.0;
            energy += v * v;
            loud = loud || std::abs(samples.at(i)) > LoudThreshold;
        }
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
    QVector<qint16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.constData(), static_cast<std::size_t>(samples.size()) * 2);
    return samples;
}

SoundServer::SoundServer()
{
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SoundServer::~SoundServer()
{
    stop();
}

QString SoundServer::address() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native"));
}

QString SoundServer::monitor() const
{
    return QStringLiteral("salle.monitor");
}

void SoundServer::usePrivately() const
{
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
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                    QStringLiteral("-L"), QStringLiteral("module-null-sink ") + CardArguments,
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=")
                        + m_dir.filePath(QStringLiteral("native"))});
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
    return pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")});
}

QString SoundServer::addCard()
{
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), CardArguments});
}

QString SoundServer::pactl(const QStringList &arguments) const
{
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(QStringLiteral("pactl"), QStringList{QStringLiteral("-s"), address()} + arguments);
    if (command.waitForFinished(ProcessTimeoutMs) && command.exitStatus() == QProcess::NormalExit
        && command.exitCode() == 0)
        return {};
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
    m_samples.clear();
    m_first = 0;
    m_pieces.clear();
    m_partial.clear();
    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--server=") + server.address().mid(5), QStringLiteral("--device=") + server.monitor(),
                      QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                      QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--latency-msec=5"),
                      QStringLiteral("--raw")});
    if (!m_recorder.waitForStarted(ProcessTimeoutMs))
        return QStringLiteral("parec did not start: ") + m_recorder.errorString();
    // Recording has begun once the first silence comes in.
    const QDeadlineTimer deadline(ProcessTimeoutMs);
    while (samples() == 0 && !deadline.hasExpired()) {
        if (m_recorder.state() != QProcess::Running)
            return QStringLiteral("parec stopped at start");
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
    const qint64 arrived = steadyNowNs();
    m_partial += m_recorder.readAllStandardOutput();
    const qsizetype whole = m_partial.size() / 2;
    if (whole == 0)
        return;
    const qsizetype first = m_samples.size();
    m_samples.resize(first + whole);
    std::memcpy(m_samples.data() + first, m_partial.constData(), static_cast<size_t>(whole * 2));
    m_partial.remove(0, whole * 2);
    m_pieces.append({m_first + m_samples.size(), arrived});
}

qsizetype SinkRecorder::samples()
{
    if (m_recorder.bytesAvailable() > 0)
        read();
    return m_first + m_samples.size();
}

QVector<qint16> SinkRecorder::recorded(qsizetype from)
{
    const qsizetype end = samples();
    const qsizetype start = std::clamp<qsizetype>(from - m_first, 0, m_samples.size());
    return m_samples.mid(start, end - m_first - start);
}

void SinkRecorder::forgetBefore(qsizetype sample)
{
    const qsizetype count = std::clamp<qsizetype>(sample - m_first, 0, m_samples.size());
    m_samples.remove(0, count);
    m_first += count;
    m_pieces.removeIf([this](const std::pair<qsizetype, qint64> &piece) { return piece.first <= m_first; });
}

qsizetype SinkRecorder::firstLoud(qsizetype from)
{
    const qsizetype end = samples();
    for (qsizetype i = std::max(from, m_first); i < end; ++i) {
        if (std::abs(m_samples.at(i - m_first)) > LoudThreshold)
            return i;
    }
    return -1;
}

bool SinkRecorder::silentFor(int ms)
{
    const qsizetype span = static_cast<qsizetype>(Rate) * ms / 1000;
    const qsizetype count = samples();
    return count - m_first >= span && firstLoud(count - span) < 0;
}

int SinkRecorder::loudMs(qsizetype from)
{
    const qsizetype last = samples();
    int windows = 0;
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
    samples();
    for (const auto &[end, arrived] : m_pieces) {
        if (sample < end)
            return arrived - (end - 1 - sample) * 1000000000LL / Rate;
    }
    return -1;
}

} // namespace support
