// The options panel: the seconds settings and their "+" and "-", the mode
// radios, the title copied into the header band, the keyboard order.

#include "windowdriver.h"
#include "windowtestcase.h"

#include "window/announcer.h"

#include <QClipboard>
#include <QMimeData>

using namespace kalvora::ui;

using support::WindowDriver;

namespace {

// What the header shows until the title is first edited. The title field itself starts empty, so
// the tests can compare its whole text with what they typed.
const QString DesignTitle = QStringLiteral("KALVORA - TIRAGE N°1");

// Types text key by key, a press and a release per character; accented
// letters come as keys with their text, as a French keyboard sends them.
void type(QWidget *widget, const QString &text)
{
    // Goes by UTF-16 unit, so text passed here must stay within characters of one unit; a
    // character outside that range would arrive as two separate halves.
    for (const QChar c : text) {
        // Below 128 a character converts to Latin-1 unchanged and QTest can find its key. The
        // others have no such key, so the event carries the text itself and the line edit inserts
        // that.
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The darkest grey of a control as it is drawn: its text's colour.
// As the control shows in its panel, with the panel's dimming.
int darkestGrey(QWidget *widget)
{
    // geometry() is in the parent's coordinates, which makes it the right rectangle to cut out of
    // the parent's picture. The widget must therefore have a parent.
    const QImage image = widget->parentWidget()->grab(widget->geometry()).toImage();
    int darkest = 255;
    // The minimum picks out the solid part of the strokes, since smoothed edges blend towards the
    // lighter background. An image without pixels would give 255, as if the control were blank
    // white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

class OptionsTest : public support::WindowTestCase
{
    Q_OBJECT

public:
    OptionsTest() : WindowTestCase({.sound = true}) {}

private:
    // Looks the field up by its object name, at any depth below the window. An unknown name, or
    // one that belongs to another type of widget, gives null.
    QLineEdit *field(const QString &name) const { return d->w.findChild<QLineEdit *>(name); }
    StepButton *button(const QString &name) const { return d->w.findChild<StepButton *>(name); }

private slots:
    void stepping_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("expected");

        // Every row counts from the starting value 5, in steps of one. Going down stops at 1: four
        // clicks give 5 - 4 = 1, and the fifth would give 0 but leaves 1.
        QTest::newRow("display + on 5") << "displayPlusButton" << "displaySecondsField" << 1 << "6";
        QTest::newRow("display + three times") << "displayPlusButton" << "displaySecondsField" << 3 << "8";
        QTest::newRow("display - on 5") << "displayMinusButton" << "displaySecondsField" << 1 << "4";
        QTest::newRow("display - four times from 5") << "displayMinusButton" << "displaySecondsField" << 4 << "1";
        QTest::newRow("display - a fifth time stays 1") << "displayMinusButton" << "displaySecondsField" << 5 << "1";
        QTest::newRow("pause + on 5") << "pausePlusButton" << "pauseSecondsField" << 1 << "6";
        QTest::newRow("pause - on 5") << "pauseMinusButton" << "pauseSecondsField" << 1 << "4";
        QTest::newRow("pause - four times from 5") << "pauseMinusButton" << "pauseSecondsField" << 4 << "1";
        QTest::newRow("pause - a fifth time stays 1") << "pauseMinusButton" << "pauseSecondsField" << 5 << "1";
    }

    void stepping()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, fieldName);
        QFETCH(int, clicks);
        QFETCH(QString, expected);
        StepButton *plusOrMinus = button(buttonName);
        QVERIFY(plusOrMinus);
        for (int i = 0; i < clicks; ++i)
            STEP(d->click(plusOrMinus));
        // Read once after the last click, so a row checks the sum of its steps and not the values
        // on the way.
        QCOMPARE(field(fieldName)->text(), expected);
        // The other field is left alone.
        QCOMPARE(field(fieldName == QLatin1String("displaySecondsField") ? "pauseSecondsField" : "displaySecondsField")->text(), QStringLiteral("5"));
    }

    // The second press of a double click is not a click.
    void doubleClickStepsOnce_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("expected");
        // A single step from 5 gives 6 or 4. Counting the second press as well would give 7 or 3.
        QTest::newRow("display +") << "displayPlusButton" << "displaySecondsField" << "6";
        QTest::newRow("display -") << "displayMinusButton" << "displaySecondsField" << "4";
        QTest::newRow("pause +") << "pausePlusButton" << "pauseSecondsField" << "6";
        QTest::newRow("pause -") << "pauseMinusButton" << "pauseSecondsField" << "4";
    }

