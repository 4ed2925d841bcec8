// One converted SOSI object as host elements (or, in mode 1, as a "SOSI OBJECT"): the layer and pens of its
// type, then the builder of its geometry kind.
#include "foundation/Tolerances.hpp"
#include "sosi/SOSIOutputSteps.hpp"

#include "elements/ElemDataRecord.hpp"
#include "foundation/ACAPI.hpp"
#include "geometry/ArcSegmentation.hpp"
#include "geometry/ArcToPoints.hpp"
#include "geometry/BezierDivision.hpp"
#include "geometry/QV_Poly.hpp"
#include "settings/ProjectOffset.hpp"
#include "sosi/SOSICurveSegmentation.hpp"
#include "sosi/SOSIObjectPlacement.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
// The number of points an arc is cut into outside objects mode. These points only test the arc
// against the limit area; the arc element itself keeps its exact centre and radius.
constexpr int32_t AreaTestSegments = 36;

template <typename T>
T** NewHandleOf(size_t count) {
    // A zeroed host handle for count values of T. Callers check it for null; once it sits in a
    // memo, Create or a failure path frees it through ACAPI_DisposeElemMemoHdls.
    return reinterpret_cast<T**>(BMAllocateHandle(GSSize(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

// Lives for a single BuildOneSOSIData call and borrows everything it uses. Its builders answer
// true when the object was made or skipped because it lies outside the area, and false when it
// failed.
struct Builder {
    const SOSIOutputInput& input;
    const SOSIOutputChoices& choices;
    const SOSIData& data;
    // Template elements: each build copies one and then sets its geometry and pens.
    SOSIElementDefaults& defaults;
    SOSIBuildState& state;

    // A refused host call ends the object and, through the build state, the build.
    bool HostFailed() {
        state.hostFailed = 1;
        return false;
    }

    bool Inside(const API_Coord3D& p) const {
        // With a limit area, the bounds are inclusive and only x and y count. Example: for a box
        // from 0 to 10, the point (10, 5, 99) is inside.
        if (input.limitToArea == 0) return true;
        const API_Box& a = input.limitArea;
        return !(p.x < a.xMin || p.x > a.xMax || p.y < a.yMin || p.y > a.yMax);
    }
    bool AllInside(const QV_List<API_Coord3D>& points) const {
        // Separators are skipped, so an empty list, or one holding only separators, counts as
        // inside.
        for (const API_Coord3D& p : points)
            if (!IsSOSISeparator(p) && !Inside(p)) return false;
        return true;
    }
    // Subtracts the global project offset and drops the height. Example: offset (1000, 2000) turns
    // (1005, 2003, 7) into (5, 3).
    static API_Coord Plan(const API_Coord3D& p) { return API_Coord{p.x - ProjectOffset.x, p.y - ProjectOffset.y}; }
    bool Mode(int32_t mode) const { return input.importMode == mode; }

    // Every element gets the layer chosen for the object's type. The memo's handles are freed
    // whether or not creation succeeds, so callers must not free them again.
    bool Create(API_Element& element, API_ElementMemo* memo) {
        element.header.layer = state.layer;
        const bool ok = ACAPI_Element_Create(&element, memo) == NoError;
        if (memo != nullptr) ACAPI_DisposeElemMemoHdls(memo);
        if (!ok) return HostFailed();
        state.made.push_back(element.header.guid);
        ++state.madeOfType[int32_t(element.header.typeID)];
        state.somethingCreated = 1;
        return true;
    }

    bool Place(const QV_List<API_Coord3D>& points) {
        API_Guid made = APINULLGuid;
        // Any placement result other than Placed or HostFailed fails only the object; the build
        // goes on.
        switch (PlaceSOSIObject(points, data.type, state.object, state.pen, &made)) {
            case SOSIPlacement::Placed:
                state.made.push_back(made);
                ++state.madeOfType[int32_t(API_ObjectID)];
                state.somethingCreated = 1;
                return true;
            case SOSIPlacement::HostFailed: return HostFailed();
            default: return false;
        }
    }

    // A hotspot; in mode 0 a terrain point with the point's height.
    bool Hotspot(const API_Coord3D& p, std::vector<API_Guid>* made) {
        API_Element e = defaults.hotspot;
        e.hotspot.pos = Plan(p);
        // In terrain mode the hotspot keeps the pen of its template.
        if (!Mode(SOSIModeTerrain)) e.hotspot.pen = state.pen;
        if (!Create(e, nullptr)) return false;
        if (made != nullptr) made->push_back(e.header.guid);
        // Outside terrain mode a hotspot is only a hotspot. In terrain mode it also gets an
        // observer and a point record holding the height and the option's code number. The guid is
        // already in made even if these later steps fail.
        if (!Mode(SOSIModeTerrain)) return true;
        if (ACAPI_Element_AttachObserver(e.header.guid) != NoError) return HostFailed();
        ElemDescriptor d;
        d.Reset();
        d.Value = p.z;
        d.Number = input.options.codeNumber;
        return ElemUserData_WriteRecord(d, ElemKind_Point, e.header) || HostFailed();
    }

    bool Line(const API_Coord3D& a, const API_Coord3D& b, bool constraint, std::vector<API_Guid>* made) {
        API_Element e = defaults.line;
        e.line.begC = Plan(a);
        e.line.endC = Plan(b);
        e.line.pen = state.pen;
        // A positive second value is used as the line type; zero or less keeps the template's.
        if (state.second > 0) e.line.ltypeInd = state.second;
        if (!Create(e, nullptr)) return false;
        if (made != nullptr) made->push_back(e.header.guid);
        // Constraint lines come only from terrain curves. They are also listed with the object's
        // index in madeConstraints.
        if (!constraint) return true;
        if (ACAPI_Element_AttachObserver(e.header.guid) != NoError) return HostFailed();
        ElemDescriptor d;
        d.Reset();
        if (!ElemUserData_WriteRecord(d, ElemKind_Constraint, e.header)) return HostFailed();
        state.madeConstraints.emplace_back(e.header.guid, state.objectIndex);
        return true;
    }

    // The points as one polygon: repeated points dropped, a return to the first point closes it.
    static QV_Poly Polygon(const QV_List<API_Coord3D>& points, bool forceClosed) {
        QV_Poly poly;
        for (const API_Coord3D& p : points) {
            if (IsSOSISeparator(p)) continue;
            const API_Coord c = Plan(p);
            poly.AddPointXY(c.x, c.y, true, Tolerance::Coordinate);
        }
        // Closing needs at least three vertices. Example: four corners of a square with no return
        // get a fifth vertex equal to the first; a two-point ring stays open.
        if (forceClosed && !poly.IsClosed() && poly.VertexCount() >= 3)
            poly.AddPoint(poly.vertices[0], true, Tolerance::Coordinate);
        return poly;
    }

    bool PolyLine(const QV_List<API_Coord3D>& points) {
        API_Element e = defaults.polyLine;
        e.polyLine.pen = state.pen;
        API_ElementMemo memo = {};
        // Not closed on purpose, so an open run stays a polyline. A memo that cannot be filled
        // fails the object without marking the host as failed.
        if (!Polygon(points, false).FillElementMemo(e, memo)) return false;
        return Create(e, &memo);
    }

    bool Point() {
        if (data.coords.GetCount() < 1) return false;
        // Only the first coordinate is used. A point outside the area is skipped without failing.
        if (!Inside(data.coords[0])) return true;
        return Hotspot(data.coords[0], nullptr);
    }

    bool Swarm() {
        for (const API_Coord3D& p : data.coords)
            if (!IsSOSISeparator(p) && Inside(p) && !Hotspot(p, nullptr)) return false;
        return true;
    }

    bool StraightLine() {
        if (data.coords.GetCount() < 2) return false;
        if (!AllInside(data.coords)) return true;
        if (Mode(SOSIModeObjects)) return Place(data.coords);
        // Two coordinates give a line element; more give one polyline.
        if (data.coords.GetCount() == 2) return Line(data.coords[0], data.coords[1], false, nullptr);
        return PolyLine(data.coords);
    }

    bool Curve() {
        if (data.coords.GetCount() < 2) return false;
        if (!AllInside(data.coords)) return true;
        if (Mode(SOSIModeObjects)) return Place(data.coords);
        if (!Mode(SOSIModeTerrain)) return PolyLine(data.coords);
        // In terrain mode a curve becomes one hotspot per point, plus constraint lines when the
        // type asks for them.
        int32_t n = data.coords.GetCount();
        const API_Coord3D& first = data.coords[0];
        const API_Coord3D& last = data.coords[n - 1];
        // A closed contour would give its first point twice.
        if (n > 3 && std::fabs(first.x - last.x) < Tolerance::Coordinate &&
            std::fabs(first.y - last.y) < Tolerance::Coordinate && std::fabs(first.z - last.z) < Tolerance::Coordinate)
            --n;
        std::vector<API_Guid> made;
        for (int32_t i = 0; i < n; ++i)
            if (!Hotspot(data.coords[i], &made)) return false;
        // The lines run over the untrimmed count, so a closed contour's last line still leads back
        // to its first point.
        if (state.lineSwitch != 0)
            for (int32_t i = 0; i + 1 < data.coords.GetCount(); ++i)
                if (!Line(data.coords[i], data.coords[i + 1], true, &made)) return false;
        // Groups all hotspots and lines of this curve together, but only when there are at least
        // two of them.
        if (choices.dialogSwitch != 0 && made.size() > 1) {
            API_ElemGuidList list = {made.data(), int32_t(made.size())};
            if (ACAPI_Database(APIDb_ToolGroupID, &list) != NoError) return HostFailed();
        }
        return true;
    }

    // Arcs and circles: three points on one line have no circle, and the object fails.
    bool ArcOrCircle(bool circle) {
        const QV_Arc arc = data.Arc();
        // A collinear or non-finite fit fails the object before any element is made.
        if (arc.IsDegenerate() || !std::isfinite(arc.radiusX) || !std::isfinite(arc.center.x) ||
            !std::isfinite(arc.center.y))
            return false;
        // These points serve only for the area test and, in objects mode, as the shape that is
        // placed.
        QV_List<API_Coord3D> points;
        if (Mode(SOSIModeObjects)) {
            const SOSICurveSegmentation& s = SOSICurveSegmentationValues();
            ArcToPointsByRadius(arc, points, s.segments, s.smallSegments, s.smallRadius);
        } else {
            ArcToPointsFixed(arc, points, AreaTestSegments);
        }
        if (!AllInside(points)) return true;
        if (Mode(SOSIModeObjects)) return Place(points);
        API_Element e = circle ? defaults.circle : defaults.arc;
        e.arc.pen = state.pen;
        e.arc.origC = Plan(API_Coord3D{arc.center.x, arc.center.y, 0.0});
        e.arc.r = arc.radiusX;
        // A ratio of 1 keeps the shape circular; only radiusX is used.
        e.arc.ratio = 1.0;
        if (circle) {
            e.arc.begAng = 0.0;
            e.arc.endAng = 2.0 * Pi;
            e.arc.whole = 1;
        } else {
            // The host draws counter-clockwise from the start angle.
            const bool ccw = arc.endAngle >= arc.startAngle;
            e.arc.begAng = ccw ? arc.startAngle : arc.endAngle;
            // Example: start 3.0 and end 1.0 radians become begAng 1.0 and endAng 3.0, which
            // covers the same points drawn the other way.
            e.arc.endAng = ccw ? arc.endAngle : arc.startAngle;
            e.arc.whole = 0;
        }
        return Create(e, nullptr);
    }

    bool Bezier() {
        if (Mode(SOSIModeObjects)) {
            QV_List<API_Coord3D> points;
            // In objects mode the curve is flattened with at least three segments and then placed
            // like any other shape.
            BezierToPolyline(data.coords, std::max<int32_t>(3, SOSICurveSegmentationValues().segments), points);
            if (points.GetCount() < 2) return false;
            if (!AllInside(points)) return true;
            return Place(points);
        }
        if (!AllInside(data.coords)) return true;
        QV_List<API_Coord> anchors;
        QV_List<Geometry::DirType> dirs;
        AppendBezierPoints(data.coords, anchors, dirs);
        const int32_t n = anchors.GetCount();
        // Every anchor needs a direction; counts that differ, or fewer than two anchors, fail the
        // object.
        if (n < 2 || dirs.GetCount() != n) return false;
        API_Element e = defaults.spline;
        e.spline.pen = state.pen;
        API_ElementMemo memo = {};
        memo.coords = NewHandleOf<API_Coord>(size_t(n));
        memo.bezierDirs = NewHandleOf<API_SplineDir>(size_t(n));
        if (memo.coords == nullptr || memo.bezierDirs == nullptr) {
            ACAPI_DisposeElemMemoHdls(&memo);
            return false;
        }
        for (int32_t i = 0; i < n; ++i) {
            (*memo.coords)[i] = API_Coord{anchors[i].x - ProjectOffset.x, anchors[i].y - ProjectOffset.y};
            (*memo.bezierDirs)[i] = API_SplineDir{dirs[i].lenPrev, dirs[i].lenNext, dirs[i].dirAng};
        }
        return Create(e, &memo);
    }

    bool Text() {
        if (data.coords.GetCount() < 1) return false;
        if (!AllInside(data.coords)) return true;
        // Nothing to write.
        if (data.texts.GetCount() == 0) return true;
        API_Element e = defaults.text;
        e.text.pen = state.pen;
        e.text.loc = Plan(data.coords[0]);
        e.text.angle = 0.0;
        // With three or more coordinates, the text angle follows the direction from the third
        // point to the second. A difference below Tolerance::Angle in both x and y keeps the angle
        // at 0.
        if (data.coords.GetCount() >= 3) {
            const API_Coord3D& to = data.coords[1];
            const API_Coord3D& from = data.coords[2];
            const double dx = to.x - from.x, dy = to.y - from.y;
            if (std::fabs(dx) >= Tolerance::Angle || std::fabs(dy) >= Tolerance::Angle) {
                double angle = std::atan2(dy, dx);
                // Maps atan2's range into [0, 2π). Example: dx 0 and dy −1 give −π/2, stored as
                // 3π/2.
                if (angle < 0.0) angle += 2.0 * Pi;
                e.text.angle = angle;
            }
        }
        // Lines are joined by CR LF, and starts holds the byte offset of each line in the UTF-8
        // content. Example: "AB" and "C" give "AB\r\nC" with starts {0, 4}.
        std::string content;
        std::vector<int32_t> starts;
        for (const QV_String& line : data.texts) {
            if (!starts.empty()) content += "\r\n";
            starts.push_back(int32_t(content.size()));
            content += line.ToStdString(Encoding_UTF8);
        }
        API_ElementMemo memo = {};
        // One byte more for the terminating zero that memcpy copies.
        memo.textContent = reinterpret_cast<char**>(BMAllocateHandle(GSSize(content.size() + 1), ALLOCATE_CLEAR, 0));
        if (memo.textContent == nullptr) return false;
        std::memcpy(*memo.textContent, content.c_str(), content.size() + 1);
        // Line starts are written only for text of more than one line.
        if (starts.size() > 1) {
            memo.textLineStarts = NewHandleOf<int32_t>(starts.size());
            if (memo.textLineStarts == nullptr) {
                ACAPI_DisposeElemMemoHdls(&memo);
                return false;
            }
            std::copy(starts.begin(), starts.end(), *memo.textLineStarts);
        }
        return Create(e, &memo);
    }

    // Each ring its own hatch; a ring reaching outside the area ends the surface, what was made stays.
    bool Surface() {
        QV_List<SOSICos> rings;
        // Ready-made pieces take precedence. Otherwise the coordinates are split at separators and
        // empty runs are dropped. Example: A B, two separators, then C D E give the rings {A, B}
        // and {C, D, E}.
        if (data.pieces.GetCount() > 0) {
            rings = data.pieces;
        } else {
            SOSICos ring;
            for (const API_Coord3D& p : data.coords) {
                if (IsSOSISeparator(p)) {
                    if (ring.GetCount() > 0) rings.Insert(ring);
                    ring.Clear();
                } else {
                    ring.Insert(p);
                }
            }
            if (ring.GetCount() > 0) rings.Insert(ring);
        }
        if (rings.GetCount() == 0) return false;
        for (const SOSICos& ring : rings) {
            if (!AllInside(ring)) return true;
            if (Mode(SOSIModeObjects)) {
                if (!Place(ring)) return false;
                continue;
            }
            API_Element e = defaults.hatch;
            e.hatch.contPen = state.pen;
            e.hatch.fillPen = state.pen;
            API_ElementMemo memo = {};
            const QV_Poly poly = Polygon(ring, true);
            // A ring with fewer than three distinct points cannot be closed and fails the surface.
            if (!poly.IsClosed() || !poly.FillElementMemo(e, memo)) return false;
            if (!Create(e, &memo)) return false;
        }
        return true;
    }

    bool Build() {
        switch (data.geometryKind) {
            case SOSIKindPoint: return Point();
            case SOSIKindSwarm: return Swarm();
            case SOSIKindLine: return StraightLine();
            case SOSIKindCurve: return Curve();
            case SOSIKindArcByRadius:
            case SOSIKindArcByPoints: return ArcOrCircle(false);
            case SOSIKindCircle:
            case SOSIKindCircleByPoints: return ArcOrCircle(true);
            case SOSIKindBezier: return Bezier();
            case SOSIKindText: return Text();
            case SOSIKindSurface: return Surface();
            // A kind not listed makes nothing and still counts as built.
            default: return true;
        }
    }
};

}  // namespace

int32_t BuildOneSOSIData(const SOSIOutputInput& input, const SOSIOutputChoices& choices, int32_t index) {
    // An index out of range answers 0; every other outcome maps a builder's true to 1 and false to
    // 0.
    if (index < 0 || index >= input.data.GetCount()) return 0;
    const SOSIData& data = input.data[index];
    const int16_t kind = data.geometryKind;
    // Objects mode has nothing to place for points, swarms or texts, so they count as done without
    // making anything.
    if (input.importMode == SOSIModeObjects && (kind == SOSIKindPoint || kind == SOSIKindSwarm || kind == SOSIKindText))
        return 1;

    SOSIBuildState& state = SOSIOutputState();
    // Layer 1 unless a layer carries the type's name. The lookup uses lowercased keys, so case
    // does not matter here.
    state.layer = 1;
    QV_String lower;
    data.type.ToLower(lower);
    const auto layer = state.layerOfType.find(SOSITypeKey(lower));
    if (layer != state.layerOfType.end()) state.layer = layer->second;
    state.pen = state.defaultPen;
    state.second = state.defaultSecond;
    state.lineSwitch = 0;
    // The type row is looked up by its exact name, case included. It counts only when marked for
    // import; otherwise the default pens stay.
    const auto rowIt = state.rowOfType.find(SOSITypeKey(data.type));
    if (rowIt != state.rowOfType.end() && input.types[rowIt->second].import != 0) {
        const SOSIOType& row = input.types[rowIt->second];
        if (row.ownPen != 0) state.pen = row.pen;
        // The second pen replaces the default only when the type's first switch is set, and that
        // same switch turns on constraint lines for terrain curves.
        state.lineSwitch = row.secondSwitch[0];
        if (state.lineSwitch != 0) state.second = row.secondPen;
    }

    state.objectIndex = index;
    Builder builder{input, choices, data, state.defaults, state};
    // A layer is marked as used only when this object added elements or placed objects to it.
    const size_t before = state.made.size();
    const bool built = builder.Build();
    if (state.made.size() > before) state.usedLayers.insert(state.layer);
    return built ? 1 : 0;
}

std::u16string SOSITypeKey(const QV_String& name) {
    // Keys compare code unit by code unit, so case matters unless the caller lowercased the name
    // first.
    return std::u16string(name.GetBuffer() != nullptr ? name.GetBuffer() : u"", name.GetLength());
}

void IndexSOSITypes(const QV_List<SOSIOType>& types) {
    SOSIBuildState& state = SOSIOutputState();
    // Both maps are rebuilt from scratch; this must run before BuildOneSOSIData, which reads them.
    state.rowOfType.clear();
    state.layerOfType.clear();
    // The first of equal names wins, as a search from the start finds it; layers match their type in any case.
    for (int32_t t = 0; t < types.GetCount(); ++t) state.rowOfType.emplace(SOSITypeKey(types[t].name), t);
    for (const SOSILayer& layer : state.layers) {
        QV_String lower;
        layer.name.ToLower(lower);
        // Here too emplace keeps the first layer among names that are equal once lowercased.
        state.layerOfType.emplace(SOSITypeKey(lower), layer.layer);
    }
}
