// Faults and odd input met through the window: broken or missing sound
// files, a huge sound file, the sound box unticked in the middle of a draw,
// extreme titles and settings, clicks while an error box is up, and the
// window closed in the middle of a reveal. In each case no number is lost
// and the event loop keeps turning.
//
// The player's own behaviour with such files is tested in tst_numbersound;
// here the question is what the draw does with them.

#include "drawharness.h"

#include <settings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

constexpr qint64 HugeFileBytes = 50LL * 1024 * 1024;

// Deals 7 first, then 1, 2, ... in order (7 left out).
class SevenFirst final : public kalvora::RandomSource
{
public:
    void reseed() override { m_first = true; }
    int below(int) override
    {
        const int k = m_first ? 6 : 0;
        m_first = false;
        return k;
    }

private:
    bool m_first = true;
};

std::vector<int> sevenFirstOrder()
{
    std::vector<int> order{7};
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        if (n != 7)
            order.push_back(n);
    }
    return order;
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

// A helper that failed has already recorded the failure: stop the test there.
#define DO(call)                                                                                                       \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// Every number is still there, in the dealt order, and the controls agree.
#define VERIFY_WHOLE(room, reported)                                                                                   \
    do {                                                                                                               \
        const QString broken = (room).broken(reported);                                                                \
        QVERIFY2(broken.isEmpty(), qPrintable(broken));                                                                \
    } while (false)

#define NEED_SOUNDS(room)                                                                                              \
    do {                                                                                                               \
        if (!(room).sounds)                                                                                            \
            QSKIP("this build has no number sounds in numeros/ beside the tests");                                     \
    } while (false)

// One window dealing 7, 1, 2, ... with the 90 good sounds in a scratch
// program folder. By default the test drives the clock (ManualClock).
class Room
{
public:
    enum class Clock { Manual, Real };

    explicit Room(Clock clock = Clock::Manual)
        : window(new TForm1(std::make_unique<SevenFirst>()))
        , w(*window)
    {
        w.setProgramDir(program.path());
        sounds = harness::copySounds(program.path());
        if (clock == Clock::Manual)
            manualClock = std::make_unique<harness::ManualClock>(w);
    }

    ~Room()
    {
        manualClock.reset();
        delete window.data();
    }

    QString soundFile(int number) const { return NumberSound::soundPath(program.path(), QString::number(number)); }

    bool show()
    {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }

    // A click the way the window system delivers it: to the window under
    // the pointer, so that hit-testing and modality apply.
    static void click(QWidget *control)
    {
        QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not on screen"));
        QWidget *window = control->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
    }

    // "Fermer" and play: the first rotation runs.
    void startDraw()
    {
        click(w.Button4);
        QVERIFY(w.Image1->isEnabled());
        click(w.Image1);
        QVERIFY(w.FloatAnimation1->isRunning());
    }

    void finishReveal()
    {
        QVERIFY(w.FloatAnimation1->isRunning());
        w.FloatAnimation1->finishNow();
    }

    void tickDisplay()
    {
        QVERIFY(w.Timer1->isActive());
        w.runGuarded([this] { w.Timer1Timer(); });
    }

    void tickPause()
    {
        QVERIFY(w.Timerauto->isActive());
        w.runGuarded([this] { w.TimerautoTimer(); });
    }

    // Both settings down to 1 second through their "-" buttons.
    void shortestSeconds()
    {
        for (int i = 0; i < 4; ++i) {
            click(w.EditButton2);
            click(w.EditButton4);
        }
        QCOMPARE(w.Edit1->text(), QStringLiteral("1"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("1"));
    }

    void closeErrorBox(const QString &expectedText)
    {
        QMessageBox *box = harness::errorBox(w);
        QVERIFY2(box, "no error box");
        QCOMPARE(box->text(), expectedText);
        QCOMPARE(box->windowTitle(), QStringLiteral("Erreur"));
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QPointer<QMessageBox> gone(box);
        click(box->button(QMessageBox::Ok));
        QTRY_VERIFY(gone.isNull());
    }

    QString broken(harness::Reported reported = harness::Reported::Nothing)
    {
        return harness::brokenInvariant(w, sevenFirstOrder(), reported);
    }

    QTemporaryDir program;
    QPointer<TForm1> window;
    TForm1 &w;
    bool sounds = false;
    std::unique_ptr<harness::ManualClock> manualClock;
};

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

    Room room;
    TForm1 &w = room.w;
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
        QVERIFY(QFile::link(room.program.filePath(QStringLiteral("nowhere.mp3")), seven));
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
    DO(room.shortestSeconds());
    DO(room.startDraw());
    DO(room.finishReveal());

