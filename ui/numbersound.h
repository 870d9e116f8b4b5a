#pragma once

#include <QObject>
#include <QString>

class QMediaPlayer;
class QAudioOutput;

// Plays the recorded sound of a number. Setting a file name releases the
// previous sound first and throws std::runtime_error("Fichier introuvable")
// when no file of that name exists; play() never blocks. A file that exists
// but cannot be decoded is reported later through failed(), when the player
// says so. A machine with no audio device plays nothing and reports nothing.
class NumberSound : public QObject
{
    Q_OBJECT

public:
    explicit NumberSound(QObject *parent = nullptr);
    ~NumberSound() override;

    // The program folder, "numeros", the number's text and ".mp3".
    static QString soundPath(const QString &programDir, const QString &number);

    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    void play();

    // Paths opened so far (the file each reveal asked for), for tests.
    int openCount() const { return m_openCount; }

signals:
    // The message to show in the error box.
    void failed(const QString &message);

private:
    void ensurePlayer();
    void release();
    void scheduleVerdict();
    void giveVerdict();

    QString m_fileName;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    int m_openCount = 0;
    // Counts the files set, so that a verdict on one file never lands on
    // the next; and whether the current file's verdict is already on its way.
    quint64 m_generation = 0;
    bool m_verdictScheduled = false;
};
