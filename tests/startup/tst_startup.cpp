// The program as it starts from the command line, in a process of its own.

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <sys/resource.h>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void refusedKernelRandomnessEndsWithAMessageAndStatusOne_data()
    {
        QTest::addColumn<QString>("refuseFrom"); // the first read of a whole state refused
        QTest::newRow("the generator's first read") << QStringLiteral("1");
        QTest::newRow("the first draw's read") << QStringLiteral("2");
    }

    // A kernel that refuses its randomness at start-up, at whichever read:
    // no draw can be dealt, so the program says why, in French, and ends
    // with status 1; it does not abort (no SIGABRT, no core file), shows no
    // error box and leaves no empty basket behind a window.
    void refusedKernelRandomnessEndsWithAMessageAndStatusOne()
    {
        QFETCH(QString, refuseFrom);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KALVORA_REFUSE_RANDOMNESS));
        environment.insert(QStringLiteral("KALVORA_TEST_REFUSE_FROM"), refuseFrom);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The sanitizer build's runtime would otherwise insist on coming first.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
        program.setProcessEnvironment(environment);
        program.setChildProcessModifier([] {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
        });
        program.start(QStringLiteral(KALVORA_PROGRAM), {});
        QVERIFY2(program.waitForFinished(60'000), "the program did not end");
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("Impossible de lire le hasard du noyau Linux (getrandom) : ")),
                 qPrintable(said));
    }

    // The libraries the program loads until its voice opens the sound card,
    // which the window asks for just after its first frame: neither Qt
    // Multimedia (with the sound server's client and codecs, a fifth of
    // the start-up's memory), which only the voice's module kalvora90-sound
    // needs, nor an image plugin (the window's icon is a PNG, read by Qt's
    // own reader). The dynamic loader's trace tells each library as it comes.
    void startLoadsNoSoundLibraryNorImagePluginBeforeTheVoice()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/kalvora-no-sound"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KALVORA_PROGRAM), {});
        QVERIFY(program.waitForStarted(60'000));
        // Read until Qt Multimedia comes, with the voice's module or before it.
        QByteArray trace;
        QDeadlineTimer deadline(60'000);
        while (!trace.contains("libQt6Multimedia") && program.state() == QProcess::Running && !deadline.hasExpired()) {
            program.waitForReadyRead(1000);
            trace += program.readAllStandardError();
        }
        program.kill();
        program.waitForFinished(60'000);
        const qsizetype voiceAt = trace.indexOf("kalvora90-sound");
        QVERIFY2(trace.contains("libQt6Multimedia"), "Qt Multimedia never loaded");
        const QByteArray beforeTheVoice = voiceAt < 0 ? trace : trace.left(voiceAt);
        QVERIFY(beforeTheVoice.contains("libQt6Widgets"));
        QVERIFY2(!beforeTheVoice.contains("libQt6Multimedia"), "Qt Multimedia loaded at start");
        QVERIFY2(!beforeTheVoice.contains("/imageformats/"), "an image plugin loaded at start");
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
