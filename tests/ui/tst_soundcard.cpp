// What reaches the sound card: a private sound server with a null sink, and
// a recording of its monitor. The voice of each reveal is heard, a new sound
// cuts the one playing, a recording in another format is heard too, R is
// silent while the ball turns, and a sound card that goes away in the middle
// of a draw costs the draw nothing: no box, the numbers go on, and the voice
// is back once the card is.

#include "buildsounds.h"
#include "eventloop.h"
#include "soundserver.h"
#include "windowdriver.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using support::HearTimeoutMs;

class TestSoundCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void voiceReachesTheCard();
    void newSoundCutsThePlayingOne();
    void recordingsOfAnotherFormatAreHeard();
    void repeatIsSilentWhileTheBallTurns();
    void cardLostMidDrawCostsTheDrawNothing();
    void voiceStaysWholeInA4KFullScreen();

private:
    // Waits for the card to be quiet; returns the sample from which a sound
    // played next is looked for.
    qsizetype quietMark();
    bool heardAfter(qsizetype mark);

    support::SoundServer m_server;
    support::SinkRecorder m_recorder;
    QTemporaryDir m_dir;
    QString m_sounds;
};

void TestSoundCard::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(support::copySounds(m_dir.path()), "this build has no number sounds in numeros/ beside the tests");
    m_sounds = m_dir.filePath(QStringLiteral("numeros"));
    const QString started = m_server.start();
    QVERIFY2(started.isEmpty(), qPrintable(started));
    m_server.usePrivately();
    QTRY_VERIFY_WITH_TIMEOUT(!QMediaDevices::defaultAudioOutput().isNull(), HearTimeoutMs);
    const QString recording = m_recorder.start(m_server);
    QVERIFY2(recording.isEmpty(), qPrintable(recording));
}

void TestSoundCard::cleanupTestCase()
{
    m_recorder.stop();
    m_server.stop();
}

qsizetype TestSoundCard::quietMark()
{
    if (!QTest::qWaitFor([this] { return m_recorder.silentFor(200); }, HearTimeoutMs))
        qWarning("the card is not quiet");
    return m_recorder.samples();
}

bool TestSoundCard::heardAfter(qsizetype mark)
{
    return QTest::qWaitFor([this, mark] { return m_recorder.firstLoud(mark) >= 0; }, HearTimeoutMs);
}

void TestSoundCard::voiceReachesTheCard()
{
    NumberSound sound;
    sound.openOutput();
    const qsizetype mark = quietMark();
    sound.setFileName(m_sounds + QStringLiteral("/7.mp3"));
    sound.play();
    QVERIFY(heardAfter(mark));
    // The whole call is heard, not a clipped start.
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.silentFor(200), HearTimeoutMs);
    const qint64 sevenMs = support::recordingMs(m_sounds + QStringLiteral("/7.mp3"));
    QVERIFY2(m_recorder.loudMs(mark) >= sevenMs / 2,
             qPrintable(QStringLiteral("%1 ms heard of %2").arg(m_recorder.loudMs(mark)).arg(sevenMs)));
}

// Two sounded reveals close together: the second file cuts the first.
void TestSoundCard::newSoundCutsThePlayingOne()
{
    const QString tone = m_dir.filePath(QStringLiteral("tone.mp3"));
    QVERIFY2(support::makeTone(tone, 4, 22050, 1), "sox and lame could not make a test sound");

    NumberSound sound;
    const qsizetype mark = quietMark();
    sound.setFileName(tone);
    sound.play();
    QVERIFY(heardAfter(mark));
    sound.setFileName(m_sounds + QStringLiteral("/8.mp3"));
    const qint64 eight = support::recordingMs(m_sounds + QStringLiteral("/8.mp3"));
    sound.play();
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.silentFor(300), HearTimeoutMs);

    // Uncut, the tone alone would sound for 4 s.
    const int heard = m_recorder.loudMs(mark);
    QVERIFY2(heard < 2000 + eight, qPrintable(QStringLiteral("%1 ms of sound").arg(heard)));
}

// A hall's own recordings may be 44.1 kHz stereo: the output follows each
// sound's format and back.
void TestSoundCard::recordingsOfAnotherFormatAreHeard()
{
    const QString stereo = m_dir.filePath(QStringLiteral("stereo.mp3"));
    QVERIFY2(support::makeTone(stereo, 0.4, 44100, 2), "sox and lame could not make a test sound");

    NumberSound sound;
    sound.openOutput();
    for (const QString &path : {stereo, m_sounds + QStringLiteral("/9.mp3"), stereo}) {
        const qsizetype mark = quietMark();
        sound.setFileName(path);
        sound.play();
        QVERIFY2(heardAfter(mark), qPrintable(path));
    }
}

