#pragma once

// Kalvora 90's main window.
//
// TForm1 is the one window of the program. It owns every control: the header
// band with the logo and the title (Rectangle4, Image4, Label4), the board
// area (Panel1) with the number board (StringGrid1, painted cell by cell by
// StringGrid1DrawColumnCell, each cell also telling a screen reader whether
// its number is drawn) and the ball panel over it (Rectangle8 holding
// the 3D ball, Viewport3D1, turned by FloatAnimation1), the bottom band with
// the options, pause and play pictures and the status text (Image3, Image2,
// Image1, Label3), and the options panel above everything (Rectangle9).
//
// The draw itself lives in kalvora::Sequencer (engine/): the basket, the
// drawn list, the draw mode, the two countdowns and which pictures and panels
// are enabled or shown. Each handler reads its settings from the controls,
// asks the sequencer; once per event, after the handler, the guard applies
// the sequencer's controls to the widgets (applyControls), so the screen
// always shows the sequencer's state.
//
// A reveal: play (Image1) runs Button2Click, which shows the ball panel with
// "?" and starts the rotation; the rotation's end runs FloatAnimation1Finish,
// which puts the next number on the ball, plays its sound (MediaPlayer1),
// moves it to the drawn list, repaints the board and starts the display
// countdown (Timer1). Its end hides the ball panel and, in an automatic draw,
// starts the pause countdown (Timerauto), whose end runs TirageAuto: the next
// reveal.
//
// Every handler is entered through guarded(): an error ends the handler at
// the failing step and is shown in the "Erreur" box; the program goes on.
//
// Keys (windowkeys.h): a presenter remote's or the keyboard's "next" and
// "blank" keys press the play and the pause pictures, F11 and Escape take
// the window in and out of full screen. They are caught on the window's way
// in, before the focused control, so the board's own use of the arrows and
// Page Down gives way to them, except while text is being typed.

#include "boardlayout.h"
#include "colors.h"

#include <basket.h>
#include <random.h>
#include <sequencer.h>

#include <QWidget>

#include <exception>
#include <memory>
#include <utility>

class BallRotation;
class BallView;
class NumberSound;
class PictureButton;
class RectangleShape;
class StepEdit;
class EditButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

class TForm1 : public QWidget
{
    Q_OBJECT

    // Declared first: the lists below refer into the sequencer.
    std::unique_ptr<kalvora::RandomSource> m_random;
    kalvora::Sequencer m_seq;

public:
    // Tests hand in a scripted source for the shuffle; by default the draw
    // reseeds from the clock.
    explicit TForm1(std::unique_ptr<kalvora::RandomSource> random = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    // Public methods of the draw.
    void NouveauTirage();
    void TirageAuto();

    // Handlers, public so that tests can drive the clock and the rotation.
    void FormCreate();
    void FormResize();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Image2Click();
    void Image3Click();
    void FloatAnimation1Finish();
    void Timer1Timer();
    void TimerautoTimer();
    void RadioButton1Click();
    void RadioButton2Click();
    void EditButton1Click();
    void EditButton2Click();
    void EditButton3Click();
    void EditButton4Click();
    void Edit3KeyUp();
    void StringGrid1DrawColumnCell(QPainter &canvas, int column, const QRectF &bounds, int row);

    // Runs one handler the way every event enters the window: an error ends
    // the handler and is reported; the controls then show the draw's state.
    template<typename Handler>
    void runGuarded(Handler &&handler)
    {
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            reportError(std::current_exception());
        }
        applyControls();
    }

    // The sound folder is looked for in this folder (by default the program's).
    void setProgramDir(const QString &dir) { m_programDir = dir; }
    QString programDir() const { return m_programDir; }

    const kalvora::Sequencer &sequencer() const { return m_seq; }
    const BoardLayout &boardLayout() const { return m_layout; }
    float CellHeight = 0;

    // The draw's lists.
    // Read-only: only the draw changes them.
    const kalvora::LineList &Memo1; // drawn numbers, oldest first
    const kalvora::LineList &Memo2; // shuffle pool, empty between handlers
    const kalvora::LineList &Memo3; // basket, next number first

    // Controls, in creation order.
    QWidget *Panel1 = nullptr;
    RectangleShape *Rectangle5 = nullptr;
    RectangleShape *Rectangle7 = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    RectangleShape *Rectangle8 = nullptr;
    BallView *Viewport3D1 = nullptr;
    BallRotation *FloatAnimation1 = nullptr;
    RectangleShape *Rectangle4 = nullptr;
    QLabel *Label4 = nullptr;
    PictureButton *Image4 = nullptr;
    RectangleShape *Rectangle3 = nullptr;
    PictureButton *Image1 = nullptr;
    PictureButton *Image2 = nullptr;
    PictureButton *Image3 = nullptr;
    QLabel *Label3 = nullptr;
    NumberSound *MediaPlayer1 = nullptr;
    RectangleShape *Rectangle9 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button4 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLabel *Label5 = nullptr;
    StepEdit *Edit1 = nullptr;
    EditButton *EditButton1 = nullptr;
    EditButton *EditButton2 = nullptr;
    StepEdit *Edit2 = nullptr;
    EditButton *EditButton3 = nullptr;
    EditButton *EditButton4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timerauto = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Wraps a handler for connect(): every event enters through runGuarded.
    auto guarded(void (TForm1::*handler)())
    {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    }

    void createControls();
    void createHeader();
    void createBoardArea();
    void createBottomBand();
    void createOptionsPanel();
    void connectHandlers();
    void fillBoard();
    void repaintBoard();
    void describeBoardCells();
    void describeBoardCell(QTableWidgetItem *item);
    void applyControls();
    void reportError(std::exception_ptr error);
    void showError(const QString &message);
    void stepSetting(QLineEdit *field, bool up);
    bool windowKeyPressed(const QKeyEvent &event);

    BoardLayout m_layout;
    QString m_programDir;
    bool m_firstFrameShown = false;
};

// The one window of the program.
extern TForm1 *Form1;
