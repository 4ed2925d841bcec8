/*
 * Turns a picked outline into ordered sides and primitives, then lets the user name two sides of
 * it so the ring can be split there. BuildPrimitives reads the polygon memo of the element in
 * pickHead. It fills the point lists and the side list (segments, in polygon order), and on
 * request the primitive list (prims, turned to positive signed area). MakePickFill draws a
 * temporary fill from polyPrims so that BuildPrimitives has an element to read, and then deletes
 * it. InputPolygonStep asks for two non-adjacent straight sides and stores their positions in
 * prims; SplitRingAtSides then cuts the ring at them into chainA and chainB.
 */
#include "elements/OutlinePrims.hpp"

#include "foundation/Tolerances.hpp"

#include "elements/LeftoverElements.hpp"

#include "elements/ElementHelpers.hpp"
#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/PointInput.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "foundation/OwnedMemo.hpp"
#include "geometry/QV_Arc.hpp"

#include "GSArray.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Coordinates closer than Tolerance::Coordinate count as equal, and SamePoint needs both axes to
// match.
bool Near(double a, double b) { return std::fabs(a - b) < Tolerance::Coordinate; }
bool SamePoint(const API_Coord& a, const API_Coord& b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// Outline points carry a code: 0 for a vertex and 2 for an arc's mid point; BuildPrimitives may
// also set -1 on a ring's last point. Flat drops both z and the code.
QV_Coord3DLong Point3(const API_Coord& c, int32_t code) { return QV_Coord3DLong{c.x, c.y, 0.0, code}; }
QV_CoordLong Point2(const API_Coord& c, int32_t code) { return QV_CoordLong{c.x, c.y, code}; }
API_Coord Flat(const QV_Coord3DLong& p) { return API_Coord{p.x, p.y}; }

// Counts the whole records in a memo handle. A null handle counts as empty, so a polygon without
// arcs or ring ends reads as zero of them.
int32_t HandleCount(const void* const* handle, size_t recordSize) {
    if (handle == nullptr) return 0;
    return int32_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / GSSize(recordSize));
}

// Direction angle of p seen from the centre, in [0, 2pi).
double DirectionAngle(const API_Coord& centre, const API_Coord& p) {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    // A point straight above or below the centre would make atan divide by zero, so it gets pi/2
    // or 3pi/2 directly; the centre itself gets 0.
    if (std::fabs(dx) < Tolerance::Coordinate) {
        if (std::fabs(dy) < Tolerance::Coordinate) return 0.0;
        return dy > 0.0 ? 1.5707963267948966 : 4.71238898038469;
    }
    // atan only gives (-pi/2, pi/2), so the quadrant comes from the signs. Example: centre (0,0)
    // and p (-1,-1) give atan(1) = pi/4, and dx < 0 adds pi for 5pi/4; p (1,-1) gives -pi/4 + 2pi
    // = 7pi/4.
    double t = std::atan(dy / dx);
    if (dx >= 0.0)
        t += dy > 0.0 ? 0.0 : 2.0 * Pi;
    else
        t += Pi;
    // fmod brings back into range the one result of exactly 2pi, from dx > 0 and dy = 0 (0 + 2pi),
    // which becomes 0.
    t = std::fmod(t, 2.0 * Pi);
    return t < 0.0 ? t + 2.0 * Pi : t;
}

// The side a click on the element itself names, or an error code (20 hole side, 21 arc) in `error`.
bool SideOfHit(const BaseCls& cls, const API_Neig& neig, int32_t& side, int32_t& error) {
    // A hit in a hole, or an index outside 1 to the segment count, is refused; otherwise the
    // host's inIndex is used directly as the 1-based side.
    if (neig.holeSel == 1 || neig.inIndex < 1 || neig.inIndex > cls.segments.GetCount()) {
        error = ErrClickOuterSegment;
        return false;
    }
    side = neig.inIndex;
    return true;
}

// side is 1-based, and isLine 0 marks an arc.
bool IsArcSide(const BaseCls& cls, int32_t side) { return cls.segments[side - 1].isLine == 0; }

// Neighbours wrap around the ring: with 4 sides, side 1 is next to 4 and 2, so only side 3 is not
// adjacent to it.
bool Adjacent(int32_t a, int32_t b, int32_t count) {
    const int32_t before = a == 1 ? count : a - 1;
    const int32_t after = a == count ? 1 : a + 1;
    return b == before || b == after;
}

