#pragma once

// A sound card for tests and benchmarks: a private PulseAudio server with
// one null sink, and a recording of that sink's monitor, which hears exactly
// what the program sends to the card.
//
// It is set up in one of two ways: with only a null sink and its socket
// (lean, and its card can be pulled out and put back), or as PulseAudio
// starts when run by hand with a home of its own, from the system's
// default.pa (its restore, role-cork and suspend-on-idle modules, and the
// null sink it falls back on with no hardware). Where the server shapes how
// soon a voice is heard, both must give the same.
//
// The server lives in a scratch folder of its own and is reached through
// PULSE_SERVER, so it never meets a desktop's sound server. usePrivately()
// must come before anything in the process asks Qt for an audio device.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

namespace kalvora::ui {
struct DecodedSound;
} // namespace kalvora::ui
using namespace kalvora::ui;


namespace support {

// Makes `mp3` with sox and lame: `seconds` of a 440 Hz tone at half scale,
// `rate` Hz over `channels` channels. False if the tools failed.
bool makeTone(const QString &mp3, double seconds, int rate, int channels);

// A voice as heard: from its first loud sample to its last, in 10 ms
// windows, with its energy (the sum of its squared samples, in full scale).
struct Voice
{
    int loudMs = 0;         // windows holding a loud sample
    int longestQuietMs = 0; // the longest run of quiet windows inside it
    double energy = 0;
};
// The voice in 16-bit mono samples at SinkRecorder::Rate.
Voice measureVoice(const QVector<qint16> &samples);
// `mp3` as the sound card's recording holds it: decoded (lame) and resampled
// to 16-bit mono at SinkRecorder::Rate (sox), through `scratch`, a folder.
// Empty if the tools failed.
QVector<qint16> decodeAsRecorded(const QString &mp3, const QString &scratch);

// A recording as the card's recording holds it: mixed down to mono and
// brought to SinkRecorder::Rate (linear interpolation).
QVector<qint16> asRecorded(const DecodedSound &sound);

// Where `sound` (as asRecorded() gives it) begins to be loud in `recording`,
// looked for from index `from` on: the index in `recording` of the sound's
// first sample of LoudSample or more, found by matching its first 100 ms of
// voice, so that a sound is found even where it cuts another one. -1 when
// no place matches well.
qsizetype findVoice(const QVector<qint16> &recording, qsizetype from, const QVector<qint16> &sound);

// -40 dBFS: the level from which a sample counts as the voice.
inline constexpr int LoudSample = 328;

class SoundServer
{
public:
    enum class Setup {
        NullSink,             // a null sink and the socket, nothing else
        ByHandWithItsOwnHome, // the system's default.pa, a home of its own
    };

    explicit SoundServer(Setup setup = Setup::NullSink);
    ~SoundServer();

    // Starts the server and waits until it answers. Returns an empty text,
    // or what went wrong.
    QString start();
    void stop();
    // Takes the sound card away (as a USB card pulled out), and brings it
    // back (Setup::NullSink only). Returns an empty text, or what went wrong.
    QString removeCard();
    QString addCard();
    bool isRunning() const { return m_server.state() == QProcess::Running; }

    // The server's numbers of the playback streams open now (each output
    // a program opens is one; a new one gets a new number), or "pactl
    // failed".
    QStringList playbackStreams() const;

    QString address() const;
    QString monitor() const;
    // Points this process's audio at this server.
    void usePrivately() const;

private:
    QString pactl(const QStringList &arguments) const;

    Setup m_setup;
    QTemporaryDir m_dir;
    QProcess m_server;
};

// The server's setup named by KALVORA_TEST_SOUND_SERVER: "by-hand" for
// Setup::ByHandWithItsOwnHome, else the null sink.
SoundServer::Setup soundServerSetupFromEnvironment();

// Records the monitor of the server's sink as 16-bit mono at Rate, from
// start() on, and notes the monotonic time at which each piece arrived.
class SinkRecorder : public QObject
{
public:
    static constexpr int Rate = 44100;

    explicit SinkRecorder(QObject *parent = nullptr);
    ~SinkRecorder() override;

    // Returns an empty text, or what went wrong.
    QString start(const SoundServer &server);
    void stop();

    // Samples are counted from the start of the recording, whatever has
    // been forgotten since.
    // Samples recorded so far (reads what the recorder has sent).
    qsizetype samples();
    // The samples from `from` (not forgotten) to now.
    QVector<qint16> recorded(qsizetype from);
    // Lets go of the samples before `sample`, for long recordings.
    void forgetBefore(qsizetype sample);
    // The first sample at or after `from` louder than the noise floor, or -1.
    qsizetype firstLoud(qsizetype from);
    // Whether the last `ms` of the recording are silent.
    bool silentFor(int ms);
    // Milliseconds of sound (10 ms windows holding a loud sample) from `from`.
    int loudMs(qsizetype from);
    // When `sample` reached the card, in steadyNowNs()'s terms (measure.h),
    // estimated from when its piece arrived: the piece's last sample arrived
    // then, and the earlier ones one sample period each before it. Recording
    // can only add delay, so this errs late.
    qint64 arrivalNs(qsizetype sample);

private:
    void read();

    QProcess m_recorder;
    QVector<qint16> m_samples; // from m_first on
    qsizetype m_first = 0;
    QByteArray m_partial;
    // For each piece read: the index one past its last sample, and when it came.
    QVector<std::pair<qsizetype, qint64>> m_pieces;
};

} // namespace support
