#include "numbersound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSemaphore>
#include <QThread>
#include <QtDebug>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {
// How long closing the window waits for the sound thread to let go of its
// sound. Normally a few milliseconds; a thread stuck in the back end is
// left to the process's exit instead.
constexpr unsigned long ShutdownWaitMs = 3000;
// Opening a sound takes milliseconds, and reveals come seconds apart: a
// sound thread that has opened nothing for this long is stuck.
constexpr qint64 StuckAfterMs = 5000;

// Sound threads left behind stuck, kept here so that they stay reachable
// until the process ends.
struct Abandoned
{
    QThread *thread;
    QObject *player;
};
std::vector<Abandoned> &abandoned()
{
    static std::vector<Abandoned> list;
    return list;
}
} // namespace

// The media player and its audio output, on the sound thread. Requests come
// queued from NumberSound, in the order they were made.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    void open(const QString &path, quint64 generation)
    {
        release();
        m_generation = generation;
        ensurePlayer();
        m_player->setSource(QUrl::fromLocalFile(path));
        emit opened(generation);
    }

    void prepare()
    {
        ensurePlayer();
    }

    void play(quint64 generation)
    {
        if (generation == m_generation && m_player && !m_player->source().isEmpty())
            m_player->play();
    }

    void release()
    {
        m_verdictScheduled = false;
        if (!m_player)
            return;
        // Stopping a sound that failed waits on GStreamer for a state
        // change that never comes, a whole second: drop that player
        // instead; the next file gets a fresh one.
        if (m_player->error() != QMediaPlayer::NoError || m_player->mediaStatus() == QMediaPlayer::InvalidMedia) {
            delete m_player;
            delete m_output;
            m_player = nullptr;
            m_output = nullptr;
            return;
        }
        // An empty source closes the file and tears down the back end's
        // pipeline, so nothing of the previous sound stays behind.
        m_player->stop();
        m_player->setSource(QUrl());
    }

    NumberSound::PlayerState state() const
    {
        NumberSound::PlayerState state;
        if (m_player) {
            state.exists = true;
            state.source = m_player->source();
            state.playback = m_player->playbackState();
            state.status = m_player->mediaStatus();
        }
        return state;
    }

signals:
    void opened(quint64 generation);
    // The sound of `generation` failed: it could not be decoded, or it
    // could not be played.
    void failed(quint64 generation, bool undecodable);

private:
    void ensurePlayer()
    {
        if (m_player)
            return;
        // Made after the window's first frame (preload) or at the first
        // sound, never before the window shows: loading the media back end
        // costs a noticeable moment the first time.
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);

        // GStreamer reports a file it cannot decode as one or two errors
        // and the InvalidMedia status, in that order, all from one bus
        // message; other back ends report a FormatError, some from inside
        // setSource(). Either way the verdict is given once, from the event
        // loop, after the player has said all it had to say.
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError)
                scheduleVerdict();
        });
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                scheduleVerdict();
        });
    }

    void scheduleVerdict()
    {
        if (m_verdictScheduled)
            return;
        m_verdictScheduled = true;
        QMetaObject::invokeMethod(this, [this, generation = m_generation, player = m_player] {
            if (generation != m_generation || player != m_player || !m_player)
                return;
            emit failed(generation, m_player->mediaStatus() == QMediaPlayer::InvalidMedia
                                        || m_player->error() == QMediaPlayer::FormatError);
        }, Qt::QueuedConnection);
    }

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    quint64 m_generation = 0;
    bool m_verdictScheduled = false;
};

NumberSound::NumberSound(QObject *parent)
    : QObject(parent)
{
}

