/*
 * Holds an outline as vertices plus one code per edge; the code is -1 where the edge is built
 * straight and otherwise indexes the arc list. A ring has as many codes as vertices, and its last
 * edge returns to vertex 0; an open chain has one code fewer. The clockwise flag comes from the
 * signed area: the readers, setters and point appenders refresh it after their changes, and
 * SetOrientation sets it directly. Outlines are read from and written to coded coordinate lists in
 * two modes, whose arc entries ReadContour and ToCoordLongs write and read alike. A list of
 * several contours is split at contour-end codes into one polygon each.
 */
#include "geometry/QV_Poly.hpp"

#include "foundation/Tolerances.hpp"

#include <cmath>

#include "geometry/QV_Arc.hpp"

namespace {

bool Same2D(double ax, double ay, double bx, double by) {
    return std::fabs(ax - bx) < Tolerance::Coordinate && std::fabs(ay - by) < Tolerance::Coordinate;
}

// Entries of a coded list as one contour: first and count.
struct Entries {
    const QV_List<QV_CoordLong>& list;
    int32_t first;
    int32_t count;
    const QV_CoordLong& operator[](int32_t i) const { return list[first + i]; }
};

API_Coord XY(const QV_CoordLong& e) { return API_Coord{e.x, e.y}; }

// Reads one contour (mode 1: 0 vertex, 2 arc midpoint; mode 2: 15 vertex, 900 centre + 3015 midpoint + 3015 end).
void ReadContour(QV_Poly& poly, const Entries& in, int32_t mode) {
    // Each vertex read is inserted with a code of -1, so the vertex and code counts stay equal and
    // the result is a ring whether or not the input repeated its first entry. An arc is attached
    // by overwriting the code of the edge that leaves the latest vertex. Fewer than two entries
    // leave the outline empty.
    poly.Clear();
    if (in.count >= 2) {
        QV_ReserveItems(poly.vertices, in.count);
        QV_ReserveItems(poly.codes, in.count);
        for (int32_t j = 0; j < in.count; ++j) {
            const QV_CoordLong& e = in[j];
            if (mode == 2 && e.code == QV_CodeArcCentre2) {
                // Centre, midpoint, end: the arc from the last vertex through the midpoint to the end.
                if (j + 2 < in.count && poly.VertexCount() > 0) {
                    const API_Coord start = poly.vertices[poly.VertexCount() - 1];
                    const QV_Arc arc = QV_Arc::FromThreePoints(start, XY(in[j + 2]), XY(in[j + 1]));
                    if (!arc.IsDegenerate()) {
                        poly.arcs.Insert(arc);
                        poly.codes[poly.CodeCount() - 1] = poly.arcs.GetCount() - 1;
                    }
                    j += 1;  // the end entry is read as a vertex next
                }
                continue;
            }
            if (mode != 2 && e.code == QV_CodeArcMid1) {
                // A midpoint with no vertex before it has no reading: it is skipped.
                if (poly.VertexCount() == 0) continue;
                const API_Coord start = poly.vertices[poly.VertexCount() - 1];
                // A midpoint that is the contour's last entry closes the ring, so its arc runs to
                // the first entry.
                const API_Coord end = XY(j + 1 < in.count ? in[j + 1] : in[0]);
                const QV_Arc arc = QV_Arc::FromThreePoints(start, end, XY(e));
                // Collinear or coinciding points: the edge stays straight.
                if (!arc.IsDegenerate()) {
                    poly.arcs.Insert(arc);
                    poly.codes[poly.CodeCount() - 1] = poly.arcs.GetCount() - 1;
                }
                continue;
            }
            const int32_t n = poly.VertexCount();
            // Mode 2 closes a ring that ends on an arc with a copy of the arc's end: no vertex of its own.
            const bool copyOfLast = mode == 2 && e.code == QV_CodeContourEnd && n > 0 &&
                Same2D(e.x, e.y, poly.vertices[n - 1].x, poly.vertices[n - 1].y);
            if (!copyOfLast) {
                poly.vertices.Insert(XY(e));
                poly.codes.Insert(-1);
            }
            // The contour-end entry is read as a vertex before the loop stops, so a closed input
            // ends on a repeat of vertex 0, which is dropped below.
            if (e.code == QV_CodeContourEnd) break;
        }
        const int32_t n = poly.VertexCount();
        if (n >= 2) {
            const API_Coord& a = poly.vertices[0];
            const API_Coord& b = poly.vertices[n - 1];
            // Dropping the repeat together with its code keeps the counts equal, and the edge that
            // led to it now wraps to vertex 0, keeping any arc it carries. Example:
            // (0,0),(1,0),(1,1),(0,1),(0,0) give four vertices and four edges.
            if (Same2D(a.x, a.y, b.x, b.y)) {
                poly.vertices.SetSize(n - 1);
                poly.codes.SetSize(n - 1);
            }
        }
    }
    poly.UpdateClockwise();
}

// Index just past the contour that starts at first: after its first -1 entry, or the end of the list.
template <typename Entry>
int32_t NextContourEnd(const QV_List<Entry>& list, int32_t first) {
    const int32_t total = list.GetCount();
    int32_t j = first;
    while (j < total && list[j].code != QV_CodeContourEnd) ++j;
    return j < total ? j + 1 : total;
}

}  // namespace

