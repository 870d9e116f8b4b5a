#include "window/drawwindow.h"

#include "ball/ballpanel.h"
#include "board/numberboard.h"
#include "hall/hallscreen.h"
#include "hall/hallwindow.h"
#include "look/colors.h"
#include "look/rectangleshape.h"
#include "parts/bottomband.h"
#include "parts/cageband.h"
#include "parts/cardcheckpanel.h"
#include "parts/headerband.h"
#include "parts/lastnumbers.h"
#include "parts/noticeband.h"
#include "parts/optionspanel.h"
#include "parts/draworderview.h"
#include "parts/partieband.h"
#include "room/roomtexts.h"
#include "sound/numbersound.h"
#include "window/announcer.h"
#include "window/errorreport.h"
#include "window/pointerhider.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace kalvora::ui {

namespace {

constexpr int DesignWidth = ViewScale::DesignSize.width();
constexpr int DesignHeight = ViewScale::DesignSize.height();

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
    , m_boardView([this](const RoomState &room) {
        m_board->followNumbersTaken(room.numbersTaken);
        m_board->showNumbers(room.drawn, room.cardTyped);
    })
    , m_ballView([this](const RoomState &room) {
        m_ballPanel->render(room.ballShown,
                            room.drawn.isEmpty() ? std::nullopt : std::optional<int>(room.drawn.last()));
    })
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
    // A ready image, made from the icon's SVG at build time, read by Qt's
    // own PNG reader. Left to guess, the reader first asks every image
    // plugin whether it can read the file, which loads each of them (SVG,
    // JPEG, GIF, ICO and their libraries): a tenth of the start-up's page
    // faults, for a picture known to be a PNG.
    QImageReader iconReader(QStringLiteral(":/pictures/icon48.png"), "png");
    iconReader.setAutoDetectImageFormat(false);
    setWindowIcon(QIcon(QPixmap::fromImage(iconReader.read())));
    // The window keeps its designed size unless maximised; where the edges
    // cannot be locked, the design size is the smallest it gets.
    setMinimumSize(DesignWidth, DesignHeight);
    resize(DesignWidth, DesignHeight);

    // Creation order is drawing order: later siblings lie above earlier ones.
    createBoardArea();
    m_headerBand = new HeaderBand(this);
    m_view.title = HeaderBand::designTitle();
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
    m_cageBand = new CageBand(this);
    m_cageBand->hide();
    m_partieBand = new PartieBand(this);
    m_partieBand->hide();
    m_noticeBand = new NoticeBand(this);
    m_noticeBand->hide();
    m_optionsPanel = new OptionsPanel(this);
    m_pointerHider = new PointerHider(this);
    m_hallScreen = new HallScreen(this, m_ballPanel);
    m_roomViews = {&m_boardView, m_headerBand, m_bottomBand, &m_ballView, m_cageBand, m_cardPanel, m_noticeBand,
                   m_announcer};
    m_displayCountdown = countdown(this, "displayCountdown");
    m_pauseCountdown = countdown(this, "pauseCountdown");

    connectHandlers();

    render();
    // The first layout pass comes before anything is painted.
    layout()->activate();
    runGuarded([this] { layOut(); });
}

