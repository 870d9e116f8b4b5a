#include "hall/hallwindow.h"

#include "room/roomtexts.h"

#include "ball/ballview.h"
#include "hall/hallboard.h"
#include "hall/halltext.h"
#include "look/colors.h"
#include "look/rectangleshape.h"
#include "parts/cardpicture.h"
#include "parts/draworderview.h"

#include <QMouseEvent>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kalvora::ui {

namespace {

// The ball's view keeps the operator's ball's proportions (217 x 193).
constexpr qreal BallAspect = 217.0 / 193.0;

RectangleShape *panel(QWidget *parent, QRgb fill, QRgb stroke, qreal thickness, const char *objectName)
{
    auto *shape = new RectangleShape(parent);
    shape->setObjectName(QLatin1String(objectName));
    shape->setFill(QColor::fromRgba(fill));
    shape->setStroke(QColor::fromRgba(stroke), thickness);
    return shape;
}

int scaled(qreal value, qreal scale)
{
    return static_cast<int>(std::lround(value * scale));
}

} // namespace

HallWindow::Layout HallWindow::Layout::compute(QSize size, bool cardChecked, bool cardDrawn)
{
    // Sized by the screen's height, the smaller side of a 16:9 or 16:10
    // screen: the board on the left, the ball two fifths of the screen wide
    // on the right, the last numbers under it, seen from the back of the hall.
    Layout layout;
    const int w = size.width();
    const int h = size.height();
    layout.scale = h / 1080.0;
    const qreal s = layout.scale;
    const int margin = scaled(14, s);
    layout.header = QRect(0, 0, w, scaled(110, s));
    const int bottomHeight = scaled(90, s);
    layout.bottom = QRect(0, h - bottomHeight, w, bottomHeight);
    const int top = layout.header.bottom() + 1 + margin;
    const int middle = layout.bottom.top() - margin - top;
    const int column = std::min(static_cast<int>(w * 0.40), middle);
    layout.board = QRect(margin, top, w - column - 3 * margin, middle);
    const int ballWidth = column;
    const int ballHeight = static_cast<int>(std::min<qreal>(middle * (cardDrawn ? 0.3 : cardChecked ? 0.5 : 0.78), (ballWidth - 2 * margin) / BallAspect + 2 * margin));
    layout.ballPanel = QRect(w - margin - column, top, ballWidth, ballHeight);
    const int viewHeight = ballHeight - 2 * margin;
    const int viewWidth = std::min(ballWidth - 2 * margin, static_cast<int>(viewHeight * BallAspect));
    layout.ball = QRect((ballWidth - viewWidth) / 2, margin, viewWidth, viewHeight);
    layout.side = QRect(layout.ballPanel.left(), layout.ballPanel.bottom() + 1 + margin, column,
                        top + middle - (layout.ballPanel.bottom() + 1 + margin));
    return layout;
}

HallWindow::HallWindow(QWidget *operatorWindow)
    // Past the window manager: on X11 a window it manages that takes no
    // focus may still be "activated" by a click, which leaves the keyboard
    // with no window at all on some desktops; one it does not manage is
    // never given the focus.
    : QWidget(operatorWindow, Qt::Window | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint
                                  | Qt::X11BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("hallWindow"));
    setWindowTitle(QStringLiteral("Kalvora 90 - Écran de salle"));
    setAccessibleName(QStringLiteral("Écran de salle"));
    // Shown, it leaves the keyboard with the operator's window; it never
    // keeps the program running once that window is closed.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::BlankCursor);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_header = panel(this, Colors::DarkRed, Colors::White, 0, "hallHeader");
    m_title = new HallText(QStringLiteral("Titre"), Qt::white, m_header);
    m_title->setObjectName(QStringLiteral("hallTitle"));
    m_partie = new HallText(QStringLiteral("Partie"), QColor::fromRgba(Colors::Gold), m_header);
    m_partie->setObjectName(QStringLiteral("hallPartie"));
    m_partie->hide();
    m_boardFrame = panel(this, Colors::White, Colors::Gold, 0, "hallBoardFrame");
    m_board = new HallBoard(m_boardFrame);
    m_drawOrder = new DrawOrderView(m_boardFrame);
    m_drawOrder->setObjectName(QStringLiteral("hallDrawOrder"));
    m_drawOrder->hide();
    m_ballPanel = panel(this, Colors::White, Colors::Gold, 4, "hallBallPanel");
    m_ballPanel->setCornerRadius(20);
    m_ball = new BallView(m_ballPanel);
    m_ball->setObjectName(QStringLiteral("hallBall"));
    m_ball->setBackgroundColor(QColor::fromRgba(Colors::ViewBackground));
    m_ball->setAccessibleName(QStringLiteral("Boule de la salle"));
    m_ball->hide();
    m_caption = new HallText(QStringLiteral("Annonce de la salle"), QColor::fromRgba(Colors::Blue), m_ballPanel);
    m_caption->setObjectName(QStringLiteral("hallCaption"));
    m_sidePanel = panel(this, Colors::White, Colors::Gold, 4, "hallSidePanel");
    m_sidePanel->setCornerRadius(20);
    m_side = new HallText(QStringLiteral("Derniers numéros"), Qt::black, m_sidePanel);
    m_side->setObjectName(QStringLiteral("hallSide"));
    m_headline = new HallText(QStringLiteral("Verdict"), QColor::fromRgba(Colors::CheckDrawn), m_sidePanel);
    m_headline->setObjectName(QStringLiteral("hallHeadline"));
    m_headline->hide();
    m_card = new CardPicture(m_sidePanel);
    m_card->setObjectName(QStringLiteral("hallCard"));
    m_card->hide();
    m_bottom = panel(this, Colors::Brown, Colors::White, 0, "hallBottom");
    m_status = new HallText(QStringLiteral("Reste dans le panier"), Qt::white, m_bottom);
    m_status->setObjectName(QStringLiteral("hallStatus"));
    layOut();
}

