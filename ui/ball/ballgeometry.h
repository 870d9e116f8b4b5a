#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace kalvora::ui {

// The ball's shape and the camera that sees it, in scene units, shared by the
// view, its tests and its benchmark.
//
// The scene is right-handed with y up. The text stands in the plane z = 0,
// its front cap towards the camera at +z. The camera looks at the origin
// from slightly above.
namespace BallGeometry {

inline constexpr qreal FontSize = 12; // the text is centred in a 24 x 30 frame
inline constexpr qreal Depth = 2;
inline constexpr qreal FrontZ = Depth / 2;
inline constexpr qreal BackZ = -Depth / 2;
inline constexpr qreal PositionX = 0.1193218;
inline constexpr qreal PositionY = -0.1053107;
inline constexpr qreal CameraDistance = 20;
inline constexpr qreal CameraTiltDegrees = 20;
inline constexpr qreal AngleOfViewDegrees = 45; // vertical

// The text's outline in its own plane, in scene units: x to the right, y down
// (as glyphs are laid out), origin at the centre of the text's frame, which is
// also the axis the ball turns about.
struct Outline
{
    QList<QPolygonF> contours; // the glyphs' outlines, flattened; each contour closed
    QPainterPath path;         // the contours as one path
    QRectF bounds;             // of the contours
    qreal area = 0;            // signed area of the contours, positive when the outer ones run clockwise
};

Outline outlineOf(const QString &text);

// Where the camera puts the points of the ball turned by one angle, in a view
// rectangle (the projection scales with the rectangle's height).
class Projection
{
public:
    Projection(qreal angleDegrees, const QRectF &view);

    // A point of the ball: (x, y) in the outline's plane, z along the depth
    // (FrontZ is the front cap).
    QPointF map(qreal x, qreal y, qreal z) const;
    QPointF map(const QPointF &p, qreal z) const { return map(p.x(), p.y(), z); }

    // The image of the cap plane at depth z is a projective map of the
    // outline's plane. It is fixed by the images of four corners of `corners`;
    // false when the cap is seen edge-on and has no image to speak of.
    bool capTransform(qreal z, const QRectF &corners, QTransform *transform) const;

    // Signed area, in square view units, of the image of `corners` on the cap
    // plane at depth z: positive when the outline is seen unmirrored, i.e.
    // the front cap from outside or the back cap through the ball.
    qreal capArea(qreal z, const QRectF &corners) const;

private:
    QPolygonF capImage(qreal z, const QRectF &corners) const;

    qreal m_cos;
    qreal m_sin;
    qreal m_focal;
    QPointF m_centre;
};

} // namespace BallGeometry

} // namespace kalvora::ui