NumberSound::~NumberSound()
{
    if (!m_thread)
        return;
    // The sound is let go of on its own thread, which then ends; the
    // player is deleted as it ends.
    SoundPlayer *player = m_player;
    QMetaObject::invokeMethod(player, [player] {
        player->release();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    if (m_thread->wait(ShutdownWaitMs)) {
        delete m_thread;
        return;
    }
    // Stuck in the media back end: deleting a running thread would abort
    // the program, so it is left to end with the process.
    qWarning("NumberSound: the sound thread does not answer; it is left behind");
    abandoned().push_back({m_thread, m_player});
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

void NumberSound::setFileName(const QString &path)
{
    ++m_generation;
    m_fileName = path;
    m_hasSound = false;

    // A folder named like the file is no sound either. The check is one
    // stat(); opening and decoding happen later, on the sound thread.
    const QFileInfo file(path);
    if (!file.isFile()) {
        if (m_player)
            QMetaObject::invokeMethod(m_player, [player = m_player] { player->release(); }, Qt::QueuedConnection);
        throw std::runtime_error("Fichier introuvable");
    }

    if (m_opened != m_lastSent && m_waitingSince.elapsed() > StuckAfterMs)
        abandonStuckPlayer();
    ensurePlayer();
    if (m_opened == m_lastSent)
        m_waitingSince.start();
    m_lastSent = m_generation;
    QMetaObject::invokeMethod(m_player, [player = m_player, path = file.absoluteFilePath(), generation = m_generation] {
        player->open(path, generation);
    }, Qt::QueuedConnection);
    m_hasSound = true;
    ++m_openCount;
}

void NumberSound::opened(quint64 generation)
{
    m_opened = generation;
    // Progress: the wait for the files still queued starts again.
    m_waitingSince.start();
}

void NumberSound::abandonStuckPlayer()
{
    // Its requests and reports no longer concern anyone. The thread cannot
    // be ended or deleted while it is stuck; it is left to the process's
    // exit, and the next sound gets a fresh thread.
    qWarning("NumberSound: the sound thread has been stuck for %lld ms; the next sound gets a new one",
             m_waitingSince.elapsed());
    disconnect(m_player, nullptr, this, nullptr);
    abandoned().push_back({m_thread, m_player});
    m_thread = nullptr;
    m_player = nullptr;
    m_opened = m_lastSent;
    ++m_stuckPlayers;
}

void NumberSound::preload()
{
    ensurePlayer();
    QMetaObject::invokeMethod(m_player, [player = m_player] { player->prepare(); }, Qt::QueuedConnection);
}

void NumberSound::play()
{
    if (!m_hasSound)
        return;
    QMetaObject::invokeMethod(m_player, [player = m_player, generation = m_generation] { player->play(generation); },
                              Qt::QueuedConnection);
}

NumberSound::PlayerState NumberSound::playerState(int timeoutMs) const
{
    if (!m_player)
        return {};
    struct Reply
    {
        QSemaphore done;
        PlayerState state;
    };
    // Shared: a stuck thread may answer after this has given up waiting.
    auto reply = std::make_shared<Reply>();
    QMetaObject::invokeMethod(m_player, [player = m_player, reply] {
        reply->state = player->state();
        reply->state.answered = true;
        reply->done.release();
    }, Qt::QueuedConnection);
    if (!reply->done.tryAcquire(1, timeoutMs))
        return {};
    return reply->state;
}

void NumberSound::ensurePlayer()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Kalvora sound"));
    m_player = new SoundPlayer;
    m_player->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_player, &QObject::deleteLater);
    connect(m_player, &SoundPlayer::opened, this, &NumberSound::opened);
    connect(m_player, &SoundPlayer::failed, this, &NumberSound::giveVerdict);
    m_thread->start();
}

void NumberSound::giveVerdict(quint64 generation, bool undecodable)
{
    if (generation != m_generation)
        return;
    const QString name = QDir::toNativeSeparators(m_fileName);
    if (undecodable) {
        emit failed(QStringLiteral("Le fichier son ne peut pas être lu : ") + name);
        return;
    }
    // The file was read but the sound could not go out. With no audio
    // output at all that is the machine, not the file: nothing is heard
    // and nothing is wrong with the draw, so nothing is reported.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    emit failed(QStringLiteral("Le son ne peut pas être joué : ") + name);
}

#include "numbersound.moc"
