#include "earthworks/PlacedBodyFault.hpp"

#include "foundation/Tolerances.hpp"

#include "earthworks/AlignmentGeometry.hpp"
#include "earthworks/EarthworkRefusal.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/KindName.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/MeshHeightSampling.hpp"
#include "elements/ParamExchange.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/ViewedMemo.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/GuidText.hpp"
#include "geometry/PolygonTests.hpp"
#include "geometry/QV_Arc.hpp"
#include "geometry/QV_Poly.hpp"
#include "geometry/ScanlineRings.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What the judgement reads of the terrain, each once: its outline and the box of its heights.
class TerrainReads {
public:
    explicit TerrainReads(const API_Element& terrain) : terrain_(terrain) {}
    // OffTerrain when a point lies outside the terrain's outline; false when the host gives no outline.
    bool Off(const std::vector<API_Coord>& points, BodyFault& fault) {
        if (!outlineRead_ && !outline_.ReadFromElement(terrain_.header, 0)) return false;
        outlineRead_ = true;
        for (const API_Coord& p : points) {
            int32_t edge = 0;
            if (PointInPolygon(outline_, p.x, p.y, edge, Tolerance::Coordinate) < 0)
                return fault = BodyFault::OffTerrain, true;
        }
        return true;
    }
    // LevelOutOfReach when heights from `low` to `high` lie beyond reach of the terrain's; false without its box.
    bool Level(double low, double high, BodyFault& fault) {
        if (!boxRead_ && !WidenedElementBox(terrain_, box_)) return false;
        boxRead_ = true;
        if (!std::isfinite(low) || !std::isfinite(high) ||
            LevelFault(low, high, box_.zMin, box_.zMax) != BodyFault::None)
            fault = BodyFault::LevelOutOfReach;
        return true;
    }

private:
    const API_Element& terrain_;
    QV_Poly outline_;
    API_Box3D box_ = {};
    bool outlineRead_ = false;
    bool boxRead_ = false;
};

std::vector<API_Coord> Plan(const QV_List<API_Coord3D>& points) {
    std::vector<API_Coord> plan;
    for (const API_Coord3D& p : points) plan.push_back({p.x, p.y});
    return plan;
}

bool AtOnePlace(const std::vector<API_Coord>& points) {
    for (const API_Coord& p : points)
        if (std::fabs(p.x - points[0].x) >= Tolerance::Coordinate ||
            std::fabs(p.y - points[0].y) >= Tolerance::Coordinate)
            return false;
    return true;
}

// Whether a segment of one edge crosses one of the other (measured from `origin`, so that projected coordinates
// keep their digits).
bool EdgesCross(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b, const API_Coord& origin) {
    for (size_t i = 0; i + 1 < a.size(); ++i)
        for (size_t j = 0; j + 1 < b.size(); ++j)
            if (TestSegmentCrossing(a[i].x - origin.x, a[i].y - origin.y, a[i + 1].x - origin.x, a[i + 1].y - origin.y,
                                    b[j].x - origin.x, b[j].y - origin.y, b[j + 1].x - origin.x, b[j + 1].y - origin.y,
                                    Tolerance::Finest) == 1)
                return true;
    return false;
}

// The area between the two edges, both running the same way (the ring of the first and the second turned round),
// and the ring's length.
double StripArea(const std::vector<API_Coord>& left, const std::vector<API_Coord>& right, double* perimeter) {
    std::vector<API_Coord> ring = left;
    ring.insert(ring.end(), right.rbegin(), right.rend());
    *perimeter = 0.0;
    for (size_t i = 0; i < ring.size(); ++i)
        *perimeter += std::hypot(ring[(i + 1) % ring.size()].x - ring[i].x, ring[(i + 1) % ring.size()].y - ring[i].y);
    return std::fabs(Scanline::RingArea(ring));
}

// Each chord of the edge rises less steeply than each of the slopes it carries, and no two neighbouring points lie
// at one place.
BodyFault EdgeFault(const QV_List<API_Coord3D>& edge, const std::vector<double>& slopes) {
    for (int32_t i = 0; i + 1 < edge.GetCount(); ++i) {
        const API_Coord3D& p = edge[i];
        const API_Coord3D& q = edge[i + 1];
        if (std::fabs(p.x - q.x) < Tolerance::Coordinate && std::fabs(p.y - q.y) < Tolerance::Coordinate)
            return BodyFault::OnePlace;
        for (double angle : slopes)
            if (EdgeGradeFault(p, q, angle) != BodyFault::None) return BodyFault::SteepEdge;
    }
    return BodyFault::None;
}

