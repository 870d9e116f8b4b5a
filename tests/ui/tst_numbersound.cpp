// NumberSound: where a number's sound is looked for, what happens when it is
// not there or cannot be decoded, and that each new sound lets go of the last.
//
// Runs against the real media back end. On a machine with no audio output
// GStreamer still decodes and plays into a null sink, so a good file
// plays to its end there too, in real time.

#include "numbersound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

// Media back ends start slowly the first time and CI machines can be loaded:
// waits are generous, and they end as soon as the awaited thing is seen.
constexpr int MediaTimeoutMs = 30000;

// The files this process has open, as their absolute paths.
QStringList openFiles()
{
    QStringList paths;
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo &fd : fds)
        paths << fd.symLinkTarget();
    return paths;
}

bool isOpen(const QString &path)
{
    return openFiles().contains(QFileInfo(path).absoluteFilePath());
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString readError(const std::runtime_error &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

class TestNumberSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void soundPathIsProgramFolderNumerosNumberMp3_data();
    void soundPathIsProgramFolderNumerosNumberMp3();
    void soundPathIgnoresTheWorkingFolder();

    void fileThatIsNotThereThrowsAndLeavesNoSound_data();
    void fileThatIsNotThereThrowsAndLeavesNoSound();
    void goodSoundPlaysToItsEndWithoutFailureAndPlayDoesNotWait();
    void undecodableFileIsReportedOnce_data();
    void undecodableFileIsReportedOnce();
    void secondFileReleasesTheFirst();
    void manyRevealsKeepAtMostOneSoundFileOpen();

private:
    // A real number sound, copied to a fresh place under m_dir.
    QString copyOfGoodSound(const QString &relativePath);

    QTemporaryDir m_dir;
    QString m_goodSound;
};

void TestNumberSound::initTestCase()
{
    QVERIFY(m_dir.isValid());

    // The build puts the generated sounds in numeros/ beside the program;
    // test programs land in the same bin/ folder or in a tests/ folder of
    // the same build.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {here + QStringLiteral("/numeros/7.mp3"),
                                     here + QStringLiteral("/../../bin/numeros/7.mp3"),
                                     here + QStringLiteral("/../bin/numeros/7.mp3")}) {
        if (QFileInfo(candidate).isFile() && QFileInfo(candidate).size() > 0) {
            m_goodSound = QFileInfo(candidate).absoluteFilePath();
            return;
        }
    }

    // Built without the sounds: make one the same way.
    const QString wav = m_dir.filePath(QStringLiteral("sept.wav"));
    const QString mp3 = m_dir.filePath(QStringLiteral("sept.mp3"));
    QProcess speak;
    speak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("fr"), QStringLiteral("-w"), wav, QStringLiteral("7")});
    QVERIFY2(speak.waitForFinished(MediaTimeoutMs) && speak.exitCode() == 0,
             "no numeros/7.mp3 in the build and espeak-ng could not make one");
    QProcess encode;
    encode.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, mp3});
    QVERIFY2(encode.waitForFinished(MediaTimeoutMs) && encode.exitCode() == 0,
             "no numeros/7.mp3 in the build and lame could not make one");
    m_goodSound = mp3;
}

QString TestNumberSound::copyOfGoodSound(const QString &relativePath)
{
    const QString path = m_dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(m_goodSound, path))
        return {};
    return path;
}

void TestNumberSound::soundPathIsProgramFolderNumerosNumberMp3_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one digit") << "/opt/kalvora90/bin" << "7" << "/opt/kalvora90/bin/numeros/7.mp3";
    QTest::newRow("last number") << "/opt/kalvora90/bin" << "90" << "/opt/kalvora90/bin/numeros/90.mp3";
    QTest::newRow("root folder, one separator") << "/" << "7" << "/numeros/7.mp3";
    QTest::newRow("folder ending with a separator") << "/opt/kalvora90/bin/" << "42" << "/opt/kalvora90/bin/numeros/42.mp3";
    QTest::newRow("doubled separators") << "/opt//kalvora90//bin" << "1" << "/opt/kalvora90/bin/numeros/1.mp3";
    QTest::newRow("folder with spaces") << "/home/salle des fêtes/Kalvora 90" << "77"
                                        << "/home/salle des fêtes/Kalvora 90/numeros/77.mp3";
}

