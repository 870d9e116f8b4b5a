// "Tirage au boulier" on the window: the hall draws its balls from its own
// cage and the operator types each one. A digit (or play) opens the entry
// band over the header, Enter lands the ball at once on the ball and the
// board, a bad entry is refused in the band and to a screen reader with
// nothing changed, Ctrl+Z or the band's button takes the latest back; and
// the last five numbers read in the bottom band in every mode.

#include "windowdriver.h"
#include "windowtestcase.h"

#include "window/announcer.h"

using namespace kalvora::ui;

using support::WindowDriver;

class CageTest : public support::WindowTestCase
{
    Q_OBJECT

public:
    CageTest() : WindowTestCase({}) {}

private:
    // Digits typed then Enter, from wherever the focus is.
    void call(const QString &typed, Qt::Key enter = Qt::Key_Return)
    {
        for (const QChar c : typed)
            QTest::keyClick(d->w.windowHandle(), c.toLatin1());
        press(enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }

    void chooseCage()
    {
        TestingDrawWindow &w = d->w;
        STEP(d->clickBox(w.cageRadio));
        STEP(d->click(w.closeButton));
        w.numberBoard->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.numberBoard);
    }

    QString announced() const
    {
        auto *announcer = d->w.findChild<Announcer *>(QStringLiteral("announcer"));
        return announcer ? announcer->accessibleName() : QString();
    }

    QString latest() const { return d->w.latestNumber(); }

    // The ball shows `number` standing still, as the room sees it.
    void verifyOnTheBall(const QString &number)
    {
        TestingDrawWindow &w = d->w;
        QVERIFY(w.ballPanel->isVisible());
        QCOMPARE(w.ballView->text(), number);
        QVERIFY2(!w.ballRotation->isRunning(), "the ball turns for a ball called from the cage");
        QVERIFY(w.displayCountdown->isActive());
    }

private slots:
    // 34 then 7 typed (the second on the keypad): each lands at once, the
    // board turns it gold and the one before blue, the count goes down, a
    // screen reader hears it, and the last numbers read newest first. It
    // stays on the ball for the display seconds; play then waits again.
    void typedBallsLandAtOnce()
    {
        TestingDrawWindow &w = d->w;
        STEP(chooseCage());
        QVERIFY(w.cageBand->isHidden());
        QTest::keyClick(w.windowHandle(), '3');
        QVERIFY(w.cageBand->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w.cageField);
        QCOMPARE(w.cageField->text(), QStringLiteral("3"));
        QCOMPARE(w.cageBand->geometry(), w.headerBand->geometry());
        STEP(call(QStringLiteral("4")));
        QCOMPARE(latest(), QStringLiteral("34"));
        STEP(verifyOnTheBall(QStringLiteral("34")));
        QCOMPARE(w.statusText->text(), QStringLiteral("Reste dans le panier 89 numéros"));
        QCOMPARE(announced(), QStringLiteral("Numéro 34"));
        QCOMPARE(w.lastNumbers->text(), QStringLiteral("Derniers numéros : 34"));
        QCOMPARE(w.cageField->text(), QString());
        QVERIFY(w.takeBackButton->isEnabled());
        QCOMPARE(w.state().mode, kalvora::DrawMode::Cage);

        STEP(call(QStringLiteral("07"), Qt::Key_Enter));
        QCOMPARE(d->drawn(), (QStringList{"34", "7"}));
        STEP(verifyOnTheBall(QStringLiteral("7")));
        QCOMPARE(announced(), QStringLiteral("Numéro 7"));
        QCOMPARE(w.lastNumbers->text(), QStringLiteral("Derniers numéros : 7 \u00B7 34"));
        QCOMPARE(w.statusText->text(), QStringLiteral("Reste dans le panier 88 numéros"));
        const QImage board = w.numberBoard->grab().toImage();
        const auto cellColour = [&](int row, int column) {
            const QRect cell = w.numberBoard->visualRect(w.numberBoard->model()->index(row, column))
                                   .translated(w.numberBoard->viewport()->pos());
            return board.pixel(cell.topLeft() + QPoint(3, 3));
        };
        QCOMPARE(cellColour(3, 3), Colors::Blue); // 34
        QCOMPARE(cellColour(0, 6), Colors::Gold); // 7

        STEP(d->showNumberToTheEnd());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(!w.pauseCountdown->isActive());
    }