    // Reported at once; the number stands on the ball, still first in the
    // basket; nothing counts down, so the draw waits for the operator.
    const QString report = found ? QStringLiteral("Le fichier son ne peut pas être lu : ") + seven + QLatin1Char('.')
                                 : QStringLiteral("Fichier introuvable.");
    QMessageBox *box = harness::errorBox(w);
    QVERIFY(box);
    QCOMPARE(box->text(), report);
    QCOMPARE(w.Viewport3D1->text(), QStringLiteral("7"));
    QVERIFY(w.Memo1.isEmpty());
    QCOMPARE(w.Memo3.at(0), std::string("7"));
    QVERIFY(!w.Rectangle8->isHidden());
    QVERIFY(!w.Timer1->isActive());
    QVERIFY(!w.Timerauto->isActive());
    QVERIFY(!w.Image1->isEnabled());
    VERIFY_WHOLE(room, harness::Reported::Fault);
    QVERIFY(harness::eventLoopTurns());
    DO(room.closeErrorBox(report));

    // Options and "Fermer" give play back; the same number comes again, and
    // so does the report.
    DO(room.click(w.Image3));
    DO(room.click(w.Button4));
    QVERIFY(w.Image1->isEnabled());
    DO(room.click(w.Image1));
    DO(room.finishReveal());
    QVERIFY(w.Memo1.isEmpty());
    QCOMPARE(w.Viewport3D1->text(), QStringLiteral("7"));
    DO(room.closeErrorBox(report));

    // Without the sound the same number comes out normally.
    DO(room.click(w.Image3));
    DO(room.click(w.CheckBox1));
    QVERIFY(!w.CheckBox1->isChecked());
    DO(room.click(w.Button4));
    DO(room.click(w.Image1));
    DO(room.finishReveal());

    // Either way number 7 is out, and the draw runs on with the next one.
    QCOMPARE(w.Memo1.at(0), std::string("7"));
    QVERIFY(w.Timer1->isActive());
    QVERIFY(harness::eventLoopTurns());
    VERIFY_WHOLE(room, harness::Reported::Nothing);
}

// In an automatic draw the pause picture is the other way back after a
// missing sound.
void TestFaults::drawGoesOnAfterAMissingSoundThroughPause()
{
    Room room;
    TForm1 &w = room.w;
    QVERIFY(QDir(room.program.filePath(QStringLiteral("numeros"))).removeRecursively());
    QVERIFY(room.show());
    DO(room.startDraw());
    DO(room.finishReveal());
    DO(room.closeErrorBox(QStringLiteral("Fichier introuvable.")));

    QVERIFY(w.Image2->isEnabled());
    DO(room.click(w.Image2));
    QVERIFY(w.Image1->isEnabled());
    QVERIFY(w.Memo1.isEmpty());
    QCOMPARE(w.Memo3.count(), 90);
    VERIFY_WHOLE(room, harness::Reported::Fault);

    DO(room.click(w.Image1));
    DO(room.finishReveal());
    DO(room.closeErrorBox(QStringLiteral("Fichier introuvable.")));
    QVERIFY(w.Memo1.isEmpty());
    QCOMPARE(w.Viewport3D1->text(), QStringLiteral("7"));
    VERIFY_WHOLE(room, harness::Reported::Fault);
}

