// What reaches the sound card: a private sound server with a null sink, and
// a recording of its monitor. The voice of each reveal is heard, a new sound
// cuts the one playing, a recording in another format is heard too, R is
// silent while the ball turns, and a sound card that goes away in the middle
// of a draw costs the draw nothing: no box, the numbers go on, and the voice
// is back once the card is. Each voice comes with its number: the
// recordings start with the voice, every voice lands within the lip-sync
// limits of the frame that first shows its number, and so does one that
// cuts the voice before it.
//
// The tests of when a voice lands run a second time on a server started as
// by hand with a home of its own (KALVORA_TEST_SOUND_SERVER=by-hand): the
// system's default configuration, with its restore, cork and suspend-on-idle
// modules, where a sound server may start a new stream late.

#include "buildsounds.h"
#include "eventloop.h"
#include "framecounter.h"
#include "measure.h"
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

    void recordingsStartWithTheVoice();
    void voiceLandsWithItsFrame_data();
    void voiceLandsWithItsFrame();
    void voiceThatCutsAnotherLandsWithItsFrame_data();
    void voiceThatCutsAnotherLandsWithItsFrame();

private:
    // Waits for the card to be quiet; returns the sample from which a sound
    // played next is looked for.
    qsizetype quietMark();
    bool heardAfter(qsizetype mark);
    // How many ms after `askedNs` (a frame's paint, a key's press) the first
    // loud sample of `number`'s voice reached the card, looked for from the
    // card's sample `mark` on once the card is quiet again; NaN if it was
    // not heard.
    double voiceDelayMs(qsizetype mark, qint64 askedNs, const support::WindowDriver &d, int number);

    support::SoundServer m_server{support::soundServerSetupFromEnvironment()};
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

