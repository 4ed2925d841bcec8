/*
 * Turns a filled terrain record into one host mesh element. CountLevelLines sizes the level-line
 * arrays, FillTerrainMeshMemo allocates the memo handles and fills them from the record, and
 * CreateTerrainMesh sets defaults, story and base level, runs the fill, creates the element, then
 * attaches the observer and data record. The counting and the filling walk break lines and level
 * points by the same chaining and used-flag rules, so the two must change together or the writes
 * overrun the handles.
 */
#include "terrain/TerrainMeshCreation.hpp"

#include "foundation/Tolerances.hpp"

#include "elements/ActiveStory.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/ModelUpdate.hpp"
#include "elements/StoryHelpers.hpp"
#include "elements/WrittenMemo.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/Language.hpp"
#include "terrain/TerrainDataRecord.hpp"

#include "GSRoot.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Only x and y are compared: segments whose shared end differs in height still join, the later
// segment's begin supplying that vertex's height.
bool Chained(const QV_Segment3D& a, const QV_Segment3D& b) {
    return std::fabs(a.end.x - b.begin.x) < Tolerance::Coordinate &&
        std::fabs(a.end.y - b.begin.y) < Tolerance::Coordinate;
}

template <typename T>
T** Allocate(int64_t count) {
    // The byte size is computed in 64 bits before narrowing to GSSize; ALLOCATE_CLEAR gives zeroed
    // memory.
    return reinterpret_cast<T**>(BMAllocateHandle(GSSize(count * int64_t(sizeof(T))), ALLOCATE_CLEAR, 0));
}

}  // namespace

TerrainMeshCounts CountLevelLines(const TerrainRecord& record) {
    TerrainMeshCounts c;
    const int32_t n = record.breakLines.GetCount();
    for (int32_t i = 0; i < n; ++i) {
        // Example: segments A-B, B-C, D-E with only the first pair chained give 1 + 2 + 2 = 5
        // vertices and 2 lines, the sequence A, B, C, D, E that the fill writes.
        if (i + 1 < n && Chained(record.breakLines[i], record.breakLines[i + 1])) {
            c.levelVertices += 1;
        } else {
            c.levelVertices += 2;
            c.levelLines += 1;
        }
    }
    for (int32_t i = 0; i < record.levelPoints.GetCount(); ++i)
        if (i >= record.used.GetCount() || !record.used[i]) {
            c.levelVertices += 1;
            c.levelLines += 1;
        }
    return c;
}