// The operator puts a good recording in place of a broken one while the
// error box is up: the same number comes again, and this time it is out.
void TestFaults::mendedSoundFileIsPlayedAtTheNextReveal()
{
    Room room;
    TForm1 &w = room.w;
    NEED_SOUNDS(room);
    const QString seven = room.soundFile(7);
    const QString eight = room.soundFile(8);
    QVERIFY(QFile::remove(seven));
    QVERIFY(writeFile(seven, noise(64 * 1024)));
    QVERIFY(room.show());
    DO(room.startDraw());
    DO(room.finishReveal());
    DO(room.closeErrorBox(QStringLiteral("Le fichier son ne peut pas être lu : ") + seven + QLatin1Char('.')));
    QVERIFY(w.Memo1.isEmpty());

    QVERIFY(QFile::remove(seven));
    QVERIFY(QFile::copy(eight, seven));
    DO(room.click(w.Image2)); // the pause picture gives play back
    DO(room.click(w.Image1));
    DO(room.finishReveal());

    QVERIFY(!harness::errorBox(w));
    QCOMPARE(w.Memo1.lines(), std::vector<std::string>{"7"});
    QCOMPARE(w.MediaPlayer1->fileName(), seven);
    QVERIFY(w.MediaPlayer1->duration() > 0);
    QVERIFY(w.Timer1->isActive());
    VERIFY_WHOLE(room, harness::Reported::Nothing);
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

    Room room;
    TForm1 &w = room.w;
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
    DO(room.startDraw());
    DO(room.finishReveal());

    if (playable) {
        QCOMPARE(w.Memo1.lines(), std::vector<std::string>{"7"});
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.MediaPlayer1->duration(), qint64(NumberSound::MaxSeconds) * 1000);
    } else {
        DO(room.closeErrorBox(QStringLiteral("Le fichier son ne peut pas être lu : ") + seven + QLatin1Char('.')));
        QVERIFY(w.Memo1.isEmpty());
        QCOMPARE(w.MediaPlayer1->duration(), qint64(0));
        DO(room.click(w.Image2));
        DO(room.click(w.Image3));
        DO(room.click(w.CheckBox1)); // the operator goes on without sound
        DO(room.click(w.Button4));
        DO(room.click(w.Image1));
        DO(room.finishReveal());
        QCOMPARE(w.Memo1.lines(), std::vector<std::string>{"7"});
    }
    QVERIFY(harness::eventLoopTurns());
    VERIFY_WHOLE(room, harness::Reported::Nothing);
}

void TestFaults::soundBoxUntickedMidDrawLeavesThePlayerAlone()
{
    Room room;
    TForm1 &w = room.w;
    NEED_SOUNDS(room);
    QVERIFY(room.show());
    DO(room.startDraw());
    DO(room.finishReveal());
    QCOMPARE(w.MediaPlayer1->fileName(), room.soundFile(7));
    const qint64 sevenLasts = w.MediaPlayer1->duration();
    QVERIFY(sevenLasts > 0);

    // Unticked while the display countdown runs; the sounds are then taken
    // away, so a reveal that still looked for one would say so.
    DO(room.click(w.Image3));
    DO(room.click(w.CheckBox1));
    QVERIFY(!w.CheckBox1->isChecked());
    DO(room.click(w.Button4));
    QVERIFY(QDir(room.program.filePath(QStringLiteral("numeros"))).removeRecursively());
    DO(room.click(w.Image1));
    DO(room.finishReveal());

    QCOMPARE(w.Memo1.lines(), (std::vector<std::string>{"7", "1"}));
    QCOMPARE(w.Viewport3D1->text(), QStringLiteral("1"));
    QVERIFY(w.Timer1->isActive());
    // Still the sound of 7: nothing was opened or let go of.
    QCOMPARE(w.MediaPlayer1->fileName(), room.soundFile(7));
    QCOMPARE(w.MediaPlayer1->duration(), sevenLasts);
    QVERIFY(harness::eventLoopTurns());
    VERIFY_WHOLE(room, harness::Reported::Nothing);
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
// title, shown as plain text. The time of that key and of the next paint
// are reported.
void TestFaults::titleFieldTakesAnyText()
{
    QFETCH(QString, title);

    Room room;
    TForm1 &w = room.w;
    QVERIFY(room.show());
    DO(room.click(w.Edit3));
    w.Edit3->insert(title); // as a paste: no key is released in the field
    QCOMPARE(w.Edit3->text(), title);
    QCOMPARE(w.Label4->text(), QStringLiteral("KALVORA - TIRAGE N°1"));

    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(w.Edit3, Qt::Key_Z);
    const qint64 keyMs = clock.elapsed();
    clock.restart();
    const QPixmap header = w.Rectangle4->grab();
    const qint64 paintMs = clock.elapsed();
    qInfo("%s: key release %lld ms, header paint %lld ms", QTest::currentDataTag(), keyMs, paintMs);

    QCOMPARE(w.Edit3->text(), title + QLatin1Char('z'));
    QCOMPARE(w.Label4->text(), title + QLatin1Char('z'));
    QCOMPARE(w.Label4->textFormat(), Qt::PlainText);
    QVERIFY(!header.isNull());
    QVERIFY(harness::eventLoopTurns());
    VERIFY_WHOLE(room, harness::Reported::Nothing);
}

void TestFaults::plusAtTheIntegerLimitIsReportedAndLeavesTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("plus");
    QTest::addColumn<QString>("minus");

    QTest::newRow("display seconds") << "Edit1" << "EditButton1" << "EditButton2";
    QTest::newRow("pause seconds") << "Edit2" << "EditButton3" << "EditButton4";
}