// The faults of a strip between two edges running the same way, each carrying the slopes of its side (none for a
// walk), with their heights (0: none known, the terrain's taken there; each other one must lie within reach of the
// terrain's).
bool StripFault(TerrainReads& terrain, const QV_List<API_Coord3D>& left, const QV_List<API_Coord3D>& right,
                const std::vector<double>& leftSlopes, const std::vector<double>& rightSlopes, BodyFault& fault) {
    const std::vector<API_Coord> a = Plan(left), b = Plan(right);
    if (a.size() < 2 || b.size() < 2 || (AtOnePlace(a) && AtOnePlace(b))) return fault = BodyFault::OnePlace, true;
    const API_Coord origin = a[0];
    double perimeter = 0.0;
    // A strip whose edges lie on one another has no width anywhere.
    if (StripArea(a, b, &perimeter) <= Tolerance::Coordinate * perimeter) return fault = BodyFault::ZeroWidth, true;
    if (EdgesCross(a, b, origin)) return fault = BodyFault::CrossingOutline, true;
    std::vector<API_Coord> both = a;
    both.insert(both.end(), b.begin(), b.end());
    if (!terrain.Off(both, fault)) return false;
    for (const QV_List<API_Coord3D>* edge : {&left, &right})
        for (const API_Coord3D& p : *edge)
            if (fault == BodyFault::None && p.z != 0.0 && !terrain.Level(p.z, p.z, fault)) return false;
    if (fault == BodyFault::None) fault = EdgeFault(left, leftSlopes);
    if (fault == BodyFault::None) fault = EdgeFault(right, rightSlopes);
    return true;
}

QV_List<API_Coord3D> Triples(const QV_List<QV_Coord3DLong>& coded) {
    QV_List<API_Coord3D> points;
    for (const QV_Coord3DLong& p : coded) points.Insert(API_Coord3D{p.x, p.y, p.z});
    return points;
}

bool RoadFault(const API_Element& object, int32_t kind, TerrainReads& terrain, BodyFault& fault) {
    ViewedMemo<RoadLP> memo(object.header.guid, kind);
    if (!memo.ok) return false;
    std::vector<double> angles;
    for (int32_t index :
         {RoadParam::SlopeLeftCut, RoadParam::SlopeRightCut, RoadParam::SlopeLeftFill, RoadParam::SlopeRightFill}) {
        double angle = 0.0;
        if (!memo.view.GetSetDouble(index, angle, LPMode_Get)) return false;
        angles.push_back(angle);
    }
    fault = SlopeAnglesFault(angles);
    if (fault != BodyFault::None) return true;
    QV_List<API_Coord3D> left, right;
    if (!LPArrays::TripleRows(memo.view, RoadParam::Left, left, LPMode_Get) ||
        !LPArrays::TripleRows(memo.view, RoadParam::Right, right, LPMode_Get))
        return false;
    ObjectLocalToWorld3D(object, left);
    ObjectLocalToWorld3D(object, right);
    // The left edge carries the left cut and fill slopes, the right one the right's.
    return StripFault(terrain, left, right, {angles[0], angles[2]}, {angles[1], angles[3]}, fault);
}

bool SidewalkFault(const API_Element& object, TerrainReads& terrain, BodyFault& fault) {
    ViewedMemo<SideWalkLP> memo(object.header.guid, ElemKind_Sidewalk);
    double thickness = 0.0;
    if (!memo.ok || !memo.view.GetSetDouble(SideWalkParam::Thickness, thickness, LPMode_Get)) return false;
    fault = ThicknessFault(thickness);
    if (fault != BodyFault::None) return true;
    QV_List<QV_Coord3DLong> first, second;
    if (!BaseIDLP::ExchangePerimetroBaseSX(memo.view, first, LPMode_Get) ||
        !BaseIDLP::ExchangePerimetroBaseDX(memo.view, second, LPMode_Get))
        return false;
    QV_List<API_Coord3D> left = Triples(first), right = Triples(second);
    ObjectLocalToWorld3D(object, left);
    ObjectLocalToWorld3D(object, right);
    return StripFault(terrain, left, right, {}, {}, fault);
}

// What a plateau object holds: a sloped one names its inclination, a level one has no such parameter.
struct PlateauParams {
    double cut = 0.0, fill = 0.0, level = 0.0, slope = 0.0, direction = 0.0, ox = 0.0, oy = 0.0;
    bool sloped = false;
    QV_List<QV_Coord3DLong> rows;
};

