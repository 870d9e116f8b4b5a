// Faults and odd input met through the window: broken or missing sound
// files, a huge sound file, the sound box unticked in the middle of a draw,
// extreme titles and settings, clicks while an error box is up, and the
// window closed in the middle of a reveal. In each case no number is lost
// and the event loop keeps turning.
//
// The player's own behaviour with such files is tested in tst_numbersound;
// here the question is what the draw does with them.

#include "eventloop.h"
#include "windowdriver.h"

#include <engine/stepping.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/stat.h>

using support::Reported;
using support::WindowDriver;

namespace {

constexpr qint64 HugeFileBytes = 50LL * 1024 * 1024;

// One window dealing 7, then 1, 2, ... (7 left out), with the 90 good sounds
// in a scratch program folder, on the stepped clock.
WindowDriver::Setup roomSetup()
{
    return {.deal = kalvora::test::firstThenSmallest(7), .sounds = support::Sounds::Copied};
}

QString inProgramDir(const WindowDriver &driver, const QString &name)
{
    return QDir(driver.programDir()).filePath(name);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray noise(qsizetype size)
{
    // Fixed seed: the same bytes on every run.
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// A sound file that exists but is broken in some way, or missing.
enum class SoundFault { NoFolder, Missing, Directory, BrokenLink, NamedPipe, Empty, RandomBytes };

} // namespace

Q_DECLARE_METATYPE(SoundFault)

#define NEED_SOUNDS(driver)                                                                                            \
    do {                                                                                                               \
        if (!(driver).hasSounds())                                                                                     \
            QSKIP("this build has no number sounds in numeros/ beside the tests");                                     \
    } while (false)

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void badSoundFileIsReportedAndTheDrawGoesOn_data();
    void badSoundFileIsReportedAndTheDrawGoesOn();
    void drawGoesOnAfterAMissingSoundThroughPause();
    void mendedSoundFileIsPlayedAtTheNextReveal();
    void hugeSoundFileDoesNotHoldUpTheWindow_data();
    void hugeSoundFileDoesNotHoldUpTheWindow();
    void soundBoxUntickedMidDrawLeavesThePlayerAlone();

    void titleFieldTakesAnyText_data();
    void titleFieldTakesAnyText();
    void plusAtTheIntegerLimitIsReportedAndLeavesTheField_data();
    void plusAtTheIntegerLimitIsReportedAndLeavesTheField();
    void errorBoxBlocksClicksButNotTheClock();

    void closingTheWindowMidDrawIsClean_data();
    void closingTheWindowMidDrawIsClean();
};

void TestFaults::badSoundFileIsReportedAndTheDrawGoesOn_data()
{
    QTest::addColumn<SoundFault>("fault");
    // The report: a missing file, or a file there that holds no sound.
    QTest::addColumn<bool>("found");

    QTest::newRow("no numeros folder") << SoundFault::NoFolder << false;
    QTest::newRow("file missing") << SoundFault::Missing << false;
    QTest::newRow("directory named 7.mp3") << SoundFault::Directory << false;
    QTest::newRow("link to nowhere") << SoundFault::BrokenLink << false;
    // Opening a pipe with no writer would wait for ever.
    QTest::newRow("named pipe") << SoundFault::NamedPipe << false;
    QTest::newRow("empty file") << SoundFault::Empty << true;
    QTest::newRow("random bytes") << SoundFault::RandomBytes << true;
}

void TestFaults::badSoundFileIsReportedAndTheDrawGoesOn()
{
    QFETCH(SoundFault, fault);
    QFETCH(bool, found);

    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    NEED_SOUNDS(room);
    const QString seven = room.soundFile(7);
    QVERIFY(QFile::remove(seven));
    switch (fault) {
    case SoundFault::NoFolder:
        QVERIFY(QDir(QFileInfo(seven).absolutePath()).removeRecursively());
        break;
    case SoundFault::Missing:
        break;
    case SoundFault::Directory:
        QVERIFY(QDir().mkpath(seven));
        break;
    case SoundFault::BrokenLink:
        QVERIFY(QFile::link(inProgramDir(room, QStringLiteral("nowhere.mp3")), seven));
        break;
    case SoundFault::NamedPipe:
        QCOMPARE(mkfifo(QFile::encodeName(seven).constData(), 0644), 0);
        break;
    case SoundFault::Empty:
        QVERIFY(writeFile(seven, QByteArray()));
        break;
    case SoundFault::RandomBytes:
        QVERIFY(writeFile(seven, noise(64 * 1024)));
        break;
    }
    QVERIFY(room.show());
    STEP(room.secondsDownToOne());
    STEP(room.startDraw());
    STEP(room.finishTurn());

    // Reported at once; the number stands on the ball, still first in the
    // basket; nothing counts down, so the draw waits for the operator.
    const QString report = found ? QStringLiteral("Le fichier son ne peut pas être lu : ") + seven + QLatin1Char('.')
                                 : QStringLiteral("Fichier introuvable.");
    QMessageBox *box = room.errorBox();
    QVERIFY(box);
    QCOMPARE(box->text(), report);
    QCOMPARE(w.ballView->text(), QStringLiteral("7"));
    QVERIFY(w.drawnList.isEmpty());
    QCOMPARE(w.basket.at(0), 7);
    QVERIFY(!w.ballPanel->isHidden());
    QVERIFY(!w.displayCountdown->isActive());
    QVERIFY(!w.pauseCountdown->isActive());
    QVERIFY(!w.playPicture->isEnabled());
    VERIFY_WHOLE(room, Reported::Fault);
    QVERIFY(support::eventLoopTurns());
    STEP(room.closeErrorBox(report));

    // Options and "Fermer" give play back; the same number comes again, and
    // so does the report.
    STEP(room.click(w.optionsPicture));
    STEP(room.click(w.closeButton));
    QVERIFY(w.playPicture->isEnabled());
    STEP(room.click(w.playPicture));
    STEP(room.finishTurn());
    QVERIFY(w.drawnList.isEmpty());
    QCOMPARE(w.ballView->text(), QStringLiteral("7"));
    STEP(room.closeErrorBox(report));

    // Without the sound the same number comes out normally.
    STEP(room.click(w.optionsPicture));
    STEP(room.click(w.soundBox));
    QVERIFY(!w.soundBox->isChecked());
    STEP(room.click(w.closeButton));
    STEP(room.click(w.playPicture));
    STEP(room.finishTurn());

    // Either way number 7 is out, and the draw runs on with the next one.
    QCOMPARE(w.drawnList.at(0), 7);
    QVERIFY(w.displayCountdown->isActive());
    QVERIFY(support::eventLoopTurns());
    VERIFY_WHOLE(room, Reported::Nothing);
}

// In an automatic draw the pause picture is the other way back after a
// missing sound.
void TestFaults::drawGoesOnAfterAMissingSoundThroughPause()
{
    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    QVERIFY(QDir(inProgramDir(room, QStringLiteral("numeros"))).removeRecursively());
    QVERIFY(room.show());
    STEP(room.startDraw());
    STEP(room.finishTurn());
    STEP(room.closeErrorBox(QStringLiteral("Fichier introuvable.")));

    QVERIFY(w.pausePicture->isEnabled());
    STEP(room.click(w.pausePicture));
    QVERIFY(w.playPicture->isEnabled());
    QVERIFY(w.drawnList.isEmpty());
    QCOMPARE(w.basket.count(), 90);
    VERIFY_WHOLE(room, Reported::Fault);

    STEP(room.click(w.playPicture));
    STEP(room.finishTurn());
    STEP(room.closeErrorBox(QStringLiteral("Fichier introuvable.")));
    QVERIFY(w.drawnList.isEmpty());
    QCOMPARE(w.ballView->text(), QStringLiteral("7"));
    VERIFY_WHOLE(room, Reported::Fault);
}

// The operator puts a good recording in place of a broken one while the
// error box is up: the same number comes again, and this time it is out.
void TestFaults::mendedSoundFileIsPlayedAtTheNextReveal()
{
    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    NEED_SOUNDS(room);
    const QString seven = room.soundFile(7);
    const QString eight = room.soundFile(8);
    QVERIFY(QFile::remove(seven));
    QVERIFY(writeFile(seven, noise(64 * 1024)));
    QVERIFY(room.show());
    STEP(room.startDraw());
    STEP(room.finishTurn());
    STEP(room.closeErrorBox(QStringLiteral("Le fichier son ne peut pas être lu : ") + seven + QLatin1Char('.')));
    QVERIFY(w.drawnList.isEmpty());

    QVERIFY(QFile::remove(seven));
    QVERIFY(QFile::copy(eight, seven));
    STEP(room.click(w.pausePicture)); // the pause picture gives play back
    STEP(room.click(w.playPicture));
    STEP(room.finishTurn());

    QVERIFY(!room.errorBox());
    QCOMPARE(w.drawnList.numbers(), std::vector<int>{7});
    QCOMPARE(room.voice().asked(), seven);
    QVERIFY(room.voice().opened());
    QVERIFY(w.displayCountdown->isActive());
    VERIFY_WHOLE(room, Reported::Nothing);
}

void TestFaults::hugeSoundFileDoesNotHoldUpTheWindow_data()
{
    QTest::addColumn<bool>("playable");

    QTest::newRow("50 MB recording") << true;
    QTest::newRow("50 MB of noise") << false;
}

// A recording many minutes long costs what its first seconds cost: the
// number comes out with a sound of at most the cap. Fifty megabytes of noise
// are no sound, reported like any unplayable file.
void TestFaults::hugeSoundFileDoesNotHoldUpTheWindow()
{
    QFETCH(bool, playable);

    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    NEED_SOUNDS(room);
    const QString seven = room.soundFile(7);
    {
        // The number's sound over and over (MP3 frames follow one another,
        // so the whole is one long sound).
        QFile good(seven);
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray one = good.readAll();
        good.close();
        QVERIFY(!one.isEmpty());
        const QByteArray chunk = playable ? one.repeated(static_cast<qsizetype>(1024 * 1024 / one.size()) + 1)
                                          : noise(1024 * 1024);
        QFile huge(seven);
        QVERIFY(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
        while (huge.size() < HugeFileBytes)
            QVERIFY(huge.write(chunk) == chunk.size());
    }
    QVERIFY(room.show());
    STEP(room.startDraw());
    STEP(room.finishTurn());

    if (playable) {
        QCOMPARE(w.drawnList.numbers(), std::vector<int>{7});
        QVERIFY(w.displayCountdown->isActive());
        QVERIFY(room.voice().opened());
    } else {
        STEP(room.closeErrorBox(QStringLiteral("Le fichier son ne peut pas être lu : ") + seven + QLatin1Char('.')));
        QVERIFY(w.drawnList.isEmpty());
        QVERIFY(!room.voice().opened());
        STEP(room.click(w.pausePicture));
        STEP(room.click(w.optionsPicture));
        STEP(room.click(w.soundBox)); // the operator goes on without sound
        STEP(room.click(w.closeButton));
        STEP(room.click(w.playPicture));
        STEP(room.finishTurn());
        QCOMPARE(w.drawnList.numbers(), std::vector<int>{7});
    }
    QVERIFY(support::eventLoopTurns());
    VERIFY_WHOLE(room, Reported::Nothing);
}

void TestFaults::soundBoxUntickedMidDrawLeavesThePlayerAlone()
{
    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    NEED_SOUNDS(room);
    QVERIFY(room.show());
    STEP(room.startDraw());
    STEP(room.finishTurn());
    QCOMPARE(room.voice().asked(), room.soundFile(7));
    QVERIFY(room.voice().opened());

    // Unticked while the display countdown runs; the sounds are then taken
    // away, so a reveal that still looked for one would say so.
    STEP(room.click(w.optionsPicture));
    STEP(room.click(w.soundBox));
    QVERIFY(!w.soundBox->isChecked());
    STEP(room.click(w.closeButton));
    QVERIFY(QDir(inProgramDir(room, QStringLiteral("numeros"))).removeRecursively());
    STEP(room.click(w.playPicture));
    STEP(room.finishTurn());

    QCOMPARE(w.drawnList.numbers(), (std::vector<int>{7, 1}));
    QCOMPARE(w.ballView->text(), QStringLiteral("1"));
    QVERIFY(w.displayCountdown->isActive());
    // Still the sound of 7: nothing was opened or let go of.
    QCOMPARE(room.voice().asked(), room.soundFile(7));
    QVERIFY(room.voice().opened());
    QVERIFY(support::eventLoopTurns());
    VERIFY_WHOLE(room, Reported::Nothing);
}

void TestFaults::titleFieldTakesAnyText_data()
{
    QTest::addColumn<QString>("title");

    QTest::newRow("markup") << QStringLiteral("<b>x</b>");
    QTest::newRow("right to left") << QStringLiteral("سحب اللوتو رقم ١ - הגרלה");
    QTest::newRow("emoji") << QStringLiteral("🎱 Loto du club 🎉👨‍👩‍👧");
    QTest::newRow("100,000 characters") << QStringLiteral("Kalvora ").repeated(12500);
    QTest::newRow("100,000 without a space") << QString(100000, QLatin1Char('W'));
}

// Whatever the operator pastes, one more key copies it whole to the header
// title, shown as plain text. (What that key and the next paint cost is
// bench_board's.)
void TestFaults::titleFieldTakesAnyText()
{
    QFETCH(QString, title);

    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    QVERIFY(room.show());
    STEP(room.click(w.titleField));
    w.titleField->insert(title); // as a paste
    QCOMPARE(w.titleField->text(), title);
    QCOMPARE(w.headerTitle->text(), title);

    QTest::keyClick(w.titleField, Qt::Key_Z);
    const QPixmap header = w.headerBand->grab();

    QCOMPARE(w.titleField->text(), title + QLatin1Char('z'));
    QCOMPARE(w.headerTitle->text(), title + QLatin1Char('z'));
    QCOMPARE(w.headerTitle->textFormat(), Qt::PlainText);
    QVERIFY(!header.isNull());
    QVERIFY(support::eventLoopTurns());
    VERIFY_WHOLE(room, Reported::Nothing);
}

void TestFaults::plusAtTheIntegerLimitIsReportedAndLeavesTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("plus");
    QTest::addColumn<QString>("minus");

    QTest::newRow("display seconds") << "displaySecondsField" << "displayPlusButton" << "displayMinusButton";
    QTest::newRow("pause seconds") << "pauseSecondsField" << "pausePlusButton" << "pauseMinusButton";
}

void TestFaults::plusAtTheIntegerLimitIsReportedAndLeavesTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, plus);
    QFETCH(QString, minus);

    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    QVERIFY(room.show());
    auto *edit = w.findChild<QLineEdit *>(field);
    auto *plusButton = w.findChild<QAbstractButton *>(plus);
    auto *minusButton = w.findChild<QAbstractButton *>(minus);
    QVERIFY(edit && plusButton && minusButton);
    // Two thousand million clicks away; the field is set directly.
    edit->setText(QStringLiteral("2147483647"));

    STEP(room.click(plusButton));
    QCOMPARE(edit->text(), QStringLiteral("2147483647"));
    QVERIFY(support::eventLoopTurns());
    STEP(room.closeErrorBox(QString::fromUtf8(kalvora::IntegerOverflowText) + QLatin1Char('.')));

    STEP(room.click(minusButton));
    QCOMPARE(edit->text(), QStringLiteral("2147483646"));
    VERIFY_WHOLE(room, Reported::Nothing);
}

