// The window at start and the pacing of the draw as the operator sees it:
// pictures enabled or not, the ball panel, the ball's text, the status text
// and the two countdowns.

#include "windowdriver.h"
#include "windowtestcase.h"

using support::WindowDriver;

namespace {

// The plural is fixed: remaining(1) gives "1 numéros", as the window itself writes it.
QString remaining(int count)
{
    return QStringLiteral("Reste dans le panier %1 numéros").arg(count);
}

const QString DrawOver = QStringLiteral("Tirage terminé");

// The order is by value, not by text: "2" follows "1", and "10" comes only after "9".
QStringList oneToNinety()
{
    QStringList numbers;
    for (int n = 1; n <= 90; ++n)
        numbers << QString::number(n);
    return numbers;
}

} // namespace

class WindowTest : public support::WindowTestCase
{
    Q_OBJECT

public:
    WindowTest() : WindowTestCase({.show = Show::Not, .sound = true}) {}

private:
private slots:
    // The bottom band writes the draw's count in one form for every count,
    // and the end of the draw in words.
    void startState_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("constructed") << false;
        QTest::newRow("shown") << true;
    }

    void startState()
    {
        QFETCH(bool, shown);
        TestingDrawWindow &w = d->w;
        if (shown)
            QVERIFY(d->show());

        QCOMPARE(w.windowTitle(), QStringLiteral("Kalvora 90 - V1.0"));
        QCOMPARE(w.size(), QSize(975, 535));
        // The icon is there from the window's first appearance: the gold
        // ball of its picture, 48 x 48.
        const QImage icon = w.windowIcon().pixmap(QSize(48, 48)).toImage();
        QCOMPARE(icon.size(), QSize(48, 48));
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        const QColor ring = icon.pixelColor(4, 24);
        QVERIFY2(ring.red() > 200 && ring.green() > 150 && ring.blue() < 100, qPrintable(ring.name()));

        QVERIFY(!w.optionsPanel->isHidden());
        QVERIFY(w.ballPanel->isHidden());
        if (shown) {
            // The options panel lies above the board and takes the clicks on its area.
            QWidget *hit = w.childAt(w.optionsPanel->geometry().center());
            QVERIFY(hit == w.optionsPanel || w.optionsPanel->isAncestorOf(hit));
        }
        QVERIFY(!w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(w.optionsPicture->isEnabled());

        QCOMPARE(w.statusText->text(), remaining(90));
        QCOMPARE(w.headerTitle->text(), QStringLiteral("KALVORA - TIRAGE N°1"));
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));

        QCOMPARE(w.displaySecondsField->text(), QStringLiteral("5"));
        QCOMPARE(w.pauseSecondsField->text(), QStringLiteral("5"));
        QVERIFY(w.pauseSecondsField->isEnabled());
        QVERIFY(w.pauseSecondsLabel->isEnabled());
        QVERIFY(w.automaticRadio->isChecked());
        QVERIFY(!w.manualRadio->isChecked());
        QVERIFY(w.soundBox->isChecked());
        QVERIFY(w.titleField->text().isEmpty());
        QCOMPARE(w.titleField->placeholderText(), QStringLiteral("Titre pour le tirage (Exemple : Kalvora - Tirage N°1)."));

        QCOMPARE(w.drawnList.count(), 0);
        QStringList basket;
        for (int number : w.basket.numbers())
            basket << QString::number(number);
        QCOMPARE(basket, oneToNinety());

        QVERIFY(!w.displayCountdown->isActive());
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(!w.ballRotation->isRunning());
        QCOMPARE(w.state().mode, kalvora::DrawMode::Automatic);
        QCOMPARE(w.state().display.ticks, 0);
        QCOMPARE(w.state().pause.ticks, 0);

        // Nine rows of ten: row r, column c holds 10r + c + 1.
        QCOMPARE(w.numberBoard->rowCount(), 9);
        QCOMPARE(w.numberBoard->columnCount(), 10);
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 10; ++column)
                QCOMPARE(w.numberBoard->item(row, column)->text(), QString::number(10 * row + column + 1));
    }

    void manualDraw()
    {
        TestingDrawWindow &w = d->w;
        // The sound goes off before the first number is taken. Otherwise the draw would look for a
        // sound file where there is none, and the resulting error box would fail cleanup().
        d->soundOff();
        QVERIFY(d->show());
        // The mode is chosen before the panel is closed, because the driver clicks only controls
        // that are on screen.
        STEP(d->clickBox(w.manualRadio));
        STEP(d->click(w.closeButton));
        QVERIFY(w.optionsPanel->isHidden());
        QVERIFY(w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());

        STEP(d->click(w.playPicture));
        QVERIFY(w.ballPanel->isVisible());
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.ballRotation->isRunning());
        QVERIFY(!w.playPicture->isEnabled());
        // Pause stays disabled through the whole manual draw, since there is no automatic sequence
        // to interrupt.
        QVERIFY(!w.pausePicture->isEnabled());

        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("1"));
        QCOMPARE(d->drawn(), QStringList{QStringLiteral("1")});
        QCOMPARE(w.statusText->text(), remaining(89));
        QVERIFY(w.displayCountdown->isActive());
        QVERIFY(w.ballPanel->isVisible());

        const int seconds = d->displaySeconds();
        // With 5 seconds, ticks 1 to 4 must leave the ball up and play disabled; the fifth, after
        // the loop, hides it.
        for (int tick = 1; tick < seconds; ++tick) {
            STEP(d->tickDisplay());
            QVERIFY2(w.ballPanel->isVisible(), qPrintable(QStringLiteral("hidden at tick %1").arg(tick)));
            QVERIFY(!w.playPicture->isEnabled());
        }
        STEP(d->tickDisplay());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
        // With both countdowns and the rotation stopped, nothing can start the next number except
        // a click on play.
        QVERIFY(!w.displayCountdown->isActive());
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(!w.ballRotation->isRunning());

        STEP(d->click(w.playPicture));
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. The one-element list above needs none.
        QCOMPARE(d->drawn(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(w.statusText->text(), remaining(88));
    }

    void automaticDraw()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->startDraw());
        QVERIFY(w.optionsPanel->isHidden());
        QVERIFY(w.ballPanel->isVisible());
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(!w.playPicture->isEnabled());
        // Unlike in the manual draw, pause is available from the first rotation on and stays so
        // through the display and pause countdowns.
        QVERIFY(w.pausePicture->isEnabled());

        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("1"));
        QCOMPARE(w.statusText->text(), remaining(89));
        QVERIFY(w.pausePicture->isEnabled());

        STEP(d->tickDisplay(d->displaySeconds() - 1));
        QVERIFY(w.ballPanel->isVisible());
        // The two countdowns follow each other: the pause may start only at the tick that hides
        // the ball.
        QVERIFY(!w.pauseCountdown->isActive());
        STEP(d->tickDisplay());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(!w.displayCountdown->isActive());
        QVERIFY(w.pauseCountdown->isActive());
        QVERIFY(!w.playPicture->isEnabled());
        QVERIFY(w.pausePicture->isEnabled());

        STEP(d->tickPause(d->pauseSeconds() - 1));
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(!w.ballRotation->isRunning());
        // The last pause tick starts the next rotation with no click, and the ball goes back to
        // "?" until that rotation ends.
        STEP(d->tickPause());
        QVERIFY(w.ballPanel->isVisible());
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.ballRotation->isRunning());
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(!w.playPicture->isEnabled());
        QVERIFY(w.pausePicture->isEnabled());

        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
        QCOMPARE(d->drawn(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(w.statusText->text(), remaining(88));
        QVERIFY(w.pausePicture->isEnabled());
    }

    // Both countdowns read their seconds at every tick: a change made while
    // one runs counts from the next tick, and a setting lowered below the
    // count already reached ends the countdown at the next tick.
    void countdownLength_data()
    {
        QTest::addColumn<bool>("pause"); // which countdown is timed
        // stepsBefore and change are signed clicks on "+" or "-", the first made before the draw
        // and the second after ticksBeforeChange ticks. endTick counts from the start of the timed
        // countdown, so the ticks before the change are included.
        QTest::addColumn<int>("stepsBefore");
        QTest::addColumn<int>("ticksBeforeChange");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("endTick");

        QTest::newRow("display, 5 seconds") << false << 0 << 0 << 0 << 5;
        QTest::newRow("display, lowered to 1 beforehand") << false << -4 << 0 << 0 << 1;
        // The three ticks already counted stay valid: the countdown ends at tick 8 in all, not 8
        // ticks after the change.
        QTest::newRow("display, raised 5 to 8 after 3 ticks") << false << 0 << 3 << 3 << 8;
        QTest::newRow("display, lowered 5 to 4 after 3 ticks") << false << 0 << 3 << -1 << 4;
        // Three ticks are already past the new limit of 2, so the fourth ends the countdown. A
        // test for equality with the setting would miss it, while the row above, where 4 meets 4,
        // would still pass.
        QTest::newRow("display, lowered 5 to 2 after 3 ticks") << false << 0 << 3 << -3 << 4;
        QTest::newRow("pause, 5 seconds") << true << 0 << 0 << 0 << 5;
        QTest::newRow("pause, raised to 7 beforehand") << true << 2 << 0 << 0 << 7;
        QTest::newRow("pause, raised 5 to 8 after 3 ticks") << true << 0 << 3 << 3 << 8;
        QTest::newRow("pause, lowered 5 to 2 after 3 ticks") << true << 0 << 3 << -3 << 4;
    }

    void countdownLength()
    {
        QFETCH(bool, pause);
        QFETCH(int, stepsBefore);
        QFETCH(int, ticksBeforeChange);
        QFETCH(int, change);
        QFETCH(int, endTick);
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        SecondsField *field = pause ? w.pauseSecondsField : w.displaySecondsField;
        // The field must be stepped before startDraw(), which closes the options panel it sits in.
        // Zero steps click nothing.
        STEP(d->stepField(field, stepsBefore));
        STEP(d->startDraw());
        STEP(d->finishTurn());
        // The pause countdown starts only once the number's display has ended, so that display is
        // run through first and the loop below counts pause ticks alone.
        if (pause)
            STEP(d->showNumberToTheEnd());

        // Each countdown is judged by its effect: the end of the pause starts the next rotation,
        // the end of the display hides the ball.
        const auto ended = [&] { return pause ? w.ballRotation->isRunning() : w.ballPanel->isHidden(); };
        for (int tick = 1; tick <= endTick; ++tick) {
            // A change after 3 ticks is made just before tick 4. The test on change keeps the rows
            // with 0 and 0 from opening the panel at tick 1.
            if (change != 0 && tick == ticksBeforeChange + 1) {
                // Settings are changed in the options panel; opening it stops no countdown.
                STEP(d->click(w.optionsPicture));
                STEP(d->stepField(field, change));
            }
            // Checking before every tick rules out an early end; together with the check after the
            // loop, it pins the end to exactly endTick.
            QVERIFY2(!ended(), qPrintable(QStringLiteral("ended before tick %1").arg(tick)));
            if (pause)
                STEP(d->tickPause());
            else
                STEP(d->tickDisplay());
        }
        QVERIFY2(ended(), qPrintable(QStringLiteral("not ended at tick %1").arg(endTick)));
        QVERIFY(!(pause ? w.pauseCountdown : w.displayCountdown)->isActive());
    }

    void endOfTheDraw()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        // This leaves the 90th number on the ball with its display countdown running. The basket
        // is already empty, but the draw is not over until that countdown ends.
        STEP(d->drawAutomatically(90));
        QCOMPARE(w.ballView->text(), QStringLiteral("90"));
        QCOMPARE(w.statusText->text(), remaining(0));
        QVERIFY(!w.playPicture->isEnabled());
        QVERIFY(w.pausePicture->isEnabled());

        STEP(d->tickDisplay(d->displaySeconds() - 1));
        QCOMPARE(w.statusText->text(), remaining(0));
        QVERIFY(w.ballPanel->isVisible());
        STEP(d->tickDisplay());
        QCOMPARE(w.statusText->text(), DrawOver);
        QVERIFY(!w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(!w.displayCountdown->isActive());
        // No pause follows the last number, because there is no next rotation to wait for.
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(!w.ballRotation->isRunning());
        QCOMPARE(w.drawnList.count(), 90);
        QCOMPARE(w.basket.count(), 0);

        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.closeButton));
        QVERIFY(w.optionsPanel->isHidden());
        // Closing the options panel enables play before and during a draw's start, but must not do
        // so once the draw is over.
        QVERIFY(!w.playPicture->isEnabled());

        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.newDrawButton));
        QCOMPARE(w.statusText->text(), remaining(90));
        // The new draw refills the basket at once, yet play waits until the options panel is
        // closed.
        QVERIFY(!w.playPicture->isEnabled());
        STEP(d->click(w.closeButton));
        QVERIFY(w.playPicture->isEnabled());
        STEP(d->click(w.playPicture));
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("1"));
        QCOMPARE(w.statusText->text(), remaining(89));
    }

    // Play pressed while a number shows: the new number is shown for the rest
    // of the running display countdown, which keeps its count and its pace.
    void playWhileANumberShows()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->startDraw());
        STEP(d->finishTurn());
        // Two of the five display seconds are used up here; the rest of the test depends on that
        // count.
        STEP(d->tickDisplay(2));
        // Play is disabled while the automatic draw runs, so pause has to be pressed first to make
        // the next click count.
        STEP(d->click(w.pausePicture));
        STEP(d->click(w.playPicture));
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.displayCountdown->isActive());

        d->clock().pass(200); // the display countdown is part way through its second
        const int remainingBefore = d->clock().remainingMs(w.displayCountdown);
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
        QVERIFY(w.displayCountdown->isActive());
        // A restart would put a full second back on the timer: with 800 ms left before the turn
        // ends, it would show 1000.
        QVERIFY2(d->clock().remainingMs(w.displayCountdown) <= remainingBefore, "the display timer was restarted");

        // With 5 seconds this gives 2 more ticks, so 4 have passed and the ball is still up. The
        // next one is the fifth and hides it.
        STEP(d->tickDisplay(d->displaySeconds() - 3));
        QVERIFY(w.ballPanel->isVisible());
        STEP(d->tickDisplay());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(w.pauseCountdown->isActive()); // play chose the automatic draw again
    }

    // The real clock and the real rotation: the timers and the animation are
    // wired to their handlers. Each wait ends as soon as its step is done.
    void realClockPacesAnAutomaticDraw()
    {
        // Assigning the new driver alone would not do: it is built before the old one is released,
        // and both would exist for a moment.
        d.reset(); // Qt has one animation clock: the stepped one goes first
        d = std::make_unique<WindowDriver>(WindowDriver::Setup{.clock = support::Clock::Real});
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->secondsDownToOne());
        STEP(d->startDraw());

        using support::WaitTimeoutMs;
        // The QTRY macros run the event loop while they wait, so the real timers and animation can
        // fire. The timeout is only an upper limit.
        QTRY_COMPARE_WITH_TIMEOUT(w.ballView->text(), QStringLiteral("1"), WaitTimeoutMs);
        QVERIFY(w.ballPanel->isVisible());
        // The wait for the hidden ball has to come before the wait for the visible one, which
        // would otherwise be met at once by the first number's panel.
        QTRY_VERIFY_WITH_TIMEOUT(w.ballPanel->isHidden(), WaitTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(w.ballPanel->isVisible(), WaitTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(w.drawnList.count(), 2, WaitTimeoutMs);
        QCOMPARE(d->drawn(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }
};

// The macro supplies main() with a QApplication, which widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