    void doubleClickStepsOnce()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, fieldName);
        QFETCH(QString, expected);
        StepButton *plusOrMinus = button(buttonName);
        // The events of a double click are sent one by one: press, release, then the double-click
        // event where the second press would be, then its release. The first pair alone must make
        // the step.
        QTest::mousePress(plusOrMinus, Qt::LeftButton);
        QTest::mouseRelease(plusOrMinus, Qt::LeftButton);
        QTest::mouseDClick(plusOrMinus, Qt::LeftButton);
        QTest::mouseRelease(plusOrMinus, Qt::LeftButton);
        QCOMPARE(field(fieldName)->text(), expected);
    }

    void plusAtTheIntegerLimitReportsAnOverflow_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("fieldName");
        QTest::newRow("display +") << "displayPlusButton" << "displaySecondsField";
        QTest::newRow("pause +") << "pausePlusButton" << "pauseSecondsField";
    }

    void plusAtTheIntegerLimitReportsAnOverflow()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, fieldName);
        // The text is set directly to the largest 32-bit int, so that the single click below asks
        // for a value one past what an int can hold.
        QLineEdit *seconds = field(fieldName);
        // Only "+" writes the field; two billion clicks are left out here.
        seconds->setText(QStringLiteral("2147483647"));
        STEP(d->click(button(buttonName)));

        QMessageBox *box = d->errorBox();
        // Stops here when no box came up, before the pointer is used by the checks that follow.
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Dépassement de capacité d'un entier."));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), QStringLiteral("Erreur"));
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        // The standard buttons do not show one added by hand, so the number of buttons is checked
        // as well.
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // Taken before the test ends, as cleanup checks that no error box is left.
        d->takeErrorBox();
        // The failed step must not write anything: no wrapped negative number, no smaller value,
        // just the text from before the click.
        QCOMPARE(seconds->text(), QStringLiteral("2147483647"));
    }

    // "Tirage manuel" dims the pause seconds with their buttons and label;
    // the display seconds stay usable. The draw mode itself changes only at
    // the next play.
    void modeRadios_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("by mouse") << false;
        QTest::newRow("by space bar") << true;
    }

    void modeRadios()
    {
        QFETCH(bool, keyboard);
        TestingDrawWindow &w = d->w;
        // Focus alone does not select a radio; in the keyboard rows it is the space bar that does.
        // Both ways have to lead to the same checks, so the rest of the test does not know which
        // was used.
        const auto choose = [&](QRadioButton *radio) {
            if (keyboard) {
                radio->setFocus();
                QTest::keyClick(radio, Qt::Key_Space);
            } else {
                d->clickBox(radio);
            }
        };
        // A failed QCOMPARE in here returns from the lambda only, not from the test. The display
        // controls are checked for being enabled whatever the argument, since no mode may dim
        // them.
        const auto verifyPauseSettingUsable = [&](bool usable) {
            QCOMPARE(w.pauseSecondsField->isEnabled(), usable);
            QCOMPARE(w.pausePlusButton->isEnabled(), usable);
            QCOMPARE(w.pauseMinusButton->isEnabled(), usable);
            QCOMPARE(w.pauseSecondsLabel->isEnabled(), usable);
            // Seen dimmed on screen too, as the label beside the display
            // seconds is not.
            const int label7 = darkestGrey(w.displaySecondsLabel);
            // Both labels are measured the same way, so the display label serves as the reference
            // for an undimmed one.
            const int label8 = darkestGrey(w.pauseSecondsLabel);
            // Undimmed, the two greys must be equal, whatever that grey is. Dimmed, the display
            // label must be pure black for the sum to hold: 0.6 x 0 + 0.4 x 255 = 102, with 3
            // allowed either way for rounding.
            if (usable)
                QCOMPARE(label8, label7);
            else // black text at 0.6 opacity on white: grey 102
                QVERIFY2(label7 == 0 && std::abs(label8 - 102) <= 3,
                         qPrintable(QStringLiteral("pauseSecondsLabel %1, displaySecondsLabel %2").arg(label8).arg(label7)));
            QVERIFY(w.displaySecondsField->isEnabled());
            QVERIFY(w.displayPlusButton->isEnabled());
            QVERIFY(w.displayMinusButton->isEnabled());
            QVERIFY(w.displaySecondsLabel->isEnabled());
        };

        STEP(choose(w.manualRadio));
        QVERIFY(w.manualRadio->isChecked());
        QVERIFY(!w.automaticRadio->isChecked());
        STEP(verifyPauseSettingUsable(false));
        // Selecting a radio has touched only the panel so far; the state still holds the mode it
        // started with, as nothing was played.
        QCOMPARE(w.state().mode, kalvora::DrawMode::Automatic);
        // These buttons are disabled now, so mouse clicks on them must leave the pause at 5.
        STEP(d->click(w.pausePlusButton));
        STEP(d->click(w.pauseMinusButton));
        QCOMPARE(w.pauseSecondsField->text(), QStringLiteral("5"));
        // The display buttons still work in this mode: 5 becomes 6.
        STEP(d->click(w.displayPlusButton));
        QCOMPARE(w.displaySecondsField->text(), QStringLiteral("6"));

        STEP(choose(w.manualRadio)); // already selected: nothing changes
        QVERIFY(w.manualRadio->isChecked());
        STEP(verifyPauseSettingUsable(false));

        STEP(choose(w.automaticRadio));
        QVERIFY(w.automaticRadio->isChecked());
        QVERIFY(!w.manualRadio->isChecked());
        STEP(verifyPauseSettingUsable(true));
        // Back in automatic mode the same button works again and steps from the untouched 5 to 6.
        STEP(d->click(w.pausePlusButton));
        QCOMPARE(w.pauseSecondsField->text(), QStringLiteral("6"));

        // The hall's cage has no pause between two numbers either.
        STEP(choose(w.cageRadio));
        // The three radios exclude one another, so choosing the third must clear both of the
        // others.
        QVERIFY(w.cageRadio->isChecked());
        QVERIFY(!w.automaticRadio->isChecked());
        QVERIFY(!w.manualRadio->isChecked());
        STEP(verifyPauseSettingUsable(false));
        QCOMPARE(w.state().mode, kalvora::DrawMode::Automatic);
    }

    void typedTitleGoesToTheHeader_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain") << QStringLiteral("Loto du Club 2024");
        QTest::newRow("accented") << QStringLiteral("Tirage N°2 de l'été");
        // Label text that looks like HTML would be drawn as a bold x under Qt's automatic format.
        QTest::newRow("markup is shown as text") << QStringLiteral("<b>x</b>");
    }

    void typedTitleGoesToTheHeader()
    {
        QFETCH(QString, typed);
        TestingDrawWindow &w = d->w;
        QTest::mouseClick(w.titleField, Qt::LeftButton);
        QCOMPARE(w.headerTitle->text(), DesignTitle); // a click is no key release
        type(w.titleField, typed);
        QCOMPARE(w.titleField->text(), typed);
        QCOMPARE(w.headerTitle->text(), typed);
        // Comparing text() cannot catch rendered markup, since a label returns the source string
        // either way. The format is what guarantees that the tags are shown as typed.
        QCOMPARE(w.headerTitle->textFormat(), Qt::PlainText);
    }

    // Whichever way the text comes into the field, the header shows it.
    void everyEditOfTheTitleReachesTheHeader_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed") << QStringLiteral("typed");
        QTest::newRow("pasted with Ctrl+V") << QStringLiteral("ctrl+v");
        QTest::newRow("pasted with the middle button") << QStringLiteral("middle");
        QTest::newRow("dropped") << QStringLiteral("dropped");
    }

    void everyEditOfTheTitleReachesTheHeader()
    {
        QFETCH(QString, how);
        TestingDrawWindow &w = d->w;
        const QString title = QStringLiteral("Loto de la fête");
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (how == QLatin1String("typed")) {
            QTest::mouseClick(w.titleField, Qt::LeftButton);
            type(w.titleField, title);
        } else if (how == QLatin1String("ctrl+v")) {
            // The clipboard is filled first, then the click puts the focus in the field, so Ctrl+V
            // has both a source and a target.
            clipboard->setText(title);
            QTest::mouseClick(w.titleField, Qt::LeftButton);
            QTest::keyClick(w.titleField, Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("middle")) {
            // X11's selection; the offscreen platform has none (this row
            // runs on Xvfb as tst_options_x11).
            if (!clipboard->supportsSelection())
                QSKIP("no selection clipboard on this platform");
            // The middle button pastes the selection, not the ordinary clipboard, so the title has
            // to go there. The field is empty, so the place of the click does not matter.
            clipboard->setText(title, QClipboard::Selection);
            QTest::mouseClick(w.titleField, Qt::MiddleButton);
        } else {
            // A real drag would run its own event loop, so its events are made by hand: enter,
            // move, drop, in the order a widget gets them. They only point to the data, which may
            // live on the stack because sendEvent returns after the event has been handled.
            QMimeData dragged;
            dragged.setText(title);
            // Taken from rect(), so the position is in the field's own coordinates, as widget drag
            // events need.
            const QPoint at = w.titleField->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.titleField, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.titleField, &move);
            QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.titleField, &drop);
        }
        // Checked first, so that a failure tells an edit that never reached the field from one
        // that the header missed.
        QCOMPARE(w.titleField->text(), title);
        QCOMPARE(w.headerTitle->text(), title);
    }

    void emptiedTitleEmptiesTheHeader()
    {
        TestingDrawWindow &w = d->w;
        QTest::mouseClick(w.titleField, Qt::LeftButton);
        // Replaces the design title in the header, so that the empty text checked below is the
        // result of deleting and not of the starting state.
        type(w.titleField, QStringLiteral("abc"));
        QTest::keyClick(w.titleField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.titleField, Qt::Key_Backspace);
        QVERIFY(w.titleField->text().isEmpty());
        QCOMPARE(w.headerTitle->text(), QString());
        // The Left key edits nothing in an empty field, but its release is still a key release
        // there, so it must copy the empty title again.
        QTest::keyClick(w.titleField, Qt::Key_Left); // the design's title does not come back
        QCOMPARE(w.headerTitle->text(), QString());
    }

    // A paste through the field's menu changes the text without a key; the
    // header follows at the next key release only.
    // An edit reaches the header at once, a paste as a key: the header never
    // lags behind the field (a pasted title once waited for a key).
    void titleFollowsEachEdit()
    {
        TestingDrawWindow &w = d->w;
        w.titleField->setFocus();
        // Changes the text with no key event at all, and the header must already match on the next
        // line.
        w.titleField->insert(QStringLiteral("collé"));
        QCOMPARE(w.headerTitle->text(), QStringLiteral("collé"));
        // Press and release are sent apart to show which of them counts: the header has the "s"
        // after the press, and the release adds nothing.
        QTest::keyPress(w.titleField, Qt::Key_S);
        QCOMPARE(w.headerTitle->text(), QStringLiteral("collés"));
        QTest::keyRelease(w.titleField, Qt::Key_S);
        QCOMPARE(w.headerTitle->text(), QStringLiteral("collés"));
    }

    // The Tab whose press brings the focus into the empty field is released
    // there, and that release copies the empty title.
    void tabIntoTheEmptyTitle_data()
    {
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<bool>("backwards");
        // The two starting points are the title field's neighbours in the tab order, one before it
        // and one after it, so a single press gets there.
        QTest::newRow("Tab from the pause seconds") << "pauseSecondsField" << false;
        QTest::newRow("Shift+Tab from the sound box") << "soundBox" << true;
    }

    void tabIntoTheEmptyTitle()
    {
        QFETCH(QString, fromName);
        QFETCH(bool, backwards);
        TestingDrawWindow &w = d->w;
        QWidget *from = w.findChild<QWidget *>(fromName);
        from->setFocus();
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so both have to
        // change together.
        const Qt::Key key = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
        const Qt::KeyboardModifiers modifiers = backwards ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyPress(from, key, modifiers);
        QCOMPARE(w.focusWidget(), w.titleField);
        // Arriving in the field copies nothing: after the press the focus has moved, but the
        // header still has its design title.
        QCOMPARE(w.headerTitle->text(), DesignTitle);
        // Sent to the title field and not to the widget that got the press, since the focus has
        // moved in between. This is the step that empties the header.
        QTest::keyRelease(w.titleField, key, modifiers);
        QCOMPARE(w.headerTitle->text(), QString());
    }

    void newDrawKeepsTheSettings()
    {
        TestingDrawWindow &w = d->w;
        // Every setting is moved off its starting value before the new draw, so a reset of any of
        // them would show: 5 + 2 = 7 for the display, 5 - 2 = 3 for the pause.
        STEP(d->stepField(w.displaySecondsField, 2));
        STEP(d->stepField(w.pauseSecondsField, -2));
        // Has to follow the pause steps, because manual mode disables the pause buttons.
        STEP(d->clickBox(w.manualRadio));
        STEP(d->clickBox(w.soundBox));
        // The sound box starts checked, so one click clears it. Checked here to be sure that the
        // later check has something to detect.
        QVERIFY(!w.soundBox->isChecked());
        QTest::mouseClick(w.titleField, Qt::LeftButton);
        type(w.titleField, QStringLiteral("Loto"));

        STEP(d->click(w.newDrawButton));
        QCOMPARE(w.displaySecondsField->text(), QStringLiteral("7"));
        QCOMPARE(w.pauseSecondsField->text(), QStringLiteral("3"));
        QVERIFY(w.manualRadio->isChecked());
        QVERIFY(!w.automaticRadio->isChecked());
        // The dimming that goes with manual mode has to survive too, not just the selected radio.
        QVERIFY(!w.pauseSecondsField->isEnabled());
        QVERIFY(!w.soundBox->isChecked());
        QCOMPARE(w.titleField->text(), QStringLiteral("Loto"));
        QCOMPARE(w.headerTitle->text(), QStringLiteral("Loto"));
        QVERIFY(w.optionsPanel->isVisible());
        QVERIFY(!w.playPicture->isEnabled());
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("automatic draw") << false
                                        << QStringList{"newDrawButton", "closeButton", "automaticRadio", "manualRadio",
                                                       "displaySecondsField",   "pauseSecondsField",   "titleField",        "soundBox",
                                                       "cardCheckButton", "cageRadio", "hallScreenButton"};
        // The dimmed pause seconds are skipped.
        QTest::newRow("manual draw") << true
                                     << QStringList{"newDrawButton", "closeButton", "automaticRadio", "manualRadio",
                                                    "displaySecondsField",   "titleField",   "soundBox",   "cardCheckButton",
                                                    "cageRadio", "hallScreenButton"};
    }

    void tabOrder()
    {
        QFETCH(bool, manual);
        QFETCH(QStringList, order);
        TestingDrawWindow &w = d->w;
        // Done before the focus is set, as the click on the radio could move it.
        if (manual)
            STEP(d->clickBox(w.manualRadio));
        w.newDrawButton->setFocus();
        QCOMPARE(w.focusWidget()->objectName(), order.first());
        for (qsizetype i = 1; i < order.size(); ++i) {
            // The focus widget is asked for again on each round, because every Tab must go to the
            // widget that the previous one reached. The walk ends at the last name, so wrapping
            // round to the start is not covered.
            QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.focusWidget()->objectName(), order.at(i));
        }
    }
};

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