QV_Poly::QV_Poly() = default;

QV_Poly::QV_Poly(const QV_Poly& source)
    : vertices(source.vertices), arcs(source.arcs), codes(source.codes), clockwise(source.clockwise) {}

QV_Poly& QV_Poly::operator=(const QV_Poly& source) {
    if (this != &source) {
        vertices = source.vertices;
        arcs = source.arcs;
        codes = source.codes;
        clockwise = source.clockwise;
    }
    return *this;
}

QV_Poly::~QV_Poly() = default;

void QV_Poly::Clear() {
    vertices.Clear();
    arcs.Clear();
    codes.Clear();
}

int32_t QV_Poly::VertexCount() const { return vertices.GetCount(); }

int32_t QV_Poly::CodeCount() const { return codes.GetCount(); }

bool QV_Poly::IsClosed() const { return CodeCount() == VertexCount(); }

// Two vertices count as a ring only when the arc list is not empty, since two straight edges
// between the same two points enclose nothing.
bool QV_Poly::IsUsableRing() const {
    const int32_t n = VertexCount();
    return IsClosed() && n >= 2 && (n > 2 || arcs.GetCount() > 0);
}

// In an open chain the last edge n-2 ends at n-1, so the modulo matters only for a ring's closing
// edge; an empty outline gives 0.
int32_t QV_Poly::EdgeEnd(int32_t edge) const {
    const int32_t n = VertexCount();
    return n > 0 ? (edge + 1) % n : 0;
}

const QV_Arc* QV_Poly::EdgeArc(int32_t edge) const {
    if (edge < 0 || edge >= CodeCount()) return nullptr;
    const QV_Arc* arc = arcs.Get(codes[edge]);
    // A degenerate arc has no shape of its own: the edge is its chord.
    if (arc == nullptr || arc->IsDegenerate()) return nullptr;
    return arc;
}

namespace {
// AddPoint without the orientation, which `changed` tells to find again.
bool AppendPoint(QV_Poly& poly, const API_Coord& point, bool close, double t, bool* changed) {
    // The first point goes in without a code, so a single vertex is a chain with no edges. A
    // closed outline refuses any further point. A point within t of the last one is accepted but
    // adds nothing.
    const int32_t n = poly.VertexCount();
    if (n == 0) {
        poly.vertices.Insert(point);
        *changed = true;
        return true;
    }
    if (poly.IsClosed()) return false;
    const API_Coord& last = poly.vertices[n - 1];
    if (std::fabs(point.x - last.x) <= t && std::fabs(point.y - last.y) <= t) return true;
    const API_Coord& first = poly.vertices[0];
    // Closing on the first point adds only the closing code; it needs three vertices, and with
    // fewer the call fails and nothing changes.
    if (close && std::fabs(point.x - first.x) <= t && std::fabs(point.y - first.y) <= t) {
        if (n < 3) return false;
        poly.codes.Insert(-1);
        *changed = true;
        return true;
    }
    poly.vertices.Insert(point);
    poly.codes.Insert(-1);
    *changed = true;
    return true;
}
}  // namespace