// Asks for one side until the user gives an acceptable one; false on cancel or an input error, with the input's
// answer in `inputError`.
bool PickSide(BaseRSWCls& cls, int32_t promptIndex, int32_t firstSide, int32_t& side, GSErrCode& inputError) {
    QV_String prompt;
    GetResString(prompt, PromptTableBase + LanguageIndex, promptIndex);
    // Loops until a side passes every check. Each refusal shows its warning and asks again, so
    // only an input error or a cancel leaves without a side.
    for (;;) {
        API_Coord3D click = {};
        API_Neig neig = {};
        inputError =
            GetPointFromUser(click, neig, prompt, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, true);
        if (inputError != NoError) return false;
        int32_t error = 0;
        const API_Coord point{click.x, click.y};
        // A click on the pick fill itself takes the side from the host's hit data; a click
        // elsewhere finds the side by geometry.
        const bool onFill = !(cls.pickHead.guid == APINULLGuid) && neig.guid == cls.pickHead.guid;
        bool found = false;
        if (onFill)
            found = SideOfHit(cls, neig, side, error);
        else if (firstSide == 0)
            found = FindSegmentAtPoint(cls, point, side) || (error = ErrClickSelectedFill, false);
        else
            found = FindOtherSegmentAtPoint(cls, point, firstSide, side) ||
                (error = FindSegmentAtPoint(cls, point, side) ? ErrClickOtherSegment : ErrClickSelectedFill, false);
        // Arc sides are refused first, then the first side again, then the sides next to it.
        if (found && IsArcSide(cls, side)) found = false, error = ErrClickLineSegment;
        if (found && firstSide != 0 && side == firstSide) found = false, error = ErrClickOtherSegment;
        if (found && firstSide != 0 && Adjacent(firstSide, side, cls.segments.GetCount()))
            found = false, error = ErrClickNonAdjacentSegment;
        if (found) return true;
        ShowAlert(alerts::ResultWarning(error));
    }
}

// The 1-based position of the first prim with the segment's ends, in either direction.
int32_t PrimOfSegment(const BaseCls& cls, const PrimSeg& segment) {
    // The match is needed because prims may run reversed to segments (a ring of negative area), so
    // their numbering differs from the side numbers. Returns 0 when no prim matches.
    for (int32_t i = 0; i < cls.prims.GetCount(); ++i) {
        const API_Coord b = Flat(cls.prims[i].begin), e = Flat(cls.prims[i].end);
        if ((SamePoint(b, segment.begin) && SamePoint(e, segment.end)) ||
            (SamePoint(b, segment.end) && SamePoint(e, segment.begin)))
            return i + 1;
    }
    return 0;
}

}  // namespace