DrawWindow::~DrawWindow()
{
    // The parts go with the window: no render reaches them now.
    m_roomViews.clear();
    // A cell still being edited commits its text as the board goes: it goes
    // now, while the window is whole, not with its other children after it.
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

    m_board = new NumberBoard(m_boardArea);
    m_drawOrder = new DrawOrderView(m_boardArea);
    m_drawOrder->hide();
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
    connect(m_optionsPanel, &OptionsPanel::titleEdited, this,
            [this](const QString &title) { runGuarded([this, &title] { m_view.title = title; }); });
    for (SecondsField *field : m_optionsPanel->secondsFields())
        connect(field, &SecondsField::stepRequested, this,
                [this, field](SecondsField::Step step) { runGuarded([field, step] { field->step(step); }); });
    connect(m_optionsPanel, &OptionsPanel::cardCheckClicked, this, guarded(&DrawWindow::cardCheckPressed));
    connect(m_optionsPanel, &OptionsPanel::hallScreenClicked, this, guarded(&DrawWindow::hallScreenPressed));
    connect(m_optionsPanel, &OptionsPanel::modeChosen, this,
            [this](kalvora::DrawMode mode) { runGuarded([this, mode] { m_draw.choose(mode); }); });
    connect(m_cardPanel, &CardCheckPanel::closeClicked, this, guarded(&DrawWindow::closeCardCheck));
    connect(m_cardPanel, &CardCheckPanel::entryEdited, this,
            [this](const QString &entry) { runGuarded([this, &entry] { cardEntryEdited(entry); }); });
    connect(m_cardPanel, &CardCheckPanel::entryConfirmed, this,
            [this](const QString &entry) { runGuarded([this, &entry] { cardEntryConfirmed(entry); }); });
    connect(m_optionsPanel, &OptionsPanel::partieClicked, this, guarded(&DrawWindow::partiePressed));
    connect(m_partieBand, &PartieBand::applied, this, guarded(&DrawWindow::applyPartie));
    connect(m_partieBand, &PartieBand::closeClicked, this, guarded(&DrawWindow::closePartieBand));
    connect(m_partieBand, &PartieBand::lotRequested, this, guarded(&DrawWindow::lotPressed));
    connect(m_cageBand, &CageBand::entered, this, guarded(&DrawWindow::cageCallEntered));
    connect(m_cageBand, &CageBand::takeBackClicked, this, guarded(&DrawWindow::takeBackPressed));
    connect(m_cageBand, &CageBand::closeClicked, this, guarded(&DrawWindow::closeCageBand));
    connect(m_noticeBand, &NoticeBand::closeClicked, this, [this] { runGuarded([this] { tell({}); }); });
    connect(m_hallScreen, &HallScreen::unplugged, this, guarded(&DrawWindow::hallScreenUnplugged));
    connect(m_hallScreen, &HallScreen::pluggedBack, this, guarded(&DrawWindow::hallScreenPluggedBack));
    // The hall's window is one more view of the room while it is open.
    connect(m_hallScreen, &HallScreen::opened, this, [this](HallWindow *hall) { addRoomView(hall); });
    connect(m_hallScreen, &HallScreen::closing, this, [this](HallWindow *hall) { removeRoomView(hall); });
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
        QTimer::singleShot(0, this, [this] {
            m_voice->getReady();
            // What nothing on the first frame needs: the hidden bands'
            // fonts (every band over the header, whichever), the last
            // numbers' size.
            runGuarded([this] {
                for (OverlayBand *band : findChildren<OverlayBand *>())
                    band->prepare();
                for (LastNumbers *lastNumbers : findChildren<LastNumbers *>())
                    lastNumbers->prepare();
            });
        });
    }
}

void DrawWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runGuarded([this] { layOut(); });
}

void DrawWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Into or out of full screen at the same size (a maximised window that
    // already filled the screen) brings no resize: the scale changes all
    // the same.
    if (event->type() == QEvent::WindowStateChange)
        runGuarded([this] { layOut(); });
}

void DrawWindow::playPressed()
{
    const kalvora::DrawMode chosen = m_optionsPanel->chosenMode();
    if (chosen == kalvora::DrawMode::Cage)
        openCageBand({});
    else
        m_draw.play(chosen);
}

void DrawWindow::pausePressed()
{
    m_draw.pause();
}

void DrawWindow::optionsPressed()
{
    closeCageBand();
    m_draw.openOptions();
}

void DrawWindow::newDrawPressed()
{
    m_draw.newDraw();
    m_view.takenBack = 0;
    m_view.restored = false;
    closeCardCheck();
    closeCageBand();
}

void DrawWindow::closePressed()
{
    m_draw.closeOptions();
}

void DrawWindow::turnEnded()
{
    m_draw.turnEnded(m_optionsPanel->soundOn());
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
    // A ball half typed from the cage when a card is claimed waits under
    // the check, as typed, for when it closes.
    if (m_view.band == Band::Cage)
        m_view.cageUnderCard = true;
    else if (!m_view.cageUnderCard)
        closeCageBand();
    // The band opens where the notice lay.
    tell({});
    m_view.band = Band::CardCheck;
    m_view.focusBand = true;
}

void DrawWindow::closeCardCheck()
{
    if (m_view.band != Band::CardCheck)
        return;
    m_view.band = m_view.cageUnderCard ? Band::Cage : Band::None;
    m_view.focusBand = m_view.cageUnderCard;
    m_view.cageUnderCard = false;
}

void DrawWindow::cardEntryEdited(const QString &entry)
{
    m_view.cardTyped = entry;
}

void DrawWindow::cardEntryConfirmed(const QString &entry)
{
    m_view.cardConfirmed = entry;
}

