#pragma once

#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QObject>
#include <QString>
#include <QUrl>

class QThread;
class SoundPlayer;

// Plays the recorded sound of a number. Setting a file name releases the
// previous sound first and throws std::runtime_error("Fichier introuvable")
// when no file of that name exists; play() never blocks. A file that exists
// but cannot be decoded is reported later through failed(), when the player
// says so. A machine with no audio device plays nothing and reports nothing.
//
// The media player lives on a thread of its own, and the window's thread
// only hands it requests: Qt 6.4's GStreamer player can hold up whoever
// calls it (a second to stop a sound that failed) and can even deadlock
// inside setSource(), its seek against its streaming thread adding the new
// sound's pad. Then only that thread is stuck: the draw goes on, and the
// next sound is given to a fresh thread.
class NumberSound : public QObject
{
    Q_OBJECT

public:
    explicit NumberSound(QObject *parent = nullptr);
    ~NumberSound() override;

    // The program folder, "numeros", the number's text and ".mp3".
    static QString soundPath(const QString &programDir, const QString &number);

    // Loads the media back end on the sound thread ahead of the first sound,
    // so that the first reveal's sound starts as promptly as the others.
    // Returns at once.
    void preload();

    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    void play();

    // Paths opened so far (the file each reveal asked for), for tests.
    int openCount() const { return m_openCount; }

    // The player's state once it has carried out every request made so far.
    // For tests: it waits for the sound thread, at most `timeoutMs`.
    struct PlayerState
    {
        bool answered = false; // false: no player yet, or its thread is stuck
        bool exists = false;   // the media back end is loaded only for the first sound
        QUrl source;
        QMediaPlayer::PlaybackState playback = QMediaPlayer::StoppedState;
        QMediaPlayer::MediaStatus status = QMediaPlayer::NoMedia;
    };
    PlayerState playerState(int timeoutMs = 10000) const;

    // Sound threads given up on as stuck so far.
    int stuckPlayers() const { return m_stuckPlayers; }

signals:
    // The message to show in the error box.
    void failed(const QString &message);

private:
    void ensurePlayer();
    void abandonStuckPlayer();
    void opened(quint64 generation);
    void giveVerdict(quint64 generation, bool undecodable);

    QString m_fileName;
    QThread *m_thread = nullptr;
    SoundPlayer *m_player = nullptr; // lives on m_thread
    bool m_hasSound = false;
    int m_openCount = 0;
    // Counts the files set, so that a verdict on one file never lands on
    // the next; the last file the sound thread has opened; since when it has
    // made no progress on the files it was given.
    quint64 m_generation = 0;
    quint64 m_opened = 0;
    quint64 m_lastSent = 0;
    QElapsedTimer m_waitingSince;
    int m_stuckPlayers = 0;
};