bool ReadPlateau(const API_Element& object, PlateauParams& p) {
    {
        ViewedMemo<DiggingLP> probe(object.header.guid, ElemKind_Plateau, uint8_t(1));
        if (!probe.ok) return false;
        p.sloped = probe.view.GetSetDouble(SlopedDiggingParam::Slope, p.slope, LPMode_Get);
    }
    ViewedMemo<DiggingLP> memo(object.header.guid, ElemKind_Plateau, uint8_t(p.sloped ? 1 : 0));
    if (!memo.ok || !memo.view.GetSetDouble(DiggingParam::CutAngle, p.cut, LPMode_Get) ||
        !memo.view.GetSetDouble(DiggingParam::FillAngle, p.fill, LPMode_Get) ||
        !memo.view.GetSetDouble(DiggingParam::Level, p.level, LPMode_Get) ||
        !BaseIDLP::ExchangePerimetroBase(memo.view, p.rows, LPMode_Get))
        return false;
    return !p.sloped ||
        (memo.view.GetSetDouble(SlopedDiggingParam::SlopeDirection, p.direction, LPMode_Get) &&
         memo.view.GetSetDouble(SlopedDiggingParam::OriginX, p.ox, LPMode_Get) &&
         memo.view.GetSetDouble(SlopedDiggingParam::OriginY, p.oy, LPMode_Get));
}

bool PlateauFault(const API_Element& object, TerrainReads& terrain, BodyFault& fault) {
    PlateauParams p;
    if (!ReadPlateau(object, p)) return false;
    fault = SlopeAnglesFault({p.cut, p.fill});
    if (fault == BodyFault::None) fault = PlatformSlopeFault(p.sloped ? p.slope : 0.0, p.cut, p.fill);
    if (fault != BodyFault::None) return true;
    // The platform's heights over its outline, in the object's own frame where its slope is given.
    const double g = p.sloped ? std::tan(p.slope) : 0.0;
    double low = p.level, high = p.level;
    for (const QV_Coord3DLong& r : p.rows) {
        const double h = p.level - g * ((r.x - p.ox) * std::cos(p.direction) + (r.y - p.oy) * std::sin(p.direction));
        low = std::min(low, h), high = std::max(high, h);
    }
    QV_List<API_Coord3D> outline = Triples(p.rows);
    ObjectLocalToWorld3D(object, outline);
    const std::vector<API_Coord> plan = Plan(outline);
    fault = OutlineFault(plan);
    if (fault != BodyFault::None) return true;
    if (!terrain.Off(plan, fault)) return false;
    return fault != BodyFault::None || terrain.Level(low, high, fault);
}

int32_t RecordKind(int32_t kind) { return kind == ElemKind_SlopedPlateau ? ElemKind_Plateau : kind; }
}  // namespace

bool PlacedBodyFault(const API_Element& object, int32_t kind, const API_Element& terrain, BodyFault& fault) {
    fault = BodyFault::None;
    TerrainReads reads(terrain);
    switch (kind) {
        case ElemKind_Road:
        case ElemKind_Railway: return RoadFault(object, kind, reads, fault);
        case ElemKind_Sidewalk: return SidewalkFault(object, reads, fault);
        case ElemKind_Plateau:
        case ElemKind_SlopedPlateau: return PlateauFault(object, reads, fault);
        default: return true;
    }
}

bool HostBuildsSet(const API_Element& member, int32_t kind) {
    ElemDescriptor record;
    if (!record.FromElement(RecordKind(kind), member.header, false)) return HostBuildsBody(member.header.guid);
    API_Guid cut = APINULLGuid, fill = APINULLGuid;
    StringToGuid(cut, record.CutGuid);
    StringToGuid(fill, record.FillGuid);
    for (const API_Guid* object : {&cut, &fill})
        if (*object != APINULLGuid && !HostBuildsBody(*object)) return false;
    return true;
}

bool PlacedSetFault(const API_Element& member, int32_t kind, BodyFault& fault) {
    fault = BodyFault::None;
    ElemDescriptor record;
    // A member whose record cannot be read is judged by the host's build of its own body.
    if (!record.FromElement(RecordKind(kind), member.header, false)) {
        if (!HostBuildsBody(member.header.guid)) fault = BodyFault::NoBody;
        return true;
    }
    API_Element terrain = {};
    StringToGuid(terrain.header.guid, record.TerrainGuid);
    // A set linked to no terrain, or to one deleted, is judged by the host's build alone.
    const GSErrCode read = terrain.header.guid == APINULLGuid ? APIERR_BADID : ACAPI_Element_Get(&terrain);
    if (read != NoError && read != APIERR_BADID) return false;
    if (read == NoError) {
        if (!PlacedBodyFault(member, kind, terrain, fault)) return false;
        if (fault != BodyFault::None) return true;
    }
    if (!HostBuildsSet(member, kind)) fault = BodyFault::NoBody;
    return true;
}

QV_String PlacedName(const API_Element& member, int32_t kind) { return ObjectName(member, RecordKind(kind)); }

bool ReadPlacedName(const API_Element& member, int32_t kind, QV_String& name) {
    if (!ReadElementInfoString(member.header.guid, name)) return false;
    if (name.IsEmpty()) name = KindName(RecordKind(kind));
    return true;
}

bool RefuseFaultyPlaced(const API_Element& member, int32_t kind) {
    BodyFault fault = BodyFault::None;
    return PlacedSetFault(member, kind, fault) && RefuseFault(PlacedName(member, kind), fault);
}
