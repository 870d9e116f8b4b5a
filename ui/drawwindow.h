#pragma once

// Kalvora 90's one window.
//
// DrawWindow lays out the parts of the screen, feeds the draw its events and
// shows the draw as it stands after each:
// - the header band (HeaderBand): the logo and the title the operator types;
// - the number board (NumberBoard) on its white background inside a gold
//   frame, with the ball panel (BallPanel: the turning ball, BallView and
//   BallRotation) over it;
// - the bottom band (BottomBand): the options, pause and play pictures, the
//   last numbers drawn (LastNumbers) and the status text;
// - the options panel (OptionsPanel) over everything: a new draw, the title,
//   the draw mode, the display and pause seconds (SecondsField), the sound,
//   the card check;
// - the card check (CardCheckPanel), laid over the header band while open so
//   that all 90 numbers stay in view at their size; the board outlines the
//   claimed numbers;
// - the entry of a draw from the hall's own cage (CallBand, "Tirage au
//   boulier"), in the same place and look: the operator types each ball the
//   hall has drawn, and Enter lands it at once.
// - the hall's screen (HallScreen, "Écran de salle"): a second window, full
//   screen on the projector, that shows the room what render() hands it
//   (RoomState) and turns its ball with this window's.
// Beside them: the voice (NumberSound unless another is handed in), the
// screen reader's announcements (Announcer), the pointer's hiding in full
// screen (PointerHider), and the keys (windowkeys.h), caught on the
// window's way in before the focused control.
//
// kalvora::Draw (engine/draw.h) decides every step of the draw and drives
// the ball panel and the voice itself. The window hands it the operator's
// presses and keys, its two countdown timers' ticks and the ball's turn
// ends, with the settings as the options panel reads them at that moment;
// then it renders the draw's state: what is shown and enabled, the timers
// running, the board, the status text, what a screen reader is told.
//
// Every event enters through runGuarded(): an error ends the handler at the
// failing step and is shown in the "Erreur" box; the program goes on.

#include "boardlayout.h"
#include "roomstate.h"
#include "windowkeys.h"

#include <draw.h>
#include <random.h>
#include <voice.h>

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

class Announcer;
class BallPanel;
class BottomBand;
class CallBand;
class CardCheckPanel;
class HallScreen;
class HeaderBand;
class NumberBoard;
class OptionsPanel;
class PictureButton;
class PointerHider;
class QLabel;
class QTimer;
class RectangleShape;

class DrawWindow : public QWidget
{
    Q_OBJECT

public:
    // The shuffle's source of randomness, by default the kernel's; the voice
    // that calls the numbers, by default their recordings in numeros/ beside
    // the program (NumberSound).
    explicit DrawWindow(std::unique_ptr<kalvora::RandomSource> random = {},
                        std::unique_ptr<kalvora::Voice> voice = {}, QWidget *parent = nullptr);
    ~DrawWindow() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TestingDrawWindow;

    // Runs one event's handler: an error ends it and is reported; the
    // window then shows the draw's state.
    template<typename Handler>
    void runGuarded(Handler &&handler)
    {
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            reportError(std::current_exception());
        }
        render();
    }
    // Wraps a handler for connect(): every event enters through runGuarded.
    auto guarded(void (DrawWindow::*handler)())
    {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    }

    void createBoardArea();
    void connectHandlers();

    // The operator's presses, the countdowns' ticks, the ball's turn end.
    void playPressed();
    void pausePressed();
    void optionsPressed();
    void newDrawPressed();
    void closePressed();
    void turnEnded();
    void displayTick();
    void pauseTick();
    // "Vérifier un carton": V or the options panel's button.
    void cardCheckPressed();
    // Escape, the check's "Fermer" or a new draw: the outlines go too.
    void closeCardCheck();
    // R: the latest number's call again.
    void repeatPressed();
    // "Tirage au boulier": a digit or play opens the entry; Enter calls the
    // ball typed; Ctrl+Z or the band's button takes the latest back.
    void openCallBand(const QString &typed);
    void callEntered();
    void takeBackPressed();
    // Escape, the band's "Fermer", the options, a new draw or the card check.
    void closeCallBand();
    // Why the entry is refused, shown in the band and said.
    void refuseCall(const QString &why);
    // "Écran de salle": S or the options panel's button.
    void hallScreenPressed();
    // A band over the header hidden, the focus moved to the board first.
    void hideBand(QWidget *band);

    // Where everything over the board goes at the window's size.
    void layOut();
    void render();
    // What the room sees of the draw now, for the hall's screen.
    RoomState roomState() const;
    // The card check's verdict, to tell a screen reader; empty when closed
    // or refused.
    QString renderCardCheck();
    bool windowKeyPressed(const QKeyEvent &event);
    // What a key of the program's does now; empty when it cannot act.
    std::function<void()> keyAction(WindowKey key, const QKeyEvent &event, const kalvora::DrawState &state);
    void reportError(std::exception_ptr error);

    // Declared in the order they are made: the draw drives the ball panel
    // and the voice from its start.
    std::unique_ptr<kalvora::RandomSource> m_random;
    QWidget *m_boardArea;
    BallPanel *m_ballPanel;
    std::unique_ptr<kalvora::Voice> m_voice;
    kalvora::Draw m_draw;

    HeaderBand *m_headerBand = nullptr;
    RectangleShape *m_boardBackground = nullptr;
    RectangleShape *m_boardFrame = nullptr;
    NumberBoard *m_board = nullptr;
    BottomBand *m_bottomBand = nullptr;
    OptionsPanel *m_optionsPanel = nullptr;
    QTimer *m_displayCountdown = nullptr;
    QTimer *m_pauseCountdown = nullptr;
    Announcer *m_announcer = nullptr;
    CardCheckPanel *m_cardPanel = nullptr;
    PointerHider *m_pointerHider = nullptr;
    CallBand *m_callBand = nullptr;
    HallScreen *m_hallScreen = nullptr;

    BoardLayout m_layout;
    bool m_firstFrameShown = false;
    // The display countdown's restarts the timer has followed.
    int m_displayRestarts = 0;
};