bool QV_Poly::AddPoint(const API_Coord& point, bool close, const double& tolerance) {
    bool changed = false;
    const bool added = AppendPoint(*this, point, close, std::fabs(tolerance), &changed);
    if (changed) UpdateClockwise();
    return added;
}

// A point that fails, for example one after the outline has closed, is dropped without notice; the
// orientation is found once at the end rather than after each point.
void QV_Poly::AddPoints(const QV_List<API_Coord>& points, bool close, const double& tolerance) {
    bool changed = false;
    for (int32_t i = 0; i < points.GetCount(); ++i)
        AppendPoint(*this, points[i], close, std::fabs(tolerance), &changed);
    if (changed) UpdateClockwise();
}

bool QV_Poly::AddPointXY(const double& x, const double& y, bool close, double tolerance) {
    return AddPoint(API_Coord{x, y}, close, tolerance);
}

namespace {

template <typename Point>
void SetStraight(QV_Poly& poly, const QV_List<Point>& points, bool close, bool (*same)(const Point&, const Point&)) {
    const int32_t n = points.GetCount();
    if (n < 2) {
        poly.Clear();
        return;
    }
    poly.arcs.Clear();
    const bool repeated = same(points[0], points[n - 1]);
    const int32_t vertexCount = repeated ? n - 1 : n;
    const int32_t codeCount = repeated ? n - 1 : (close ? n : n - 1);
    poly.vertices.Clear();
    poly.codes.Clear();
    if (poly.vertices.SetSize(vertexCount))
        for (int32_t i = 0; i < vertexCount; ++i) poly.vertices[i] = API_Coord{points[i].x, points[i].y};
    if (poly.codes.SetSize(codeCount))
        for (int32_t i = 0; i < codeCount; ++i) poly.codes[i] = -1;
    poly.UpdateClockwise();
}

bool Same2DCoord(const API_Coord& a, const API_Coord& b) { return Same2D(a.x, a.y, b.x, b.y); }

// z must match as well, so a 3D list that returns to its start at another height does not count as
// repeated.
bool Same3DCoord(const API_Coord3D& a, const API_Coord3D& b) {
    return Same2D(a.x, a.y, b.x, b.y) && std::fabs(a.z - b.z) < Tolerance::Coordinate;
}

}  // namespace

void QV_Poly::SetFromCoords(const QV_List<API_Coord>& points, bool close) {
    SetStraight(*this, points, close, Same2DCoord);
}

void QV_Poly::SetFromCoords3D(const QV_List<API_Coord3D>& points, bool close) {
    SetStraight(*this, points, close, Same3DCoord);
}

// Sums (bx - ax)(by + ay)/2 over the edges, which is positive for a clockwise ring with y up: the
// square (0,0),(0,1),(1,1),(1,0) gives 0 + 1 + 0 + 0 = 1. An open chain has no closing edge, so
// only its own edges count.
double QV_Poly::SignedArea() const {
    const int32_t n = VertexCount();
    const int32_t m = CodeCount();
    double sum = 0.0;
    if (n == 0) return sum;
    for (int32_t i = 0; i < m; ++i) {
        const API_Coord& a = vertices[i % n];
        const API_Coord& b = vertices[(i + 1) % n];
        const QV_Arc* arc = EdgeArc(i);
        if (arc == nullptr) {
            sum += (b.x - a.x) * (b.y + a.y) * 0.5;
            continue;
        }
        // An arc edge is flattened into chords at a chord error of 0.001, stepping from the start
        // angle in the direction of the sweep's sign. Its points come from the arc's angles, not
        // from the edge's vertices.
        const double sweep = arc->endAngle - arc->startAngle;
        const int32_t segments = ArcSegmentCount(arc->radiusX, sweep, 3, 0.001);
        const double step = std::fabs(sweep) / segments;
        const double sign = sweep > 0 ? 1.0 : -1.0;
        API_Coord p0 = PointOnArc(*arc, arc->startAngle);
        for (int32_t k = 0; k < segments; ++k) {
            const API_Coord p1 = PointOnArc(*arc, arc->startAngle + sign * (k + 1) * step);
            sum += (p1.x - p0.x) * (p1.y + p0.y) * 0.5;
            p0 = p1;
        }
    }
    return sum;
}

