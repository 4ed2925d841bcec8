#pragma once
// The curves of DXF entities as points on them: the arc a polyline's bulge makes between two vertices and a SPLINE's
// curve (a NURBS of its degree, knots, control points and weights), each divided into DxfCurveSegments segments as the
// module divides a curve by default (equal angles on an arc, equal lengths along a spline). Also the object
// coordinate system of a planar entity, which DXF derives from the entity's extrusion direction by its arbitrary axis
// algorithm: a polyline's vertices and elevation are given in it.
#include <cstdint>
#include <vector>

struct DXFVertex {
    double x, y, z;
};

constexpr int32_t DxfCurveSegments = 36;

// Appends the points the arc from `a` to `b` passes between them (`a` and `b` not among them); `bulge` is the
// tangent of a quarter of its angle, positive counter-clockwise. Heights run evenly from a's to b's. Nothing for a
// bulge of 0 or for two vertices at one place.
void AppendBulgeArc(const DXFVertex& a, const DXFVertex& b, double bulge, std::vector<DXFVertex>& out);

// The axes of an entity's object coordinate system in world coordinates.
struct DXFObjectAxes {
    double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, az[3] = {0, 0, 1};
    bool world = true;  // the world's own axes: nothing to turn
};
// False when the direction has no length or is not finite: no plane to turn it from.
bool ObjectAxes(double nx, double ny, double nz, DXFObjectAxes& axes);
// A point of the object coordinate system in world coordinates.
DXFVertex ToWorld(const DXFObjectAxes& axes, const DXFVertex& v);

struct DXFSpline {
    int32_t degree = 3;
    std::vector<double> knots;    // group 40
    std::vector<double> weights;  // group 41; all 1 when they are not one positive weight a control point
    std::vector<DXFVertex> control;
    std::vector<DXFVertex> fit;  // points the curve passes through, used when it gives no control points
};
// The spline's curve as DxfCurveSegments + 1 points at equal lengths along it, its ends the curve's. Knots that do
// not suit the control points and degree (too few, decreasing, not finite) are taken as a clamped uniform vector, a
// degree beyond what the control points carry as the highest they do. A spline of fit points alone is its fit
// points, which lie on it; one control point is that point.
void SplinePoints(const DXFSpline& spline, std::vector<DXFVertex>& out);