void TestFaults::plusAtTheIntegerLimitIsReportedAndLeavesTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, plus);
    QFETCH(QString, minus);

    Room room;
    TForm1 &w = room.w;
    QVERIFY(room.show());
    auto *edit = w.findChild<QLineEdit *>(field);
    auto *plusButton = w.findChild<QAbstractButton *>(plus);
    auto *minusButton = w.findChild<QAbstractButton *>(minus);
    QVERIFY(edit && plusButton && minusButton);
    // Two thousand million clicks away; the field is set directly.
    edit->setText(QStringLiteral("2147483647"));

    DO(room.click(plusButton));
    QCOMPARE(edit->text(), QStringLiteral("2147483647"));
    QVERIFY(harness::eventLoopTurns());
    DO(room.closeErrorBox(QString::fromUtf8(kalvora::IntegerOverflowText) + QLatin1Char('.')));

    DO(room.click(minusButton));
    QCOMPARE(edit->text(), QStringLiteral("2147483646"));
    VERIFY_WHOLE(room, harness::Reported::Nothing);
}

// The error box is modal to the window: while it is up the operator's clicks
// on the window go nowhere, but the draw's clock keeps running.
void TestFaults::errorBoxBlocksClicksButNotTheClock()
{
    Room room(Room::Clock::Real);
    TForm1 &w = room.w;
    QVERIFY(room.show());
    DO(room.shortestSeconds());
    DO(room.click(w.RadioButton2)); // manual: the end of the display gives play back
    DO(room.click(w.CheckBox1));
    DO(room.startDraw());
    DO(room.finishReveal());
    QVERIFY(w.Timer1->isActive());
    QVERIFY(w.Memo1.count() == 1);

    // The options panel over the draw, and an error from its "+". The
    // radios count only at the next play: the draw stays manual.
    DO(room.click(w.Image3));
    DO(room.click(w.RadioButton1));
    w.Edit2->setText(QStringLiteral("2147483647"));
    DO(room.click(w.EditButton3));
    QVERIFY(harness::errorBox(w));
    QCOMPARE(QApplication::activeModalWidget(), harness::errorBox(w));

    // The display countdown ends on its own, box or no box, and gives play back.
    QTRY_VERIFY_WITH_TIMEOUT(w.Image1->isEnabled(), 10000);
    QVERIFY(w.Rectangle8->isHidden());

    // Real clicks on the window do nothing while the box is up.
    DO(room.click(w.Image1));
    DO(room.click(w.Button4));
    DO(room.click(w.Image3));
    QVERIFY(!w.FloatAnimation1->isRunning());
    QVERIFY(!w.Rectangle9->isHidden());
    QVERIFY(w.Image1->isEnabled());
    QCOMPARE(w.Memo1.count(), 1);

    // Once it is closed they work again.
    DO(room.closeErrorBox(QString::fromUtf8(kalvora::IntegerOverflowText) + QLatin1Char('.')));
    DO(room.click(w.Image1));
    QVERIFY(w.FloatAnimation1->isRunning());
    QVERIFY(w.Rectangle9->isHidden());
    VERIFY_WHOLE(room, harness::Reported::Nothing);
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

    Room room(Room::Clock::Real);
    TForm1 &w = room.w;
    QVERIFY(room.show());
    const bool sounded = during == QLatin1String("sound playing") || during == QLatin1String("error box");
    if (sounded)
        NEED_SOUNDS(room);
    else
        DO(room.click(w.CheckBox1));
    if (during == QLatin1String("error box"))
        QVERIFY(QDir(room.program.filePath(QStringLiteral("numeros"))).removeRecursively());
    DO(room.shortestSeconds());
    DO(room.startDraw());
    if (during != QLatin1String("rotation"))
        DO(room.finishReveal());
    if (during == QLatin1String("pause countdown"))
        DO(room.tickDisplay());

    QPointer<QTimer> display(w.Timer1);
    QPointer<QMessageBox> box(harness::errorBox(w));
    if (during == QLatin1String("error box"))
        QVERIFY(box);
    if (during == QLatin1String("sound playing"))
        QVERIFY(w.MediaPlayer1->duration() > 0);
    room.manualClock.reset();

    if (deleteAtOnce) {
        delete room.window.data();
    } else {
        QVERIFY(w.close());
        // Whatever runs goes on unseen for a moment: ticks, the rotation.
        QTest::qWait(2500);
        delete room.window.data();
    }
    QVERIFY(room.window.isNull());
    QVERIFY(display.isNull());
    QVERIFY(box.isNull());
    QVERIFY(harness::eventLoopTurns());
    QTest::qWait(200);
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
