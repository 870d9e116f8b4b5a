#include "ball/ballgeometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QtMath>

#include <cmath>

namespace kalvora::ui {

namespace BallGeometry {

namespace {

// The glyphs are taken at this many pixels per scene unit and flattened there
// to within half a pixel, that is 1/80 of a unit: about a seventh of a pixel
// in the 217 x 193 view, so the flat walls and caps show no corners.
constexpr qreal PixelsPerUnit = 40;

// The smallest cap image worth drawing, in square view units: below it the
// cap is edge-on and its projective map degenerates.
constexpr qreal EdgeOnArea = 0.25;

const qreal TiltCos = std::cos(qDegreesToRadians(CameraTiltDegrees));
const qreal TiltSin = std::sin(qDegreesToRadians(CameraTiltDegrees));
const qreal CameraY = CameraDistance * TiltSin;
const qreal CameraZ = CameraDistance * TiltCos;

qreal signedArea(const QPolygonF &polygon)
{
    qreal twice = 0;
    for (qsizetype i = 0, n = polygon.size(); i < n; ++i) {
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at((i + 1) % n);
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2;
}

QPolygonF corners(const QRectF &rect)
{
    return QPolygonF({rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()});
}

} // namespace

Outline outlineOf(const QString &text)
{
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Black);
    font.setPixelSize(qRound(FontSize * PixelsPerUnit));
    font.setHintingPreference(QFont::PreferNoHinting);

    // One line centred in the frame: its advance horizontally, its line box
    // (ascent over descent) vertically, as a text layout centres it.
    const QFontMetricsF metrics(font);
    const QPointF baseline(-metrics.horizontalAdvance(text) / 2,
                           (metrics.ascent() - metrics.descent()) / 2);
    QPainterPath glyphs;
    glyphs.addText(baseline, font, text);

    const QTransform toScene = QTransform::fromScale(1 / PixelsPerUnit, 1 / PixelsPerUnit);
    Outline outline;
    const QList<QPolygonF> flattened = glyphs.toSubpathPolygons();
    for (const QPolygonF &pixels : flattened) {
        QPolygonF contour = toScene.map(pixels);
        if (!contour.isClosed())
            contour << contour.first();
        if (contour.size() < 4) // fewer than three corners: nothing to fill
            continue;
        outline.contours << contour;
        outline.path.addPolygon(contour);
        outline.area += signedArea(contour);
    }
    outline.bounds = outline.path.boundingRect();
    return outline;
}

Projection::Projection(qreal angleDegrees, const QRectF &view)
    : m_cos(std::cos(qDegreesToRadians(angleDegrees)))
    , m_sin(std::sin(qDegreesToRadians(angleDegrees)))
    , m_focal(view.height() / 2 / std::tan(qDegreesToRadians(AngleOfViewDegrees / 2)))
    , m_centre(view.center())
{
}

QPointF Projection::map(qreal x, qreal y, qreal z) const
{
    // Turned about the vertical axis through the text's centre, then placed
    // in the scene, where y points up.
    const qreal sceneX = x * m_cos + z * m_sin + PositionX;
    const qreal sceneY = -y + PositionY;
    const qreal sceneZ = -x * m_sin + z * m_cos;

    // The camera sits at the end of its tilted arm and looks at the origin.
    const qreal dy = sceneY - CameraY;
    const qreal dz = sceneZ - CameraZ;
    const qreal up = dy * TiltCos - dz * TiltSin;
    const qreal depth = -dy * TiltSin - dz * TiltCos;
    return {m_centre.x() + m_focal * sceneX / depth, m_centre.y() - m_focal * up / depth};
}

QPolygonF Projection::capImage(qreal z, const QRectF &rect) const
{
    QPolygonF image = corners(rect);
    for (QPointF &p : image)
        p = map(p, z);
    return image;
}

qreal Projection::capArea(qreal z, const QRectF &rect) const
{
    return signedArea(capImage(z, rect));
}

bool Projection::capTransform(qreal z, const QRectF &rect, QTransform *transform) const
{
    const QPolygonF image = capImage(z, rect);
    if (rect.isEmpty() || std::abs(signedArea(image)) < EdgeOnArea)
        return false;
    return QTransform::quadToQuad(corners(rect), image, *transform);
}

} // namespace BallGeometry

} // namespace kalvora::ui
