// The window's keys, as a laptop keyboard or a presenter remote sends them:
// Page Down and the Right arrow press play, B, "." and Pause press pause,
// F11 and Escape take the window in and out of full screen; and the number
// that lands on the ball, told to screen readers.
//
// Keys go to the window's platform window, as the platform delivers them,
// so they pass the shortcut check and reach whichever control has the focus.

// This file also holds a static accessibility bridge plugin (below).
#define QT_STATICPLUGIN

#include "eventloop.h"
#include "windowdriver.h"

#include "window/windowkeys.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <stdexcept>

using namespace kalvora::ui;

using support::WindowDriver;

namespace {

// What a screen reader's bridge hears. Qt hands every accessibility update
// to the installed bridges, whether or not a screen reader has switched the
// platform's own accessibility on (the offscreen platform never does, so an
// update handler would hear nothing here).
class NameChangeRecorder final : public QAccessibleBridge
{
public:
    struct Heard
    {
        QPointer<QObject> object;
        QString name;
    };

    static QList<Heard> &heard()
    {
        static QList<Heard> list;
        return list;
    }

    void setRootObject(QAccessibleInterface *) override {}

    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        if (event->type() != QAccessible::NameChanged)
            return;
        QAccessibleInterface *accessible = event->accessibleInterface();
        heard().append({event->object(), accessible ? accessible->text(QAccessible::Name) : QString()});
    }
};

} // namespace

class NameChangeRecorderPlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "namechangerecorder.json")

public:
    QAccessibleBridge *create(const QString &) override
    {
        // Qt keeps its bridges to the end of the process and never deletes
        // them; held here, this one is not counted as a leak.
        static NameChangeRecorder *recorder = nullptr;
        if (!recorder)
            recorder = new NameChangeRecorder;
        return recorder;
    }
};

Q_IMPORT_PLUGIN(NameChangeRecorderPlugin)

namespace {

// Where the draw is when a key comes.
enum class Situation {
    OptionsOpen,          // at start: play and pause disabled
    WaitingForPlay,       // after "Fermer": play enabled
    ManualTurn,           // manual draw, the ball turning: play and pause disabled
    Displaying,           // automatic draw, a number on the ball: pause enabled
    DisplayingAfterPause, // the same, paused: play enabled with the ball panel shown
    Pausing,              // automatic draw, the pause countdown: pause enabled
    OptionsOpenWithPlay,  // options opened during a reveal, whose end enabled play
};

} // namespace

Q_DECLARE_METATYPE(Situation)

namespace {

// Everything the draw shows or runs, to compare two moments or two windows.
struct DrawState
{
    bool turning, playEnabled, pauseEnabled, optionsShown, ballShown, displayCountdown, pauseCountdown;
    QString ball, status;
    QStringList drawn;
    int basket;
    bool automatic;
    int displayTicks, pauseTicks;

    static DrawState of(WindowDriver &d)
    {
        TestingDrawWindow &w = d.w;
        return {w.ballRotation->isRunning(), w.playPicture->isEnabled(), w.pausePicture->isEnabled(),
                w.optionsPanel->isVisible(), w.ballPanel->isVisible(), w.displayCountdown->isActive(),
                w.pauseCountdown->isActive(), w.ballView->text(), w.statusText->text(), d.drawn(), w.basket.count(),
                w.state().mode == kalvora::DrawMode::Automatic, w.state().display.ticks, w.state().pause.ticks};
    }

    bool operator==(const DrawState &) const = default;

