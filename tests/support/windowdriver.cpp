#include "windowdriver.h"

#include "buildsounds.h"
#include "timeouts.h"

#include "ball/ballrotation.h"
#include "ball/ballview.h"
#include "sound/numbersound.h"
#include "look/picturebutton.h"
#include "look/rectangleshape.h"
#include "parts/secondsfield.h"

#include <engine/draw.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace kalvora::ui;

namespace support {

using kalvora::test::ScriptedRandom;

// The random source and the voice are made as plain pointers because the window takes ownership of
// both, while the driver still has to ask them things later. Without a deal m_random stays null,
// and broken() then has no expected order to compare with.
WindowDriver::WindowDriver(Setup setup)
    : m_programDir(setup.sounds == Sounds::Build ? QCoreApplication::applicationDirPath() : m_program.path())
    , m_clock(setup.clock == Clock::Stepped ? SteppedClock::shared() : nullptr)
    , m_random(setup.deal ? new ScriptedRandom(std::move(setup.deal)) : nullptr)
    , m_voice(new ListeningVoice(m_programDir))
    , m_window(std::make_unique<TestingDrawWindow>(std::unique_ptr<kalvora::RandomSource>(m_random),
                                                   std::unique_ptr<kalvora::Voice>(m_voice)))
    , w(*m_window)
{
    switch (setup.sounds) {
    case Sounds::None:
        break;
    case Sounds::Copied:
        m_sounds = copySounds(m_program.path());
        break;
    case Sounds::Build:
        // The program's own folder, where the build put its sounds.
        m_sounds = !buildSoundFolder().isEmpty();
        break;
    }
    // With the real clock these three timers keep ticking by themselves. tickDisplay() and
    // tickPause() work in both cases, since SteppedClock::tick() also serves timers that are not
    // held.
    if (m_clock) {
        m_clock->hold(w.displayCountdown);
        m_clock->hold(w.pauseCountdown);
        m_clock->hold(w.pointerTimer);
    }
}

WindowDriver::WindowDriver()
    : WindowDriver(Setup{})
{
}

WindowDriver::~WindowDriver() = default;

QString WindowDriver::soundFile(int number) const
{
    return NumberSound::soundPath(programDir(), QString::number(number));
}

void WindowDriver::deleteWindow()
{
    m_window.reset();
}

bool WindowDriver::show()
{
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

bool WindowDriver::showActive()
{
    if (!show())
        return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

void WindowDriver::soundOff()
{
    // Set directly rather than clicked, so it works while the options panel is hidden; the box
    // still emits its signals when its state changes.
    w.soundBox->setChecked(false);
}

void WindowDriver::click(QWidget *control)
{
    click(control, control->rect().center());
}

void WindowDriver::click(QWidget *control, QPoint at)
{
    SUPPORT_CHECK(control->isVisible(), control->objectName() + QStringLiteral(" is not on screen"));
    QWidget *window = control->window();
    // The event goes to the top-level window, not to the control, so Qt finds the receiver by
    // position as it does for a real mouse. A widget lying over the control would get the click
    // instead.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
}

// Check boxes and radio buttons react only around their mark and label, so in a box wider than its
// text the centre can miss. This point lies near the left edge, at half height.
void WindowDriver::clickBox(QAbstractButton *box)
{
    click(box, QPoint(8, box->height() / 2));
}

void WindowDriver::stepField(SecondsField *field, int steps)
{
    // The buttons share the field's prefix: "displaySecondsField" without its last 12 characters
    // is "display", which gives "displayPlusButton" or "displayMinusButton".
    const QString role = field->objectName().chopped(QStringLiteral("SecondsField").size());
    auto *button = field->findChild<StepButton *>(role + (steps > 0 ? QStringLiteral("PlusButton") : QStringLiteral("MinusButton")));
    SUPPORT_CHECK(button, field->objectName() + QStringLiteral(" has no button to step it"));
    for (int i = 0; i < std::abs(steps); ++i)
        STEP(click(button));
}

void WindowDriver::secondsDownToOne(SecondsField *field)
{
    // A field reading 5 gives -4, so four clicks on minus; one reading 1 gets no click. The check
    // after it proves that each click moved the value by one.
    STEP(stepField(field, 1 - field->text().toInt()));
    SUPPORT_CHECK(field->text() == QLatin1String("1"),
                  QStringLiteral("%1 reads %2, not 1").arg(field->objectName(), field->text()));
}

void WindowDriver::secondsDownToOne()
{
    STEP(secondsDownToOne(w.displaySecondsField));
    STEP(secondsDownToOne(w.pauseSecondsField));
}

int WindowDriver::displaySeconds() const
{
    return w.displaySecondsField->text().toInt();
}

int WindowDriver::pauseSeconds() const
{
    return w.pauseSecondsField->text().toInt();
}

void WindowDriver::finishTurn()
{
    SUPPORT_CHECK(w.ballRotation->isRunning(), QStringLiteral("no turn of the ball to finish"));
    // The run ends as the clock would end it: past its delay, then past its
    // turn, without waiting for either.
    auto *run = w.ballRotation->findChild<QAbstractAnimation *>();
    SUPPORT_CHECK(run, QStringLiteral("the rotation has no run"));
    // The second jump is made only if the first left the run going. An animation signals its end
    // from within setCurrentTime(), so handlers connected directly have run before the check
    // below.
    for (int step = 0; step < 2 && run->state() == QAbstractAnimation::Running; ++step)
        run->setCurrentTime(run->currentTime() + BallRotation::DelayMs + BallRotation::TurnMs);
    SUPPORT_CHECK(!w.ballRotation->isRunning(), QStringLiteral("the ball turns on after its turn's end"));
}

void WindowDriver::tickDisplay(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        // Checked before each tick, so a countdown that stops early is reported at the first tick
        // it misses: one that stops at its third tick fails as "display tick 4".
        SUPPORT_CHECK(w.displayCountdown->isActive(), QStringLiteral("display tick %1: displayCountdown is stopped").arg(i + 1));
        SteppedClock::tick(w.displayCountdown);
    }
}

void WindowDriver::tickPause(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        SUPPORT_CHECK(w.pauseCountdown->isActive(), QStringLiteral("pause tick %1: pauseCountdown is stopped").arg(i + 1));
        SteppedClock::tick(w.pauseCountdown);
    }
}

void WindowDriver::showNumberToTheEnd()
{
    STEP(tickDisplay(displaySeconds()));
    SUPPORT_CHECK(w.ballPanel->isHidden(), QStringLiteral("the ball panel is still shown after the display seconds"));
}

void WindowDriver::revealOne()
{
    STEP(finishTurn());
    STEP(showNumberToTheEnd());
    // The pause countdown may be stopped here, as when no further turn follows by itself. If it
    // runs, this ends with the next turn under way, ready for another revealOne().
    if (w.pauseCountdown->isActive()) {
        STEP(tickPause(pauseSeconds()));
        SUPPORT_CHECK(w.ballRotation->isRunning(), QStringLiteral("the pause's end started no turn"));
    }
}

// The options panel must be open, since click() refuses a hidden "Fermer". Ends with the first
// turn still running.
void WindowDriver::startDraw()
{
    STEP(click(w.closeButton));
    SUPPORT_CHECK(w.playPicture->isEnabled(), QStringLiteral("\"Fermer\" did not enable play"));
    STEP(click(w.playPicture));
    SUPPORT_CHECK(w.ballRotation->isRunning(), QStringLiteral("play started no turn"));
}

// Leaves the options panel closed, so startDraw(), which begins with a click on "Fermer", cannot
// follow directly: the panel has to be opened again first.
void WindowDriver::newDraw()
{
    STEP(click(w.optionsPicture));
    STEP(click(w.newDrawButton));
    STEP(click(w.closeButton));
    SUPPORT_CHECK(w.basket.count() == kalvora::BallCount,
                  QStringLiteral("%1 numbers in the basket after a new draw").arg(w.basket.count()));
    SUPPORT_CHECK(w.optionsPanel->isHidden(), QStringLiteral("the options panel stays open after \"Fermer\""));
}

// The last number is left on show. For a count of 3, startDraw() starts the first turn, two
// revealOne() calls finish turns one and two and start the next, and the last finishTurn() ends
// the third. Needs a count of at least 1 and an empty drawn list, because the check compares the
// whole list.
void WindowDriver::drawAutomatically(int count)
{
    STEP(startDraw());
    for (int i = 1; i < count; ++i)
        STEP(revealOne());
    STEP(finishTurn());
    SUPPORT_CHECK(w.drawnList.count() == count, QStringLiteral("%1 numbers drawn, not %2").arg(w.drawnList.count()).arg(count));
}

// Each number needs its own click on play, and its display seconds run out before the next one, so
// unlike drawAutomatically() this ends with the ball panel hidden.
void WindowDriver::drawManually(int count)
{
    STEP(clickBox(w.manualRadio));
    STEP(click(w.closeButton));
    for (int i = 0; i < count; ++i) {
        STEP(click(w.playPicture));
        STEP(finishTurn());
        STEP(showNumberToTheEnd());
    }
    SUPPORT_CHECK(w.drawnList.count() == count, QStringLiteral("%1 numbers drawn, not %2").arg(w.drawnList.count()).arg(count));
}

QStringList WindowDriver::drawn() const
{
    QStringList lines;
    for (int number : w.drawnList.numbers())
        lines << QString::number(number);
    return lines;
}

QMessageBox *WindowDriver::errorBox() const
{
    return w.findChild<QMessageBox *>(QStringLiteral("ErrorBox"), Qt::FindDirectChildrenOnly);
}

QString WindowDriver::takeErrorBox()
{
    QMessageBox *box = errorBox();
    if (!box)
        return QStringLiteral("<no error box>");
    const QString text = box->text();
    delete box;
    return text;
}

void WindowDriver::closeErrorBox(const QString &expectedText)
{
    QMessageBox *box = errorBox();
    SUPPORT_CHECK(box, QStringLiteral("no error box"));
    SUPPORT_CHECK(box->text() == expectedText,
                  QStringLiteral("the error box says \"%1\", not \"%2\"").arg(box->text(), expectedText));
    SUPPORT_CHECK(box->windowTitle() == QLatin1String("Erreur"),
                  QStringLiteral("the error box's title is \"%1\"").arg(box->windowTitle()));
    SUPPORT_CHECK(box->windowModality() == Qt::WindowModal, QStringLiteral("the error box is not window-modal"));
    // The pointer turns null only when the box is destroyed, so a box that OK merely hides fails
    // the wait below. `box` itself must not be used after the click.
    const QPointer<QMessageBox> gone(box);
    STEP(click(box->button(QMessageBox::Ok)));
    SUPPORT_CHECK(QTest::qWaitFor([&gone] { return gone.isNull(); }, WaitTimeoutMs),
                  QStringLiteral("the error box is still there after its OK"));
}

void WindowDriver::verifyNoErrorBox()
{
    const QMessageBox *box = errorBox();
    SUPPORT_CHECK(!box, QStringLiteral("unexpected error box: ") + (box ? box->text() : QString()));
}

std::vector<int> WindowDriver::dealtOrder() const
{
    Q_ASSERT(m_random);
    if (m_dealBroughtBackAt == m_random->reseeds())
        return m_dealBroughtBack;
    return m_random->dealtOrder();
}

void WindowDriver::dealBroughtBack(std::vector<int> deal)
{
    m_dealBroughtBack = std::move(deal);
    m_dealBroughtBackAt = m_random->reseeds();
}

QString WindowDriver::broken(Reported reported) const
{
    const kalvora::DrawState state = w.state();
    const std::vector<int> order = w.draw().basket().order();
    const std::vector<int> expected = m_random ? dealtOrder() : std::vector<int>();

    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        if (sorted.size() != kalvora::BallCount || sorted[static_cast<std::size_t>(n - 1)] != n)
            return QStringLiteral("the drawn list and the basket are not a permutation of 1..90 (%1 numbers)")
                .arg(order.size());
    }
    // The basket keeps the deal's order, whatever was called from the
    // hall's cage or put back; the drawn list is in the deal's order too
    // when nothing was.
    const std::size_t drawnCount = static_cast<std::size_t>(w.drawnList.count());
    std::vector<int> dealtLeft;
    for (int number : expected)
        if (std::find(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(drawnCount), number)
            == order.begin() + static_cast<std::ptrdiff_t>(drawnCount))
            dealtLeft.push_back(number);
    if (!expected.empty() && !std::equal(order.begin() + static_cast<std::ptrdiff_t>(drawnCount), order.end(),
                                         dealtLeft.begin(), dealtLeft.end()))
        return QStringLiteral("the basket is not in the order of the last new draw");

