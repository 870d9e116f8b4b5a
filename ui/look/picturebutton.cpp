#include "look/picturebutton.h"

#include "look/colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QtDebug>
#include <QtMath>

namespace kalvora::ui {

namespace {

// Screen readers see the picture as a push button with a press action, so
// the draw can be driven without the mouse.
class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return {};
        return {pressAction()};
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled())
            emit qobject_cast<PictureButton *>(widget())->clicked();
    }
};

QAccessibleInterface *pictureButtonAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(PictureButton::staticMetaObject.className())) {
        if (auto *button = qobject_cast<PictureButton *>(object))
            return new PictureButtonAccessible(button);
    }
    return nullptr;
}

} // namespace

PictureButton::PictureButton(const QString &svgResource, QSizeF pictureSize, Fit fit, QWidget *parent)
    : QWidget(parent)
    , m_renderer(svgResource)
    , m_pictureSize(pictureSize)
    , m_fit(fit)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(pictureButtonAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);

    if (!m_renderer.isValid())
        qWarning("PictureButton: cannot load the picture %s", qUtf8Printable(svgResource));

    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QRectF PictureButton::pictureRect() const
{
    const QSizeF area = size();
    const QSizeF drawn = m_fit == Fit::Natural ? m_pictureSize : m_pictureSize.scaled(area, Qt::KeepAspectRatio);
    return QRectF(QPointF((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2), drawn);
}

QSize PictureButton::sizeHint() const
{
    return QSize(qCeil(m_pictureSize.width()), qCeil(m_pictureSize.height()));
}

void PictureButton::setPictureSize(QSizeF size)
{
    if (size == m_pictureSize)
        return;
    m_pictureSize = size;
    // Made again at the next paint.
    m_cacheSize = QSize();
    updateGeometry();
    update();
}

void PictureButton::rebuildCache(qreal ratio)
{
    m_cacheSize = size();
    m_cacheRatio = ratio;
    m_cache = QPixmap(QSize(qCeil(m_cacheSize.width() * ratio), qCeil(m_cacheSize.height() * ratio)));
    m_cache.setDevicePixelRatio(ratio);
    m_cache.fill(Qt::transparent);
    if (!m_renderer.isValid() || m_cache.isNull())
        return;
    QPainter painter(&m_cache);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    m_renderer.render(&painter, pictureRect());
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The ratio of what is really painted on: the window's backing store, or
    // the image of a grab() or render(), which may differ from the screen's.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    if (m_cacheSize != size() || !qFuzzyCompare(m_cacheRatio, ratio))
        rebuildCache(ratio);
    if (m_cache.isNull())
        return;

    if (!isEnabled())
        painter.setOpacity(Colors::DisabledOpacity);
    painter.drawPixmap(0, 0, m_cache);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's own handler would treat this as a second press and so a
    // second click; the release that follows must not trigger anything.
    m_pressed = false;
    event->accept();
}

void PictureButton::changeEvent(QEvent *event)
{
    // A press made before the picture was disabled must not click once it
    // is enabled again. QWidget repaints on the change itself.
    if (event->type() == QEvent::EnabledChange)
        m_pressed = false;
    QWidget::changeEvent(event);
}

} // namespace kalvora::ui