// R says the latest number again, but not while the ball turns: the room is
// waiting for the next one. The turn here is started by play after pause,
// while the previous number's display countdown still runs.
void TestSoundCard::repeatIsSilentWhileTheBallTurns()
{
    support::WindowDriver d({.sounds = support::Sounds::Copied});
    TestingDrawWindow &w = d.w;
    QVERIFY(d.hasSounds());
    QVERIFY(d.show());
    STEP(d.click(w.closeButton));
    STEP(d.click(w.playPicture));
    qsizetype mark = quietMark();
    STEP(d.finishTurn());
    QCOMPARE(d.drawn(), QStringList{QStringLiteral("1")});
    QVERIFY(heardAfter(mark));
    STEP(d.click(w.pausePicture));
    STEP(d.click(w.playPicture));
    QVERIFY(w.state().turning);
    QVERIFY(w.displayCountdown->isActive());

    const auto pressR = [&w] { QTest::keyClick(w.windowHandle(), Qt::Key_R); };
    mark = quietMark();
    pressR();
    // Half a second of the card recorded since R, all of it silence.
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.samples() >= mark + support::SinkRecorder::Rate / 2, HearTimeoutMs);
    QCOMPARE(m_recorder.firstLoud(mark), qsizetype(-1));

    // The turn ends: the new number's voice comes as before, and R then
    // says it again.
    STEP(d.finishTurn());
    QCOMPARE(d.drawn(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QVERIFY(heardAfter(mark));
    mark = quietMark();
    pressR();
    QVERIFY(heardAfter(mark));
    QVERIFY(!d.errorBox());
}

void TestSoundCard::cardLostMidDrawCostsTheDrawNothing()
{
    support::WindowDriver d({.deal = kalvora::test::seeded(9), .sounds = support::Sounds::Copied});
    TestingDrawWindow &w = d.w;
    QVERIFY(d.hasSounds());
    QVERIFY(d.show());
    QVERIFY(w.soundBox->isChecked());
    STEP(d.clickBox(w.manualRadio)); // manual: one reveal per play
    STEP(d.click(w.closeButton));

    const auto reveal = [&d, &w] {
        QVERIFY(w.playPicture->isEnabled());
        STEP(d.click(w.playPicture));
        STEP(d.finishTurn());
        // The display countdown ends and gives play back.
        STEP(d.showNumberToTheEnd());
    };

    qsizetype mark = quietMark();
    STEP(reveal());
    QVERIFY(heardAfter(mark));
    QCOMPARE(w.drawnList.count(), 1);

    // The card goes away: the next reveal is silent and complete.
    const QString removed = m_server.removeCard();
    QVERIFY2(removed.isEmpty(), qPrintable(removed));
    QTRY_VERIFY_WITH_TIMEOUT(QMediaDevices::defaultAudioOutput().isNull(), HearTimeoutMs);
    STEP(reveal());
    QVERIFY(support::eventLoopTurns());
    QCOMPARE(w.drawnList.count(), 2);
    QVERIFY(!d.errorBox());
    VERIFY_WHOLE(d);

    // It comes back: once Qt sees it again, the voice is back.
    const QString added = m_server.addCard();
    QVERIFY2(added.isEmpty(), qPrintable(added));
    const QString recording = m_recorder.start(m_server);
    QVERIFY2(recording.isEmpty(), qPrintable(recording));
    QTRY_VERIFY_WITH_TIMEOUT(!QMediaDevices::defaultAudioOutput().isNull(), HearTimeoutMs);
    mark = quietMark();
    STEP(reveal());
    QVERIFY(heardAfter(mark));
    QCOMPARE(w.drawnList.count(), 3);
    QVERIFY(!d.errorBox());

    // Closed while the voice plays: nothing is left behind.
    mark = m_recorder.samples();
    STEP(reveal());
    QVERIFY(heardAfter(mark));
    d.deleteWindow();
    QVERIFY(support::eventLoopTurns());
}

// On a 4K projector a number's landing (the ball's number, the board's
// cells, the announcement) must not starve the sound output: over 20
// sounded reveals, each call is recorded as long, as loud and with no longer
// a silence inside it than its file. Each landing is followed at once by a
// paint of the whole window, more than the screen asks for.
void TestSoundCard::voiceStaysWholeInA4KFullScreen()
{
    support::WindowDriver d({.deal = kalvora::test::seeded(25), .sounds = support::Sounds::Copied});
    TestingDrawWindow &w = d.w;
    QVERIFY(d.hasSounds());
    w.resize(3840, 2160);
    QVERIFY(d.show());
    QCOMPARE(w.size(), QSize(3840, 2160));
    STEP(d.clickBox(w.manualRadio));
    STEP(d.click(w.closeButton));

    for (int reveal = 1; reveal <= 20; ++reveal) {
        const qsizetype mark = quietMark();
        STEP(d.click(w.playPicture));
        STEP(d.finishTurn());
        w.repaint();
        QVERIFY(heardAfter(mark));
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder.silentFor(300), HearTimeoutMs);
        const QString number = d.drawn().last();
        const support::Voice heard = support::measureVoice(m_recorder.recorded(mark));
        const support::Voice own = support::measureVoice(support::decodeAsRecorded(d.soundFile(number.toInt()), m_dir.path()));
        QVERIFY2(own.loudMs > 0, qPrintable(QStringLiteral("the file of %1 could not be decoded").arg(number)));
        const QString said = QStringLiteral("reveal %1, number %2: heard %3 ms loud, %4 ms the longest silence, "
                                            "energy %5; its file %6 ms, %7 ms, %8")
                                 .arg(reveal)
                                 .arg(number)
                                 .arg(heard.loudMs)
                                 .arg(heard.longestQuietMs)
                                 .arg(heard.energy, 0, 'f', 1)
                                 .arg(own.loudMs)
                                 .arg(own.longestQuietMs)
                                 .arg(own.energy, 0, 'f', 1);
        qInfo("%s", qPrintable(said));
        QVERIFY2(std::abs(heard.loudMs - own.loudMs) <= 30, qPrintable(said));
        QVERIFY2(heard.longestQuietMs <= own.longestQuietMs + 20, qPrintable(said));
        QVERIFY2(heard.energy >= 0.8 * own.energy && heard.energy <= 1.25 * own.energy, qPrintable(said));
        STEP(d.showNumberToTheEnd());
    }
}

QTEST_MAIN(TestSoundCard)
#include "tst_soundcard.moc"
