#pragma once

// Drives one Kalvora 90 window the way the room's operator and the clock do:
// real clicks on the controls, and the clock's ticks and the rotation's end
// delivered by hand, so that every test runs the same way on any machine.
// Nothing here spins the event loop while a countdown or a rotation runs, so
// no real tick or real finish can slip in between the scripted ones.

#include <Unit1.h>
#include <ballrotation.h>
#include <ballview.h>
#include <picturebutton.h>
#include <rectangleshape.h>
#include <stepedit.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <memory>

// A helper that failed has already recorded the failure; stop the test there.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// Deals the basket in a fixed order: always the smallest number left gives
// "1", "2", ..., "90"; always the largest gives "90", "89", ..., "1".
class FixedOrder final : public kalvora::RandomSource
{
public:
    enum class Pick { Smallest, Largest };

    explicit FixedOrder(Pick pick = Pick::Smallest) : m_pick(pick) {}
    void reseed() override {}
    int below(int n) override { return m_pick == Pick::Smallest ? 0 : n - 1; }

private:
    Pick m_pick;
};

class WindowDriver
{
    std::unique_ptr<TForm1> m_window;
    QTemporaryDir m_noSounds;

public:
    explicit WindowDriver(FixedOrder::Pick pick = FixedOrder::Pick::Smallest)
        : m_window(std::make_unique<TForm1>(std::make_unique<FixedOrder>(pick)))
        , w(*m_window)
    {
        // No sound folder at all: a reveal that asks for a sound it was not
        // meant to play shows up as an error box instead of a noise.
        w.setProgramDir(m_noSounds.path());
    }

    TForm1 &w;

    bool show()
    {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }

    void soundOff() { w.CheckBox1->setChecked(false); }

    // A left click where the operator can reach: the control must be on
    // screen (a disabled one is clicked all the same and must not react).
    void click(QWidget *control)
    {
        QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not on screen"));
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // Check boxes and radios react to a click on their box or their text,
    // not on the empty end of their row.
    void clickBox(QAbstractButton *box)
    {
        QVERIFY2(box->isVisible(), qPrintable(box->objectName() + " is not on screen"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    // "-" or "+" clicked |steps| times on a seconds field (options shown).
    void stepField(StepEdit *field, int steps)
    {
        EditButton *button = steps > 0 ? field->plusButton() : field->minusButton();
        for (int i = 0; i < std::abs(steps); ++i)
            STEP(click(button));
    }

    // The rotation's end, as the animation delivers it.
    void finishReveal()
    {
        QVERIFY2(w.FloatAnimation1->isRunning(), "no rotation to finish");
        w.FloatAnimation1->finishNow();
        QVERIFY(!w.FloatAnimation1->isRunning());
    }

    // Ticks arrive only from a running timer.
    void tickDisplay(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            QVERIFY2(w.Timer1->isActive(), qPrintable(QStringLiteral("display tick %1: Timer1 is stopped").arg(i + 1)));
            w.runGuarded([this] { w.Timer1Timer(); });
        }
    }

    void tickPause(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            QVERIFY2(w.Timerauto->isActive(),
                     qPrintable(QStringLiteral("pause tick %1: Timerauto is stopped").arg(i + 1)));
            w.runGuarded([this] { w.TimerautoTimer(); });
        }
    }

    int displaySeconds() const { return w.Edit1->text().toInt(); }
    int pauseSeconds() const { return w.Edit2->text().toInt(); }

    // The whole display countdown of the number on the ball.
    void showNumberToTheEnd()
    {
        STEP(tickDisplay(displaySeconds()));
        QVERIFY(w.Rectangle8->isHidden());
    }

    // From a running rotation: its number is taken and shown for the display
    // seconds; in an automatic draw the pause countdown then runs to the next
    // rotation, which is left running.
    void revealOne()
    {
        STEP(finishReveal());
        STEP(showNumberToTheEnd());
        if (w.Timerauto->isActive()) {
            STEP(tickPause(pauseSeconds()));
            QVERIFY(w.FloatAnimation1->isRunning());
        }
    }

    // Closes the options panel and presses play.
    void startDraw()
    {
        STEP(click(w.Button4));
        QVERIFY(w.Image1->isEnabled());
        STEP(click(w.Image1));
        QVERIFY(w.FloatAnimation1->isRunning());
    }

    // An automatic draw from the start until `count` numbers are taken; the
    // last of them is left on the ball with its display countdown running.
    void drawAutomatically(int count)
    {
        STEP(startDraw());
        for (int i = 1; i < count; ++i)
            STEP(revealOne());
        STEP(finishReveal());
        QCOMPARE(w.Memo1.count(), count);
    }

    // A manual draw from the start: `count` numbers taken, each shown to the
    // end of its display countdown.
    void drawManually(int count)
    {
        STEP(clickBox(w.RadioButton2));
        STEP(click(w.Button4));
        for (int i = 0; i < count; ++i) {
            STEP(click(w.Image1));
            STEP(finishReveal());
            STEP(showNumberToTheEnd());
        }
        QCOMPARE(w.Memo1.count(), count);
    }

    QStringList drawn() const
    {
        QStringList lines;
        for (const std::string &line : w.Memo1.lines())
            lines << QString::fromStdString(line);
        return lines;
    }

    QMessageBox *errorBox() const { return w.findChild<QMessageBox *>(QStringLiteral("ErrorBox")); }

    // The one error box the test expects; it is closed and gone afterwards.
    QString takeErrorBox()
    {
        QMessageBox *box = errorBox();
        if (!box)
            return QStringLiteral("<no error box>");
        const QString text = box->text();
        delete box;
        return text;
    }

    // For cleanup(): an error box nobody expected fails the test.
    void verifyNoErrorBox()
    {
        const QMessageBox *box = errorBox();
        QVERIFY2(!box, qPrintable(QStringLiteral("unexpected error box: ") + (box ? box->text() : QString())));
    }
};

// The size, in device-independent pixels (1/96 inch), at which the board
// paints its numbers with the window's current row height.
inline float paintedTextSize(TForm1 &w)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    w.StringGrid1DrawColumnCell(painter, 0, QRectF(0, 0, 200, 200), 0);
    const QFont font = painter.font();
    if (font.pixelSize() > 0)
        return static_cast<float>(font.pixelSize());
    return static_cast<float>(font.pointSizeF() * 96.0 / 72.0);
}