void TestNumberSound::soundPathIsProgramFolderNumerosNumberMp3()
{
    QFETCH(QString, programDir);
    QFETCH(QString, number);
    QFETCH(QString, expected);

    QCOMPARE(NumberSound::soundPath(programDir, number), QDir::toNativeSeparators(expected));
}

// Started from another folder holding its own numeros/, the program still
// finds the sounds beside itself.
void TestNumberSound::soundPathIgnoresTheWorkingFolder()
{
    const QString program = m_dir.filePath(QStringLiteral("programme"));
    const QString elsewhere = m_dir.filePath(QStringLiteral("ailleurs"));
    QVERIFY(!copyOfGoodSound(QStringLiteral("programme/numeros/7.mp3")).isEmpty());
    QVERIFY(!copyOfGoodSound(QStringLiteral("ailleurs/numeros/7.mp3")).isEmpty());

    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere));
    const QString path = NumberSound::soundPath(program, QStringLiteral("7"));
    QVERIFY(QDir::setCurrent(before));

    QCOMPARE(path, QDir::toNativeSeparators(program + QStringLiteral("/numeros/7.mp3")));
}

void TestNumberSound::fileThatIsNotThereThrowsAndLeavesNoSound_data()
{
    QTest::addColumn<QString>("layout");

    QTest::newRow("numeros without the number's file") << "numeros/";
    QTest::newRow("no numeros folder") << "";
    QTest::newRow("folder named like the file") << "numeros/7.mp3/";
}

// The player may hold an earlier sound: it is let go of even though the new
// file is not there, and the player is left empty.
void TestNumberSound::fileThatIsNotThereThrowsAndLeavesNoSound()
{
    QFETCH(QString, layout);

    QTemporaryDir program;
    QVERIFY(program.isValid());
    if (!layout.isEmpty())
        QVERIFY(QDir(program.path()).mkpath(layout));

    NumberSound sound;
    QSignalSpy failed(&sound, &NumberSound::failed);
    const QString earlier = copyOfGoodSound(QStringLiteral("earlier/5.mp3"));
    QVERIFY(!earlier.isEmpty());
    sound.setFileName(earlier);
    sound.play();

    const QString path = NumberSound::soundPath(program.path(), QStringLiteral("7"));
    QString message;
    try {
        sound.setFileName(path);
    } catch (const std::runtime_error &error) {
        message = readError(error);
    }

    QCOMPARE(message, QStringLiteral("Fichier introuvable"));
    QCOMPARE(sound.openCount(), 1);
    const NumberSound::PlayerState player = sound.playerState();
    QVERIFY(player.exists);
    QVERIFY(player.source.isEmpty());
    QCOMPARE(player.playback, QMediaPlayer::StoppedState);
    QTRY_VERIFY_WITH_TIMEOUT(!isOpen(earlier), MediaTimeoutMs);
    QCOMPARE(failed.count(), 0);
}

void TestNumberSound::goodSoundPlaysToItsEndWithoutFailureAndPlayDoesNotWait()
{
    NumberSound sound;
    QSignalSpy failed(&sound, &NumberSound::failed);
    const QString path = copyOfGoodSound(QStringLiteral("good/numeros/7.mp3"));
    QVERIFY(!path.isEmpty());
    // The window makes its NumberSound at start-up: the media back end is
    // only loaded when the first sound is set.
    QVERIFY(!sound.playerState().exists);

    sound.setFileName(path);
    sound.play();

    // play() has returned and the sound is still ahead: it did not wait.
    const NumberSound::PlayerState player = sound.playerState();
    QVERIFY(player.exists);
    QCOMPARE(player.playback, QMediaPlayer::PlayingState);
    QVERIFY(player.status != QMediaPlayer::EndOfMedia);

    QTRY_COMPARE_WITH_TIMEOUT(sound.playerState().status, QMediaPlayer::EndOfMedia, MediaTimeoutMs);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(sound.openCount(), 1);
}

