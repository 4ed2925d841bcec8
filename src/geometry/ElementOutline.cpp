#include "geometry/ElementOutline.hpp"

#include "foundation/Tolerances.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "APIElements.hpp"
#include "foundation/ACAPI.hpp"
#include "geometry/PolygonExchange.hpp"
#include "geometry/QV_Arc.hpp"
#include "geometry/ShiftToOrigin.hpp"

namespace {

struct Edge {
    API_Coord from;
    API_Coord to;
};

API_Coord Sub(const API_Coord& a, const API_Coord& b) { return API_Coord{a.x - b.x, a.y - b.y}; }

void AppendPoint(QV_List<QV_CoordLong>& list, const API_Coord& p, int32_t code) {
    list.Insert(QV_CoordLong{p.x, p.y, code});
}

PrimPoly Connector(const API_Coord& from, const API_Coord& to) {
    PrimPoly p{};
    p.begin = from;
    p.end = to;
    p.isLine = 1;
    return p;
}

}  // namespace

bool FoldsBack(const API_Coord& d1, const API_Coord& d2) {
    double ratio;
    if (std::fabs(d2.x) < Tolerance::Coordinate) {
        if (std::fabs(d1.x) >= Tolerance::Coordinate || std::fabs(d2.y) < Tolerance::Coordinate) return false;
        ratio = d1.y / d2.y;
    } else if (std::fabs(d2.y) < Tolerance::Coordinate) {
        if (std::fabs(d1.y) >= Tolerance::Coordinate) return false;
        ratio = d1.x / d2.x;
    } else {
        if (std::fabs(d1.x / d2.x - d1.y / d2.y) >= Tolerance::Coordinate / std::fabs(d2.y)) return false;
        ratio = d1.x / d2.x;
    }
    return ratio > 0.0;
}

uint8_t PolygonSelfIntersects(const QV_Poly& source) {
    QV_Poly segmented;
    const QV_Poly* poly = &source;
    if (source.arcs.GetCount() > 0) {
        QV_Poly::SegmentArcs(source, segmented, 12, 0.001);
        poly = &segmented;
    }
    const int32_t nv = poly->VertexCount();
    const int32_t n = poly->CodeCount();
    if (nv == 0) return 0;
    const bool ring = poly->IsClosed();
    // Edge i (1-based) runs from vertex i - 1 to vertex i. A repeated vertex gives an edge of no length, which
    // would make its two neighbours touch as non-neighbours: it is left out.
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        const API_Coord& a = poly->vertices[(i - 1) % nv];
        const API_Coord& b = poly->vertices[i % nv];
        if (std::fabs(a.x - b.x) < Tolerance::Coordinate && std::fabs(a.y - b.y) < Tolerance::Coordinate) continue;
        edges.push_back(Edge{a, b});
    }
    const size_t m = edges.size();
    // The edges in runs, each with the plan box of its edges' ends: a run whose box lies wholly on one side of an
    // edge's line, clear of it by more than the tolerance and the products' roundings, holds only edges the quick
    // answer below would pass by, and is passed by whole. An outline of thousands of points has few runs near each
    // edge's line.
    constexpr size_t kRun = 32;
    struct Run {
        double x0, y0, x1, y1;
        bool finite;
    };
    std::vector<Run> runs((m + kRun - 1) / kRun);
    for (size_t r = 0; r < runs.size(); ++r) {
        Run& run = runs[r];
        run = {edges[r * kRun].from.x, edges[r * kRun].from.y, edges[r * kRun].from.x, edges[r * kRun].from.y, true};
        for (size_t k = r * kRun; k < std::min(m, (r + 1) * kRun); ++k)
            for (const API_Coord& p : {edges[k].from, edges[k].to}) {
                run.x0 = std::min(run.x0, p.x), run.y0 = std::min(run.y0, p.y);
                run.x1 = std::max(run.x1, p.x), run.y1 = std::max(run.y1, p.y);
                run.finite = run.finite && std::isfinite(p.x) && std::isfinite(p.y);
            }
    }
    for (size_t i = 0; i < m; ++i) {
        const Edge& e = edges[i];
        const double ex = e.to.x - e.from.x, ey = e.to.y - e.from.y;
        const auto clear = [&](const Run& run) {
            if (!run.finite || !std::isfinite(ex) || !std::isfinite(ey) || !std::isfinite(e.from.x) ||
                !std::isfinite(e.from.y))
                return false;
            const double spanX = std::max(std::fabs(run.x0 - e.from.x), std::fabs(run.x1 - e.from.x));
            const double spanY = std::max(std::fabs(run.y0 - e.from.y), std::fabs(run.y1 - e.from.y));
            const double clearance =
                Tolerance::Coordinate + Tolerance::Rounding * (spanY * std::fabs(ex) + spanX * std::fabs(ey));
            int above = 0, below = 0;
            for (const double x : {run.x0, run.x1})
                for (const double y : {run.y0, run.y1}) {
                    const double d = (y - e.from.y) * ex - (x - e.from.x) * ey;
                    above += d >= clearance ? 1 : 0;
                    below += d <= -clearance ? 1 : 0;
                }
            return above == 4 || below == 4;
        };
        for (size_t start = i + 1; start < m;) {
            const size_t r = start / kRun, end = std::min(m, (r + 1) * kRun);
            const bool neighbours = (i + 1 >= start && i + 1 < end) || (ring && i == 0 && m - 1 < end);
            if (!neighbours && clear(runs[r])) {
                start = end;
                continue;
            }
            for (size_t j = start; j < end; ++j) {
                const Edge& f = edges[j];
                // Neighbours share a vertex: consecutive edges, and in a ring the last edge and the first one.
                if (j == i + 1) {
                    if (FoldsBack(Sub(e.from, e.to), Sub(f.to, f.from))) return 1;
                    continue;
                }
                if (ring && i == 0 && j == m - 1) {
                    if (FoldsBack(Sub(e.to, e.from), Sub(f.from, f.to))) return 1;
                    continue;
                }
                // Both ends of f off e's line and on one side of it: the crossing test's first answer, 0, found
                // with its own products and without its call (nearly every pair of a long outline).
                const double d1 = (f.from.y - e.from.y) * ex - (f.from.x - e.from.x) * ey;
                const double d2 = (f.to.y - e.from.y) * ex - (f.to.x - e.from.x) * ey;
                if (std::fabs(d1) >= Tolerance::Coordinate && std::fabs(d2) >= Tolerance::Coordinate &&
                    d1 * d2 >= Tolerance::Coordinate * Tolerance::Coordinate)
                    continue;
                if (TestSegmentCrossing(e.from.x, e.from.y, e.to.x, e.to.y, f.from.x, f.from.y, f.to.x, f.to.y,
                                        Tolerance::Coordinate) > 0)
                    return 1;
            }
            start = end;
        }
    }
    return 0;
}

