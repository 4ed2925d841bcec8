/*
 * Reads an element's outline through ElementOutlineMemo and flattens its first contour into
 * matching 3D and 2D point lists, plus one PrimPoly per edge of non-zero length. Each kept edge
 * adds its end vertex, and an arc edge whose QV_Arc is not degenerate first adds its midpoint,
 * tagged QV_CodeArcMid1. The outputs are cleared before the read, so a failed read returns false
 * with every list empty and closedRing 0.
 */
#include "geometry/project/ElementPolygonRead.hpp"

#include "foundation/Tolerances.hpp"

#include "geometry/project/ElementOutlineMemo.hpp"

#include <cmath>

namespace {

// Direction angle of p seen from the centre, in [0, 2 pi).
double AngleFromCentre(const API_Coord& centre, const API_Coord& p) {
    // A point straight above or below the centre gets pi/2 or 3pi/2 without dividing by a
    // near-zero dx, and the centre itself gives 0.
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    if (std::fabs(dx) < Tolerance::Coordinate) {
        if (std::fabs(dy) < Tolerance::Coordinate) return 0.0;
        return dy > 0.0 ? M_PI / 2.0 : 3.0 * M_PI / 2.0;
    }
    // atan covers only (-pi/2, pi/2): for dx=-1, dy=1 it gives -pi/4, and adding pi makes 3pi/4;
    // for dx=1, dy=-1 the -pi/4 becomes 7pi/4.
    double a = std::atan(dy / dx);
    if (dx < 0.0)
        a += M_PI;
    else if (dy <= 0.0)
        a += 2.0 * M_PI;
    if (a >= 2.0 * M_PI) a -= 2.0 * M_PI;
    return a;
}

}  // namespace

bool ReadElementPolygon(const API_Guid& guid, QV_List<QV_Coord3DLong>& points3D, QV_List<QV_CoordLong>& points2D,
                        QV_List<PrimPoly>& polyPrims, uint8_t& closedRing) {
    points3D.Clear();
    points2D.Clear();
    polyPrims.Clear();
    closedRing = 0;
    ElementOutlineMemo memo;
    if (!memo.Read(guid)) return false;
    const API_Coord* c = memo.coords;
    const int32_t nCoords = memo.nCoords;
    auto add = [&](const API_Coord& p, int32_t code) {
        points3D.Insert(QV_Coord3DLong{p.x, p.y, 0.0, code});
        points2D.Insert(QV_CoordLong{p.x, p.y, code});
    };
    add(c[1], QV_CodeVertex1);
    for (int32_t i = 1; i < nCoords; ++i) {
        const API_Coord& a = c[i];
        const API_Coord& b = c[i + 1];
        if (!(std::fabs(a.x - b.x) < Tolerance::Coordinate && std::fabs(a.y - b.y) < Tolerance::Coordinate)) {
            const API_PolyArc* arcRecord = memo.ArcFrom(i);
            PrimPoly prim{};
            prim.begin = a;
            prim.end = b;
            prim.isLine = 1;
            if (arcRecord != nullptr) {
                const double phi = arcRecord->arcAngle;
                const QV_Arc arc = QV_Arc::FromEndPointsAndAngle(a, b, phi);
                // An arc of no turn is read as the straight segment it is.
                if (!arc.IsDegenerate()) {
                    const double alpha = AngleFromCentre(arc.center, a);
                    prim.isLine = 0;
                    prim.centre = arc.center;
                    prim.radius = arc.radiusX;
                    // The midpoint lies half the signed turn past a's angle: with a at angle 0 and
                    // phi = pi/2 it sits at pi/4 on the circle.
                    prim.mid = API_Coord{arc.center.x + arc.radiusX * std::cos(alpha + phi / 2.0),
                                         arc.center.y + arc.radiusX * std::sin(alpha + phi / 2.0)};
                    add(prim.mid, QV_CodeArcMid1);
                }
            }
            add(b, QV_CodeVertex1);
            polyPrims.Insert(prim);
        }
        // Coordinates are 1-based, and the walk stops at the first contour's end, so later
        // contours add nothing.
        if (i + 1 == memo.firstEnd) break;
    }
    const QV_Coord3DLong& first = points3D[0];
    const QV_Coord3DLong& last = points3D[points3D.GetCount() - 1];
    // The ring counts as closed when the last point repeats the first within Tolerance::Coordinate
    // and there are at least two points.
    closedRing = points3D.GetCount() > 1 && std::fabs(first.x - last.x) < Tolerance::Coordinate &&
            std::fabs(first.y - last.y) < Tolerance::Coordinate
        ? 1
        : 0;
    return true;
}