void HallWindow::showRoom(const RoomState &room)
{
    m_title->setText(room.title);
    // The game being played, or for a while the draw brought back.
    const QString partie = !room.restored.isEmpty() ? room.restored : !room.won.isEmpty() ? room.won : room.partie;
    m_partie->setText(partie);
    m_partie->setVisible(!partie.isEmpty());
    m_drawOrder->showNumbers(room.drawn);
    m_drawOrder->setVisible(room.drawOrderShown);
    m_board->render(room.drawn, room.cardChecked ? room.cardNumbers : QSet<int>());
    // Between two balls the latest number stays on the ball, still: the
    // room always has it in view.
    const QString latest = room.drawn.isEmpty() ? QString() : ballText(room.drawn.last());
    const QString ball = room.ballShown ? room.ballText : latest;
    if (!ball.isEmpty())
        m_ball->setText(ball);
    m_ball->setVisible(!ball.isEmpty());
    // A ball taken back is a correction, over the number before it; before
    // the first ball the title waits in the ball's place.
    const bool correction = !room.ballShown && !room.correction.isEmpty();
    const QString caption = correction ? room.correction : ball.isEmpty() ? room.title : QString();
    m_caption->setText(caption);
    m_caption->setInk(QColor::fromRgba(correction ? Colors::DarkRed : Colors::Blue));
    m_caption->setVisible(!caption.isEmpty());
    m_ballPanel->setVisible(!caption.isEmpty() || !ball.isEmpty());
    // The last numbers, or the count until there are any: never an empty
    // panel.
    QString side = room.status;
    if (!room.lotDrawn.isEmpty()) {
        side = room.lotDrawn;
    } else if (room.cardChecked && !room.verdict.isEmpty()) {
        side = room.verdict;
    } else if (!room.lastNumbers.isEmpty()) {
        QStringList numbers;
        for (int number : room.lastNumbers)
            numbers << QString::number(number);
        side = QStringLiteral("Derniers numéros\n") + numbers.join(QStringLiteral(" \u00B7 "));
    }
    m_side->setText(side);
    // A claim judged for the phase being played: its headline over the
    // lines or the card, drawn as a card's.
    const bool headline = room.cardChecked && room.lotDrawn.isEmpty() && !room.headline.isEmpty();
    m_headline->setText(headline ? room.headline : QString());
    m_headline->setInk(QColor::fromRgba(room.claim && room.claim->won ? Colors::CheckDrawn : Colors::CheckMissing));
    m_headline->setVisible(headline);
    const bool cardDrawn = headline && !room.card.lines.isEmpty();
    m_card->showCard(cardDrawn ? room.card : ClaimCard(), room.drawn);
    m_card->setVisible(cardDrawn);
    m_status->setText(room.status);
    const bool captionOverBall = !caption.isEmpty() && !ball.isEmpty();
    if (room.cardChecked != m_cardChecked || captionOverBall != m_captionOverBall
        || partie.isEmpty() == m_partieShown || headline != m_headlineShown || cardDrawn != m_cardDrawn) {
        m_cardChecked = room.cardChecked;
        m_captionOverBall = captionOverBall;
        m_partieShown = !partie.isEmpty();
        m_headlineShown = headline;
        m_cardDrawn = cardDrawn;
        layOut();
    }
}

