// The module kalvora90-sound: the voice's output through Qt Multimedia. Only
// this file is built into it; soundOutputOpener() is in numbersound.cpp.

#include "sound/soundoutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <memory>

namespace kalvora::ui {

namespace {

class QtSoundOutput final : public SoundOutput
{
public:
    QtSoundOutput(const QAudioDevice &device, const QAudioFormat &format)
        : m_deviceId(device.id()), m_sink(std::make_unique<QAudioSink>(device, format))
    {
    }

    QAudioFormat format() const override { return m_sink->format(); }
    QAudio::State state() const override { return m_sink->state(); }
    qsizetype bytesFree() const override { return m_sink->bytesFree(); }
    bool onDefaultDevice() const override { return QMediaDevices::defaultAudioOutput().id() == m_deviceId; }
    void setBufferSize(qsizetype bytes) override { m_sink->setBufferSize(bytes); }
    QIODevice *start() override { return m_sink->start(); }
    void reset() override { m_sink->reset(); }
    void stop() override { m_sink->stop(); }

private:
    QByteArray m_deviceId;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace

extern "C" Q_DECL_EXPORT SoundOutput *kalvoraOpenSoundOutput(const QAudioFormat &format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    return new QtSoundOutput(device, format);
}

} // namespace kalvora::ui
