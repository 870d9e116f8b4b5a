#pragma once

// The window as the tests and the benchmarks see it: the one window of the
// program, with its controls, its draw and its handlers reachable by their
// roles. Everything here goes through the window's own code paths; nothing
// of it exists in the program.

#include "ball/ballpanel.h"
#include "ball/ballrotation.h"
#include "ball/ballview.h"
#include "board/boardlayout.h"
#include "parts/bottomband.h"
#include "parts/cageband.h"
#include "parts/cardcheckpanel.h"
#include "window/drawwindow.h"
#include "hall/hallscreen.h"
#include "hall/hallwindow.h"
#include "parts/headerband.h"
#include "parts/lastnumbers.h"
#include "parts/noticeband.h"
#include "board/numberboard.h"
#include "sound/numbersound.h"
#include "parts/optionspanel.h"
#include "look/picturebutton.h"
#include "window/pointerhider.h"
#include "look/rectangleshape.h"
#include "parts/secondsfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace kalvora::ui;

class TestingDrawWindow : public DrawWindow
{
public:
    // The voice by default: the numbers' recordings in numeros/ of
    // `programFolder`, or of the program's own folder when it is empty.
    explicit TestingDrawWindow(std::unique_ptr<kalvora::RandomSource> random = {}, QString programFolder = {});
    // Any other voice, a scripted one for instance.
    TestingDrawWindow(std::unique_ptr<kalvora::RandomSource> random, std::unique_ptr<kalvora::Voice> voice);

    // The controls, in the order the window makes them.
    QWidget *const boardArea;
    RectangleShape *const boardBackground;
    RectangleShape *const boardFrame;
    NumberBoard *const numberBoard;
    BallPanel *const ballPanel;
    BallView *const ballView;
    BallRotation *const ballRotation;
    RectangleShape *const headerBand;
    QLabel *const headerTitle;
    PictureButton *const logo;
    BottomBand *const bottomBand;
    PictureButton *const playPicture;
    PictureButton *const pausePicture;
    PictureButton *const optionsPicture;
    QLabel *const statusText;
    LastNumbers *const lastNumbers;
    OptionsPanel *const optionsPanel;
    QPushButton *const newDrawButton;
    QPushButton *const closeButton;
    QRadioButton *const automaticRadio;
    QRadioButton *const manualRadio;
    QRadioButton *const cageRadio;
    SecondsField *const displaySecondsField;
    StepButton *const displayPlusButton;
    StepButton *const displayMinusButton;
    SecondsField *const pauseSecondsField;
    StepButton *const pausePlusButton;
    StepButton *const pauseMinusButton;
    QLabel *const optionsHeading;
    QLabel *const newDrawHeading;
    QLineEdit *const titleField;
    QLabel *const displaySecondsLabel;
    QLabel *const pauseSecondsLabel;
    QCheckBox *const soundBox;
    QPushButton *const cardCheckButton;
    QPushButton *const hallScreenButton;
    // The band over the header that tells what became of the hall's screen.
    NoticeBand *const noticeBand;
    QLabel *const hallScreenMessage;
    QPushButton *const noticeCloseButton;
    QTimer *const displayCountdown;
    QTimer *const pauseCountdown;
    CardCheckPanel *const cardCheckPanel;
    QLineEdit *const cardField;
    QPushButton *const cardCloseButton;
    QLabel *const cardVerdict;
    CageBand *const cageBand;
    QLineEdit *const cageField;
    QPushButton *const takeBackButton;
    QPushButton *const cageCloseButton;
    QLabel *const cageAnswer;
    QTimer *const pointerTimer;
    HallScreen *const hallScreen;

    // The draw's lists: drawn numbers (oldest first) and the basket (next
    // number first).
    const kalvora::NumberList &drawnList;
    const kalvora::NumberList &basket;

    const kalvora::Draw &draw() const { return m_draw; }
    // The parties of the evening, as the window holds them: a winner
    // confirmed here moves them on as the card check's G will.
    kalvora::Evening &evening() { return m_evening; }
    // The latest number drawn, as the ball shows it; empty before the first.
    QString latestNumber() const;
    kalvora::DrawState state() const { return m_draw.state(); }
    const BoardLayout &boardLayout() const { return m_layout; }
    // What the window hands the room's views (the hall's screen) at each
    // render.
    RoomState roomState() const { return m_room; }

    // A handler run the way every event enters the window: an error is
    // reported in the error box, then the window shows the draw's state.
    void runAsEvent(const std::function<void()> &handler) { runGuarded(handler); }
};