    QString describe() const
    {
        const auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
        return QStringLiteral("turning %1, play %2, pause %3, options %4, ball panel %5 (\"%6\"), display countdown "
                              "%7 (%8), pause countdown %9 (%10), automatic %11, drawn [%12], basket %13, status \"%14\"")
            .arg(yes(turning), yes(playEnabled), yes(pauseEnabled), yes(optionsShown), yes(ballShown), ball,
                 yes(displayCountdown))
            .arg(displayTicks)
            .arg(yes(pauseCountdown))
            .arg(pauseTicks)
            .arg(yes(automatic))
            .arg(drawn.join(QLatin1Char(' ')))
            .arg(basket)
            .arg(status);
    }
};

#define COMPARE_STATE(actual, expected)                                                                                \
    QVERIFY2((actual) == (expected),                                                                                   \
             qPrintable(QStringLiteral("\n  got      ") + (actual).describe() + QStringLiteral("\n  expected ")       \
                        + (expected).describe()))

void reach(WindowDriver &d, Situation situation)
{
    TestingDrawWindow &w = d.w;
    switch (situation) {
    case Situation::OptionsOpen:
        break;
    case Situation::WaitingForPlay:
        STEP(d.click(w.closeButton));
        break;
    case Situation::ManualTurn:
        STEP(d.clickBox(w.manualRadio));
        STEP(d.click(w.closeButton));
        STEP(d.click(w.playPicture));
        break;
    case Situation::Displaying:
        STEP(d.startDraw());
        STEP(d.finishTurn());
        break;
    case Situation::DisplayingAfterPause:
        STEP(d.startDraw());
        STEP(d.finishTurn());
        STEP(d.click(w.pausePicture));
        break;
    case Situation::Pausing:
        STEP(d.startDraw());
        STEP(d.finishTurn());
        STEP(d.showNumberToTheEnd());
        QVERIFY(w.pauseCountdown->isActive());
        break;
    case Situation::OptionsOpenWithPlay:
        STEP(d.startDraw());
        STEP(d.finishTurn());
        STEP(d.click(w.optionsPicture));
        STEP(d.showNumberToTheEnd());
        QVERIFY(w.optionsPanel->isVisible());
        break;
    }
}

// The picture that a key stands for.
PictureButton *pictureOf(TestingDrawWindow &w, Qt::Key key)
{
    return key == Qt::Key_PageDown || key == Qt::Key_Right ? w.playPicture : w.pausePicture;
}

// Whether the board's own reading of a key has happened: the current cell
// moved, or a cell editor opened.
QString boardUsed(TestingDrawWindow &w, const QModelIndex &currentBefore)
{
    if (w.numberBoard->currentIndex() != currentBefore)
        return QStringLiteral("the board's current cell moved");
    if (isEditingText(QApplication::focusWidget()))
        return QStringLiteral("a board cell is being edited");
    return {};
}

} // namespace

class KeysTest : public QObject
{
    Q_OBJECT

    // The clock is the test's (the driver's stepped clock): sending a key
    // turns the event loop, and no real tick or rotation end may slip in then.
    std::unique_ptr<WindowDriver> driver;

    TestingDrawWindow &window() { return driver->w; }

    // One key as the platform delivers it to the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window().windowHandle(), key, modifiers);
    }

    void focusBoard()
    {
        TestingDrawWindow &w = window();
        w.numberBoard->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.numberBoard);
    }

    // Opens the editor of the board cell that holds 45 and puts its cursor at
    // the start of the text.
    void editCell45(QPointer<QLineEdit> &editor)
    {
        TestingDrawWindow &w = window();
        QTableWidgetItem *cell = w.numberBoard->item(4, 4);
        QVERIFY(cell);
        QCOMPARE(cell->text(), QStringLiteral("45"));
        w.numberBoard->setCurrentItem(cell);
        w.numberBoard->editItem(cell);
        QTRY_VERIFY(isEditingText(QApplication::focusWidget()));
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(w.numberBoard->isAncestorOf(editor));
        editor->setCursorPosition(0);
    }

    void waitForFullScreen(bool on)
    {
        TestingDrawWindow &w = window();
        QTRY_COMPARE(w.isFullScreen(), on);
        if (on)
            QTRY_COMPARE(w.geometry(), w.screen()->geometry());
        support::flushEvents();
    }

    // The board area, the board and its rows at the window's client size.
    void verifyBoardLaidOutTo(QSize client)
    {
        TestingDrawWindow &w = window();
        const QSize area(client.width(), client.height() - 88 - 50);
        QTRY_COMPARE(w.boardArea->geometry(), QRect(QPoint(0, 88), area));
        QCOMPARE(w.boardLayout().background, QRectF(QPointF(0, 0), QSizeF(area)));
        QCOMPARE(w.boardBackground->geometry(), QRect(QPoint(0, 0), area));
        const QRect board(16, 20, area.width() - 32, area.height() - 40);
        QCOMPARE(w.numberBoard->geometry(), board);
        // Nine rows and ten columns fill the board, less 27 and 30 (the
        // layout takes 3 from each row and column).
        int rows = 0;
        for (int r = 0; r < 9; ++r)
            rows += w.numberBoard->rowHeight(r);
        QVERIFY2(std::abs(rows - (board.height() - 27)) <= 1, qPrintable(QString::number(rows)));
        int columns = 0;
        for (int c = 0; c < 10; ++c)
            columns += w.numberBoard->columnWidth(c);
        QVERIFY2(std::abs(columns - (board.width() - 30)) <= 1, qPrintable(QString::number(columns)));
    }

