#pragma once

// The sound card's output as the voice uses it, and the module that makes
// it.
//
// Qt Multimedia, and through it the sound server's client and its codecs
// (some twenty libraries, 2.7 MB resident), is linked only into the module
// kalvora90-sound, which stands beside the program and is loaded the first
// time the voice opens its output: just after the window's first frame. The
// program itself does not need them to start, so it does not load them.
// The format and the state are Qt Multimedia's own types, used from its
// headers only.

#include <QAudioFormat>
#include <QtMultimedia/qaudio.h>

class QIODevice;

namespace kalvora::ui {

// One output on the default device in one format, as QAudioSink in push
// mode: start() gives the device to write PCM to; reset() drops what it
// holds; stop() closes it.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    virtual QAudioFormat format() const = 0;
    virtual QAudio::State state() const = 0;
    virtual qsizetype bytesFree() const = 0;
    // Whether the card it plays on is still the default one (not pulled
    // out, no other chosen).
    virtual bool onDefaultDevice() const = 0;
    virtual void setBufferSize(qsizetype bytes) = 0;
    virtual QIODevice *start() = 0;
    virtual void reset() = 0;
    virtual void stop() = 0;
};

// The module's one entry point, by this name: an output in `format` on
// today's default device, not yet started, or null when there is no device.
using OpenSoundOutput = SoundOutput *(*)(const QAudioFormat &format);
inline constexpr char OpenSoundOutputName[] = "kalvoraOpenSoundOutput";

// The module's entry point, loaded from kalvora90-sound beside the program
// on the first call; null when the module cannot be loaded (the voice is
// then silent, as with no sound card).
OpenSoundOutput soundOutputOpener();

} // namespace kalvora::ui
