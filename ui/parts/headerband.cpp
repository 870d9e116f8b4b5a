#include "parts/headerband.h"

#include "board/boardlayout.h"
#include "look/colors.h"
#include "look/picturebutton.h"
#include "look/textstyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>

namespace kalvora::ui {

namespace {
constexpr qreal LogoWidth = 400;
constexpr QMargins RowMargins{20, 0, 20, 0};
} // namespace

HeaderBand::HeaderBand(QWidget *parent)
    : RectangleShape(parent)
{
    setObjectName(QStringLiteral("headerBand"));
    setFill(QColor::fromRgba(Colors::DarkRed));
    setStroke(QColor::fromRgba(Colors::White), 0);
    setFixedHeight(static_cast<int>(BoardLayout::HeaderHeight));

    m_title = plainLabel(designTitle(), this, "headerTitle");
    m_title->setFont(fontOf(m_title, 26, QFont::Bold));
    setTextColor(m_title, Colors::White);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_title->setWordWrap(true);
    m_title->setMinimumWidth(1);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_partie = plainLabel(QString(), this, "headerPartie");
    m_partie->setFont(fontOf(m_partie, 24, QFont::Bold));
    setTextColor(m_partie, Colors::Gold);
    m_partie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_partie->setMinimumWidth(1);
    m_partie->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_partie->hide();
    m_partieFont = m_partie->font();
    m_partie->installEventFilter(this);

    m_logo = new PictureButton(QStringLiteral(":/pictures/logo.svg"), QSizeF(LogoWidth, BoardLayout::HeaderHeight),
                               PictureButton::Fit::ScaleToFit, this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setFixedWidth(static_cast<int>(LogoWidth));
    m_logo->setCursor(Qt::ArrowCursor);
    m_logo->setAccessibleName(QStringLiteral("Logo Kalvora"));

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(RowMargins);
    m_row->setSpacing(0);
    m_row->addWidget(m_logo);
    // The partie, hidden until one is applied, takes no room from the title.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_title, 1);
    texts->addWidget(m_partie);
    m_row->addLayout(texts, 1);

    m_controls.remember(this);
}

void HeaderBand::setScale(const ViewScale &scale)
{
    setFixedHeight(scale.length(BoardLayout::HeaderHeight));
    m_logo->setPictureSize(QSizeF(scale.length(LogoWidth), scale.length(BoardLayout::HeaderHeight)));
    m_logo->setFixedWidth(scale.length(LogoWidth));
    m_row->setContentsMargins(scale.margins(RowMargins));
    m_controls.apply(scale);
    m_partieFont = m_partie->font();
    fitPartie();
}

void HeaderBand::resizeEvent(QResizeEvent *event)
{
    RectangleShape::resizeEvent(event);
    fitPartie();
}

bool HeaderBand::eventFilter(QObject *watched, QEvent *event)
{
    // The line's own width, once the layout has given it one.
    if (watched == m_partie && event->type() == QEvent::Resize)
        fitPartie();
    return RectangleShape::eventFilter(watched, event);
}

void HeaderBand::fitPartie()
{
    QFont font = m_partieFont;
    const QString text = m_partie->text();
    const qreal room = m_partie->contentsRect().width() - 2;
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    if (!text.isEmpty() && room > 0 && wide > room) {
        const qreal full = font.pointSizeF() * 96.0 / 72.0;
        qreal pixels = full * room / wide;
        setPixelSize(font, pixels);
        while (pixels > 4 && QFontMetricsF(font).horizontalAdvance(text) > room) {
            pixels -= 0.5;
            setPixelSize(font, pixels);
        }
    }
    if (m_partie->font() != font)
        m_partie->setFont(font);
}

QString HeaderBand::designTitle()
{
    return QStringLiteral("KALVORA - TIRAGE N°1");
}

void HeaderBand::setTitle(const QString &title)
{
    if (m_title->text() != title)
        m_title->setText(title);
}

void HeaderBand::setPartie(const QString &partie)
{
    if (m_partie->text() != partie) {
        m_partie->setText(partie);
        fitPartie();
    }
    m_partie->setVisible(!partie.isEmpty());
}

QString HeaderBand::partie() const
{
    return m_partie->text();
}

QString HeaderBand::title() const
{
    return m_title->text();
}

void HeaderBand::showRoom(const RoomState &room)
{
    // The game being played, or for a while the draw brought back or the
    // winner just confirmed.
    setPartie(!room.restored.isEmpty() ? room.restored : !room.won.isEmpty() ? room.won : room.partie);
    setTitle(room.title);
}

} // namespace kalvora::ui
