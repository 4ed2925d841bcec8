/*
 * Samples mesh heights by cutting. For each vertex, a cutter slab built from the slab defaults is
 * solid-linked to the mesh, the cut model is read through the MeshBody, and HeightAt picks the
 * height. Each link is removed after its read, and every slab created is deleted at the end.
 * ProbeTerrainHeightAt probes one point with up to four squares around it.
 */
#include "elements/TerrainProbe.hpp"

#include "foundation/Tolerances.hpp"

#include "elements/FloorPlanDatabase.hpp"
#include "elements/MeshHeightSampling.hpp"
#include "elements/LeftoverElements.hpp"
#include "foundation/ACAPI.hpp"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// The highest vertex at (x, y), else the lowest of all (false). A square off the mesh leaves no model at all: the
// mesh's floor (`floor`) is then the lowest there is.
bool HeightAt(const QV_List<API_Coord3D>& vertices, double x, double y, double floor, double& z, double& lowest,
              double& highest) {
    if (vertices.IsEmpty()) {
        z = lowest = highest = floor;
        return false;
    }
    // `lowest` and `highest` span every model vertex, not only those at the point.
    lowest = DBL_MAX;
    highest = -DBL_MAX;
    bool found = false;
    double top = 0.0;
    for (const API_Coord3D& v : vertices) {
        lowest = std::fmin(lowest, v.z);
        highest = std::fmax(highest, v.z);
        // A vertex more than Tolerance::Coordinate away from (x, y) on either axis still widens
        // the range but cannot give the height.
        if (std::fabs(v.x - x) > Tolerance::Coordinate || std::fabs(v.y - y) > Tolerance::Coordinate) continue;
        top = found ? std::fmax(top, v.z) : v.z;
        found = true;
    }
    z = found ? top : lowest;
    return found;
}

bool DeleteAll(const QV_List<API_Element>& slabs) {
    GS::Array<API_Guid> guids;
    for (const API_Element& s : slabs) guids.Push(s.header.guid);
    return DeleteLeftoverElements(guids);
}
}  // namespace

bool ProbeTerrainHeights(MeshBody& body, const API_Element& mesh, QV_List<QV_Coord3DLong>& vertices, double& lowest,
                         double& highest, QV_List<uint8_t>* hits, const API_Coord* at) {
    if (hits != nullptr) hits->Clear();
    if (vertices.IsEmpty()) return true;
    return InFloorPlanDatabase([&] {
        API_Element defaults;
        // The defaults are zeroed so the host is asked only for the slab type.
        std::memset(static_cast<void*>(&defaults), 0, sizeof defaults);
        defaults.header.typeID = API_SlabID;
        if (ACAPI_Element_GetDefaults(&defaults, nullptr) != NoError) return false;
        API_Box3D box;
        if (!WidenedElementBox(mesh, box)) return false;
        body.element = mesh;
        QV_List<API_Element> slabs;
        QV_List<QV_Coord3DLong> square;
        bool ok = true;
        // `ok` stops the loop at the first failure, so later vertices keep their z.
        for (int32_t i = 0; ok && i < vertices.GetCount(); ++i) {
            BuildSampleSquare(vertices[i].x, vertices[i].y, square);
            const double px = at != nullptr ? at->x : vertices[i].x, py = at != nullptr ? at->y : vertices[i].y;
            API_Element slab = defaults;
            if (!CreateCutterSlab(mesh, slab, square, box)) {
                ok = false;
                break;
            }
            // A slab missing from the list would escape the final DeleteAll, so it is deleted
            // here.
            if (!slabs.Insert(slab)) {
                DeleteLeftoverElement(slab.header.guid);
                ok = false;
                break;
            }
            body.secondElement = slab;
            if (!LinkElementGuids(slab, mesh)) {
                ok = false;
                break;
            }
            double z = 0.0;
            ok = ReadModelVertices(body);
            if (ok) {
                // `box.zMin` is the floor used when the model has no vertices at all.
                const bool hit = HeightAt(body.vertices, px, py, box.zMin, z, lowest, highest);
                vertices[i].z = z;
                if (hits != nullptr && !hits->Insert(uint8_t(hit ? 1 : 0))) ok = false;
            }
            // The link is removed even after a failed read, and `&& ok` keeps any earlier failure.
            ok = ACAPI_Element_SolidLink_Remove(mesh.header.guid, slab.header.guid) == NoError && ok;
        }
        // Slabs go on every path; a failed delete also makes the answer false.
        return DeleteAll(slabs) && ok;
    });
}

SurfaceHeight ProbeTerrainHeightAt(const API_Element& mesh, const API_Coord& point, double& z) {
    // The square lies beside the point; on the mesh's border it may lie off the mesh, and the next square,
    // turned about the point, is tried.
    constexpr double side = 0.5;
    // For the point (10, 20), the squares are built at (10, 20), (9.5, 20), (10, 20.5) and (9.5,
    // 20.5), while the height is always read at (10, 20) through `at`.
    const API_Coord corners[4] = {{0.0, 0.0}, {-side, 0.0}, {0.0, side}, {-side, side}};
    for (const API_Coord& c : corners) {
        MeshBody body;
        QV_List<QV_Coord3DLong> one;
        QV_List<uint8_t> hits;
        if (!one.Insert(QV_Coord3DLong{point.x + c.x, point.y + c.y, 0.0, 0})) return SurfaceHeight::Failed;
        double lowest = 0.0, highest = 0.0;
        if (!ProbeTerrainHeights(body, mesh, one, lowest, highest, &hits, &point)) return SurfaceHeight::Failed;
        // Only a hit counts: a miss tries the next square, but a host failure ends the search at
        // once as Failed.
        if (hits.GetCount() == 1 && hits[0] != 0) {
            z = one[0].z;
            return SurfaceHeight::Found;
        }
    }
    return SurfaceHeight::None;
}