double TestSoundCard::voiceDelayMs(qsizetype mark, qint64 askedNs, const support::WindowDriver &d, int number)
{
    if (!heardAfter(mark) || !QTest::qWaitFor([this] { return m_recorder.silentFor(300); }, HearTimeoutMs)) {
        qWarning("%d not heard", number);
        return std::nan("");
    }
    const QVector<qint16> own = support::asRecorded(decodeRecording(d.soundFile(number)));
    const qsizetype at = support::findVoice(m_recorder.recorded(mark), 0, own);
    if (at < 0) {
        qWarning("%d: no place in the card's recording matches its voice", number);
        return std::nan("");
    }
    return (m_recorder.arrivalNs(mark + at) - askedNs) / 1e6;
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

// Every recording the build makes begins with its voice: the first sample
// above -40 dBFS within 5 ms of the start, decoded as the voice decodes it.
// An encoder's delay left at the head is silence that puts the voice after
// its number.
void TestSoundCard::recordingsStartWithTheVoice()
{
    QStringList late;
    for (int number = 1; number <= 90; ++number) {
        const DecodedSound sound = decodeRecording(QStringLiteral("%1/%2.mp3").arg(m_sounds).arg(number));
        const auto *pcm = reinterpret_cast<const qint16 *>(sound.pcm.constData());
        const qsizetype samples = sound.pcm.size() / 2;
        qsizetype first = 0;
        while (first < samples && std::abs(pcm[first]) < support::LoudSample)
            ++first;
        const double ms = 1000.0 * double(first / sound.format.channelCount()) / sound.format.sampleRate();
        if (ms > 5)
            late << QStringLiteral("%1: %2 ms").arg(number).arg(ms, 0, 'f', 1);
    }
    QVERIFY2(late.isEmpty(), qPrintable(QStringLiteral("the voice starts late in ") + late.join(QStringLiteral(", "))));
}

enum class Call { Reveal, FromTheCage };
Q_DECLARE_METATYPE(Call)

namespace {

// The number from the hall's cage: typed, then Enter, wherever the focus is.
void callFromTheCage(TestingDrawWindow &w, int number)
{
    for (const QChar digit : QString::number(number))
        QTest::keyClick(w.windowHandle(), digit.toLatin1());
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
}

// The lip-sync limits of broadcasting: a voice no more than 15 ms before its
// picture, no more than 45 ms after it.
constexpr double EarliestMs = -15;
constexpr double LatestMs = 45;
// A voice that cuts another may come a little later than that, behind what
// the output still held of the cut one, but never more than 50 ms late.
constexpr double CutLatestMs = 50;

} // namespace

void TestSoundCard::voiceLandsWithItsFrame_data()
{
    QTest::addColumn<Call>("call");
    QTest::newRow("reveals") << Call::Reveal;
    QTest::newRow("balls called from the cage") << Call::FromTheCage;
}

// From the frame that first shows the number to its voice's first loud
// sample at the card, for 7 numbers in a row.
void TestSoundCard::voiceLandsWithItsFrame()
{
    QFETCH(Call, call);
    support::WindowDriver d({.deal = kalvora::test::seeded(31), .sounds = support::Sounds::Copied});
    TestingDrawWindow &w = d.w;
    QVERIFY(d.hasSounds());
    QVERIFY(d.show());
    STEP(d.clickBox(call == Call::Reveal ? w.manualRadio : w.cageRadio));
    STEP(d.click(w.closeButton));
    support::FrameCounter frames(w.ballView);

    QStringList delays;
    bool allWithin = true;
    for (int n = 1; n <= 7; ++n) {
        const qsizetype mark = quietMark();
        frames.clear();
        int number = 0;
        if (call == Call::Reveal) {
            number = w.basket.at(0);
            STEP(d.click(w.playPicture));
            STEP(d.finishTurn());
        } else {
            number = w.basket.at(w.basket.count() - 1);
            callFromTheCage(w, number);
        }
        const QString text = QString::number(number);
        QTRY_VERIFY_WITH_TIMEOUT(frames.firstPaintedNs(text) >= 0, support::WaitTimeoutMs);
        const double ms = voiceDelayMs(mark, frames.firstPaintedNs(text), d, number);
        delays << QStringLiteral("%1: %2 ms").arg(number).arg(ms, 0, 'f', 1);
        allWithin = allWithin && ms >= EarliestMs && ms <= LatestMs;
        STEP(d.showNumberToTheEnd());
    }
    qInfo("frame to voice, %s", qPrintable(delays.join(QStringLiteral(", "))));
    QVERIFY2(allWithin, qPrintable(QStringLiteral("frame to voice, ") + delays.join(QStringLiteral(", "))));
}

enum class Cut { CageCall, Repeat };
Q_DECLARE_METATYPE(Cut)

void TestSoundCard::voiceThatCutsAnotherLandsWithItsFrame_data()
{
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<int>("apartMs");
    QTest::newRow("a ball called from the cage 50 ms after another") << Cut::CageCall << 50;
    QTest::newRow("R twice 0.3 s apart") << Cut::Repeat << 300;
}

// A voice that cuts the one still playing is as prompt as any: the output
// is not closed and opened again (which some servers take seconds to do),
// and what it still held of the cut voice does not hold the new one back.
// For R, which shows no new frame, from the key's press.
void TestSoundCard::voiceThatCutsAnotherLandsWithItsFrame()
{
    QFETCH(Cut, cut);
    QFETCH(int, apartMs);
    support::WindowDriver d({.deal = kalvora::test::seeded(5), .sounds = support::Sounds::Copied});
    TestingDrawWindow &w = d.w;
    QVERIFY(d.hasSounds());
    QVERIFY(d.show());
    STEP(d.clickBox(w.cageRadio));
    STEP(d.click(w.closeButton));
    support::FrameCounter frames(w.ballView);

    qsizetype mark = quietMark();
    callFromTheCage(w, 50);
    QCOMPARE(d.drawn(), QStringList{QStringLiteral("50")});
    const auto pressR = [&w] { QTest::keyClick(w.windowHandle(), Qt::Key_R); };
    if (cut == Cut::Repeat) {
        QVERIFY(heardAfter(mark));
        mark = quietMark();
        pressR();
    }
    // The first voice plays for `apartMs` at the card.
    QVERIFY(heardAfter(mark));
    const qsizetype apart = mark + qsizetype(support::SinkRecorder::Rate) * apartMs / 1000;
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.samples() >= apart, HearTimeoutMs);
    const QStringList streams = m_server.playbackStreams();
    QCOMPARE(streams.size(), 1);

    frames.clear();
    mark = m_recorder.samples();
    const qint64 askedNs = support::steadyNowNs();
    int number = 50;
    if (cut == Cut::CageCall) {
        number = 51;
        callFromTheCage(w, number);
        QTRY_VERIFY_WITH_TIMEOUT(frames.firstPaintedNs(QStringLiteral("51")) >= 0, support::WaitTimeoutMs);
    } else {
        pressR();
    }
    const qint64 frameNs = cut == Cut::CageCall ? frames.firstPaintedNs(QStringLiteral("51")) : askedNs;
    const double ms = voiceDelayMs(mark, frameNs, d, number);
    qInfo("the voice of %d %.1f ms after its %s", number, ms, cut == Cut::CageCall ? "frame" : "key");
    QVERIFY2(ms >= EarliestMs && ms <= CutLatestMs, qPrintable(QStringLiteral("%1 ms").arg(ms, 0, 'f', 1)));
    // The same output played both.
    QCOMPARE(m_server.playbackStreams(), streams);
    QVERIFY(!d.errorBox());
}

QTEST_MAIN(TestSoundCard)
#include "tst_soundcard.moc"