// The error box is modal to the window: while it is up the operator's clicks
// on the window go nowhere, but the draw's clock keeps running.
void TestFaults::errorBoxBlocksClicksButNotTheClock()
{
    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    QVERIFY(room.show());
    STEP(room.secondsDownToOne());
    STEP(room.click(w.manualRadio)); // manual: the end of the display gives play back
    STEP(room.click(w.soundBox));
    STEP(room.startDraw());
    STEP(room.finishTurn());
    QVERIFY(w.displayCountdown->isActive());
    QVERIFY(w.drawnList.count() == 1);

    // The options panel over the draw, and an error from its "+". The
    // radios count only at the next play: the draw stays manual.
    STEP(room.click(w.optionsPicture));
    STEP(room.click(w.automaticRadio));
    w.pauseSecondsField->setText(QStringLiteral("2147483647"));
    STEP(room.click(w.pausePlusButton));
    QVERIFY(room.errorBox());
    QCOMPARE(QApplication::activeModalWidget(), room.errorBox());

    // The display countdown ends on its own after its second, box or no box,
    // and gives play back.
    room.clock().pass(1000);
    QVERIFY(w.playPicture->isEnabled());
    QVERIFY(w.ballPanel->isHidden());

    // Real clicks on the window do nothing while the box is up.
    STEP(room.click(w.playPicture));
    STEP(room.click(w.closeButton));
    STEP(room.click(w.optionsPicture));
    QVERIFY(!w.ballRotation->isRunning());
    QVERIFY(!w.optionsPanel->isHidden());
    QVERIFY(w.playPicture->isEnabled());
    QCOMPARE(w.drawnList.count(), 1);

    // Once it is closed they work again.
    STEP(room.closeErrorBox(QString::fromUtf8(kalvora::IntegerOverflowText) + QLatin1Char('.')));
    STEP(room.click(w.playPicture));
    QVERIFY(w.ballRotation->isRunning());
    QVERIFY(w.optionsPanel->isHidden());
    VERIFY_WHOLE(room, Reported::Nothing);
}

