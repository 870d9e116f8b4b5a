// The window at start and the pacing of the draw as the operator sees it:
// pictures enabled or not, the ball panel, the ball's text, the status text
// and the two countdowns.

#include "windowdriver.h"

using support::WindowDriver;

namespace {

QString remaining(int count)
{
    return QStringLiteral("Reste dans le panier %1 numéros").arg(count);
}

const QString DrawOver = QStringLiteral("Tirage terminé");

QStringList oneToNinety()
{
    QStringList numbers;
    for (int n = 1; n <= 90; ++n)
        numbers << QString::number(n);
    return numbers;
}

enum class Moment { None, WhileTurning, WhileShowing, AfterTheEnd };
enum class Action { None, Pause, OpenOptions };

} // namespace

Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Action)

class WindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;

    // What the operator does at a given moment of a reveal.
    void act(Action action)
    {
        TestingDrawWindow &w = d->w;
        switch (action) {
        case Action::None:
            break;
        case Action::Pause:
            STEP(d->click(w.pausePicture));
            QVERIFY(!w.pausePicture->isEnabled());
            break;
        case Action::OpenOptions:
            STEP(d->click(w.optionsPicture));
            QVERIFY(w.optionsPanel->isVisible());
            QVERIFY(!w.playPicture->isEnabled());
            QVERIFY(!w.pausePicture->isEnabled());
            break;
        }
    }