void TestNumberSound::undecodableFileIsReportedOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Fixed seed: the same bytes on every run, checked to hold no MP3 frame.
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator generator(90);
    for (char &byte : noise)
        byte = static_cast<char>(generator.bounded(256));

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("random bytes") << noise;
    QTest::newRow("text") << QByteArray("Ceci n'est pas un son, juste du texte.\n").repeated(100);
}

void TestNumberSound::undecodableFileIsReportedOnce()
{
    QFETCH(QByteArray, bytes);

    const QString dir = m_dir.filePath(QStringLiteral("broken/") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/13.mp3");
    QVERIFY(writeFile(path, bytes));

    NumberSound sound;
    QSignalSpy failed(&sound, &NumberSound::failed);
    sound.setFileName(path); // it exists: no exception
    sound.play();

    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, MediaTimeoutMs);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("Le fichier son ne peut pas être lu : ") + QDir::toNativeSeparators(path));
    // The back end reports such a file more than once; the operator sees it once.
    QTest::qWait(500);
    QCOMPARE(failed.count(), 1);
}

// Two sounded reveals in a row: setting the second file cuts and closes the
// first, and the report of the first never lands on the second.
void TestNumberSound::secondFileReleasesTheFirst()
{
    const QString first = copyOfGoodSound(QStringLiteral("row/first/7.mp3"));
    const QString second = copyOfGoodSound(QStringLiteral("row/second/8.mp3"));
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    NumberSound sound;
    QSignalSpy failed(&sound, &NumberSound::failed);
    sound.setFileName(first);
    sound.play();
    QTRY_VERIFY_WITH_TIMEOUT(isOpen(first), MediaTimeoutMs);

    sound.setFileName(second);
    // The sound thread has carried out the request once it answers.
    QCOMPARE(sound.playerState().source, QUrl::fromLocalFile(second));
    QVERIFY(!isOpen(first));
    QCOMPARE(sound.fileName(), second);
    QCOMPARE(sound.openCount(), 2);

    sound.play();
    QTRY_COMPARE_WITH_TIMEOUT(sound.playerState().status, QMediaPlayer::EndOfMedia, MediaTimeoutMs);
    QCOMPARE(failed.count(), 0);
}

// A draw is up to 90 sounded reveals in one window: the sounds must not pile up.
void TestNumberSound::manyRevealsKeepAtMostOneSoundFileOpen()
{
    QStringList paths;
    for (int n = 1; n <= 3; ++n) {
        paths << copyOfGoodSound(QStringLiteral("draw/numeros/%1.mp3").arg(n));
        QVERIFY(!paths.last().isEmpty());
    }
    const auto openSounds = [&paths] {
        int count = 0;
        for (const QString &open : openFiles())
            count += paths.contains(open) ? 1 : 0;
        return count;
    };

    NumberSound sound;
    QSignalSpy failed(&sound, &NumberSound::failed);
    qsizetype afterFirstReveal = 0;
    for (int reveal = 0; reveal < 30; ++reveal) {
        const QString &path = paths.at(reveal % paths.size());
        sound.setFileName(path);
        sound.play();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(path), MediaTimeoutMs);
        QCOMPARE(openSounds(), 1);
        if (reveal == 0)
            afterFirstReveal = openFiles().size();
    }
    QCOMPARE(sound.openCount(), 30);
    QCOMPARE(failed.count(), 0);
    // Nor what the back end opens around a sound (its pipes and polls): a
    // leak per reveal would add dozens; the slack is for the back end's own
    // passing needs.
    QTRY_VERIFY_WITH_TIMEOUT(openFiles().size() <= afterFirstReveal + 5, MediaTimeoutMs);
}

QTEST_MAIN(TestNumberSound)
#include "tst_numbersound.moc"
