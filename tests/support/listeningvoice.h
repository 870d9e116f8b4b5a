#pragma once

// The window's voice as the window tests hear it: the numbers' recordings
// (NumberSound, the program's own voice), with a note of what the draw asked
// of it last, which the real voice keeps to itself.

#include "sound/numbersound.h"

#include <QString>

using namespace kalvora::ui;

namespace support {

class ListeningVoice final : public kalvora::Voice
{
public:
    explicit ListeningVoice(const QString &programFolder)
        : m_programFolder(programFolder)
        , m_sound(programFolder)
    {
    }

    void prepare(int number) override
    {
        m_asked = NumberSound::soundPath(m_programFolder, QString::number(number));
        m_opened = false;
        m_sound.prepare(number);
        m_opened = true;
    }
    void play() override
    {
        m_sound.play();
        ++m_played;
    }
    void getReady() override { m_sound.getReady(); }

    // The recording the draw asked for last; empty before the first call.
    QString asked() const { return m_asked; }
    // Whether that recording opened and was decoded.
    bool opened() const { return m_opened; }
    // How many calls were played.
    int played() const { return m_played; }

private:
    QString m_programFolder;
    NumberSound m_sound;
    QString m_asked;
    bool m_opened = false;
    int m_played = 0;
};

} // namespace support