private slots:
    void init() { d = std::make_unique<WindowDriver>(); }

    void cleanup()
    {
        const auto driver = std::move(d);
        driver->verifyNoErrorBox();
    }

    // The bottom band writes the draw's count in one form for every count,
    // and the end of the draw in words.
    void statusText_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("text");
        QTest::newRow("full basket") << 90 << false << QStringLiteral("Reste dans le panier 90 numéros");
        QTest::newRow("one left, no singular") << 1 << false << QStringLiteral("Reste dans le panier 1 numéros");
        QTest::newRow("empty, last number still shown") << 0 << false << QStringLiteral("Reste dans le panier 0 numéros");
        QTest::newRow("over") << 0 << true << QStringLiteral("Tirage terminé");
    }

    void statusText()
    {
        QFETCH(int, remaining);
        QFETCH(bool, over);
        QFETCH(QString, text);
        kalvora::DrawState state;
        state.remaining = remaining;
        state.over = over;
        QCOMPARE(BottomBand::statusText(state), text);
    }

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
        QCOMPARE(w.shufflePool.count(), 0);
        QStringList basket;
        for (const std::string &line : w.basket.lines())
            basket << QString::fromStdString(line);
        QCOMPARE(basket, oneToNinety());

        QVERIFY(!w.displayCountdown->isActive());
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(!w.ballRotation->isRunning());
        QCOMPARE(w.state().mode, kalvora::DrawMode::Automatic);
        QCOMPARE(w.state().displayTicks, 0);
        QCOMPARE(w.state().pauseTicks, 0);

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
        d->soundOff();
        QVERIFY(d->show());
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
        QVERIFY(!w.pausePicture->isEnabled());

        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("1"));
        QCOMPARE(d->drawn(), QStringList{QStringLiteral("1")});
        QCOMPARE(w.statusText->text(), remaining(89));
        QVERIFY(w.displayCountdown->isActive());
        QVERIFY(w.ballPanel->isVisible());

        const int seconds = d->displaySeconds();
        for (int tick = 1; tick < seconds; ++tick) {
            STEP(d->tickDisplay());
            QVERIFY2(w.ballPanel->isVisible(), qPrintable(QStringLiteral("hidden at tick %1").arg(tick)));
            QVERIFY(!w.playPicture->isEnabled());
        }
        STEP(d->tickDisplay());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(!w.displayCountdown->isActive());
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(!w.ballRotation->isRunning());

        STEP(d->click(w.playPicture));
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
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
        QVERIFY(w.pausePicture->isEnabled());

        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("1"));
        QCOMPARE(w.statusText->text(), remaining(89));
        QVERIFY(w.pausePicture->isEnabled());

        STEP(d->tickDisplay(d->displaySeconds() - 1));
        QVERIFY(w.ballPanel->isVisible());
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

    // What follows a display countdown depends on the mode chosen at play
    // and on the pause picture or the options opened during the reveal.
    void displayEnd_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<Moment>("when");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("playEnabled");
        QTest::addColumn<bool>("pauseCountdown");
        QTest::addColumn<bool>("pauseEnabled");
        QTest::addColumn<bool>("optionsShown");

        QTest::newRow("automatic") << false << Moment::None << Action::None << false << true << true << false;
        QTest::newRow("manual") << true << Moment::None << Action::None << true << false << false << false;
        QTest::newRow("automatic, paused while the ball turns")
            << false << Moment::WhileTurning << Action::Pause << true << false << false << false;
        QTest::newRow("automatic, paused while the number shows")
            << false << Moment::WhileShowing << Action::Pause << true << false << false << false;
        QTest::newRow("automatic, options opened while the ball turns")
            << false << Moment::WhileTurning << Action::OpenOptions << true << false << false << true;
        QTest::newRow("automatic, options opened while the number shows")
            << false << Moment::WhileShowing << Action::OpenOptions << true << false << false << true;
        QTest::newRow("manual, options opened while the number shows")
            << true << Moment::WhileShowing << Action::OpenOptions << true << false << false << true;
    }

    void displayEnd()
    {
        QFETCH(bool, manual);
        QFETCH(Moment, when);
        QFETCH(Action, action);
        QFETCH(bool, playEnabled);
        QFETCH(bool, pauseCountdown);
        QFETCH(bool, pauseEnabled);
        QFETCH(bool, optionsShown);
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        if (manual)
            STEP(d->clickBox(w.manualRadio));
        STEP(d->startDraw());
        QCOMPARE(w.pausePicture->isEnabled(), !manual);

        if (when == Moment::WhileTurning)
            STEP(act(action));
        STEP(d->finishTurn());
        STEP(d->tickDisplay());
        if (when == Moment::WhileShowing)
            STEP(act(action));
        if (action == Action::Pause)
            QVERIFY(w.playPicture->isEnabled()); // at once, while the number still shows
        STEP(d->tickDisplay(d->displaySeconds() - 1));

        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(!w.displayCountdown->isActive());
        QCOMPARE(w.playPicture->isEnabled(), playEnabled);
        QCOMPARE(w.pauseCountdown->isActive(), pauseCountdown);
        QCOMPARE(w.pausePicture->isEnabled(), pauseEnabled);
        QCOMPARE(!w.optionsPanel->isHidden(), optionsShown);
        QCOMPARE(w.statusText->text(), remaining(89));
    }

    // Both countdowns read their seconds at every tick: a change made while
    // one runs counts from the next tick, and a setting lowered below the
    // count already reached ends the countdown at the next tick.
    void countdownLength_data()
    {
        QTest::addColumn<bool>("pause"); // which countdown is timed
        QTest::addColumn<int>("stepsBefore");
        QTest::addColumn<int>("ticksBeforeChange");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("endTick");

        QTest::newRow("display, 5 seconds") << false << 0 << 0 << 0 << 5;
        QTest::newRow("display, lowered to 1 beforehand") << false << -4 << 0 << 0 << 1;
        QTest::newRow("display, raised 5 to 8 after 3 ticks") << false << 0 << 3 << 3 << 8;
        QTest::newRow("display, lowered 5 to 4 after 3 ticks") << false << 0 << 3 << -1 << 4;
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
        STEP(d->stepField(field, stepsBefore));
        STEP(d->startDraw());
        STEP(d->finishTurn());
        if (pause)
            STEP(d->showNumberToTheEnd());

        const auto ended = [&] { return pause ? w.ballRotation->isRunning() : w.ballPanel->isHidden(); };
        for (int tick = 1; tick <= endTick; ++tick) {
            if (change != 0 && tick == ticksBeforeChange + 1) {
                // Settings are changed in the options panel; opening it stops no countdown.
                STEP(d->click(w.optionsPicture));
                STEP(d->stepField(field, change));
            }
            QVERIFY2(!ended(), qPrintable(QStringLiteral("ended before tick %1").arg(tick)));
            if (pause)
                STEP(d->tickPause());
            else
                STEP(d->tickDisplay());
        }
        QVERIFY2(ended(), qPrintable(QStringLiteral("not ended at tick %1").arg(endTick)));
        QVERIFY(!(pause ? w.pauseCountdown : w.displayCountdown)->isActive());
    }

    // A pause countdown stopped by the pause picture keeps its count.
    void pauseThenPlayResumesTheCountdown()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->startDraw());
        STEP(d->finishTurn());
        STEP(d->showNumberToTheEnd());
        STEP(d->tickPause(2));

        STEP(d->click(w.pausePicture));
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(!w.ballRotation->isRunning());

        STEP(d->click(w.playPicture)); // the next reveal starts at once
        QVERIFY(w.ballPanel->isVisible());
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.ballRotation->isRunning());
        QVERIFY(w.pausePicture->isEnabled());
        QVERIFY(!w.playPicture->isEnabled());
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
        STEP(d->showNumberToTheEnd());
        QVERIFY(w.pauseCountdown->isActive());

        STEP(d->tickPause(2));
        QVERIFY(!w.ballRotation->isRunning());
        STEP(d->tickPause());
        QVERIFY(w.ballRotation->isRunning());
        QVERIFY(w.ballPanel->isVisible());
    }

    void optionsDuringThePauseCountdown()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->startDraw());
        STEP(d->finishTurn());
        STEP(d->showNumberToTheEnd());
        STEP(d->tickPause(2));

        STEP(d->click(w.optionsPicture));
        QVERIFY(w.optionsPanel->isVisible());
        QVERIFY(!w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(w.pauseCountdown->isActive());

        STEP(d->tickPause(3)); // the next reveal still starts, under the open panel
        QVERIFY(w.ballRotation->isRunning());
        QVERIFY(w.ballPanel->isVisible());
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.optionsPanel->isVisible());
        QVERIFY(!w.playPicture->isEnabled());

        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
        STEP(d->showNumberToTheEnd());
        QVERIFY(w.playPicture->isEnabled());
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(w.optionsPanel->isVisible());

        STEP(d->click(w.closeButton));
        QVERIFY(w.optionsPanel->isHidden());
        QVERIFY(w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
    }

    void endOfTheDraw()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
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
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(w.ballPanel->isHidden());
        QVERIFY(!w.ballRotation->isRunning());
        QCOMPARE(w.drawnList.count(), 90);
        QCOMPARE(w.basket.count(), 0);

        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.closeButton));
        QVERIFY(w.optionsPanel->isHidden());
        QVERIFY(!w.playPicture->isEnabled());

        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.newDrawButton));
        QCOMPARE(w.statusText->text(), remaining(90));
        QVERIFY(!w.playPicture->isEnabled());
        STEP(d->click(w.closeButton));
        QVERIFY(w.playPicture->isEnabled());
        STEP(d->click(w.playPicture));
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("1"));
        QCOMPARE(w.statusText->text(), remaining(89));
    }

    void newDrawWhileTheNumberShows()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->startDraw());
        STEP(d->finishTurn());
        STEP(d->tickDisplay(2));

        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.newDrawButton));
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.ballPanel->isVisible());
        QVERIFY(w.displayCountdown->isActive());
        QCOMPARE(w.drawnList.count(), 0);
        QCOMPARE(w.basket.count(), 90);
        QCOMPARE(w.statusText->text(), remaining(90));

        // The running display countdown goes on with its count.
        STEP(d->tickDisplay(d->displaySeconds() - 3));
        QVERIFY(w.ballPanel->isVisible());
        STEP(d->tickDisplay());
        QVERIFY(w.ballPanel->isHidden());
    }

    void newDrawWhileTheBallTurns()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->startDraw());
        STEP(d->revealOne()); // "1" shown, then the next rotation starts
        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.newDrawButton));
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.ballPanel->isVisible());
        QVERIFY(w.ballRotation->isRunning());
        QCOMPARE(w.drawnList.count(), 0);

        // The rotation goes on and takes the first number of the new basket.
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("1"));
        QCOMPARE(d->drawn(), QStringList{QStringLiteral("1")});
        QCOMPARE(w.statusText->text(), remaining(89));
    }

    // The play picture is never enabled on an empty basket: pausing during
    // the last number's display must not offer a reveal with nothing left.
    void pauseWhileANumberShows_data()
    {
        QTest::addColumn<int>("taken");
        QTest::addColumn<bool>("playEnabled");
        QTest::newRow("the 89th number") << 89 << true;
        QTest::newRow("the last number") << 90 << false;
    }

    void pauseWhileANumberShows()
    {
        QFETCH(int, taken);
        QFETCH(bool, playEnabled);
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->drawAutomatically(taken));
        STEP(d->tickDisplay(2));

        STEP(d->click(w.pausePicture));
        QCOMPARE(w.playPicture->isEnabled(), playEnabled);
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(w.displayCountdown->isActive());

        STEP(d->click(w.playPicture)); // runs a reveal only when enabled
        QCOMPARE(w.ballRotation->isRunning(), playEnabled);
        if (playEnabled) {
            STEP(d->finishTurn());
            QCOMPARE(w.ballView->text(), QStringLiteral("90"));
        }
        // Either way the draw ends with the countdown that was running.
        STEP(d->tickDisplay(d->displaySeconds() - 2));
        QCOMPARE(w.statusText->text(), DrawOver);
        QVERIFY(!w.playPicture->isEnabled());
        QCOMPARE(w.drawnList.count(), 90);
    }

    // The options opened while one number is left and closed after a reveal
    // that went on meanwhile took it: play stays disabled.
    void optionsOpenAsTheLastNumberIsTaken_data()
    {
        QTest::addColumn<Moment>("closedAt");
        QTest::newRow("closed while the last ball turns") << Moment::WhileTurning;
        QTest::newRow("closed while the last number shows") << Moment::WhileShowing;
        QTest::newRow("closed after the draw ended") << Moment::AfterTheEnd;
    }

    void optionsOpenAsTheLastNumberIsTaken()
    {
        QFETCH(Moment, closedAt);
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->drawAutomatically(89));
        STEP(d->showNumberToTheEnd());
        STEP(d->click(w.optionsPicture));

        STEP(d->tickPause(d->pauseSeconds()));
        QVERIFY(w.ballRotation->isRunning());
        if (closedAt == Moment::WhileTurning) {
            STEP(d->click(w.closeButton));
            QVERIFY(w.playPicture->isEnabled()); // one number is still in the basket
        }
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("90"));
        QVERIFY(!w.playPicture->isEnabled());
        if (closedAt == Moment::WhileShowing) {
            STEP(d->click(w.closeButton));
            QVERIFY(!w.playPicture->isEnabled());
        }
        STEP(d->showNumberToTheEnd());
        QCOMPARE(w.statusText->text(), DrawOver);
        if (closedAt == Moment::AfterTheEnd)
            STEP(d->click(w.closeButton));

        QVERIFY(w.optionsPanel->isHidden());
        QVERIFY(!w.playPicture->isEnabled());
        STEP(d->click(w.playPicture));
        QVERIFY(!w.ballRotation->isRunning());
        QCOMPARE(w.drawnList.count(), 90);
    }

    // A pause countdown left running while a reveal started by play takes
    // the last number ends without a reveal.
    void pauseCountdownEndingOnAnEmptyBasket()
    {
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->drawAutomatically(89));
        STEP(d->showNumberToTheEnd());
        STEP(d->tickPause());
        STEP(d->click(w.optionsPicture));
        STEP(d->click(w.closeButton));
        STEP(d->click(w.playPicture));
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("90"));
        QCOMPARE(w.basket.count(), 0);
        QVERIFY(w.pauseCountdown->isActive());
        STEP(d->tickDisplay(2));

        STEP(d->tickPause(d->pauseSeconds() - 1));
        QVERIFY(!w.pauseCountdown->isActive());
        QVERIFY(!w.ballRotation->isRunning());
        QCOMPARE(w.ballView->text(), QStringLiteral("90"));
        QVERIFY(w.ballPanel->isVisible());

        // The pause's end set the display count back to 0: the number shows
        // for the full display seconds from there.
        STEP(d->tickDisplay(d->displaySeconds() - 1));
        QVERIFY(w.ballPanel->isVisible());
        STEP(d->tickDisplay());
        QVERIFY(w.ballPanel->isHidden());
        QCOMPARE(w.statusText->text(), DrawOver);
        QVERIFY(!w.playPicture->isEnabled());
        QVERIFY(!w.pausePicture->isEnabled());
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
        STEP(d->tickDisplay(2));
        STEP(d->click(w.pausePicture));
        STEP(d->click(w.playPicture));
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QVERIFY(w.displayCountdown->isActive());

        d->clock().pass(200); // the display countdown is part way through its second
        const int remainingBefore = d->clock().remainingMs(w.displayCountdown);
        STEP(d->finishTurn());
        QCOMPARE(w.ballView->text(), QStringLiteral("2"));
        QVERIFY(w.displayCountdown->isActive());
        QVERIFY2(d->clock().remainingMs(w.displayCountdown) <= remainingBefore, "the display timer was restarted");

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
        d.reset(); // Qt has one animation clock: the stepped one goes first
        d = std::make_unique<WindowDriver>(WindowDriver::Setup{.clock = support::Clock::Real});
        TestingDrawWindow &w = d->w;
        d->soundOff();
        QVERIFY(d->show());
        STEP(d->secondsDownToOne());
        STEP(d->startDraw());

        using support::WaitTimeoutMs;
        QTRY_COMPARE_WITH_TIMEOUT(w.ballView->text(), QStringLiteral("1"), WaitTimeoutMs);
        QVERIFY(w.ballPanel->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.ballPanel->isHidden(), WaitTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(w.ballPanel->isVisible(), WaitTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(w.drawnList.count(), 2, WaitTimeoutMs);
        QCOMPARE(d->drawn(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
