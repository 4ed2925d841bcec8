/*
 * Answers the point, constraint and outline tools' queries on the project: the active story, the
 * add-on's terrain points and constraint lines (collected into a list or visited one by one),
 * which listed point lies at a plan place, and which element a click picked. Place matching is
 * always the per-axis box test of PointsCoincide, run as a linear scan in FindPointAt or through a
 * grid of list indices in TerrainPointIndex, which keeps a reference to the list it was built
 * from.
 */
#include "terrain/TerrainInputQueries.hpp"

#include "foundation/Tolerances.hpp"

#include "elements/ActiveStory.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"

#include <cmath>
#include <cstring>

bool PointsCoincide(const API_Coord& a, const API_Coord& b, double tolerance) {
    // A square test, not a distance: points 0.9 of the tolerance apart on both axes coincide
    // though their distance is about 1.27 of it, while a difference of exactly the tolerance does
    // not.
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

int16_t CurrentStoryIndex() { return ActiveStoryIndex(); }

bool CollectTerrainPoints(QV_List<API_Element>& points) {
    return CollectAddOnObjects(ElemKind_Point, API_HotspotID, 0, points) != 0;
}

bool VisitTerrainPoints(const std::function<bool(const API_Element&)>& visit) {
    return VisitAddOnObjects(ElemKind_Point, API_HotspotID, visit);
}

bool CollectConstraints(QV_List<API_Element>& constraints) {
    return CollectAddOnObjects(ElemKind_Constraint, API_LineID, 0, constraints) != 0;
}

int32_t FindPointAt(const QV_List<API_Element>& points, const API_Coord& at, const API_Guid& except) {
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        // With a non-null `except`, every point carrying that GUID is passed over; the first
        // coinciding one in list order wins.
        if (except != APINULLGuid && points[i].header.guid == except) continue;
        if (PointsCoincide(points[i].hotspot.pos, at)) return i;
    }
    return -1;
}

TerrainPointIndex::TerrainPointIndex(const QV_List<API_Element>& points)
    : points_(points), grid_(4.0 * Tolerance::Coordinate) {
    // Each point enters the grid under its list index, the number that Find and FindIf hand back.
    for (int32_t i = 0; i < points.GetCount(); ++i) grid_.Add(points[i].hotspot.pos.x, points[i].hotspot.pos.y, i);
}

int32_t TerrainPointIndex::Find(const API_Coord& at, const API_Guid& except) const {
    return grid_.First(at.x, at.y, [&](int32_t i) {
        if (except != APINULLGuid && points_[i].header.guid == except) return false;
        return PointsCoincide(points_[i].hotspot.pos, at);
    });
}

bool GetElementOnPlan(const API_Neig& neig, API_Element& element) {
    // Zeroed first, so every false return before the read leaves `element` blank.
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    if (neig.guid == APINULLGuid) return false;
    API_WindowInfo window = {};
    if (ACAPI_Database(APIDb_GetCurrentWindowID, &window) != NoError) return false;
    // In other windows the type ID stays 0 from the memset and the read goes by GUID alone.
    if (window.typeID >= 2 && window.typeID <= 11 && window.typeID != APIWind_DetailID) {
        API_NeigID kind = neig.neigID;
        API_ElemTypeID type = 0;
        if (ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &kind, &type) != NoError) return false;
        element.header.typeID = type;
    }
    element.header.guid = neig.guid;
    return InFloorPlanDatabase([&] { return ACAPI_Element_Get(&element) == NoError; });
}