void QV_Poly::UpdateClockwise() { clockwise = SignedArea() > 0.0 ? 1 : 0; }

// A wanted value of 0 asks for no change, 1 for clockwise, and any other value for
// counter-clockwise; when the flag already matches, nothing moves.
void QV_Poly::SetOrientation(int32_t wanted) {
    if (wanted == 0 || (wanted == 1 ? 1 : 0) == clockwise) return;
    const int32_t n = VertexCount();
    // A ring keeps vertex 0 and reverses the rest, while the codes are reversed in full. Example:
    // v0 v1 v2 v3 with edges e0..e3 becomes v0 v3 v2 v1 with edges e3 e2 e1 e0, each now run
    // backwards.
    const int32_t first = IsUsableRing() ? 1 : 0;  // a ring keeps vertex 0 first
    for (int32_t i = first, j = n - 1; i < j; ++i, --j) {
        const API_Coord t = vertices[i];
        vertices[i] = vertices[j];
        vertices[j] = t;
    }
    for (int32_t i = 0, j = CodeCount() - 1; i < j; ++i, --j) {
        const int32_t t = codes[i];
        codes[i] = codes[j];
        codes[j] = t;
    }
    // Swapping the start and end angles runs an arc the other way with the same centre and radius.
    // An arc whose angles then differ by less than Tolerance::Angle becomes the degenerate arc.
    // This loop covers every entry in the arc list.
    for (int32_t k = 0; k < arcs.GetCount(); ++k) {
        QV_Arc& arc = arcs[k];
        const double t = arc.startAngle;
        arc.startAngle = arc.endAngle;
        arc.endAngle = t;
        if (std::fabs(arc.endAngle - arc.startAngle) < Tolerance::Angle) arc = QV_Arc::Degenerate();
    }
    clockwise = wanted == 1 ? 1 : 0;
}

void QV_Poly::ToCoordLongs(QV_List<QV_CoordLong>& target, int32_t mode) const {
    const int32_t n = VertexCount();
    if (n == 0) return;
    const int32_t m = CodeCount();
    const bool two = mode == 2;
    const int32_t vertexCode = two ? QV_CodeVertex2 : QV_CodeVertex1;
    const bool ring = IsUsableRing();

    // Sized once: lists grow by exactly what is asked for.
    int32_t needed = 1;
    for (int32_t i = 0; i < m; ++i) needed += EdgeArc(i) == nullptr ? 1 : (two ? 3 : 2);
    // In mode 2 a ring that ends on an arc gets a separate contour-end entry copying that arc's
    // end, because the end entry itself carries the arc point code; ReadContour adds no vertex for
    // that copy.
    const bool extraEnd = ring && two && m > 0 && EdgeArc(m - 1) != nullptr;
    if (extraEnd) ++needed;
    int32_t at = target.GetCount();
    if (!target.SetSize(at + needed)) return;

    auto put = [&](double x, double y, int32_t code) { target[at++] = QV_CoordLong{x, y, code}; };
    put(vertices[0].x, vertices[0].y, vertexCode);
    for (int32_t i = 0; i < m; ++i) {
        const API_Coord& next = vertices[EdgeEnd(i)];
        const QV_Arc* arc = EdgeArc(i);
        if (arc == nullptr) {
            put(next.x, next.y, vertexCode);
            continue;
        }
        // The midpoint is taken at the middle angle, so reading it back with FromThreePoints
        // yields the same circle.
        const API_Coord mid = PointOnArc(*arc, arc->startAngle + (arc->endAngle - arc->startAngle) / 2);
        if (two) {
            put(arc->center.x, arc->center.y, QV_CodeArcCentre2);
            put(mid.x, mid.y, QV_CodeArcPoint2);
            put(next.x, next.y, QV_CodeArcPoint2);
        } else {
            put(mid.x, mid.y, QV_CodeArcMid1);
            put(next.x, next.y, vertexCode);
        }
    }
    // An open chain is written without a contour-end code; a ring instead has its last entry, the
    // repeat of vertex 0, marked as the end.
    if (ring) {
        if (extraEnd) {
            const QV_CoordLong last = target[at - 1];
            put(last.x, last.y, QV_CodeContourEnd);
        } else {
            target[at - 1].code = QV_CodeContourEnd;
        }
    }
}

