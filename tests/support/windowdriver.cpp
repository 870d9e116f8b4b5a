#include "windowdriver.h"

#include "buildsounds.h"
#include "timeouts.h"

#include <ballrotation.h>
#include <ballview.h>
#include <numbersound.h>
#include <picturebutton.h>
#include <rectangleshape.h>
#include <stepedit.h>

#include <basket.h>
#include <sequencer.h>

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

namespace support {

using kalvora::test::ScriptedRandom;

WindowDriver::WindowDriver(Setup setup)
    : m_clock(setup.clock == Clock::Stepped ? SteppedClock::shared() : nullptr)
    , m_random(setup.deal ? new ScriptedRandom(std::move(setup.deal)) : nullptr)
    , m_window(std::make_unique<TForm1>(std::unique_ptr<kalvora::RandomSource>(m_random)))
    , w(*m_window)
{
    switch (setup.sounds) {
    case Sounds::None:
        w.setProgramDir(m_program.path());
        break;
    case Sounds::Copied:
        w.setProgramDir(m_program.path());
        m_sounds = copySounds(m_program.path());
        break;
    case Sounds::Build:
        // The program's own folder, where the build put its sounds.
        m_sounds = !buildSoundFolder().isEmpty();
        break;
    }
    if (m_clock) {
        m_clock->hold(w.Timer1);
        m_clock->hold(w.Timerauto);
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

void WindowDriver::soundOff()
{
    w.CheckBox1->setChecked(false);
}

void WindowDriver::click(QWidget *control)
{
    click(control, control->rect().center());
}

void WindowDriver::click(QWidget *control, QPoint at)
{
    SUPPORT_CHECK(control->isVisible(), control->objectName() + QStringLiteral(" is not on screen"));
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
}

void WindowDriver::clickBox(QAbstractButton *box)
{
    click(box, QPoint(8, box->height() / 2));
}

void WindowDriver::stepField(StepEdit *field, int steps)
{
    EditButton *button = steps > 0 ? field->plusButton() : field->minusButton();
    for (int i = 0; i < std::abs(steps); ++i)
        STEP(click(button));
}

void WindowDriver::secondsDownToOne(StepEdit *field)
{
    STEP(stepField(field, 1 - field->text().toInt()));
    SUPPORT_CHECK(field->text() == QLatin1String("1"),
                  QStringLiteral("%1 reads %2, not 1").arg(field->objectName(), field->text()));
}

void WindowDriver::secondsDownToOne()
{
    STEP(secondsDownToOne(w.Edit1));
    STEP(secondsDownToOne(w.Edit2));
}

int WindowDriver::displaySeconds() const
{
    return w.Edit1->text().toInt();
}

int WindowDriver::pauseSeconds() const
{
    return w.Edit2->text().toInt();
}

void WindowDriver::finishTurn()
{
    SUPPORT_CHECK(w.FloatAnimation1->isRunning(), QStringLiteral("no turn of the ball to finish"));
    w.FloatAnimation1->finishNow();
    SUPPORT_CHECK(!w.FloatAnimation1->isRunning(), QStringLiteral("the ball turns on after its turn's end"));
}

void WindowDriver::tickDisplay(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        SUPPORT_CHECK(w.Timer1->isActive(), QStringLiteral("display tick %1: Timer1 is stopped").arg(i + 1));
        SteppedClock::tick(w.Timer1);
    }
}

void WindowDriver::tickPause(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        SUPPORT_CHECK(w.Timerauto->isActive(), QStringLiteral("pause tick %1: Timerauto is stopped").arg(i + 1));
        SteppedClock::tick(w.Timerauto);
    }
}

void WindowDriver::showNumberToTheEnd()
{
    STEP(tickDisplay(displaySeconds()));
    SUPPORT_CHECK(w.Rectangle8->isHidden(), QStringLiteral("the ball panel is still shown after the display seconds"));
}

void WindowDriver::revealOne()
{
    STEP(finishTurn());
    STEP(showNumberToTheEnd());
    if (w.Timerauto->isActive()) {
        STEP(tickPause(pauseSeconds()));
        SUPPORT_CHECK(w.FloatAnimation1->isRunning(), QStringLiteral("the pause's end started no turn"));
    }
}

void WindowDriver::startDraw()
{
    STEP(click(w.Button4));
    SUPPORT_CHECK(w.Image1->isEnabled(), QStringLiteral("\"Fermer\" did not enable play"));
    STEP(click(w.Image1));
    SUPPORT_CHECK(w.FloatAnimation1->isRunning(), QStringLiteral("play started no turn"));
}

void WindowDriver::newDraw()
{
    STEP(click(w.Image3));
    STEP(click(w.Button1));
    STEP(click(w.Button4));
    SUPPORT_CHECK(w.Memo3.count() == kalvora::BallCount,
                  QStringLiteral("%1 numbers in the basket after a new draw").arg(w.Memo3.count()));
    SUPPORT_CHECK(w.Rectangle9->isHidden(), QStringLiteral("the options panel stays open after \"Fermer\""));
}

void WindowDriver::drawAutomatically(int count)
{
    STEP(startDraw());
    for (int i = 1; i < count; ++i)
        STEP(revealOne());
    STEP(finishTurn());
    SUPPORT_CHECK(w.Memo1.count() == count, QStringLiteral("%1 numbers drawn, not %2").arg(w.Memo1.count()).arg(count));
}

void WindowDriver::drawManually(int count)
{
    STEP(clickBox(w.RadioButton2));
    STEP(click(w.Button4));
    for (int i = 0; i < count; ++i) {
        STEP(click(w.Image1));
        STEP(finishTurn());
        STEP(showNumberToTheEnd());
    }
    SUPPORT_CHECK(w.Memo1.count() == count, QStringLiteral("%1 numbers drawn, not %2").arg(w.Memo1.count()).arg(count));
}

QStringList WindowDriver::drawn() const
{
    QStringList lines;
    for (const std::string &line : w.Memo1.lines())
        lines << QString::fromStdString(line);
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

QString WindowDriver::broken(Reported reported) const
{
    const kalvora::Sequencer &seq = w.sequencer();
    const std::vector<int> order = seq.basket().order();
    const std::vector<int> expected = m_random ? m_random->dealtOrder() : std::vector<int>();

    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        if (sorted.size() != kalvora::BallCount || sorted[static_cast<std::size_t>(n - 1)] != n)
            return QStringLiteral("the drawn list and the basket are not a permutation of 1..90 (%1 numbers)")
                .arg(order.size());
    }
    if (!expected.empty() && order != expected)
        return QStringLiteral("the drawn list and the basket are not in the order of the last new draw");
    if (w.Memo2.count() != 0)
        return QStringLiteral("the shuffle pool holds %1 lines between events").arg(w.Memo2.count());

    const int remaining = w.Memo3.count();
    if (remaining == 0 && w.Image1->isEnabled())
        return QStringLiteral("the play picture is enabled on an empty basket");
    if (seq.AutoDraw != 0 && seq.AutoDraw != 1)
        return QStringLiteral("AutoDraw is %1").arg(seq.AutoDraw);

    const QString status = w.Label3->text();
    const QString countText = QString::fromStdString(kalvora::remainingText(remaining));
    const bool over = status == QString::fromUtf8(kalvora::DrawOverText);
    if (status != countText && !(over && remaining == 0))
        return QStringLiteral("status text \"%1\" with %2 numbers in the basket").arg(status).arg(remaining);

    if (!w.Timer1->isActive() && seq.DisplayTicks != 0)
        return QStringLiteral("display count %1 with the display countdown stopped").arg(seq.DisplayTicks);
    if (!w.Rectangle9->isHidden() && w.Image2->isEnabled())
        return QStringLiteral("the pause picture is enabled with the options panel shown");

    // The ball shows "?" while it turns, and afterwards the latest number
    // (or, when its sound could not be found, the number still to take).
    const QString ball = w.Viewport3D1->text();
    if (w.FloatAnimation1->isRunning() && ball != QLatin1String("?"))
        return QStringLiteral("the ball shows \"%1\" while it turns").arg(ball);
    const bool latest = !w.Memo1.isEmpty() && ball == QString::fromStdString(w.Memo1.at(w.Memo1.count() - 1));
    const bool next = reported == Reported::Fault && !w.Memo3.isEmpty() && ball == QString::fromStdString(w.Memo3.at(0));
    if (ball != QLatin1String("?") && !latest && !next)
        return QStringLiteral("the ball shows \"%1\", which is not the latest number drawn").arg(ball);

    if (reported == Reported::Nothing) {
        if (const QMessageBox *box = errorBox())
            return QStringLiteral("unexpected error box: ") + box->text();
    }
    return {};
}

float paintedTextSize(TForm1 &w)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    w.StringGrid1DrawColumnCell(painter, 0, QRectF(0, 0, 200, 200), 0);
    const QFont font = painter.font();
    if (font.pixelSize() > 0)
        return static_cast<float>(font.pixelSize());
    return static_cast<float>(font.pointSizeF() * 96.0 / 72.0);
}

} // namespace support