private slots:
    void init()
    {
        driver = std::make_unique<WindowDriver>();
        driver->soundOff();
        QVERIFY(driver->showActive());
        NameChangeRecorder::heard().clear();
    }

    void cleanup()
    {
        const auto done = std::move(driver);
        done->verifyNoErrorBox();
    }

    void drawKeys_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("pictureEnabled");
        QTest::addColumn<bool>("acts");

        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        using S = Situation;

        QTest::newRow("Page Down, play enabled") << S::WaitingForPlay << Qt::Key_PageDown << none << true << true;
        QTest::newRow("Right arrow, play enabled") << S::WaitingForPlay << Qt::Key_Right << none << true << true;
        QTest::newRow("keypad Right arrow, play enabled") << S::WaitingForPlay << Qt::Key_Right << keypad << true << true;
        QTest::newRow("Page Down, play enabled, ball panel shown")
            << S::DisplayingAfterPause << Qt::Key_PageDown << none << true << true;
        QTest::newRow("Right arrow, play enabled, options panel shown")
            << S::OptionsOpenWithPlay << Qt::Key_Right << none << true << true;
        QTest::newRow("Right arrow, play disabled, options panel shown")
            << S::OptionsOpen << Qt::Key_Right << none << false << false;
        QTest::newRow("Right arrow, play disabled, pause countdown")
            << S::Pausing << Qt::Key_Right << none << false << false;
        QTest::newRow("Page Down, play disabled, ball turning")
            << S::ManualTurn << Qt::Key_PageDown << none << false << false;
        QTest::newRow("Shift+Right arrow, play enabled") << S::WaitingForPlay << Qt::Key_Right << shift << true << false;
        QTest::newRow("Ctrl+Page Down, play enabled") << S::WaitingForPlay << Qt::Key_PageDown << ctrl << true << false;

        QTest::newRow("B, pause enabled, pause countdown") << S::Pausing << Qt::Key_B << none << true << true;
        QTest::newRow("Shift+B, pause enabled") << S::Pausing << Qt::Key_B << shift << true << true;
        QTest::newRow("period, pause enabled") << S::Pausing << Qt::Key_Period << none << true << true;
        QTest::newRow("Shift+period (French keyboard), pause enabled")
            << S::Pausing << Qt::Key_Period << shift << true << true;
        QTest::newRow("keypad period, pause enabled") << S::Pausing << Qt::Key_Period << keypad << true << true;
        QTest::newRow("Pause, pause enabled") << S::Pausing << Qt::Key_Pause << none << true << true;
        QTest::newRow("B, pause enabled, number on the ball") << S::Displaying << Qt::Key_B << none << true << true;
        QTest::newRow("B, pause disabled, manual turn") << S::ManualTurn << Qt::Key_B << none << false << false;
        QTest::newRow("period, pause disabled, options panel shown")
            << S::OptionsOpen << Qt::Key_Period << none << false << false;
        QTest::newRow("Pause, pause disabled, waiting for play")
            << S::WaitingForPlay << Qt::Key_Pause << none << false << false;
        QTest::newRow("Ctrl+B, pause enabled") << S::Pausing << Qt::Key_B << ctrl << true << false;
        QTest::newRow("Alt+period, pause enabled") << S::Pausing << Qt::Key_Period << alt << true << false;
    }

    // A draw key does what a click on its picture does, with the board
    // focused (the board has its own use for the arrows, Page Down and
    // letters); a disabled picture or another key does nothing to the draw.
    void drawKeys()
    {
        QFETCH(Situation, situation);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, pictureEnabled);
        QFETCH(bool, acts);
        TestingDrawWindow &w = window();

        STEP(reach(*driver, situation));
        QCOMPARE(pictureOf(w, key)->isEnabled(), pictureEnabled);
        STEP(focusBoard());
        const QModelIndex current = w.numberBoard->currentIndex();
        const DrawState before = DrawState::of(*driver);

        press(key, modifiers);
        const DrawState after = DrawState::of(*driver);

        if (!acts) {
            COMPARE_STATE(after, before);
            return;
        }
        // The same situation in a second window, where the picture is clicked.
        WindowDriver twin;
        twin.soundOff();
        QVERIFY(twin.show());
        STEP(reach(twin, situation));
        STEP(twin.click(pictureOf(twin.w, key)));
        const DrawState clicked = DrawState::of(twin);
        QVERIFY2(!(clicked == before), "the click changed nothing: the row tests nothing");
        COMPARE_STATE(after, clicked);
        // The key was the picture's only.
        const QString used = boardUsed(w, current);
        QVERIFY2(used.isEmpty(), qPrintable(used));
        twin.verifyNoErrorBox();
    }

    void disabledPictureLeavesTheKeyToTheBoard_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Right arrow") << Qt::Key_Right;
        QTest::newRow("Page Down") << Qt::Key_PageDown;
    }

    void disabledPictureLeavesTheKeyToTheBoard()
    {
        QFETCH(Qt::Key, key);
        TestingDrawWindow &w = window();
        STEP(reach(*driver, Situation::Pausing));
        QVERIFY(!w.playPicture->isEnabled());
        STEP(focusBoard());
        w.numberBoard->setCurrentCell(0, 0);
        press(key);
        QVERIFY2(w.numberBoard->currentIndex() != w.numberBoard->model()->index(0, 0),
                 "the board's current cell stayed where it was");
    }

    void keysWhileTyping_data()
    {
        QTest::addColumn<bool>("titleField");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("text");     // the field's text afterwards
        QTest::addColumn<int>("cursor");       // its cursor afterwards, -1: not looked at

        // The field holds "45" with the cursor before the 4, and the key's
        // picture is enabled (the pause picture never is while the title
        // field is on screen: the options panel disables it). The remote's
        // keys that type no character act in a field (tst_keytable).
        for (const bool title : {true, false}) {
            const char *field = title ? "title field" : "board cell";
            QTest::addRow("%s, Right arrow", field) << title << Qt::Key_Right << "45" << 1;
            QTest::addRow("%s, B", field) << title << Qt::Key_B << "b45" << 1;
            QTest::addRow("%s, period", field) << title << Qt::Key_Period << ".45" << 1;
            QTest::addRow("%s, V", field) << title << Qt::Key_V << "v45" << 1;
            QTest::addRow("%s, R", field) << title << Qt::Key_R << "r45" << 1;
        }
    }

    // While text is typed, every key that types a character is the text's,
    // and the arrows: no draw, no pause.
    void keysWhileTyping()
    {
        QFETCH(bool, titleField);
        QFETCH(Qt::Key, key);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        TestingDrawWindow &w = window();
        const bool playKey = pictureOf(w, key) == w.playPicture;

        QPointer<QLineEdit> field;
        if (titleField) {
            STEP(reach(*driver, Situation::OptionsOpenWithPlay));
            QVERIFY(w.playPicture->isEnabled());
            w.titleField->setText(QStringLiteral("45"));
            w.titleField->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), w.titleField);
            w.titleField->setCursorPosition(0);
            field = w.titleField;
        } else {
            STEP(reach(*driver, playKey ? Situation::WaitingForPlay : Situation::Pausing));
            QVERIFY(pictureOf(w, key)->isEnabled());
            STEP(editCell45(field));
        }
        const DrawState before = DrawState::of(*driver);

        press(key);
        support::flushEvents();

        COMPARE_STATE(DrawState::of(*driver), before);
        QVERIFY(w.cardCheckPanel->isHidden());
        const QString now = field ? field->text() : w.numberBoard->item(4, 4)->text();
        QCOMPARE(now, text);
        if (cursor >= 0 && field)
            QCOMPARE(field->cursorPosition(), cursor);
    }

    // Space on a focused button presses it, as before.
    void spaceStillPressesTheFocusedButton()
    {
        TestingDrawWindow &w = window();
        w.closeButton->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.closeButton);
        press(Qt::Key_Space);
        QVERIFY(w.optionsPanel->isHidden());
        QVERIFY(w.playPicture->isEnabled());
    }

    void fullScreen_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<Qt::Key>("enterKey");
        QTest::addColumn<Qt::KeyboardModifiers>("enterModifiers");
        QTest::addColumn<Qt::Key>("leaveKey");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("from the normal window, out with Escape") << false << Qt::Key_F11 << none << Qt::Key_Escape;
        QTest::newRow("from the normal window, out with F11") << false << Qt::Key_F11 << none << Qt::Key_F11;
        QTest::newRow("from the maximised window, out with Escape") << true << Qt::Key_F11 << none << Qt::Key_Escape;
        QTest::newRow("from the maximised window, out with F11") << true << Qt::Key_F11 << none << Qt::Key_F11;
        // A remote's "slideshow" button sends F5 (or Shift+F5), then Escape.
        QTest::newRow("F5 from the normal window, out with Escape") << false << Qt::Key_F5 << none << Qt::Key_Escape;
        QTest::newRow("Shift+F5 from the normal window, out with Escape")
            << false << Qt::Key_F5 << Qt::KeyboardModifiers(Qt::ShiftModifier) << Qt::Key_Escape;
        QTest::newRow("F5 from the maximised window, out with Escape") << true << Qt::Key_F5 << none << Qt::Key_Escape;
    }

    // F11, F5 or Shift+F5 fill the screen and lay the board out to it;
    // Escape or F11 give back the window as it was, normal or maximised, and
    // its layout. F5 in full screen stays there.
    void fullScreen()
    {
        QFETCH(bool, maximised);
        QFETCH(Qt::Key, enterKey);
        QFETCH(Qt::KeyboardModifiers, enterModifiers);
        QFETCH(Qt::Key, leaveKey);
        TestingDrawWindow &w = window();
        if (maximised) {
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            QTRY_VERIFY(w.size() != QSize(975, 535));
            support::flushEvents();
        }
        const QRect before = w.geometry();
        STEP(verifyBoardLaidOutTo(before.size()));
        STEP(focusBoard());

        press(enterKey, enterModifiers);
        STEP(waitForFullScreen(true));
        STEP(verifyBoardLaidOutTo(w.screen()->geometry().size()));
        if (enterKey == Qt::Key_F5) {
            press(enterKey, enterModifiers);
            support::flushEvents();
            QVERIFY(w.isFullScreen());
        }

        press(leaveKey);
        STEP(waitForFullScreen(false));
        QTRY_COMPARE(w.isMaximized(), maximised);
        QTRY_COMPARE(w.geometry(), before);
        STEP(verifyBoardLaidOutTo(before.size()));
    }

    // A held F11 repeats its key press: the window goes into full screen
    // once and does not flicker in and out.
    void heldF11TogglesOnce()
    {
        TestingDrawWindow &w = window();
        press(Qt::Key_F11);
        STEP(waitForFullScreen(true));
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(w.windowHandle(), &repeat);
        }
        support::flushEvents();
        QVERIFY(w.isFullScreen());
    }

    void escapeOutsideFullScreen_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal window") << false;
        QTest::newRow("maximised window") << true;
    }

    void escapeOutsideFullScreen()
    {
        QFETCH(bool, maximised);
        TestingDrawWindow &w = window();
        if (maximised) {
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            QTRY_VERIFY(w.size() != QSize(975, 535));
        }
        support::flushEvents();
        const Qt::WindowStates state = w.windowState();
        const QRect geometry = w.geometry();
        STEP(focusBoard());

        press(Qt::Key_Escape);
        support::flushEvents();

        QCOMPARE(w.windowState(), state);
        QCOMPARE(w.geometry(), geometry);
    }

    // In full screen, Escape in a board cell being edited gives the cell its
    // text back and ends the edit; only the next Escape leaves full screen.
    void escapeEndsACellEditFirst()
    {
        TestingDrawWindow &w = window();
        STEP(reach(*driver, Situation::WaitingForPlay));
        press(Qt::Key_F11);
        STEP(waitForFullScreen(true));
        QPointer<QLineEdit> editor;
        STEP(editCell45(editor));
        press(Qt::Key_7);
        QCOMPARE(editor->text(), QStringLiteral("745"));

        press(Qt::Key_Escape);
        support::flushEvents();
        QVERIFY(!isEditingText(QApplication::focusWidget()));
        QCOMPARE(w.numberBoard->item(4, 4)->text(), QStringLiteral("45"));
        QVERIFY(w.isFullScreen());

        press(Qt::Key_Escape);
        STEP(waitForFullScreen(false));
    }

    // In full screen, Escape in the error box closes the box; the window
    // stays in full screen.
    void escapeClosesTheErrorBoxFirst()
    {
        TestingDrawWindow &w = window();
        press(Qt::Key_F11);
        STEP(waitForFullScreen(true));
        w.runAsEvent([] { throw std::runtime_error("Panne de test"); });
        QMessageBox *box = driver->errorBox();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));

        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!driver->errorBox());
        support::flushEvents();
        QVERIFY(w.isFullScreen());
    }

    void cardCheckKey_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("opens");
        QTest::newRow("V") << Qt::KeyboardModifiers(Qt::NoModifier) << false << true;
        QTest::newRow("Shift+V") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << true;
        QTest::newRow("Ctrl+V") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << false;
        QTest::newRow("Alt+V") << Qt::KeyboardModifiers(Qt::AltModifier) << false << false;
        QTest::newRow("V held: its repeats") << Qt::KeyboardModifiers(Qt::NoModifier) << true << false;
    }

    // V opens the card check, with the board focused, during an automatic
    // draw: it is paused as by the pause picture.
    void cardCheckKey()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, held);
        QFETCH(bool, opens);
        TestingDrawWindow &w = window();
        STEP(reach(*driver, Situation::Pausing));
        STEP(focusBoard());
        const QModelIndex current = w.numberBoard->currentIndex();
        const DrawState before = DrawState::of(*driver);
        if (held) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_V, modifiers, QStringLiteral("v"), true);
            QCoreApplication::sendEvent(w.windowHandle(), &repeat);
            support::flushEvents();
        } else {
            press(Qt::Key_V, modifiers);
        }
        QCOMPARE(w.cardCheckPanel->isVisible(), opens);
        if (!opens) {
            COMPARE_STATE(DrawState::of(*driver), before);
            return;
        }
        QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
        // The same as the pause picture's click, in a second window.
        WindowDriver twin;
        twin.soundOff();
        QVERIFY(twin.show());
        STEP(reach(twin, Situation::Pausing));
        STEP(twin.click(twin.w.pausePicture));
        COMPARE_STATE(DrawState::of(*driver), DrawState::of(twin));
        const QString used = boardUsed(w, current);
        QVERIFY2(used.isEmpty(), qPrintable(used));
        // Escape closes the check; a second one is the window's again.
        press(Qt::Key_Escape);
        QVERIFY(w.cardCheckPanel->isHidden());
        twin.verifyNoErrorBox();
    }

    void repeatKey_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<int>("said"); // the number whose voice is asked for; 0: none
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("number on the ball") << "displaying" << Qt::Key_R << none << true << 1;
        QTest::newRow("Shift+R, waiting for the next")
            << "pausing" << Qt::Key_R << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << 1;
        QTest::newRow("sound box not ticked") << "displaying" << Qt::Key_R << none << false << 0;
        QTest::newRow("no number taken") << "start" << Qt::Key_R << none << true << 0;
        QTest::newRow("ball turning") << "turning" << Qt::Key_R << none << true << 0;
        QTest::newRow("Ctrl+R") << "displaying" << Qt::Key_R << Qt::KeyboardModifiers(Qt::ControlModifier) << true << 0;
        QTest::newRow("Alt+R") << "displaying" << Qt::Key_R << Qt::KeyboardModifiers(Qt::AltModifier) << true << 0;
        // A remote's "previous".
        QTest::newRow("Page Up, number on the ball") << "displaying" << Qt::Key_PageUp << none << true << 1;
        QTest::newRow("Page Up, waiting for the next") << "pausing" << Qt::Key_PageUp << none << true << 1;
        QTest::newRow("Page Up, ball turning") << "turning" << Qt::Key_PageUp << none << true << 0;
        QTest::newRow("Ctrl+Page Up") << "displaying" << Qt::Key_PageUp << Qt::KeyboardModifiers(Qt::ControlModifier)
                                      << true << 0;
    }

    // R or Page Up asks the voice for the latest number again and changes nothing of
    // the draw. The window's program folder here has no recordings: asking
    // for one shows the missing file's error, with that file asked for.
    void repeatKey()
    {
        QFETCH(QString, situation);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, soundOn);
        QFETCH(int, said);
        TestingDrawWindow &w = window();
        WindowDriver &d = *driver;
        if (situation != QLatin1String("start")) {
            STEP(d.startDraw());
            STEP(d.finishTurn());
        }
        if (situation == QLatin1String("pausing") || situation == QLatin1String("turning"))
            STEP(d.showNumberToTheEnd());
        if (situation == QLatin1String("turning")) {
            STEP(d.tickPause(d.pauseSeconds()));
            QVERIFY(w.ballRotation->isRunning());
        }
        w.soundBox->setChecked(soundOn);
        STEP(focusBoard());
        const DrawState before = DrawState::of(d);
        press(key, modifiers);
        support::flushEvents();
        if (said == 0) {
            QCOMPARE(d.errorBox(), nullptr);
            QCOMPARE(d.voice().asked(), QString());
        } else {
            QCOMPARE(d.takeErrorBox(), QStringLiteral("Fichier introuvable."));
            QCOMPARE(d.voice().asked(), d.soundFile(said));
        }
        COMPARE_STATE(DrawState::of(d), before);
    }

    // The card's field leaves the remote its keys: Page Down plays, B then
    // pauses, and none of B, ".", R, S or V is typed into the card.
    void cardFieldLeavesTheRemoteItsKeys()
    {
        TestingDrawWindow &w = window();
        STEP(reach(*driver, Situation::Displaying));
        press(Qt::Key_V);
        QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
        press(Qt::Key_7);
        press(Qt::Key_8);
        QVERIFY(w.playPicture->isEnabled());

        press(Qt::Key_PageDown);
        QVERIFY(w.ballRotation->isRunning());
        QVERIFY(w.pausePicture->isEnabled());
        press(Qt::Key_B);
        QVERIFY(!w.pausePicture->isEnabled());
        QVERIFY(w.playPicture->isEnabled());
        for (const Qt::Key key : {Qt::Key_B, Qt::Key_Period, Qt::Key_R, Qt::Key_S, Qt::Key_V})
            press(key);
        support::flushEvents();
        QCOMPARE(QApplication::focusWidget(), w.cardField);
        QCOMPARE(w.cardField->text(), QStringLiteral("78"));
        // What a card is typed with is still the field's.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Comma, Qt::Key_1, Qt::Key_Slash, Qt::Key_Asterisk, Qt::Key_N})
            press(key);
        QCOMPARE(w.cardField->text(), QStringLiteral("78 ,1/*n"));
    }

    void cageEntryWaitsUnderTheCardCheck_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("closed with Escape") << true;
        QTest::newRow("closed with its Fermer") << false;
    }

    // A ball half typed in the cage's entry when a card is claimed comes
    // back as typed when the check closes, and is called from there.
    void cageEntryWaitsUnderTheCardCheck()
    {
        QFETCH(bool, byEscape);
        TestingDrawWindow &w = window();
        STEP(driver->clickBox(w.cageRadio));
        STEP(driver->click(w.closeButton));
        STEP(focusBoard());
        press(Qt::Key_3);
        QTRY_COMPARE(QApplication::focusWidget(), w.cageField);
        QCOMPARE(w.cageField->text(), QStringLiteral("3"));

        press(Qt::Key_V);
        QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
        QVERIFY(w.cageBand->isHidden());
        if (byEscape)
            press(Qt::Key_Escape);
        else
            STEP(driver->click(w.cardCloseButton));
        QVERIFY(w.cardCheckPanel->isHidden());
        QVERIFY(w.cageBand->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w.cageField);
        QCOMPARE(w.cageField->text(), QStringLiteral("3"));

        press(Qt::Key_4);
        press(Qt::Key_Return);
        QCOMPARE(driver->drawn(), QStringList{QStringLiteral("34")});
    }

    // In full screen, the first Escape closes an open card check and the
    // window stays full screen; the next leaves full screen.
    void escapeClosesTheCardCheckBeforeFullScreen()
    {
        TestingDrawWindow &w = window();
        press(Qt::Key_F11);
        STEP(waitForFullScreen(true));
        press(Qt::Key_V);
        QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
        press(Qt::Key_Escape);
        QVERIFY(w.cardCheckPanel->isHidden());
        support::flushEvents();
        QVERIFY(w.isFullScreen());
        press(Qt::Key_Escape);
        STEP(waitForFullScreen(false));
    }

    // In full screen the pointer hides after 3 s without a move and comes
    // back at the next move; out of full screen it never hides.
    void pointerHidesInFullScreen()
    {
        TestingDrawWindow &w = window();
        WindowDriver &d = *driver;
        const auto hidden = [] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            return cursor && cursor->shape() == Qt::BlankCursor;
        };
        QTest::mouseMove(w.windowHandle(), QPoint(100, 200));
        d.clock().pass(10 * 1000);
        QVERIFY(!hidden());

        press(Qt::Key_F11);
        STEP(waitForFullScreen(true));
        QTest::mouseMove(w.windowHandle(), QPoint(120, 200));
        d.clock().pass(2900);
        QVERIFY(!hidden());
        d.clock().pass(200);
        QVERIFY(hidden());

        QTest::mouseMove(w.windowHandle(), QPoint(140, 220));
        QVERIFY(!hidden());
        d.clock().pass(2900);
        QVERIFY(!hidden());
        d.clock().pass(200);
        QVERIFY(hidden());

        press(Qt::Key_F11);
        STEP(waitForFullScreen(false));
        QVERIFY(!hidden());
        d.clock().pass(10 * 1000);
        QVERIFY(!hidden());
    }

    // The number that lands on the ball is the ball's accessible name, and
    // a screen reader hears of it then, and only then: not when "?" shows.
    void landedNumberIsToldToScreenReaders()
    {
        TestingDrawWindow &w = window();
        WindowDriver &d = *driver;
        const auto heardOfBall = [&w] {
            QStringList names;
            for (const NameChangeRecorder::Heard &h : NameChangeRecorder::heard()) {
                if (h.object == w.ballView)
                    names << h.name;
            }
            return names;
        };
        const auto ballName = [&w] {
            QAccessibleInterface *ball = QAccessible::queryAccessibleInterface(w.ballView);
            return ball ? ball->text(QAccessible::Name) : QString();
        };
        QCOMPARE(ballName(), QStringLiteral("Boule"));

        STEP(d.startDraw());
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QCOMPARE(heardOfBall(), QStringList());

        STEP(d.finishTurn());
        QCOMPARE(ballName(), QStringLiteral("Numéro tiré : 1"));
        QCOMPARE(heardOfBall(), QStringList{QStringLiteral("Numéro tiré : 1")});

        // The next turn shows "?" and tells nothing; its number does.
        STEP(d.showNumberToTheEnd());
        STEP(d.tickPause(d.pauseSeconds()));
        QCOMPARE(w.ballView->text(), QStringLiteral("?"));
        QCOMPARE(ballName(), QStringLiteral("Numéro tiré : 1"));
        QCOMPARE(heardOfBall().size(), 1);
        STEP(d.finishTurn());
        QCOMPARE(heardOfBall(), (QStringList{QStringLiteral("Numéro tiré : 1"), QStringLiteral("Numéro tiré : 2")}));

        // A new draw has drawn nothing: the ball is the ball again.
        STEP(d.click(w.optionsPicture));
        STEP(d.click(w.newDrawButton));
        QCOMPARE(ballName(), QStringLiteral("Boule"));
        QCOMPARE(heardOfBall().size(), 3);
        QCOMPARE(heardOfBall().last(), QStringLiteral("Boule"));
    }
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