void DrawWindow::repeatPressed()
{
    m_draw.repeatLatest(m_optionsPanel->soundOn());
}

void DrawWindow::openCageBand(const QString &typed)
{
    m_draw.play(kalvora::DrawMode::Cage);
    if (m_view.band != Band::Cage && !m_view.cageUnderCard) {
        const QSignalBlocker quiet(m_cageBand);
        m_cageBand->clearEntry();
    }
    m_view.band = Band::Cage;
    m_view.cageUnderCard = false;
    m_view.focusBand = true;
    tell({});
    if (!typed.isEmpty())
        m_cageBand->type(typed);
}

void DrawWindow::cageCallEntered()
{
    const kalvora::CageCall call = m_draw.call(m_cageBand->entry().toStdString(), m_optionsPanel->soundOn());
    if (call.outcome == kalvora::CageCall::Outcome::Refused) {
        m_cageBand->markRefused();
        answerInCageBand(cageRefusalText(call.refusal));
    }
    // Landed: a screen reader hears it as any number that lands, and the
    // band closes so that the room sees the title between two balls.
    if (call.outcome == kalvora::CageCall::Outcome::Landed)
        closeCageBand();
}

void DrawWindow::takeBackPressed()
{
    const int number = m_draw.takeBack();
    if (number == 0)
        return;
    // The band opens, if it had closed after the last ball, with the
    // correction in it; the next ball is typed there.
    openCageBand({});
    answerInCageBand(takenBackText(number));
    m_view.takenBack = number;
    m_view.takenBackAt = m_draw.basket().drawn().numbers().size();
}

void DrawWindow::answerInCageBand(const QString &answer)
{
    m_view.cageAnswer = answer;
    ++m_view.answers;
}

void DrawWindow::hallScreenPressed()
{
    switch (m_hallScreen->toggle()) {
    case HallScreen::Toggled::NoOtherScreen:
        tell(isFullScreen() ? HallScreen::OneScreenInFullScreenMessage : HallScreen::OneScreenMessage);
        break;
    case HallScreen::Toggled::Opened:
    case HallScreen::Toggled::Closed:
        // What the band told of the hall's screen is past.
        tell({});
        break;
    }
}

void DrawWindow::hallScreenUnplugged()
{
    tell(HallScreen::UnpluggedMessage);
}

void DrawWindow::hallScreenPluggedBack()
{
    // The hall's screen is seen again: the band's notice is past, and a
    // screen reader hears it.
    m_view.notice.clear();
    m_view.noticeSaid = HallScreen::PluggedBackMessage;
    ++m_view.notices;
}

void DrawWindow::tell(const QString &notice)
{
    if (notice.isEmpty() && m_view.notice.isEmpty())
        return;
    m_view.notice = notice;
    m_view.noticeSaid = notice;
    ++m_view.notices;
}

void DrawWindow::closeCageBand()
{
    if (m_view.band == Band::Cage)
        m_view.band = Band::None;
    m_view.cageUnderCard = false;
    m_view.cageAnswer.clear();
}

void DrawWindow::layOut()
{
    const ViewScale scale = ViewScale::of(size(), isFullScreen());
    if (scale != m_scale) {
        m_scale = scale;
        m_headerBand->setScale(scale);
        m_bottomBand->setScale(scale);
        m_ballPanel->setScale(scale);
        m_optionsPanel->setScale(scale);
        m_cardPanel->setScale(scale);
        m_cageBand->setScale(scale);
        m_noticeBand->setScale(scale);
        m_partieBand->setScale(scale);
        // The bands' new heights, and so the board area's, at once.
        layout()->activate();
    }
    const int headerHeight = m_headerBand->height();
    const float width = static_cast<float>(this->width());
    const float height = static_cast<float>(this->height() - headerHeight - m_bottomBand->height());
    // The card check lies over the header band.
    m_cardPanel->setGeometry(0, 0, this->width(), headerHeight);
    m_cageBand->setGeometry(m_cardPanel->geometry());
    m_noticeBand->setGeometry(m_cardPanel->geometry());
    m_partieBand->setGeometry(m_cardPanel->geometry());
    m_layout = BoardLayout::compute(width, height, QSizeF(m_ballPanel->size()), QSizeF(m_optionsPanel->size()),
                                    static_cast<float>(headerHeight));

    m_boardBackground->setGeometry(m_layout.background.toRect());
    m_board->setGeometry(m_layout.board.toRect());
    m_drawOrder->setGeometry(m_layout.board.toRect());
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

} // namespace kalvora::ui
