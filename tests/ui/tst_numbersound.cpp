// NumberSound: where a number's sound is looked for, what happens when it is
// not there or cannot be decoded, and that each new sound lets go of the last.
// What reaches the sound card is tested in tst_soundcard.

#include "buildsounds.h"
#include "measure.h"
#include "sound/numbersound.h"
#include "soundserver.h"
#include "timeouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace kalvora::ui;

namespace {

using support::openFiles;

bool isOpen(const QString &path)
{
    return openFiles().contains(QFileInfo(path).absoluteFilePath());
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What setFileName threw, or an empty text if it did not.
QString errorOf(NumberSound &sound, const QString &path)
{
    try {
        sound.setFileName(path);
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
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
    void unplayableFileThrowsNamingIt_data();
    void unplayableFileThrowsNamingIt();
    void goodSoundIsDecodedWholeAndPlayedWithNoOutput_data();
    void goodSoundIsDecodedWholeAndPlayedWithNoOutput();
    void longFileIsDecodedOnlyToItsCap();
    void manyRevealsKeepNoSoundFileOpen();

private:
    // A real number sound, copied to a fresh place under m_dir.
    QString copyOfGoodSound(const QString &relativePath);

    QTemporaryDir m_dir;
    QString m_goodSound;
};

void TestNumberSound::initTestCase()
{
    QVERIFY(m_dir.isValid());

    const QString built = support::buildSoundFolder();
    if (!built.isEmpty()) {
        m_goodSound = QFileInfo(built + QStringLiteral("/7.mp3")).absoluteFilePath();
        return;
    }

    // Built without the sounds: make one the same way.
    const QString wav = m_dir.filePath(QStringLiteral("sept.wav"));
    const QString mp3 = m_dir.filePath(QStringLiteral("sept.mp3"));
    QProcess speak;
    speak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("fr"), QStringLiteral("-w"), wav, QStringLiteral("7")});
    QVERIFY2(speak.waitForFinished(support::ProcessTimeoutMs) && speak.exitCode() == 0,
             "no numeros/7.mp3 in the build and espeak-ng could not make one");
    QProcess encode;
    encode.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, mp3});
    QVERIFY2(encode.waitForFinished(support::ProcessTimeoutMs) && encode.exitCode() == 0,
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
    const QString earlier = copyOfGoodSound(QStringLiteral("earlier/5.mp3"));
    QVERIFY(!earlier.isEmpty());
    QCOMPARE(errorOf(sound, earlier), QString());
    sound.play();

    const QString path = NumberSound::soundPath(program.path(), QStringLiteral("7"));
    QCOMPARE(errorOf(sound, path), QStringLiteral("Fichier introuvable"));
    sound.play(); // nothing to play: no error either
    // The voice looks in numeros/ of the program folder it was given.
    NumberSound voice(program.path());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, voice.prepare(7));
}

void TestNumberSound::unplayableFileThrowsNamingIt_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Fixed seed: the same bytes on every run, checked to hold no MP3 frame.
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator generator(90);
    for (char &byte : noise)
        byte = static_cast<char>(generator.bounded(256));

    // An ID3v2 tag (a title, "Sept") and nothing after it: a header, no audio.
    const QByteArray frame = QByteArray("TIT2") + QByteArray("\0\0\0\x06\0\0\x03Sept\0", 12);
    const QByteArray tagOnly = QByteArray("ID3\x04\0\0\0\0\0", 9).append(char(frame.size())) + frame;

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("random bytes") << noise;
    QTest::newRow("text") << QByteArray("Ceci n'est pas un son, juste du texte.\n").repeated(100);
    QTest::newRow("tag and no audio frame") << tagOnly;
}

// A file that is there but holds no sound fails at once, naming the file,
// and leaves no sound behind, not even the earlier one.
void TestNumberSound::unplayableFileThrowsNamingIt()
{
    QFETCH(QByteArray, bytes);

    const QString dir = m_dir.filePath(QStringLiteral("broken/") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/13.mp3");
    QVERIFY(writeFile(path, bytes));

    NumberSound sound;
    QCOMPARE(errorOf(sound, copyOfGoodSound(QStringLiteral("earlier/5.mp3"))), QString());

    QCOMPARE(errorOf(sound, path),
             QStringLiteral("Le fichier son ne peut pas être lu : ") + QDir::toNativeSeparators(path));
    QVERIFY(!isOpen(path));
    sound.play();
}

void TestNumberSound::goodSoundIsDecodedWholeAndPlayedWithNoOutput_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");

    QTest::newRow("22.05 kHz mono, as the program's recordings") << 22050 << 1;
    QTest::newRow("44.1 kHz stereo, as a hall's own recording") << 44100 << 2;
}

// The tests run with no sound server: play() has nowhere to go, and says
// nothing about it.
void TestNumberSound::goodSoundIsDecodedWholeAndPlayedWithNoOutput()
{
    QFETCH(int, rate);
    QFETCH(int, channels);

    const QString path = m_dir.filePath(QStringLiteral("tone-%1-%2.mp3").arg(rate).arg(channels));
    QVERIFY2(support::makeTone(path, 1.5, rate, channels), "sox and lame could not make a test sound");

    NumberSound sound;
    QCOMPARE(errorOf(sound, path), QString());
    // lame pads the start and end by a few frames' worth.
    const qint64 ms = support::recordingMs(path);
    QVERIFY2(qAbs(ms - 1500) < 100, qPrintable(QString::number(ms)));
    QVERIFY(!isOpen(path)); // decoded once, closed
    sound.play();
    sound.play();
}

// A long file costs no more than the start that a call could use.
void TestNumberSound::longFileIsDecodedOnlyToItsCap()
{
    // The number's sound over and over: MP3 frames follow one another, so
    // the whole is one long recording, about ten minutes.
    QFile good(m_goodSound);
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray one = good.readAll();
    QVERIFY(!one.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("long/7.mp3"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, one.repeated(static_cast<qsizetype>(4 * 1024 * 1024 / one.size()))));

    NumberSound sound;
    QCOMPARE(errorOf(sound, path), QString());
    QCOMPARE(support::recordingMs(path), qint64(NumberSound::MaxSeconds) * 1000);
}

// A draw is up to 90 sounded reveals in one window: the sound files are read
// whole at once and never left open.
void TestNumberSound::manyRevealsKeepNoSoundFileOpen()
{
    QStringList paths;
    for (int n = 1; n <= 3; ++n) {
        paths << copyOfGoodSound(QStringLiteral("draw/numeros/%1.mp3").arg(n));
        QVERIFY(!paths.last().isEmpty());
    }

    NumberSound sound;
    const qsizetype before = openFiles().size();
    for (int reveal = 0; reveal < 30; ++reveal) {
        const QString &path = paths.at(reveal % paths.size());
        sound.setFileName(path);
        sound.play();
        QVERIFY(!isOpen(path));
    }
    QCOMPARE(openFiles().size(), before);
}

QTEST_MAIN(TestNumberSound)
#include "tst_numbersound.moc"
