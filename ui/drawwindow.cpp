#include "drawwindow.h"

#include "announcer.h"
#include "ballpanel.h"
#include "bottomband.h"
#include "callband.h"
#include "cardcheckpanel.h"
#include "colors.h"
#include "errorreport.h"
#include "hallscreen.h"
#include "headerband.h"
#include "lastnumbers.h"
#include "numberboard.h"
#include "numbersound.h"
#include "optionspanel.h"
#include "pointerhider.h"
#include "rectangleshape.h"
#include "windowkeys.h"

#include <ballnumber.h>

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {

constexpr int DesignWidth = 975;
constexpr int DesignHeight = 535;

void setTimerRunning(QTimer *timer, bool running)
{
    // Enabling a running timer changes nothing: its ticks keep their pace.
    if (running && !timer->isActive())
        timer->start();
    else if (!running && timer->isActive())
        timer->stop();
}

QTimer *countdown(QObject *parent, const char *objectName)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(objectName));
    timer->setInterval(1000);
    return timer;
}

} // namespace

DrawWindow::DrawWindow(std::unique_ptr<kalvora::RandomSource> random, std::unique_ptr<kalvora::Voice> voice,
                       QWidget *parent)
    : QWidget(parent)
    , m_random(random ? std::move(random) : std::make_unique<kalvora::KernelRandom>())
    , m_boardArea(new QWidget(this))
    , m_ballPanel(new BallPanel(m_boardArea))
    , m_voice(voice ? std::move(voice) : std::make_unique<NumberSound>(QCoreApplication::applicationDirPath()))
    , m_draw(*m_random, *m_ballPanel, *m_voice)
{
    // Before any of the window's widgets is made: a screen reader sees the
    // window as a frame and the announcer as a notification. The
    // QApplication exists by now, as the roles need.
    installAccessibleRoles();
    // The first draw is dealt before anything else is made: a kernel that
    // refuses its randomness now ends the window's making (the program then
    // says why and ends), rather than leaving an empty basket behind a
    // window.
    m_draw.start();
    setObjectName(QStringLiteral("drawWindow"));
    setWindowTitle(QStringLiteral("Kalvora 90 - V1.0"));
    // A ready image, made from the icon's SVG at build time.
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));
    // The window keeps its designed size unless maximised; where the edges
    // cannot be locked, the design size is the smallest it gets.
    setMinimumSize(DesignWidth, DesignHeight);
    resize(DesignWidth, DesignHeight);

    // Creation order is drawing order: later siblings lie above earlier ones.
    createBoardArea();
    m_headerBand = new HeaderBand(this);
    m_bottomBand = new BottomBand(this);

    auto *bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    bands->addWidget(m_headerBand);
    bands->addWidget(m_boardArea, 1);
    bands->addWidget(m_bottomBand);

    m_announcer = new Announcer(this);
    // The options panel lies over the card check, when both are open.
    m_cardPanel = new CardCheckPanel(this);
    m_cardPanel->hide();
    m_callBand = new CallBand(this);
    m_callBand->hide();
    m_optionsPanel = new OptionsPanel(this);
    m_pointerHider = new PointerHider(this);
    m_hallScreen = new HallScreen(this, m_ballPanel);
    m_displayCountdown = countdown(this, "displayCountdown");
    m_pauseCountdown = countdown(this, "pauseCountdown");

    connectHandlers();

    runGuarded([this] { m_board->refresh(); });
    // The first layout pass comes before anything is painted.
    layout()->activate();
    runGuarded([this] { layOut(); });
}

DrawWindow::~DrawWindow()
{
    // The board reads the draw's drawn list, and a cell still being edited
    // commits its text as the board goes: it goes now, while the draw is
    // still there, not with the window's other children after it.
    delete m_board;
    m_board = nullptr;
}

void DrawWindow::createBoardArea()
{
    m_boardArea->setObjectName(QStringLiteral("boardArea"));

    m_boardBackground = new RectangleShape(m_boardArea);
    m_boardBackground->setObjectName(QStringLiteral("boardBackground"));
    m_boardBackground->setFill(QColor::fromRgba(Colors::White));
    m_boardBackground->setStroke(QColor::fromRgba(Colors::Black), 0);

    m_boardFrame = new RectangleShape(m_boardBackground);
    m_boardFrame->setObjectName(QStringLiteral("boardFrame"));
    m_boardFrame->setFill(QColor::fromRgba(Colors::Gold));
    m_boardFrame->setStroke(QColor::fromRgba(Colors::Blue), 1);
    m_boardFrame->setCornerRadius(3);

    m_board = new NumberBoard(m_draw.basket().drawn(), m_boardArea);
    // The ball panel lies over the board.
    m_ballPanel->raise();
}