// Rebuilds points3D, points2D, segments and prims from the polygon memo of pickHead's element.
// Returns false only when the element or its memo cannot be read, and true with empty lists for a
// polygon without coordinates.
bool BaseCls::BuildPrimitives(const PrimitiveOptions& options) {
    const bool reverseWhenOriented = options.reverseWhenOriented, fillPrims = options.fillPrims,
               allRings = options.allRings, closeCodes = options.closeCodes, markRingEnds = options.markRingEnds;
    points3D.Clear();
    points2D.Clear();
    segments.Clear();
    prims.Clear();
    API_Element source = {};
    source.header.guid = pickHead.guid;
    if (ACAPI_Element_Get(&source) != NoError) return false;
    OwnedMemo memo;
    if (memo.Read(pickHead.guid, APIMemoMask_Polygon) != NoError) return false;
    // Memo coordinates are 1-based with entry 0 unused, hence the -1. pends lists each ring's last
    // coordinate index after a leading entry, and each parcs record names the coordinate where its
    // arc starts.
    const int32_t nCoords = HandleCount(reinterpret_cast<const void* const*>(memo->coords), sizeof(API_Coord)) - 1;
    const int32_t nEnds = HandleCount(reinterpret_cast<const void* const*>(memo->pends), sizeof(int32_t));
    const int32_t nArcs = HandleCount(reinterpret_cast<const void* const*>(memo->parcs), sizeof(API_PolyArc));
    if (nCoords < 1) return true;
    const API_Coord* coords = *memo->coords;
    const auto arcAt = [&](int32_t i, double& angle) {
        for (int32_t k = 0; k < nArcs; ++k)
            if ((*memo->parcs)[k].begIndex == i) return angle = (*memo->parcs)[k].arcAngle, true;
        return false;
    };
    const auto endsRing = [&](int32_t j, int32_t& ring) {
        for (int32_t k = 1; k < nEnds; ++k)
            if ((*memo->pends)[k] == j) return ring = k, true;
        return false;
    };

    std::vector<Prim> work;
    uint8_t oriented = 1;
    int32_t ringStart = 0;  // position in the point lists of the current ring's first entry
    // Each ring's first point is inserted alone. Each later side adds its mid point (arcs only)
    // and its end, so each side in the lists ends where the next one begins.
    points3D.Insert(Point3(coords[1], 0));
    points2D.Insert(Point2(coords[1], 0));
    for (int32_t i = 1; i < nCoords; ++i) {
        const int32_t j = i + 1;
        const API_Coord& a = coords[i];
        const API_Coord& b = coords[j];
        // A side of zero length adds no point, segment or prim, but its end may still close a ring
        // below.
        if (!(std::fabs(a.x - b.x) < Tolerance::Coordinate && std::fabs(a.y - b.y) < Tolerance::Coordinate)) {
            double angle = 0.0;
            Prim prim = {};
            prim.begin = Point3(a, 0);
            prim.end = Point3(b, 0);
            if (!arcAt(i, angle)) {
                prim.isLine = 1;
            } else {
                const QV_Arc arc = QV_Arc::FromEndPointsAndAngle(a, b, angle);
                // The arc's mid point lies half the turn angle past the start direction. For an
                // arc of centre (0,0) and radius 1 from (1,0) through pi/2: t = 0 + pi/4, so mid =
                // (0.707, 0.707).
                const double t = DirectionAngle(arc.center, a) + angle / 2.0;
                const API_Coord mid{arc.center.x + arc.radiusX * std::cos(t), arc.center.y + arc.radiusX * std::sin(t)};
                points3D.Insert(Point3(mid, 2));
                points2D.Insert(Point2(mid, 2));
                prim.mid = Point3(mid, 2);
                prim.isLine = 0;
            }
            points3D.Insert(Point3(b, 0));
            points2D.Insert(Point2(b, 0));
            work.push_back(prim);
            segments.Insert(PrimSeg{a, b, prim.isLine});
        }
        int32_t ring = 0;
        // Coordinate j ends ring number `ring` when pends lists it.
        if (!endsRing(j, ring)) continue;
        const int32_t last = points3D.GetCount() - 1;
        // closeCodes copies the closing point's code and z onto the ring's first point, which lies
        // at the same position.
        if (closeCodes) {
            points3D[ringStart].code = points3D[last].code;
            points3D[ringStart].z = points3D[last].z;
            points2D[ringStart].code = points2D[last].code;
        }
        if (markRingEnds) {
            points3D[last].code = -1;
            points2D[last].code = -1;
        }
        // Orientation is measured on the first ring only, while the point lists hold nothing else;
        // later rings do not change it.
        if (ring == 1) {
            QV_Poly poly;
            poly.SetFromCoordLongs(points2D);
            oriented = poly.SignedArea() > 0.0 ? 1 : 0;
        }
        // Without allRings only the first ring is read. The loop also stops at the last ring or at
        // the last coordinate.
        if (!allRings || ring >= nEnds - 1 || j >= nCoords) break;
        ringStart = points3D.GetCount();
        points3D.Insert(Point3(coords[j + 1], 0));
        points2D.Insert(Point2(coords[j + 1], 0));
        ++i;  // the next ring starts at j + 1: no primitive joins two rings
    }
    memo.Dispose();

    // reverseWhenOriented reverses points3D only (points2D and segments keep polygon order) and
    // then builds no prims. Otherwise fillPrims lists the prims so they run with positive signed
    // area: a negative ring is walked backwards with each prim's ends swapped, and its mid point
    // stays valid.
    if (reverseWhenOriented && oriented) {
        const int32_t n = points3D.GetCount();
        for (int32_t k = 0; k < n / 2; ++k) {
            const QV_Coord3DLong keep = points3D[k];
            points3D[k] = points3D[n - 1 - k];
            points3D[n - 1 - k] = keep;
        }
    } else if (fillPrims) {
        if (oriented) {
            for (const Prim& p : work) prims.Insert(p);
        } else {
            for (auto it = work.rbegin(); it != work.rend(); ++it) {
                Prim p = *it;
                std::swap(p.begin, p.end);
                prims.Insert(p);
            }
        }
    }
    return true;
}

