#pragma once

// Drives one Kalvora 90 window the way the room's operator and the clock do:
// clicks that go through the window system, as the mouse's do (hit-testing
// and modality apply), and the clock's ticks and the rotation's end handed
// to the window by the test. By default the window's timers and Qt's
// animations run on the stepped clock: nothing moves while the test waits
// for something else (a window shown, a key delivered), and time passes
// only through the clock. The benchmarks drive it on the real clock.
//
// A step that cannot be taken (a control not on screen, no rotation to
// finish) fails the running test, or ends a benchmark (check.h).

#include "check.h"
#include "listeningvoice.h"
#include "scriptedrandom.h"
#include "steppedclock.h"
#include "timeouts.h"

// The window and the types of its controls, for the tests that reach them.
#include <testingdrawwindow.h>
#include "ball/ballrotation.h"
#include "ball/ballview.h"
#include "sound/numbersound.h"
#include "look/picturebutton.h"
#include "look/rectangleshape.h"
#include "parts/secondsfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kalvora::ui;

namespace support {

enum class Sounds {
    None,   // a scratch program folder without numeros/: a sound asked for shows as an error box
    Copied, // a scratch program folder with the build's 90 sounds, which the test may break
    Build,  // the build's own numeros/ beside this program, as the program finds its own
};

enum class Clock {
    Stepped, // the window's timers and Qt's animations run on the stepped clock
    Real,    // Qt's clock, as in the program
};

// Whether a fault was reported: then an error box may be up, and the ball
// may show the number whose sound could not be found, still in the basket.
enum class Reported { Nothing, Fault };

class WindowDriver
{
public:
    struct Setup
    {
        // The deal of every new draw; empty: the program's own shuffle.
        kalvora::test::ScriptedRandom::Rule deal = kalvora::test::smallestFirst();
        Sounds sounds = Sounds::None;
        Clock clock = Clock::Stepped;
    };

    explicit WindowDriver(Setup setup);
    WindowDriver();
    ~WindowDriver();
    WindowDriver(const WindowDriver &) = delete;
    WindowDriver &operator=(const WindowDriver &) = delete;

private:
    QTemporaryDir m_program;
    // The folder whose numeros/ the window's voice takes the recordings from.
    QString m_programDir;
    std::shared_ptr<SteppedClock> m_clock; // null on the real clock
    kalvora::test::ScriptedRandom *m_random = nullptr; // owned by the window; null for the program's shuffle
    ListeningVoice *m_voice;                           // owned by the window
    std::unique_ptr<TestingDrawWindow> m_window;
    bool m_sounds = false;
    std::vector<int> m_dealBroughtBack;
    int m_dealBroughtBackAt = -1; // the source's reseeds when it came back

public:
    TestingDrawWindow &w;

    // The stepped clock (Clock::Stepped only).
    SteppedClock &clock()
    {
        Q_ASSERT(m_clock);
        return *m_clock;
    }
    // The scripted source of the deals (not for the program's shuffle).
    kalvora::test::ScriptedRandom &random()
    {
        Q_ASSERT(m_random);
        return *m_random;
    }

    // The window's voice, with what the draw asked of it last.
    const ListeningVoice &voice() const { return *m_voice; }
    // Where the window looks for its sounds, and the file of one number.
    QString programDir() const { return m_programDir; }
    QString soundFile(int number) const;
    // Whether the window's numeros/ folder holds the 90 sounds (never with
    // Sounds::None; with the others, when the build made them).
    bool hasSounds() const { return m_sounds; }

    // The window goes away now, with everything it started; `w` is gone too.
    void deleteWindow();

    bool show();
    // Shown and the active window, as for keys typed by the operator.
    bool showActive();
    void soundOff();

    // A left click where the operator can reach, delivered to the window
    // under the pointer: the control must be on screen (a disabled one is
    // clicked all the same and must not react). At its centre by default.
    void click(QWidget *control);
    void click(QWidget *control, QPoint at);
    // Check boxes and radios react to a click on their box or their text,
    // not on the empty end of their row.
    void clickBox(QAbstractButton *box);

    // "-" or "+" clicked |steps| times on a seconds field (options shown).
    void stepField(SecondsField *field, int steps);
    // A seconds field down to 1 with its "-" (options shown).
    void secondsDownToOne(SecondsField *field);
    // The display and the pause seconds both (automatic draw selected).
    void secondsDownToOne();
    int displaySeconds() const;
    int pauseSeconds() const;

    // The end of the ball's turn, as the rotation delivers it.
    void finishTurn();
    // Ticks of a running countdown, each as its timer delivers it.
    void tickDisplay(int ticks = 1);
    void tickPause(int ticks = 1);

    // The whole display countdown of the number on the ball.
    void showNumberToTheEnd();
    // From a turning ball: its number is taken and shown for the display
    // seconds; in an automatic draw the pause countdown then runs to the next
    // turn, which is left running.
    void revealOne();
    // "Fermer" and play: the first turn runs.
    void startDraw();
    // Options, "Nouveau tirage", "Fermer": a new draw waits for play.
    void newDraw();
    // An automatic draw from the start until `count` numbers are taken; the
    // last of them is left on the ball with its display countdown running.
    void drawAutomatically(int count);
    // A manual draw from the start: `count` numbers taken, each shown to the
    // end of its display countdown.
    void drawManually(int count);

    QStringList drawn() const;

    // The order the basket's draw was dealt in: the latest deal's, or the
    // one a Ctrl+Z after "Nouveau tirage" brought back (dealBroughtBack),
    // until the next deal.
    std::vector<int> dealtOrder() const;
    void dealBroughtBack(std::vector<int> deal);

    QMessageBox *errorBox() const;
    // The one error box the test expects, whatever it says; it is gone
    // afterwards. Returns its text.
    QString takeErrorBox();
    // The error box, with this text, closed by its OK button.
    void closeErrorBox(const QString &expectedText);
    // For cleanup(): an error box nobody expected fails the test.
    void verifyNoErrorBox();

    // What must hold between any two events, whatever came before: every
    // number is there, in the order the latest new draw dealt, and the
    // controls agree with the draw. Returns what is broken, or an empty text.
    QString broken(Reported reported = Reported::Nothing) const;
};

// The size, in device-independent pixels (1/96 inch), at which the board
// paints its numbers with the window's current row height.
float paintedTextSize(TestingDrawWindow &w);

} // namespace support

// Every number is still there, in the dealt order, and the controls agree.
#define VERIFY_WHOLE(driver, ...)                                                                                      \
    do {                                                                                                               \
        const QString broken = (driver).broken(__VA_ARGS__);                                                           \
        QVERIFY2(broken.isEmpty(), qPrintable(broken));                                                                \
    } while (false)