uint8_t BuildClosedOutlineFromEdges(const QV_List<PrimPoly>& leftPrims, const QV_List<PrimPoly>& rightPrims,
                                    QV_List<PrimPoly>& polyPrims, int32_t& firstSide, int32_t& lastSide) {
    polyPrims.Clear();
    if (leftPrims.IsEmpty() || rightPrims.IsEmpty()) {
        firstSide = 0;
        lastSide = 0;
        return 0;
    }
    const PrimPoly& leftFirst = leftPrims[0];
    const PrimPoly& leftLast = leftPrims[leftPrims.GetCount() - 1];
    const PrimPoly& rightFirst = rightPrims[0];
    const PrimPoly& rightLast = rightPrims[rightPrims.GetCount() - 1];
    QV_ReserveItems(polyPrims, leftPrims.GetCount() + rightPrims.GetCount() + 2);
    polyPrims.InsertList(leftPrims);
    polyPrims.Insert(Connector(leftLast.end, rightFirst.begin));
    lastSide = polyPrims.GetCount();
    polyPrims.InsertList(rightPrims);
    polyPrims.Insert(Connector(rightLast.end, leftFirst.begin));
    firstSide = polyPrims.GetCount();

    QV_List<QV_CoordLong> points;
    QV_ReserveItems(points, 2 * polyPrims.GetCount() + 1);
    AppendPoint(points, polyPrims[0].begin, QV_CodeVertex1);
    for (int32_t i = 0; i < polyPrims.GetCount(); ++i) {
        const PrimPoly& p = polyPrims[i];
        if (p.isLine == 0) AppendPoint(points, p.mid, QV_CodeArcMid1);
        AppendPoint(points, p.end, QV_CodeVertex1);
    }
    points[points.GetCount() - 1].code = QV_CodeContourEnd;
    QV_Poly outline;
    outline.SetFromCoordLongs(points, 1);
    if (outline.arcs.GetCount() > 0) {
        QV_Poly segmented;
        QV_Poly::SegmentArcs(outline, segmented, 15, 0.0);
        outline = segmented;
    }
    // An outline that collapses while it is cleaned encloses nothing: no body.
    if (outline.Simplify(0.0001) == 2) return 0;
    return PolygonSelfIntersects(outline) != 0 ? 0 : 1;
}