// Reads only the first contour; entries after its contour end are ignored.
void QV_Poly::SetFromCoordLongs(const QV_List<QV_CoordLong>& source, int32_t mode) {
    ReadContour(*this, Entries{source, 0, NextContourEnd(source, 0)}, mode);
}

namespace {
// The contours of a coded list: one, and one more after every contour end but the last entry's.
template <typename Entry>
int32_t ContourCount(const QV_List<Entry>& source) {
    // A contour end that is the list's final entry starts no new contour, so a single closed list
    // counts as 1. The count is used only to reserve room.
    int32_t contours = 1;
    for (int32_t j = 0; j + 1 < source.GetCount(); ++j) contours += source[j].code == QV_CodeContourEnd ? 1 : 0;
    return contours;
}
}  // namespace

namespace {
// One polygon per contour of the coded list, read by `read(poly, first, end)`; one empty polygon for an empty list.
template <typename Entry, typename Read>
void BuildPolyList(QV_List<QV_Poly>& polys, const QV_List<Entry>& source, Read read) {
    polys.Clear();
    QV_ReserveItems(polys, ContourCount(source));
    // One polygon is reused for every contour; each reader clears it before it is inserted.
    QV_Poly poly;
    for (int32_t first = 0; first < source.GetCount();) {
        const int32_t end = NextContourEnd(source, first);
        read(poly, first, end);
        polys.Insert(poly);
        first = end;
    }
    // An empty source still yields one empty polygon, and its flag is reset because Clear does not
    // touch it.
    if (polys.GetCount() == 0) {
        poly.Clear();
        poly.clockwise = 0;
        polys.Insert(poly);
    }
}
}  // namespace

void BuildPolyListFromCoordLongs(QV_List<QV_Poly>& polys, const QV_List<QV_CoordLong>& source, int32_t mode) {
    BuildPolyList(polys, source, [&](QV_Poly& poly, int32_t first, int32_t end) {
        ReadContour(poly, Entries{source, first, end - first}, mode);
    });
}

// z is dropped and every edge is straight. The codes always number n - 1, so a contour whose last
// point repeats the first in x and y becomes a ring of n - 1 vertices, and any other becomes an
// open chain of n.
void BuildPolyListFromCoord3DLongs(QV_List<QV_Poly>& polys, const QV_List<QV_Coord3DLong>& source) {
    BuildPolyList(polys, source, [&](QV_Poly& poly, int32_t first, int32_t end) {
        const int32_t n = end - first;
        poly.Clear();
        if (n >= 2) {
            const QV_Coord3DLong& a = source[first];
            const QV_Coord3DLong& b = source[end - 1];
            const bool repeated = Same2D(a.x, a.y, b.x, b.y);
            const int32_t vertexCount = repeated ? n - 1 : n;
            if (poly.vertices.SetSize(vertexCount) && poly.codes.SetSize(n - 1)) {
                for (int32_t i = 0; i < vertexCount; ++i)
                    poly.vertices[i] = API_Coord{source[first + i].x, source[first + i].y};
                for (int32_t i = 0; i < n - 1; ++i) poly.codes[i] = -1;
            }
        }
        poly.UpdateClockwise();
    });
}

// A negative count is treated as 0; without keep, the list is emptied before the resize, so no old
// polygon stays in it.
bool SetPolyListSize(QV_List<QV_Poly>& list, int32_t count, bool keep) {
    if (count < 0) count = 0;
    if (!keep) list.Clear();
    return list.SetSize(count);
}
