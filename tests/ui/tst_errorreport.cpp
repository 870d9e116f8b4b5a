// The error box: its text, and the draw going on after it.

#include "windowdriver.h"

#include "window/errorreport.h"
#include "sound/numbersound.h"

#include <QDir>

using namespace kalvora::ui;

using support::WindowDriver;

class ErrorReportTest : public QObject
{
    Q_OBJECT

private slots:
    // A full stop is added when the message's last character sorts after ".".
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Fichier introuvable" << "Fichier introuvable.";
        QTest::newRow("full stop already") << "abc." << "abc.";
        QTest::newRow("'!' sorts before '.'") << "x!" << "x!";
        QTest::newRow("')' sorts before '.'") << "Index de liste hors limites (0)" << "Index de liste hors limites (0)";
        QTest::newRow("',' sorts before '.'") << "a," << "a,";
        QTest::newRow("digit sorts after '.'") << "Erreur 5" << "Erreur 5.";
        QTest::newRow("'/' sorts after '.'") << "a/" << "a/.";
        QTest::newRow("accented letter") << "Dépassé" << "Dépassé.";
        QTest::newRow("empty") << "" << "";
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorBoxText(message), shown);
    }

    // A reveal whose sound file is missing stops at the sound: the number is
    // on the ball but not taken. The box is shown and the display countdown
    // that was running goes on; after OK the draw continues.
    void missingSoundEndsTheRevealAndTheCountdownsGoOn()
    {
        WindowDriver d;
        TestingDrawWindow &w = d.w;
        d.soundOff();
        QVERIFY(d.show());
        STEP(d.startDraw());
        STEP(d.finishTurn());
        STEP(d.tickDisplay(2));

        // The operator pauses, switches the sound on and presses play while
        // "1" still shows; there is no sound folder.
        STEP(d.click(w.pausePicture));
        STEP(d.click(w.optionsPicture));
        STEP(d.clickBox(w.soundBox));
        QVERIFY(w.soundBox->isChecked());
        STEP(d.click(w.closeButton));
        STEP(d.click(w.playPicture));
        STEP(d.finishTurn());

        QMessageBox *box = d.errorBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Fichier introuvable."));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), QStringLiteral("Erreur"));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(d.voice().asked(), QDir::toNativeSeparators(d.programDir() + "/numeros/2.mp3"));
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
        QCOMPARE(d.drawn(), QStringList{QStringLiteral("1")});
        QCOMPARE(w.basket.count(), 89);
        QCOMPARE(w.statusText->text(), QStringLiteral("Reste dans le panier 89 numéros"));
        QVERIFY(w.displayCountdown->isActive());
        d.takeErrorBox();

        // The countdown of "1" ends on time and, play having chosen the
        // automatic draw again, the pause countdown follows.
        STEP(d.tickDisplay(d.displaySeconds() - 3));
        QVERIFY(w.ballPanel->isVisible());
        STEP(d.tickDisplay());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(w.pauseCountdown->isActive());

        w.soundBox->setChecked(false);
        STEP(d.tickPause(d.pauseSeconds()));
        STEP(d.finishTurn());
        QCOMPARE(d.drawn(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        d.verifyNoErrorBox();
    }
};

QTEST_MAIN(ErrorReportTest)
#include "tst_errorreport.moc"