// Needs at least one prim in polyPrims. Makes a fill with one ring through their begin points,
// reads it back through BuildPrimitives and deletes it; once the fill is created, pickHead ends
// zeroed whether the read succeeded or not.
bool MakePickFill(BaseCls& cls, int16_t fillValue) {
    const int32_t n = cls.polyPrims.GetCount();
    if (n < 1) return false;
    API_Element fill = {};
    fill.header.typeID = API_HatchID;
    if (ACAPI_Element_GetDefaults(&fill, nullptr) != NoError) return false;
    fill.hatch.hatchValue = fillValue;
    int32_t arcs = 0;
    for (int32_t k = 0; k < n; ++k) arcs += cls.polyPrims[k].isLine == 0 ? 1 : 0;
    fill.hatch.poly.nCoords = n + 1;
    fill.hatch.poly.nSubPolys = 1;
    fill.hatch.poly.nArcs = arcs;

    OwnedMemo memo;
    // Allocates n + 2 coordinates: the unused entry 0, the n begins, and the first begin again to
    // close the ring. pends [0, n + 1] marks the end of that single ring.
    memo->coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(GSSize((n + 2) * sizeof(API_Coord)), 0, 0));
    memo->pends = reinterpret_cast<int32_t**>(BMAllocateHandle(GSSize(2 * sizeof(int32_t)), 0, 0));
    memo->parcs = reinterpret_cast<API_PolyArc**>(BMAllocateHandle(GSSize(arcs * sizeof(API_PolyArc)), 0, 0));
    if (memo->coords == nullptr || memo->pends == nullptr || memo->parcs == nullptr) return false;
    (*memo->coords)[0] = API_Coord{0.0, 0.0};
    for (int32_t k = 0; k < n; ++k) (*memo->coords)[k + 1] = cls.polyPrims[k].begin;
    (*memo->coords)[n + 1] = cls.polyPrims[0].begin;
    (*memo->pends)[0] = 0;
    (*memo->pends)[1] = n + 1;
    int32_t a = 0;
    // Each arc prim k spans coordinates k + 1 to k + 2, and its angle comes from the circle
    // through its begin, end and mid.
    for (int32_t k = 0; k < n; ++k) {
        const PrimPoly& p = cls.polyPrims[k];
        if (p.isLine != 0) continue;
        const QV_Arc arc = QV_Arc::FromThreePoints(p.begin, p.end, p.mid);
        (*memo->parcs)[a++] = API_PolyArc{k + 1, k + 2, arc.endAngle - arc.startAngle};
    }
    if (CreateElementWithMemo(&fill, memo.Get(), true) != NoError) return false;

    // The new fill becomes the only selection and also pickHead, because BuildPrimitives reads
    // pickHead's element.
    ACAPI_Element_DeselectAll();
    SelectElement(fill, false);
    cls.pickHead = fill.header;
    const bool built = cls.BuildPrimitives(BaseCls::PrimitiveOptions().FillPrims().CloseCodes());
    // A fill the host would not delete takes the command back (LeftoverWatch): it must not outlive the step.
    const bool deleted = DeleteLeftoverElement(fill.header.guid);
    std::memset(static_cast<void*>(&cls.pickHead), 0, sizeof cls.pickHead);  // the fill is gone
    return built && deleted;
}

// Finds the first side holding point, taking each side as the straight line between its ends, arcs
// included. The projection runs along the longer axis. Example: side (0,0) to (10,2) and point
// (5,1) give u = (5 - 10) / -10 = 0.5 and other = 2 + 0.5 * -2 = 1, which equals y, so the point
// matches.
bool FindSegmentAtPoint(const BaseCls& cls, const API_Coord& point, int32_t& side) {
    for (int32_t i = 0; i < cls.segments.GetCount(); ++i) {
        const PrimSeg& s = cls.segments[i];
        if (SamePoint(point, s.begin)) return side = i + 1, true;
        if (SamePoint(point, s.end)) continue;  // the end point belongs to the next side
        const double dx = s.begin.x - s.end.x, dy = s.begin.y - s.end.y;
        const bool alongX = std::fabs(dx) >= std::fabs(dy);
        const double extent = alongX ? dx : dy;
        // A side shorter than the tolerance along its longer axis has no direction to project on.
        if (std::fabs(extent) < Tolerance::Coordinate) continue;
        const double u = alongX ? (point.x - s.end.x) / dx : (point.y - s.end.y) / dy;
        if (u < 0.0 || u > 1.0) continue;
        const double other = alongX ? s.end.y + u * dy : s.end.x + u * dx;
        if (Near(alongX ? point.y : point.x, other)) return side = i + 1, true;
    }
    return false;
}