void HallWindow::setBallAngle(qreal degrees)
{
    m_ball->setAngle(degrees);
}

void HallWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

void HallWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void HallWindow::layOut()
{
    const Layout layout = Layout::compute(size(), m_cardChecked, m_cardDrawn);
    const qreal s = layout.scale;
    const int inset = scaled(6, s);
    m_header->setGeometry(layout.header);
    const QRect headerInside =
        layout.header.adjusted(scaled(30, s), 0, -scaled(30, s), 0).translated(-layout.header.topLeft());
    if (m_partieShown) {
        // The title on the left, what is played in the larger part on the
        // right: both read from the back of the hall.
        const int titleWidth = headerInside.width() * 2 / 5;
        m_title->setGeometry(headerInside.adjusted(0, 0, titleWidth - headerInside.width(), 0));
        m_title->setLook(56 * s, Qt::AlignLeft | Qt::AlignVCenter);
        m_partie->setGeometry(headerInside.adjusted(titleWidth + scaled(20, s), 0, 0, 0));
        m_partie->setLook(64 * s, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        m_title->setGeometry(headerInside);
        m_title->setLook(64 * s, Qt::AlignCenter);
    }
    m_boardFrame->setGeometry(layout.board);
    m_boardFrame->setStroke(QColor::fromRgba(Colors::Gold), inset);
    // The cells leave their gap right and below them: the board starts a
    // gap further in.
    m_board->setGeometry(QRect(QPoint(), layout.board.size()).adjusted(2 * inset, 2 * inset, -inset, -inset));
    m_drawOrder->setGeometry(QRect(QPoint(), layout.board.size()));
    m_ballPanel->setGeometry(layout.ballPanel);
    const int margin = scaled(14, s);
    const QRect inside = QRect(QPoint(), layout.ballPanel.size()).adjusted(margin, margin, -margin, -margin);
    if (m_captionOverBall) {
        // The correction on top, the number before under it, at two thirds
        // of a ball's size: the room sees no new ball land.
        const QRect caption(inside.topLeft(), QSize(inside.width(), inside.height() * 3 / 10));
        const QRect rest(caption.bottomLeft() + QPoint(0, 1), QPoint(inside.right(), inside.bottom()));
        const int viewWidth = std::min(rest.width(), static_cast<int>(rest.height() * BallAspect)) * 2 / 3;
        const int viewHeight = static_cast<int>(viewWidth / BallAspect);
        m_caption->setGeometry(caption);
        m_caption->setLook(80 * s, Qt::AlignCenter);
        m_ball->setGeometry(QRect(QPoint(), QSize(viewWidth, viewHeight)).translated(rest.center() - QPoint(viewWidth / 2, viewHeight / 2)));
    } else {
        m_caption->setGeometry(inside);
        m_caption->setLook(110 * s, Qt::AlignCenter);
        m_ball->setGeometry(layout.ball);
    }
    m_sidePanel->setGeometry(layout.side);
    QRect sideInside =
        QRect(QPoint(), layout.side.size()).adjusted(scaled(16, s), scaled(10, s), -scaled(16, s), -scaled(10, s));
    if (m_headlineShown) {
        // The headline on top, very large; the card under it; what each
        // line lacks at the bottom.
        const int headlineHeight = sideInside.height() * (m_cardDrawn ? 22 : 35) / 100;
        m_headline->setGeometry(sideInside.adjusted(0, 0, 0, headlineHeight - sideInside.height()));
        m_headline->setLook(120 * s, Qt::AlignCenter);
        sideInside.setTop(sideInside.top() + headlineHeight);
        if (m_cardDrawn) {
            const int cardHeight = sideInside.height() * 55 / 100;
            m_card->setGeometry(sideInside.adjusted(0, 0, 0, cardHeight - sideInside.height()));
            sideInside.setTop(sideInside.top() + cardHeight + scaled(8, s));
        }
    }
    m_side->setGeometry(sideInside);
    m_side->setLook(56 * s, Qt::AlignCenter);
    m_bottom->setGeometry(layout.bottom);
    m_status->setGeometry(QRect(QPoint(), layout.bottom.size()).adjusted(scaled(30, s), 0, -scaled(30, s), 0));
    m_status->setLook(52 * s, Qt::AlignCenter);
}

} // namespace kalvora::ui