void TestFaults::closingTheWindowMidDrawIsClean_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<bool>("deleteAtOnce");

    for (const char *during : {"rotation", "display countdown", "pause countdown", "sound playing", "error box"}) {
        QTest::addRow("%s, closed", during) << QString::fromLatin1(during) << false;
        QTest::addRow("%s, deleted", during) << QString::fromLatin1(during) << true;
    }
}

// The window goes away with everything it started: no crash, and nothing
// left behind for the sanitizers to find.
void TestFaults::closingTheWindowMidDrawIsClean()
{
    QFETCH(QString, during);
    QFETCH(bool, deleteAtOnce);

    WindowDriver room(roomSetup());
    TestingDrawWindow &w = room.w;
    QVERIFY(room.show());
    const bool sounded = during == QLatin1String("sound playing") || during == QLatin1String("error box");
    if (sounded)
        NEED_SOUNDS(room);
    else
        STEP(room.click(w.soundBox));
    if (during == QLatin1String("error box"))
        QVERIFY(QDir(inProgramDir(room, QStringLiteral("numeros"))).removeRecursively());
    STEP(room.secondsDownToOne());
    STEP(room.startDraw());
    if (during != QLatin1String("rotation"))
        STEP(room.finishTurn());
    if (during == QLatin1String("pause countdown"))
        STEP(room.tickDisplay());

    QPointer<TestingDrawWindow> window(&w);
    QPointer<QTimer> display(w.displayCountdown);
    QPointer<QMessageBox> box(room.errorBox());
    if (during == QLatin1String("error box"))
        QVERIFY(box);
    if (during == QLatin1String("sound playing"))
        QVERIFY(room.voice().opened());

    if (deleteAtOnce) {
        room.deleteWindow();
    } else {
        QVERIFY(w.close());
        // Whatever runs goes on unseen for a while: ticks, the rotation's
        // end, the next rotation.
        room.clock().pass(2500);
        room.deleteWindow();
    }
    QVERIFY(window.isNull());
    QVERIFY(display.isNull());
    QVERIFY(box.isNull());
    QVERIFY(support::eventLoopTurns());
    // What the window's end left for later is delivered now, in this test.
    support::flushEvents();
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