    const int remaining = w.basket.count();
    if (remaining == 0 && w.playPicture->isEnabled())
        return QStringLiteral("the play picture is enabled on an empty basket");

    const QString status = w.statusText->text();
    const QString countText = QStringLiteral("Reste dans le panier %1 numéros").arg(remaining);
    const bool over = status == QStringLiteral("Tirage terminé");
    if (status != countText && !(over && remaining == 0))
        return QStringLiteral("status text \"%1\" with %2 numbers in the basket").arg(status).arg(remaining);

    if (!w.displayCountdown->isActive() && state.display.ticks != 0)
        return QStringLiteral("display count %1 with the display countdown stopped").arg(state.display.ticks);
    if (!w.optionsPanel->isHidden() && w.pausePicture->isEnabled())
        return QStringLiteral("the pause picture is enabled with the options panel shown");

    // The ball shows "?" while it turns, and afterwards the latest number
    // (or, when its sound could not be found, the number still to take).
    const QString ball = w.ballView->text();
    if (w.ballRotation->isRunning() && ball != QLatin1String("?"))
        return QStringLiteral("the ball shows \"%1\" while it turns").arg(ball);
    const bool latest = !w.latestNumber().isEmpty() && ball == w.latestNumber();
    const bool next = reported == Reported::Fault && !w.basket.isEmpty() && ball == QString::number(w.basket.at(0));
    // A ball taken back from the cage leaves its number on the hidden panel,
    // where nobody sees it.
    if (ball != QLatin1String("?") && !latest && !next && w.ballPanel->isVisible())
        return QStringLiteral("the ball shows \"%1\", which is not the latest number drawn").arg(ball);

    if (reported == Reported::Nothing) {
        if (const QMessageBox *box = errorBox())
            return QStringLiteral("unexpected error box: ") + box->text();
    }
    return {};
}

float paintedTextSize(TestingDrawWindow &w)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The painted picture is thrown away. What counts is the font paintCell() leaves set on the
    // painter, so this works only as long as it does not restore the old one.
    w.numberBoard->paintCell(painter, 0, QRectF(0, 0, 200, 200), 0);
    const QFont font = painter.font();
    if (font.pixelSize() > 0)
        return static_cast<float>(font.pixelSize());
    // A font sized in points reports no pixel size, so its points are converted at 96 dots per
    // inch: 12 points give 16 pixels.
    return static_cast<float>(font.pointSizeF() * 96.0 / 72.0);
}

} // namespace support