    void refusedEntriesChangeNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // empty: nothing happens at all
        QTest::newRow("already out") << "34" << QStringLiteral("\u00AB\u00A034\u00A0\u00BB est déjà sorti.");
        QTest::newRow("above 90") << "91" << QStringLiteral("\u00AB\u00A091\u00A0\u00BB n'est pas un numéro de 1 à 90.");
        QTest::newRow("zero") << "00" << QStringLiteral("\u00AB\u00A000\u00A0\u00BB n'est pas un numéro de 1 à 90.");
        QTest::newRow("empty") << "" << QString();
    }

    // With 34 out: the band shows why, a screen reader hears it, and the
    // draw, the board, the ball and the last numbers stay as they were. The
    // refused entry is selected, so the next ball typed replaces it.
    void refusedEntriesChangeNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        TestingDrawWindow &w = d->w;
        STEP(chooseCage());
        STEP(call(QStringLiteral("34")));
        QCOMPARE(announced(), QStringLiteral("Numéro 34"));
        const QImage boardBefore = w.numberBoard->grab().toImage();

        STEP(call(typed));
        QCOMPARE(d->drawn(), QStringList{"34"});
        QCOMPARE(w.cageAnswer->text(), answer);
        QCOMPARE(announced(), answer.isEmpty() ? QStringLiteral("Numéro 34") : answer);
        QCOMPARE(w.statusText->text(), QStringLiteral("Reste dans le panier 89 numéros"));
        QCOMPARE(w.lastNumbers->text(), QStringLiteral("Derniers numéros : 34"));
        STEP(verifyOnTheBall(QStringLiteral("34")));
        QCOMPARE(w.numberBoard->grab().toImage(), boardBefore);
        QCOMPARE(w.cageField->selectedText(), typed);

        STEP(call(QStringLiteral("12")));
        QCOMPARE(d->drawn(), (QStringList{"34", "12"}));
        QCOMPARE(w.cageAnswer->text(), QString());
    }

    void takeBack_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Ctrl+Z") << false;
        QTest::newRow("the band's button") << true;
    }

    // 34 then 7, then take back: 34 is the latest again (gold), the ball
    // panel hides, 89 are left, a screen reader hears "Numéro 7 retiré" and
    // not 34 landing again; then 34 goes back too, and after that nothing
    // changes. The ball taken back can be called again.
    void takeBack()
    {
        QFETCH(bool, byButton);
        TestingDrawWindow &w = d->w;
        STEP(chooseCage());
        STEP(call(QStringLiteral("34")));
        STEP(call(QStringLiteral("7")));
        const auto undo = [&] {
            if (byButton) {
                // The band closes once a ball has landed: play opens it.
                if (w.cageBand->isHidden())
                    STEP(d->click(w.playPicture));
                STEP(d->click(w.takeBackButton));
            }
            else
                press(Qt::Key_Z, Qt::ControlModifier);
        };

        STEP(undo());
        QCOMPARE(d->drawn(), QStringList{"34"});
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(!w.displayCountdown->isActive());
        QCOMPARE(w.statusText->text(), QStringLiteral("Reste dans le panier 89 numéros"));
        QCOMPARE(announced(), QStringLiteral("Numéro 7 retiré"));
        QCOMPARE(w.cageAnswer->text(), QStringLiteral("Numéro 7 retiré"));
        QCOMPARE(w.lastNumbers->text(), QStringLiteral("Derniers numéros : 34"));
        QVERIFY(w.basket.contains(7));

        STEP(undo());
        QCOMPARE(d->drawn(), QStringList{});
        QCOMPARE(announced(), QStringLiteral("Numéro 34 retiré"));
        QCOMPARE(w.lastNumbers->text(), QString());
        QCOMPARE(w.statusText->text(), QStringLiteral("Reste dans le panier 90 numéros"));
        QVERIFY(!w.takeBackButton->isEnabled());

        if (!byButton) {
            press(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(d->drawn(), QStringList{});
            QCOMPARE(announced(), QStringLiteral("Numéro 34 retiré"));
        }
        STEP(call(QStringLiteral("7")));
        QCOMPARE(d->drawn(), QStringList{"7"});
        QCOMPARE(announced(), QStringLiteral("Numéro 7"));
    }

    // In the automatic and the manual draws no key takes a number back, and
    // a digit opens nothing.
    void otherDrawsTakeNothingBack_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic") << true;
        QTest::newRow("manual") << false;
    }

    void otherDrawsTakeNothingBack()
    {
        QFETCH(bool, automatic);
        TestingDrawWindow &w = d->w;
        if (automatic)
            STEP(d->drawAutomatically(3));
        else
            STEP(d->drawManually(3));
        w.numberBoard->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.numberBoard);
        const QStringList before = d->drawn();
        press(Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w.windowHandle(), '5');
        press(Qt::Key_Return);
        QCOMPARE(d->drawn(), before);
        QVERIFY(w.cageBand->isHidden());
        QCOMPARE(w.lastNumbers->text(), QStringLiteral("Derniers numéros : 3 \u00B7 2 \u00B7 1"));
    }

    // Play opens the empty band; Escape and its "Fermer" close it; the
    // options and the card check close it too.
    void theBandOpensAndCloses_data()
    {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Fermer") << QStringLiteral("Fermer");
        QTest::newRow("options") << QStringLiteral("options");
        QTest::newRow("card check") << QStringLiteral("card check");
    }

    void theBandOpensAndCloses()
    {
        QFETCH(QString, closedBy);
        TestingDrawWindow &w = d->w;
        STEP(chooseCage());
        STEP(d->click(w.playPicture));
        QVERIFY(w.cageBand->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w.cageField);
        QCOMPARE(w.cageField->text(), QString());
        QVERIFY2(!w.ballRotation->isRunning(), "play started a reveal");
        QVERIFY(w.playPicture->isEnabled());
        QTest::keyClicks(w.cageField, QStringLiteral("4"));

        if (closedBy == QLatin1String("Escape"))
            press(Qt::Key_Escape);
        else if (closedBy == QLatin1String("Fermer"))
            STEP(d->click(w.cageCloseButton));
        else if (closedBy == QLatin1String("options"))
            STEP(d->click(w.optionsPicture));
        else {
            w.numberBoard->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), w.numberBoard);
            press(Qt::Key_V);
            QVERIFY(w.cardCheckPanel->isVisible());
        }
        QVERIFY(w.cageBand->isHidden());
        QVERIFY(!w.cageBand->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(d->drawn(), QStringList{});
        if (closedBy == QLatin1String("Escape") || closedBy == QLatin1String("Fermer")) {
            // Opened again: a fresh entry.
            QTest::keyClick(w.windowHandle(), '9');
            QCOMPARE(w.cageField->text(), QStringLiteral("9"));
        }
    }

    // Between two balls the room sees the title: the band closes once a
    // ball has landed, a refusal keeps it open with its answer, and the next
    // digit opens it again.
    void theTitleShowsBetweenTwoBalls()
    {
        TestingDrawWindow &w = d->w;
        w.titleField->setText(QStringLiteral("Quine : un jambon"));
        STEP(chooseCage());
        STEP(call(QStringLiteral("34")));
        QVERIFY(w.cageBand->isHidden());
        QVERIFY(w.headerTitle->isVisible());
        QCOMPARE(w.headerTitle->text(), QStringLiteral("Quine : un jambon"));
        STEP(call(QStringLiteral("34")));
        QVERIFY(w.cageBand->isVisible());
        QVERIFY(!w.cageAnswer->text().isEmpty());
        STEP(call(QStringLiteral("5")));
        QCOMPARE(d->drawn(), (QStringList{"34", "5"}));
        QVERIFY(w.cageBand->isHidden());
    }

    // A ball called while the previous one's display countdown runs stays
    // on the ball for the whole display seconds: the countdown's second
    // starts anew with it.
    void aCallStartsTheDisplaySecondAnew()
    {
        TestingDrawWindow &w = d->w;
        STEP(chooseCage());
        STEP(call(QStringLiteral("34")));
        d->clock().pass(600);
        QVERIFY(w.displayCountdown->isActive());
        QVERIFY(d->clock().remainingMs(w.displayCountdown) <= 400);
        STEP(call(QStringLiteral("7")));
        QCOMPARE(d->clock().remainingMs(w.displayCountdown), 1000);
        // The whole display seconds, not one less (the stepped clock delivers
        // each tick on the first frame after its second, a few ms late).
        const int seconds = d->displaySeconds();
        d->clock().pass(seconds * 1000 - 100);
        QVERIFY(w.ballPanel->isVisible());
        d->clock().pass(200);
        QVERIFY(w.ballPanel->isHidden());
    }

    // The cage chosen in the options while an automatic draw's pause
    // countdown runs: the countdown stops at once and the program draws no
    // number of its own, however long the options stay open or after
    // "Fermer"; a ball typed then lands.
    void theCageChosenDuringAPauseDrawsNothingOfItsOwn()
    {
        TestingDrawWindow &w = d->w;
        STEP(d->startDraw());
        STEP(d->finishTurn());
        STEP(d->showNumberToTheEnd());
        QVERIFY(w.pauseCountdown->isActive());
        STEP(d->click(w.optionsPicture));
        STEP(d->clickBox(w.cageRadio));
        QVERIFY(!w.pauseCountdown->isActive());
        d->clock().pass(30 * 1000);
        STEP(d->click(w.closeButton));
        d->clock().pass(30 * 1000);
        QVERIFY(!w.ballRotation->isRunning());
        QCOMPARE(d->drawn(), QStringList{"1"});
        w.numberBoard->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.numberBoard);
        STEP(call(QStringLiteral("12")));
        QCOMPARE(d->drawn(), (QStringList{"1", "12"}));
        QCOMPARE(w.cageAnswer->text(), QString());
    }

    // The last five numbers, newest first, in a manual draw too; a new draw
    // empties them.
    void lastNumbersFollowEveryDraw()
    {
        TestingDrawWindow &w = d->w;
        QCOMPARE(w.lastNumbers->text(), QString());
        QCOMPARE(w.lastNumbers->accessibleName(), QStringLiteral("Derniers numéros"));
        STEP(d->drawManually(6));
        QCOMPARE(w.lastNumbers->text(), QStringLiteral("Derniers numéros : 6 \u00B7 5 \u00B7 4 \u00B7 3 \u00B7 2"));
        QCOMPARE(w.lastNumbers->accessibleName(), QStringLiteral("Derniers numéros"));
        QCOMPARE(w.lastNumbers->accessibleDescription(), QStringLiteral("6, 5, 4, 3, 2"));
        // It lies in the bottom band, clear of the pictures and the status.
        const QRect last = w.lastNumbers->geometry();
        QVERIFY(last.right() < w.statusText->geometry().left());
        QVERIFY(last.left() > w.optionsPicture->geometry().right());
        QVERIFY(w.lastNumbers->fontMetrics().horizontalAdvance(w.lastNumbers->text()) <= last.width());
        STEP(d->newDraw());
        QCOMPARE(w.lastNumbers->text(), QString());
        QCOMPARE(w.lastNumbers->accessibleDescription(), QString());
    }
};

QTEST_MAIN(CageTest)
#include "tst_cage.moc"
