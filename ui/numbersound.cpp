#include "numbersound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <stdexcept>

NumberSound::NumberSound(QObject *parent)
    : QObject(parent)
{
}

NumberSound::~NumberSound()
{
    // The player goes before the output it plays into.
    delete m_player;
    delete m_output;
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
    release();
    m_fileName = path;

    // A folder named like the file is no sound either. The check is one
    // stat(); opening and decoding happen later, off this thread.
    const QFileInfo file(path);
    if (!file.isFile())
        throw std::runtime_error("Fichier introuvable");

    ensurePlayer();
    m_player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    ++m_openCount;
}

void NumberSound::play()
{
    // setSource() and play() only queue work for the media back end's own
    // threads: neither waits for the file to be read or the sound to end.
    if (m_player && !m_player->source().isEmpty())
        m_player->play();
}

void NumberSound::ensurePlayer()
{
    if (m_player)
        return;
    // Made on the first sound rather than with the window: loading the
    // media back end costs a noticeable moment the first time.
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);

    // GStreamer reports a file it cannot decode as one or two errors and
    // the InvalidMedia status, in that order, all from one bus message;
    // other back ends report a FormatError, some from inside setSource().
    // Either way the verdict is given once, from the event loop, after the
    // player has said all it had to say.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            scheduleVerdict();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            scheduleVerdict();
    });
}

void NumberSound::release()
{
    ++m_generation;
    m_verdictScheduled = false;
    if (!m_player)
        return;
    // Stopping a sound that failed waits on GStreamer for a state change
    // that never comes, a whole second on the UI thread: drop that player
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

void NumberSound::scheduleVerdict()
{
    if (m_verdictScheduled)
        return;
    m_verdictScheduled = true;
    QMetaObject::invokeMethod(this, [this, generation = m_generation] {
        if (generation == m_generation)
            giveVerdict();
    }, Qt::QueuedConnection);
}

void NumberSound::giveVerdict()
{
    const QString name = QDir::toNativeSeparators(m_fileName);
    const bool undecodable = m_player->mediaStatus() == QMediaPlayer::InvalidMedia
        || m_player->error() == QMediaPlayer::FormatError;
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
