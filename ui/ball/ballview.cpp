#include "ball/ballview.h"

#include "ball/ballgeometry.h"
#include "look/colors.h"

#include <QPainter>

namespace kalvora::ui {

namespace {

qreal cross(const QPointF &u, const QPointF &v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Adds the walls along one contour that face the viewer, whose images have
// the orientation `facing` (1 clockwise as seen on screen, y down, -1
// anticlockwise).
//
// Each wall is a planar rectangle between two neighbouring rim points at the
// two depths, so its image is a convex quad whose orientation one cross
// product of its diagonals gives; the contours run so that it tells the
// walls facing the viewer from those facing away. The walls facing away lie
// wholly behind those facing the viewer and the facing cap, so they are left
// out. A run of neighbouring facing walls adds up to one strip: the front rim
// there, then the back rim backwards, the edges between its walls cancelling.
// All strips share one orientation, so under the winding rule overlapping
// ones add up instead of cancelling. Far fewer edges than one quad per wall
// is what makes the antialiased fill fast.
void addFacingWalls(QPainterPath &walls, const QPolygonF &front, const QPolygonF &back,
                    int facing)
{
    const auto addStrip = [&](qsizetype first, qsizetype last) {
        walls.moveTo(front.at(first));
        for (qsizetype i = first + 1; i <= last; ++i)
            walls.lineTo(front.at(i));
        for (qsizetype i = last; i >= first; --i)
            walls.lineTo(back.at(i));
        walls.closeSubpath();
    };

    qsizetype first = -1; // first point of the current strip, -1 when none
    for (qsizetype i = 0; i + 1 < front.size(); ++i) {
        const qreal c = cross(back.at(i + 1) - front.at(i), back.at(i) - front.at(i + 1));
        const bool faces = facing > 0 ? c > 0 : c < 0;
        if (faces && first < 0) {
            first = i;
        } else if (!faces && first >= 0) {
            addStrip(first, i);
            first = -1;
        }
    }
    if (first >= 0)
        addStrip(first, front.size() - 1);
}

void addContour(QPainterPath &path, const QPolygonF &contour, bool reversed)
{
    const qsizetype n = contour.size();
    path.moveTo(contour.at(reversed ? n - 1 : 0));
    for (qsizetype i = 1; i < n; ++i)
        path.lineTo(contour.at(reversed ? n - 1 - i : i));
    path.closeSubpath();
}

} // namespace

BallView::BallView(QWidget *parent)
    : QWidget(parent)
{
}

BallView::~BallView() = default;

void BallView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_outlineBuilt = false;
    update();
}

void BallView::setAngle(qreal degrees)
{
    m_angle = degrees;
    update();
    emit angleChanged(degrees);
}

void BallView::setBackgroundColor(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    update();
}

// Built at the first frame that needs it rather than with the view: the ball
// is hidden at start-up, and laying out its glyphs is start-up time better
// spent on the first frame.
void BallView::ensureOutline() const
{
    if (m_outlineBuilt)
        return;
    m_outlineBuilt = true;
    BallGeometry::Outline outline = BallGeometry::outlineOf(m_text);
    m_outline = std::move(outline.path);
    m_contours = std::move(outline.contours);
    m_capBounds = outline.bounds;
    m_outlineArea = outline.area;
}

void BallView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    render(painter, rect());
}

void BallView::render(QPainter &painter, const QRectF &rect) const
{
    using namespace BallGeometry;

    ensureOutline();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Composed over what lies beneath, as the view's picture is over its panel.
    painter.fillRect(rect, m_background);
    painter.setPen(Qt::NoPen);

    const Projection projection(m_angle, rect);

    // Only a cap seen from outside the ball can show: the front cap when its
    // image is unmirrored, the back cap when mirrored. The other one lies
    // wholly behind the walls and the facing cap (drawing it would only tint
    // the antialiased silhouette), and while the camera is level with the
    // space between the two cap planes, near 90 and 270 degrees, neither shows.
    // A cap seen edge-on has no image and is not drawn.
    struct Cap
    {
        qreal z = 0;
        QRgb colour = 0;
        QTransform transform;
        bool shown = false;
    } cap;
    const qreal frontArea = projection.capArea(FrontZ, m_capBounds);
    const qreal backArea = projection.capArea(BackZ, m_capBounds);
    if (frontArea > 0)
        cap = {FrontZ, Colors::Blue, {}, true};
    else if (backArea < 0)
        cap = {BackZ, Colors::Gold, {}, true};
    if (cap.shown)
        cap.shown = projection.capTransform(cap.z, m_capBounds, &cap.transform);
    // Whether a wall's image runs clockwise depends only on which of its sides
    // the camera sees. With outer contours running clockwise (m_outlineArea >
    // 0), the top wall of the front cap, seen from above, runs anticlockwise:
    // so does every wall facing the viewer.
    const int facingWalls = m_outlineArea > 0 ? -1 : 1;
    // The facing cap's image joins the walls' area, in the walls' orientation,
    // so its rim and the walls beside it are one filled area: no background
    // shows through along that seam once the cap is drawn over it.
    const qreal capArea = cap.z > 0 ? frontArea : backArea;
    const int capOrientation = (m_outlineArea > 0) == (capArea > 0) ? 1 : -1;
    const bool reverseCap = capOrientation != facingWalls;

    QPainterPath walls;
    walls.setFillRule(Qt::WindingFill);
    qsizetype points = 0;
    for (const QPolygonF &contour : m_contours)
        points += contour.size();
    walls.reserve(static_cast<int>(3 * points));

    QPolygonF front;
    QPolygonF back;
    for (const QPolygonF &contour : m_contours) {
        const qsizetype n = contour.size();
        front.resize(n);
        back.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            front[i] = projection.map(contour.at(i), FrontZ);
            back[i] = projection.map(contour.at(i), BackZ);
        }
        addFacingWalls(walls, front, back, facingWalls);
        if (cap.shown)
            addContour(walls, cap.z > 0 ? front : back, reverseCap);
    }
    painter.setBrush(QColor::fromRgba(Colors::DarkGrey));
    painter.drawPath(walls);

    if (cap.shown) {
        painter.setTransform(cap.transform, true);
        painter.setBrush(QColor::fromRgba(cap.colour));
        painter.drawPath(m_outline);
    }

    painter.restore();
}

} // namespace kalvora::ui