// A hit on otherSide counts as no hit, so the caller can tell it apart from a click off the
// outline only by asking FindSegmentAtPoint again.
bool FindOtherSegmentAtPoint(const BaseCls& cls, const API_Coord& point, int32_t otherSide, int32_t& side) {
    int32_t found = 0;
    if (!FindSegmentAtPoint(cls, point, found) || found == otherSide) return false;
    side = found;
    return true;
}

// Asks for the first side with prompt 3 and then a second side with prompt 4. inputFailed reports
// an input error other than a cancel. The chosen segment numbers are turned into prim positions,
// which SplitRingAtSides works with.
bool BaseCls::InputPolygonStep(BaseRSWCls& cls, bool* inputFailed) {
    int32_t first = 0, last = 0;
    GSErrCode inputError = NoError;
    const bool picked = PickSide(cls, 3, 0, first, inputError) && PickSide(cls, 4, first, last, inputError);
    if (inputFailed != nullptr) *inputFailed = inputError != NoError && inputError != APIERR_CANCEL;
    if (!picked) return false;
    const int32_t firstPrim = PrimOfSegment(cls, cls.segments[first - 1]);
    const int32_t lastPrim = PrimOfSegment(cls, cls.segments[last - 1]);
    if (firstPrim == 0 || lastPrim == 0) return false;
    cls.firstSide = firstPrim;
    cls.lastSide = lastPrim;
    return true;
}

// Cuts the ring of prims at firstSide and lastSide. chainA gets the sides from the end of the
// first side to the start of the last, and chainB those from the end of the last back to the start
// of the first, with arc mid points in both. The chosen sides are dropped, and the chains are
// appended to, not cleared. Example: n = 6, first 5, last 2 give the order 5,6,1,2,3,4 and last =
// (2 - 5 + 6) % 6 = 3, so chainA walks 6 and 1, prim 2 is skipped, and chainB walks 3 and 4.
bool SplitRingAtSides(BaseRSWCls& cls) {
    const int32_t n = cls.prims.GetCount();
    int32_t first = cls.firstSide, last = cls.lastSide;
    if (n < 3 || first < 1 || first > n || last < 1 || last > n || first == last) return false;
    std::vector<Prim> ring(cls.prims.begin(), cls.prims.end());
    // Rotate so that the first side leads, then drop it.
    std::vector<Prim> rotated(ring.begin() + (first - 1), ring.end());
    rotated.insert(rotated.end(), ring.begin(), ring.begin() + (first - 1));
    last = (last - first + n) % n;  // 1-based position after the first side is dropped
    rotated.erase(rotated.begin());
    if (last < 2) return false;  // adjacent sides leave no edge between them

    const auto append = [](QV_List<QV_Coord3DLong>& chain, const Prim& p) {
        if (p.isLine == 0) chain.Insert(p.mid);
        chain.Insert(p.end);
    };
    QV_List<QV_Coord3DLong> a, b;
    a.Insert(rotated.front().begin);
    for (int32_t k = 0; k < last - 1; ++k) append(a, rotated[size_t(k)]);
    rotated.erase(rotated.begin(), rotated.begin() + last);  // the records used and the last side
    // Empty when the last side came just before the first, the other adjacent case: n = 4, first
    // 2, last 1 give last = 3, and erasing 3 records leaves none.
    if (rotated.empty()) return false;
    b.Insert(rotated.front().begin);
    for (const Prim& p : rotated) append(b, p);
    for (int32_t k = 0; k < a.GetCount(); ++k) cls.chainA.Insert(a[k]);
    for (int32_t k = 0; k < b.GetCount(); ++k) cls.chainB.Insert(b[k]);
    return true;
}
