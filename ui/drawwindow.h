#pragma once

// Kalvora 90's one window.
//
// DrawWindow composes the parts of the screen and runs the draw:
// - the header band: the logo and the title the operator types;
// - the number board (NumberBoard) on its white background inside a gold
//   frame, with the ball panel (BallPanel: the turning 3D ball, BallView and
//   BallRotation) over it;
// - the bottom band (BottomBand): the options, pause and play pictures, the
//   last numbers drawn (LastNumbers) and the status text;
// - the options panel (OptionsPanel) over everything: a new draw, the title,
//   the draw mode, the display and pause seconds (SecondsField), the sound,
//   the card check;
// - the card check (CardCheckPanel): while it is open it lies over the
//   header band, so that all 90 numbers stay in view at their size, and the
//   board outlines the claimed numbers (kalvora::parseCard and checkCard,
//   engine/cardcheck.h);
// - the entry of a draw from the hall's own cage (CallBand, "Tirage au
//   boulier"), in the same place and look: the operator types each ball the
//   hall has drawn, and Enter lands it at once (kalvora::Draw::call).
//
// The draw itself is kalvora::Draw (engine/): it holds the basket and the
// drawn list and decides every step and its order. The window feeds it the
// operator's presses, the ticks of its two countdown timers and the ends of
// the ball's turns, with the settings as the options panel reads them at
// that moment; the draw drives the ball panel and the window's voice (the
// number's recording, NumberSound) itself. After every event the window
// renders the draw's state: what is enabled and shown, the status text, the
// board's colours.
//
// A reveal: play -> the ball panel shows "?" and turns -> at the turn's end
// the number lands on the ball and is called -> it is taken, turns gold on
// the board, and stays on the ball for the display seconds -> the panel
// hides; in an automatic draw the pause seconds follow, then the next
// reveal.
//
// A screen reader hears each number once, when it lands, and the end of the
// draw, whatever has the focus (Announcer); the window is a frame to it,
// named by its title.
//
// Every event enters through runGuarded(): an error ends the handler at the
// failing step and is shown in the "Erreur" box; the program goes on.
//
// Keys (windowkeys.h): a presenter remote's or the keyboard's "next" and
// "blank" keys press the play and the pause pictures, F11 and Escape take
// the window in and out of full screen, V opens the card check (Escape
// closes it first), R says the latest number again; with "Tirage au boulier"
// chosen, a digit opens the cage's entry with it, and Ctrl+Z takes the
// latest ball called back. They are caught on the window's way
// in, before the focused control, so the board's own use of the arrows and
// Page Down gives way to them, except while text is being typed.
//
// In full screen the mouse pointer hides after 3 seconds without movement
// and comes back as soon as it moves.

#include "boardlayout.h"

#include <draw.h>
#include <random.h>
#include <voice.h>

#include <QStringList>
#include <QWidget>

#include <exception>
#include <memory>
#include <utility>

class Announcer;
class BallPanel;
class BottomBand;
class CallBand;
class CardCheckPanel;
class NumberBoard;
class OptionsPanel;
class PictureButton;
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
    void changeEvent(QEvent *event) override;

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

    void createHeader();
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
    void titleTyped(const QString &title);
    // "Vérifier un carton": V or the options panel's button. It stops an
    // automatic draw as the pause picture does, and closes the options.
    void cardCheckPressed();
    // Escape, the check's "Fermer" or a new draw: the outlines go too.
    void closeCardCheck();
    // R: the latest number's voice again, with the sound on; nothing while
    // the ball turns or before a number is taken.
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

    // The card check follows the entry and the drawn list; returns the
    // verdict to tell a screen reader when it changed.
    QString renderCardCheck();
    // The mouse pointer in full screen.
    void pointerMoved();
    void hidePointer();
    void showPointer();

    // Where everything over the board goes at the window's size.
    void layOut();
    void render();
    // What to tell a screen reader of a newly landed number and of the
    // draw's end.
    QStringList announcements(const QString &latest, bool over);
    bool windowKeyPressed(const QKeyEvent &event);
    void reportError(std::exception_ptr error);

    // Declared in the order they are made: the draw drives the ball panel
    // and the voice from its start.
    std::unique_ptr<kalvora::RandomSource> m_random;
    QWidget *m_boardArea;
    BallPanel *m_ballPanel;
    std::unique_ptr<kalvora::Voice> m_voice;
    kalvora::Draw m_draw;

    RectangleShape *m_headerBand = nullptr;
    PictureButton *m_logo = nullptr;
    QLabel *m_title = nullptr;
    RectangleShape *m_boardBackground = nullptr;
    RectangleShape *m_boardFrame = nullptr;
    NumberBoard *m_board = nullptr;
    BottomBand *m_bottomBand = nullptr;
    OptionsPanel *m_optionsPanel = nullptr;
    QTimer *m_displayCountdown = nullptr;
    QTimer *m_pauseCountdown = nullptr;
    // What a screen reader says at once: each number as it lands, the end
    // of the draw.
    Announcer *m_announcer = nullptr;
    QString m_announcedNumber;
    bool m_announcedOver = false;

    CardCheckPanel *m_cardPanel = nullptr;
    QString m_announcedVerdict;
    CallBand *m_callBand = nullptr;
    // What a handler has to say beyond the numbers landed and the verdicts:
    // the cage's answers, said at the next render.
    QStringList m_toSay;
    QTimer *m_pointerTimer = nullptr;
    bool m_pointerHidden = false;

    BoardLayout m_layout;
    bool m_firstFrameShown = false;
};