bool FillTerrainMeshMemo(const TerrainRecord& record, double shiftX, double shiftY, API_Element& mesh,
                         API_ElementMemo& memo) {
    std::memset(static_cast<void*>(&memo), 0, sizeof(memo));
    const int32_t n = record.boundary.GetCount();
    // The ring repeats its first point as its last, so 4 entries make a triangle.
    if (n < 4) return false;
    const TerrainMeshCounts counts = CountLevelLines(record);
    API_MeshType& m = mesh.mesh;
    m.poly.nCoords = n;
    m.poly.nSubPolys = 1;
    m.poly.nArcs = 0;
    m.levelLines.nCoords = counts.levelVertices;
    m.levelLines.nSubLines = counts.levelLines;

    // Each polygon array has n + 1 slots because entry 0 is unused.
    memo.coords = Allocate<API_Coord>(int64_t(n) + 1);
    memo.pends = Allocate<int32_t>(2);
    memo.parcs = Allocate<API_PolyArc>(0);
    memo.vertexIDs = Allocate<uint32_t>(int64_t(n) + 1);
    memo.meshPolyZ = Allocate<double>(int64_t(n) + 1);
    memo.meshLevelCoords = Allocate<API_MeshLevelCoord>(counts.levelVertices);
    memo.meshLevelEnds = Allocate<int32_t>(counts.levelLines);
    // One failed handle releases all the others, so no partial memo is left behind.
    if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr || memo.vertexIDs == nullptr ||
        memo.meshPolyZ == nullptr || memo.meshLevelCoords == nullptr || memo.meshLevelEnds == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        std::memset(static_cast<void*>(&memo), 0, sizeof(memo));
        return false;
    }

    double lowest = DBL_MAX;
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = n;
    (*memo.vertexIDs)[0] = uint32_t(n - 1);
    for (int32_t i = 0; i < n; ++i) {
        const API_Coord3D& p = record.boundary[i];
        (*memo.coords)[i + 1] = API_Coord{p.x - shiftX, p.y - shiftY};
        (*memo.meshPolyZ)[i + 1] = p.z;
        (*memo.vertexIDs)[i + 1] = i + 1 == n ? 1u : uint32_t(i + 1);  // the last closes the ring on the first
        lowest = std::min(lowest, p.z);
    }

    int32_t written = 0, lines = 0;
    // Level-line vertices are shifted like the polygon and numbered from 0 in write order.
    const auto put = [&](const API_Coord3D& p) {
        API_MeshLevelCoord& c = (*memo.meshLevelCoords)[written];
        c.c = API_Coord3D{p.x - shiftX, p.y - shiftY, p.z};
        c.vertexID = written++;
        lowest = std::min(lowest, p.z);
    };
    const int32_t segments = record.breakLines.GetCount();
    for (int32_t i = 0; i < segments; ++i) {
        const QV_Segment3D& s = record.breakLines[i];
        put(s.begin);
        // A chained segment's end is skipped because the next segment's begin writes that vertex.
        if (i + 1 < segments && Chained(s, record.breakLines[i + 1])) continue;
        put(s.end);
        (*memo.meshLevelEnds)[lines++] = written;
    }
    for (int32_t i = 0; i < record.levelPoints.GetCount(); ++i) {
        const API_Coord3D& p = record.levelPoints[i];
        lowest = std::min(lowest, p.z);  // a used point is a break-line end; its height counts as well
        if (i < record.used.GetCount() && record.used[i]) continue;
        put(p);
        (*memo.meshLevelEnds)[lines++] = written;
    }
    // Example: a lowest height of 2.5 gives a skirt level of -1.5.
    m.skirtLevel = 1.0 - lowest;
    return true;
}

bool CreateTerrainMesh(const TerrainRecord& record, double verticalOffset, API_Element& mesh, API_ElementMemo& memo,
                       double shiftX, double shiftY) {
    std::memset(static_cast<void*>(&mesh), 0, sizeof(mesh));
    std::memset(static_cast<void*>(&memo), 0, sizeof(memo));
    mesh.header.typeID = API_MeshID;
    if (ACAPI_Element_GetDefaults(&mesh, nullptr) != NoError) return false;

    const int16_t story = ActiveStoryIndex();
    mesh.header.floorInd = story;
    TerrainSettingsToMesh(record, mesh.mesh);
    // The display switch the host keeps before the 3D triangle display starts cleared.
    mesh.mesh.showLevelLines3D = 0;
    const double storyLevel = GetStoryLevel(story);
    // The negated comparison also rejects NaN.
    if (!(std::fabs(storyLevel) < 1e300)) return false;  // no story at the current index: no level to stand on
    // Example: story level 3.0 and offset 0.5 give a mesh level of -3.5.
    mesh.mesh.level = -storyLevel - verticalOffset;

    if (!FillTerrainMeshMemo(record, shiftX, shiftY, mesh, memo)) return false;
    TerrainNameToMemo(record, memo);

    const bool created = CreateFlaggedObject(mesh, memo);
    // The handles are cleared from `memo` after the call, whether it succeeded or not.
    std::memset(static_cast<void*>(&memo), 0, sizeof(memo));
    if (!created) return false;
    // A failure from here on returns false with the mesh already created.
    if (ACAPI_Element_AttachObserver(mesh.header.guid) != NoError) return false;
    if (!WriteTerrainDataRecord(mesh)) return false;

    ShowAlert(alerts::TerrainCreated());
    return true;
}
