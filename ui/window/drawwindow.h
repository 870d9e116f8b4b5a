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
//   claimed numbers; with a partie applied it judges the claimed lines or a
//   card by its number for the phase being played, and G confirms the
//   winner (the evening moves the partie on);
// - the entry of a draw from the hall's own cage (CageBand, "Tirage au
//   boulier"), in the same place and look: the operator types each ball the
//   hall has drawn, and Enter lands it at once.
// - the partie (PartieBand, "Partie"), in the same place and look: the
//   partie's number, the phase played and its lots, which the header shows
//   once applied (kalvora::Evening, engine/partie.h, holds them), and a lot
//   drawn among players who claim at once; the drawn numbers in their order
//   (DrawOrderView) over the board.
// - the hall's screen (HallScreen, "Écran de salle"): a second window, full
//   screen on the projector (HallWindow), one more view of the room, that
//   turns its ball with this window's; what becomes of it
//   when it cannot open or its projector goes is told in a band over the
//   header (NoticeBand).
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
// running; and what the room sees (RoomState, worked out by roomState() in
// room/roomstate.h from the draw's state and the window's own, ViewState),
// handed to every view of the room (RoomView): the board, the ball, the
// bands, the announcer, the hall's screen.
//
// Every event enters through runGuarded(): an error ends the handler at the
// failing step and is shown in the "Erreur" box; the program goes on.

#include "board/boardlayout.h"
#include "look/viewscale.h"
#include "room/roomstate.h"
#include "window/windowkeys.h"

#include <engine/draw.h>
#include <engine/partie.h>
#include <engine/random.h>
#include <engine/voice.h>

#include <QWidget>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

class QLabel;
class QTimer;

// The window tests' view of its insides (tests/support).
class TestingDrawWindow;

namespace kalvora::ui {

class Announcer;
class BallPanel;
class BottomBand;
class CageBand;
class CardCheckPanel;
class DrawOrderView;
class HallScreen;
class HeaderBand;
class NoticeBand;
class NumberBoard;
class OptionsPanel;
class PartieBand;
class PictureButton;
class PointerHider;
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

    // A view of the same draw, shown the room at every render from now on,
    // after the window's own parts; it outlives its place here or is
    // removed first.
    void addRoomView(RoomView *view);
    void removeRoomView(RoomView *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ::TestingDrawWindow;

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
    // Escape or the check's "Fermer": the outlines go too.
    void closeCardCheck();
    // The claimed card as typed, and as confirmed with Enter.
    void cardEntryEdited(const QString &entry);
    void cardEntryConfirmed(const QString &entry);
    // R: the latest number's call again.
    void repeatPressed();
    // A draw from the cage: a digit or play opens the entry; Enter calls the
    // ball typed; Ctrl+Z or the band's button takes the latest back.
    void openCageBand(const QString &typed);
    void cageCallEntered();
    void takeBackPressed();
    // Escape, the band's "Fermer", the options, a new draw or the card check.
    void closeCageBand();
    // The cage band's answer to an entry or a correction, said once.
    void answerInCageBand(const QString &answer);
    // "Écran de salle": S or the options panel's button.
    void hallScreenPressed();
    // The hall's screen closed by its projector's going, and opened again
    // by its coming back.
    void hallScreenUnplugged();
    void hallScreenPluggedBack();
    // What the notice band tells, shown and said once; an empty text takes
    // the band away.
    void tell(const QString &notice);

    // Where everything over the board goes at the window's size, and in
    // full screen the room's scale of every part of fixed design size.
    void layOut();

    // The one render pass: every part drawn from the draw's state and the
    // window's own (m_view), after every event.
    void render();
    // The band over the header as m_view says, the focus with it.
    void renderBands();
    // The game being played: P or the options panel's "Partie" opens its
    // band, Enter applies it, Escape closes it; the band's lot among the
    // claimants; H shows the drawn numbers in order or hides them; Ctrl+Z
    // after "Nouveau tirage" brings back the draw it discarded.
    void partiePressed();
    void applyPartie();
    void closePartieBand();
    void lotPressed();
    void drawOrderPressed();
    void restoreDiscardedDraw();
    // G: the winner the card check's verdict shows confirmed; the partie
    // moves on to its next phase, or ends.
    void confirmWinnerPressed();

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
    CageBand *m_cageBand = nullptr;
    NoticeBand *m_noticeBand = nullptr;
    HallScreen *m_hallScreen = nullptr;
    PartieBand *m_partieBand = nullptr;
    DrawOrderView *m_drawOrder = nullptr;
    // The parties of the evening; nothing of it shows until one is applied.
    kalvora::Evening m_evening;

    BoardLayout m_layout;
    ViewScale m_scale;
    bool m_firstFrameShown = false;
    ViewState m_view;
    // What the room saw at the last render.
    RoomState m_room;
    // The board and the ball, shown the room as the bands are.
    RoomViewFunction m_boardView;
    RoomViewFunction m_ballView;
    // The window's parts first, then the views added.
    QList<RoomView *> m_roomViews;
    int m_keyTaken = 0; // the key whose latest press the window took: its repeats do nothing
    int m_displayRestarts = 0; // the display countdown's restarts the timer has followed
};

} // namespace kalvora::ui