void DrawWindow::connectHandlers()
{
    connect(m_bottomBand, &BottomBand::playClicked, this, guarded(&DrawWindow::playPressed));
    connect(m_bottomBand, &BottomBand::pauseClicked, this, guarded(&DrawWindow::pausePressed));
    connect(m_bottomBand, &BottomBand::optionsClicked, this, guarded(&DrawWindow::optionsPressed));
    connect(m_optionsPanel, &OptionsPanel::newDrawClicked, this, guarded(&DrawWindow::newDrawPressed));
    connect(m_optionsPanel, &OptionsPanel::closeClicked, this, guarded(&DrawWindow::closePressed));
    connect(m_optionsPanel, &OptionsPanel::titleEdited, m_headerBand, &HeaderBand::setTitle);
    for (SecondsField *field : m_optionsPanel->secondsFields())
        connect(field, &SecondsField::stepRequested, this,
                [this, field](SecondsField::Step step) { runGuarded([field, step] { field->step(step); }); });
    connect(m_optionsPanel, &OptionsPanel::cardCheckClicked, this, guarded(&DrawWindow::cardCheckPressed));
    connect(m_optionsPanel, &OptionsPanel::hallScreenClicked, this, guarded(&DrawWindow::hallScreenPressed));
    connect(m_optionsPanel, &OptionsPanel::modeChosen, this,
            [this](kalvora::DrawMode mode) { runGuarded([this, mode] { m_draw.choose(mode); }); });
    connect(m_cardPanel, &CardCheckPanel::closeClicked, this, guarded(&DrawWindow::closeCardCheck));
    connect(m_cardPanel, &CardCheckPanel::entryChanged, this, [this] { runGuarded([] {}); });
    connect(m_callBand, &CallBand::entered, this, guarded(&DrawWindow::callEntered));
    connect(m_callBand, &CallBand::takeBackClicked, this, guarded(&DrawWindow::takeBackPressed));
    connect(m_callBand, &CallBand::closeClicked, this, guarded(&DrawWindow::closeCallBand));
    connect(m_displayCountdown, &QTimer::timeout, this, guarded(&DrawWindow::displayTick));
    connect(m_pauseCountdown, &QTimer::timeout, this, guarded(&DrawWindow::pauseTick));
    connect(m_ballPanel, &BallPanel::turnEnded, this, guarded(&DrawWindow::turnEnded));
}

void DrawWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Opening the audio output is the dearest step of start-up; it waits
    // until the first frame is on screen. The output then stays open, so
    // every voice starts as promptly.
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        QTimer::singleShot(0, this, [this] { m_voice->getReady(); });
    }
}

void DrawWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runGuarded([this] { layOut(); });
}

void DrawWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every key the window gets passes its platform window first, before the
    // focused control sees it. Installing again changes nothing.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
}

bool DrawWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == windowHandle()
        && windowKeyPressed(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool DrawWindow::windowKeyPressed(const QKeyEvent &event)
{
    // The key table (windowkeys.h) says which keys are the program's and
    // where; here they act, or are swallowed, or go on to the focused control.
    const kalvora::DrawState state = m_draw.state();
    const WindowKey key = windowKeyOf(event);
    const KeyFocus focus = keyFocusOf(focusWidget(), m_callBand->entryField());
    if (key == WindowKey::None || (ruleOf(key).cageOnly && !state.cageKeysLive))
        // Not one of the program's keys now: the focused control's, but the
        // cage's entry takes only its own.
        return focus == KeyFocus::CageEntry && !cageEntryTakes(event);
    const KeyRule &rule = ruleOf(key);
    if ((focus == KeyFocus::TextField && !rule.inTextFields) || (focus == KeyFocus::CageEntry && rule.typedInEntry))
        return false;
    if (std::function<void()> action = keyAction(key, event, state)) {
        runGuarded(action);
        return true;
    }
    return rule.idle == WhenIdle::Swallowed || focus == KeyFocus::CageEntry;
}

std::function<void()> DrawWindow::keyAction(WindowKey key, const QKeyEvent &event, const kalvora::DrawState &state)
{
    switch (key) {
    case WindowKey::Next:
        if (state.playEnabled)
            return [this] { playPressed(); };
        // A remote starts the evening: its "next" is the panel's "Fermer".
        if (state.optionsShown)
            return [this] { closePressed(); };
        return {};
    case WindowKey::Right:
        if (state.playEnabled)
            return [this] { playPressed(); };
        return {};
    case WindowKey::Pause:
        if (state.pauseEnabled)
            return [this] { pausePressed(); };
        return {};
    case WindowKey::FullScreen:
        // The maximised flag stays in the state under the full screen, so
        // leaving it gives back the maximised or the normal window.
        return [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); };
    case WindowKey::Escape:
        if (m_cardPanel->isVisible())
            return [this] { closeCardCheck(); };
        if (m_callBand->isVisible())
            return [this] { closeCallBand(); };
        if (isFullScreen())
            return [this] { setWindowState(windowState() & ~Qt::WindowFullScreen); };
        return {};
    case WindowKey::CardCheck:
        return [this] { cardCheckPressed(); };
    case WindowKey::Repeat:
        // The draw says nothing when there is nothing to say again.
        return [this] { repeatPressed(); };
    case WindowKey::Digit:
        return [this, digit = digitOf(event)] { openCallBand(digit); };
    case WindowKey::Enter:
        if (m_callBand->isVisible())
            return [this] { callEntered(); };
        return {};
    case WindowKey::TakeBack:
        if (state.canTakeBack)
            return [this] { takeBackPressed(); };
        return {};
    case WindowKey::HallScreen:
        return [this] { hallScreenPressed(); };
    case WindowKey::None:
        break;
    }
    return {};
}

void DrawWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape comes here from a text field that had no use for it (a board
    // cell being edited takes it back to its old text first): an open card
    // check or the cage's entry closes first, then full screen.
    if (windowKeyOf(*event) == WindowKey::Escape) {
        if (std::function<void()> action = keyAction(WindowKey::Escape, *event, m_draw.state()))
            runGuarded(action);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawWindow::render()
{
    const kalvora::DrawState state = m_draw.state();
    m_bottomBand->render(state);
    m_optionsPanel->setVisible(state.optionsShown);
    m_ballPanel->setVisible(state.ballShown);
    const kalvora::LineList &drawn = m_draw.basket().drawn();
    const QString latest = drawn.isEmpty() ? QString() : QString::fromStdString(drawn.at(drawn.count() - 1));
    m_ballPanel->nameLatest(latest);
    m_bottomBand->showLastNumbers(m_draw.basket().latest(LastNumbers::Shown));
    m_callBand->setTakeBackEnabled(state.canTakeBack);
    m_announcer->follow(latest, state.over, renderCardCheck());
    // A ball called from the cage starts its display seconds anew: the
    // timer's second too.
    if (state.display.restarts != m_displayRestarts) {
        m_displayRestarts = state.display.restarts;
        m_displayCountdown->stop();
    }
    setTimerRunning(m_displayCountdown, state.display.running);
    setTimerRunning(m_pauseCountdown, state.pause.running);
    if (m_hallScreen->isOpen())
        m_hallScreen->render(roomState());
}

RoomState DrawWindow::roomState() const
{
    const kalvora::DrawState state = m_draw.state();
    const kalvora::LineList &drawn = m_draw.basket().drawn();
    RoomState room;
    for (int i = 0; i < drawn.count(); ++i)
        room.drawn << QString::fromStdString(drawn.at(i)).toInt();
    room.ballShown = state.ballShown;
    room.ballText = m_ballPanel->text();
    room.title = m_headerBand->title();
    for (const std::string &number : m_draw.basket().latest(LastNumbers::Shown))
        room.lastNumbers << QString::fromStdString(number).toInt();
    room.status = BottomBand::statusText(state);
    room.cardChecked = m_cardPanel->isVisible();
    if (room.cardChecked) {
        const CardCheckPanel::Verdict verdict = m_cardPanel->confirmed(drawn);
        for (const QString &number : verdict.outlined)
            room.cardNumbers.insert(number.toInt());
        room.verdict = verdict.text;
    }
    return room;
}

void DrawWindow::playPressed()
{
    const kalvora::DrawMode chosen = m_optionsPanel->chosenMode();
    if (chosen == kalvora::DrawMode::Cage)
        openCallBand({});
    else
        m_draw.play(chosen);
}

void DrawWindow::pausePressed()
{
    m_draw.pause();
}

void DrawWindow::optionsPressed()
{
    closeCallBand();
    m_draw.openOptions();
}

void DrawWindow::newDrawPressed()
{
    m_draw.newDraw();
    closeCardCheck();
    closeCallBand();
    m_board->refresh();
}

void DrawWindow::closePressed()
{
    m_draw.closeOptions();
}

void DrawWindow::turnEnded()
{
    m_draw.turnEnded(m_optionsPanel->soundOn());
    m_board->restoreFirstNumber();
    m_board->refresh();
}

void DrawWindow::displayTick()
{
    m_draw.displayTick(m_optionsPanel->displaySeconds());
}

void DrawWindow::pauseTick()
{
    m_draw.pauseTick(m_optionsPanel->pauseSeconds());
}

void DrawWindow::cardCheckPressed()
{
    m_draw.openCardCheck();
    closeCallBand();
    m_cardPanel->show();
    m_cardPanel->focusEntry();
}

void DrawWindow::closeCardCheck()
{
    if (!m_cardPanel->isVisible())
        return;
    hideBand(m_cardPanel);
    m_cardPanel->clearEntry();
    m_board->setCheckedNumbers({});
    m_announcer->forgetVerdict();
}

QString DrawWindow::renderCardCheck()
{
    if (!m_cardPanel->isVisible())
        return {};
    const CardCheckPanel::Verdict verdict = m_cardPanel->render(m_draw.basket().drawn());
    m_board->setCheckedNumbers(verdict.outlined);
    return verdict.text;
}

void DrawWindow::repeatPressed()
{
    m_draw.repeatLatest(m_optionsPanel->soundOn());
}

void DrawWindow::openCallBand(const QString &typed)
{
    m_draw.play(kalvora::DrawMode::Cage);
    closeCardCheck();
    m_callBand->open(typed);
}

void DrawWindow::callEntered()
{
    const kalvora::CallEntry entry = kalvora::parseCall(m_callBand->entry().toStdString());
    if (entry.empty())
        return;
    if (!entry.error.empty()) {
        refuseCall(QString::fromStdString(entry.error));
        return;
    }
    try {
        m_draw.call(entry.number, m_optionsPanel->soundOn());
    } catch (const kalvora::NotInBasketError &refused) {
        refuseCall(QString::fromUtf8(refused.what()));
        return;
    } catch (const kalvora::BallTurningError &refused) {
        refuseCall(QString::fromUtf8(refused.what()));
        return;
    }
    // Landed: a screen reader hears it as any number that lands, and the
    // band closes so that the room sees the title between two balls.
    closeCallBand();
    m_board->restoreFirstNumber();
    m_board->refresh();
}

void DrawWindow::takeBackPressed()
{
    const int number = m_draw.takeBack();
    if (number == 0)
        return;
    m_board->refresh();
    // The number before is the latest again, but nothing landed: only the
    // correction is said.
    const QString said = QStringLiteral("Numéro %1 retiré").arg(number);
    // The band opens, if it had closed after the last ball, with the
    // correction in it; the next ball is typed there.
    m_callBand->open({});
    m_callBand->showAnswer(said);
    const kalvora::LineList &drawn = m_draw.basket().drawn();
    m_announcer->takenBack(drawn.isEmpty() ? QString() : QString::fromStdString(drawn.at(drawn.count() - 1)), said);
}

void DrawWindow::refuseCall(const QString &why)
{
    m_callBand->refuse(why);
    m_announcer->sayAlso(why);
}

void DrawWindow::closeCallBand()
{
    if (!m_callBand->isVisible())
        return;
    hideBand(m_callBand);
    m_callBand->clearEntry();
    m_callBand->showAnswer({});
}

void DrawWindow::hallScreenPressed()
{
    const QString why = m_hallScreen->toggle();
    m_optionsPanel->showHallScreenMessage(why);
    if (!why.isEmpty())
        m_announcer->sayAlso(why);
}

void DrawWindow::hideBand(QWidget *band)
{
    // The focus leaves the band before it hides, for the window's keys.
    if (band->isAncestorOf(focusWidget()))
        m_board->setFocus(Qt::OtherFocusReason);
    band->hide();
}

void DrawWindow::layOut()
{
    const float width = static_cast<float>(this->width());
    const float height = static_cast<float>(this->height()) - BoardLayout::HeaderHeight - BoardLayout::BottomHeight;
    // The card check lies over the header band.
    m_cardPanel->setGeometry(0, 0, this->width(), static_cast<int>(BoardLayout::HeaderHeight));
    m_callBand->setGeometry(m_cardPanel->geometry());
    m_layout = BoardLayout::compute(width, height, QSizeF(BallPanel::Size), QSizeF(OptionsPanel::Size));

    m_boardBackground->setGeometry(m_layout.background.toRect());
    m_board->setGeometry(m_layout.board.toRect());
    m_boardFrame->setGeometry(m_layout.frame.toRect());
    m_board->setCellSize(m_layout.columnWidth, m_layout.cellHeight);
    m_ballPanel->move(m_layout.ballPanel.toPoint());
    m_optionsPanel->move(m_layout.optionsPanel.toPoint());
}

void DrawWindow::reportError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(this, QStringLiteral("Erreur inconnue"));
    }
}
