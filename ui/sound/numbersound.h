#pragma once

#include <engine/voice.h>

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QIODevice;

namespace kalvora::ui {

class SoundOutput;

// A recording decoded to signed 16-bit PCM at the file's own rate and
// channel count.
struct DecodedSound
{
    QAudioFormat format;
    QByteArray pcm;
};

// The first NumberSound::MaxSeconds of an MP3 file, without the encoder's
// delay and padding where the file declares them (lame's Info header), so
// that a recording that starts with its voice decodes that way. Throws std::runtime_error
// "Le fichier son ne peut pas être lu : <path>" when the file cannot be
// opened or yields no audio at all. A file that breaks off after some audio
// keeps what came before the break, as any player would play it.
DecodedSound decodeRecording(const QString &path);

// The voice of the draw: plays the recorded sound of a number, from the
// folder numeros/ of the program folder it is given.
//
// Setting a file name releases the previous sound, then opens the file and
// decodes it to PCM at once (libmpg123, about a millisecond for a number's
// call), so that a file that cannot be played is known before the number is
// taken. It throws std::runtime_error:
//   - "Fichier introuvable" when no file of that name exists (a folder of
//     that name is no file either);
//   - "Le fichier son ne peut pas être lu : <path>" when the file is there
//     but holds no playable MP3 audio (empty, unreadable, not an MP3, no
//     audio frame).
// In both cases the player is left with no sound.
//
// play() hands the PCM to one audio output that stays open between sounds
// (a QAudioSink in push mode, holding about 20 ms, from the module
// kalvora90-sound: see soundoutput.h), so the voice starts
// within a few milliseconds, and returns at once; the rest of the sound is
// fed as the output takes it. A new sound cuts the one still playing: what
// the output has not taken of the old one is dropped, and the output is
// never closed for it, so the new one is as prompt as any (only a sound in
// another format, a hall's own recording, opens an output of its format).
// The voice is started 10 ms late, so that it comes just after the frame
// that shows its number reaches the screen. With no audio output at all, or
// with the output lost, nothing is heard and nothing is reported: the output
// is opened again at the next play once there is one.
//
// Everything runs on the thread that owns the object, the window's.
class NumberSound : public QObject, public kalvora::Voice
{
    Q_OBJECT

public:
    // A number's call lasts a second or two: only the start of a longer file
    // is decoded, so a huge or endless file costs no more than this.
    static constexpr int MaxSeconds = 30;

    // The numbers' recordings are numeros/<number>.mp3 in `programFolder`.
    explicit NumberSound(QString programFolder = {}, QObject *parent = nullptr);
    ~NumberSound() override;

    // The program folder, "numeros", the number's text and ".mp3".
    static QString soundPath(const QString &programDir, const QString &number);

    // Opens the audio output ahead of the first sound, in the format of the
    // recordings made for the program, so that the first voice is as prompt
    // as the others. Does nothing when there is no output.
    void openOutput();

    // The voice: the number's recording opened, then played.
    void prepare(int number) override;
    void play() override;
    void getReady() override { openOutput(); }

    void setFileName(const QString &path);

private:
    bool ensureOutput(const QAudioFormat &format);
    void closeOutput();
    void feed();

    QString m_programFolder;
    QAudioFormat m_format;
    QByteArray m_pcm;
    qsizetype m_written = 0;

    SoundOutput *m_sink = nullptr;
    QIODevice *m_device = nullptr;
    // Runs only while a sound still has PCM that the output has not taken.
    QTimer m_feeder;
};

} // namespace kalvora::ui
