/*
 * Reads an element's 3D model body by body through the component queries: either its polygons as
 * point rings or its vertex list, each time dropping what lies at the lowest height. StartBodyPart
 * begins each body by reading the header that gives its polygon, vertex and edge counts. A failed
 * component read ends the whole read with 0, leaving the body with what was read so far. Each pass
 * and each drop opens its own progress window, closed when its scope ends.
 */
#include "geometry/project/ElementModelRead.hpp"

#include "foundation/Tolerances.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/AddOnInfo.hpp"
#include "foundation/Language.hpp"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The progress window of one pass: the product's title, one phase with the reader's phase text and the pass's
// maximum; closed again when the pass ends, whichever way it ends.
class ProgressWindow {
public:
    // Opens a window with one phase whose maximum is `maxValue`; callers size it to the steps they
    // are about to take.
    ProgressWindow(const GS::UniString& phase, int32_t maxValue) {
        GS::UniString title(ProductName);
        int16_t phaseCount = 1;
        ACAPI_Interface(APIIo_InitProcessWindowID, &title, &phaseCount);
        GS::UniString text(phase);
        ACAPI_Interface(APIIo_SetNextProcessPhaseID, &text, &maxValue);
    }
    // Closing in the destructor covers every early return out of a pass.
    ~ProgressWindow() { ACAPI_Interface(APIIo_CloseProcessWindowID); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Step() {
        // Reports the current value, then advances, so the first Step shows 1.
        int32_t value = value_++;
        ACAPI_Interface(APIIo_SetProcessValueID, &value);
    }
    // Advances without reporting, leaving a gap of one in the shown values.
    void Skip() { ++value_; }

private:
    int32_t value_ = 1;
};

GS::UniString PhaseText() {
    QV_String text;
    // Entry 4 of the general string table, offset by the current language.
    GetResString(text, GeneralTableBase + LanguageIndex, 4);
    return GS::UniString(text.GetBuffer(), text.GetLength());
}

bool ReadComponent(API_3DTypeID type, int32_t index, API_Component3D& component) {
    // Zeroed first so that no field of an earlier query remains; only the type and index are set.
    component = API_Component3D{};
    component.header.typeID = type;
    component.header.index = index;
    return ACAPI_3D_GetComponent(&component) == NoError;
}

// `work` emptied for body `index`, with the body's header read.
bool StartBodyPart(int32_t index, MeshBodyPart& work) {
    // Emptied even when the header read then fails.
    work.Clear();
    API_Component3D bodyComponent;
    if (!ReadComponent(API_BodyID, index, bodyComponent)) return false;
    work.body = bodyComponent.body;
    return true;
}

bool ReadVertex(int32_t index, API_Coord3D& out) {
    API_Component3D c;
    if (!ReadComponent(API_VertID, index, c)) return false;
    out = API_Coord3D{c.vert.x, c.vert.y, c.vert.z};
    return true;
}

void ClearPolygons(QV_List<QV_Poly3D>& polygons) {
    for (int32_t i = 0; i < polygons.GetCount(); ++i) ShrinkToEmpty(polygons[i].points);
    ShrinkToEmpty(polygons);
}

// A body read earlier must not leak into this read.
void ClearBodyParts(MeshBody& body) {
    for (int32_t i = 0; i < body.bodyParts.GetCount(); ++i) body.bodyParts[i].Clear();
    ShrinkToEmpty(body.bodyParts);
}

// The ring of the polygon read last: its polygon edges from first to last, each along an edge, backwards when
// the polygon-edge index is negative.
bool ReadPolygonRing(const API_PgonType& pgon, QV_Poly3D& ring) {
    // Each polygon edge adds its end point and the first also its start, so k edges give k + 1
    // points; a negative edge index walks the edge from its second vertex to its first.
    for (int32_t pe = pgon.firstPedg; pe <= pgon.lastPedg; ++pe) {
        API_Component3D pedg, edge;
        if (!ReadComponent(API_PedgID, pe, pedg)) return false;
        const int32_t e = pedg.pedg.edgeIndex;
        if (!ReadComponent(API_EdgeID, e < 0 ? -e : e, edge)) return false;
        const int32_t from = e > 0 ? edge.edge.firstVertex : edge.edge.secondVertex;
        const int32_t to = e > 0 ? edge.edge.secondVertex : edge.edge.firstVertex;
        API_Coord3D a, b;
        if (!ReadVertex(from, a) || !ReadVertex(to, b)) return false;
        if (pe == pgon.firstPedg && !ring.points.Insert(a)) return false;
        if (!ring.points.Insert(b)) return false;
    }
    return true;
}
}  // namespace

int32_t ReadModelPolygons(MeshBody& body, const API_Element& element) {
    const GS::UniString phase = PhaseText();
    body.element = element;
    // Earlier results are cleared up front, so a failed read keeps nothing of a previous element.
    ClearBodyParts(body);
    ClearPolygons(body.polygons);
    ShrinkToEmpty(body.polygonSizes);
    API_ElemInfo3D info;
    if (ACAPI_Element_Get3DInfo(element.header, &info) != NoError) return 0;

    QV_List<QV_Poly3D> keptPolygons;
    QV_List<int32_t> keptSizes;
    MeshBodyPart work;
    for (int32_t b = info.firstBody; b <= info.lastBody; ++b) {
        if (!StartBodyPart(b, work)) return 0;
        // Each body's polygons are gathered alone so that DropBottomPolygons finds that body's own
        // lowest point; the survivors are then appended to the kept lists.
        ClearPolygons(body.polygons);
        ShrinkToEmpty(body.polygonSizes);
        {
            ProgressWindow window(phase, work.body.polygonCount);
            // Polygons are read by index 1 through the body's polygon count.
            for (int32_t p = 1; p <= work.body.polygonCount; ++p) {
                window.Step();
                API_Component3D pgon;
                if (!ReadComponent(API_PgonID, p, pgon)) return 0;
                QV_Poly3D ring;
                if (!ReadPolygonRing(pgon.pgon, ring)) return 0;
                body.polygons.Insert(ring);
                body.polygonSizes.Insert(ring.points.GetCount());
            }
        }
        DropBottomPolygons(body);
        body.bodyParts.Insert(work);
        work.Clear();
        keptPolygons.InsertList(body.polygons);
        keptSizes.InsertList(body.polygonSizes);
    }
    // Only a complete read puts the kept survivors of all bodies into the body; an early return
    // leaves the current body's partial list.
    body.polygons = keptPolygons;
    body.polygonSizes = keptSizes;
    return 1;
}

int32_t ReadModelVertexList(MeshBody& body, const API_Element& element, QV_List<API_Coord3D>& out) {
    const GS::UniString phase = PhaseText();
    body.element = element;
    ClearBodyParts(body);
    API_ElemInfo3D info;
    if (ACAPI_Element_Get3DInfo(element.header, &info) != NoError) return 0;

    MeshBodyPart work;
    for (int32_t b = info.firstBody; b <= info.lastBody; ++b) {
        if (!StartBodyPart(b, work)) return 0;
        {
            // One step per vertex and per edge read.
            ProgressWindow window(phase, work.body.vertexCount + work.body.edgeCount);
            for (int32_t v = 1; v <= work.body.vertexCount; ++v) {
                window.Step();
                API_Component3D c;
                if (!ReadComponent(API_VertID, v, c)) return 0;
                work.vertices.Insert(c.vert);
            }
            for (int32_t e = 1; e <= work.body.edgeCount; ++e) {
                window.Step();
                API_Component3D c;
                if (!ReadComponent(API_EdgeID, e, c)) return 0;
                work.edges.Insert(c.edge);
            }
        }
        // Unused vertices go first, so the lowest height is taken only over vertices some edge
        // reaches.
        DropUnusedVertices(work);
        DropBottomVertices(work);
        body.bodyParts.Insert(work);
        work.Clear();
    }
    // The output is emptied only after every body is read, then filled with the kept vertices of
    // all parts in body order.
    ShrinkToEmpty(out);
    for (int32_t i = 0; i < body.bodyParts.GetCount(); ++i) {
        const QV_List<API_VertType>& vertices = body.bodyParts[i].vertices;
        for (int32_t v = 0; v < vertices.GetCount(); ++v)
            out.Insert(API_Coord3D{vertices[v].x, vertices[v].y, vertices[v].z});
    }
    return 1;
}

void DropBottomPolygons(MeshBody& body) {
    const int32_t n = body.polygons.GetCount();
    // An empty list opens no window.
    if (n < 1) return;
    ProgressWindow window(PhaseText(), 2 * n);
    double lowest = DBL_MAX;
    for (int32_t i = 0; i < n; ++i) {
        window.Step();
        // The lowest height over every point of every polygon; e.g. points at z 0, 0 and 3 give 0.
        for (const API_Coord3D& c : body.polygons[i].points) lowest = std::fmin(lowest, c.z);
    }
    const QV_List<QV_Poly3D> polygons = body.polygons;
    const QV_List<int32_t> sizes = body.polygonSizes;
    ClearPolygons(body.polygons);
    ShrinkToEmpty(body.polygonSizes);
    window.Skip();
    for (int32_t i = 0; i < polygons.GetCount(); ++i) {
        window.Step();
        bool touches = false;
        // A polygon with any point within the coordinate tolerance of the lowest height is dropped
        // whole, so a vertical face touching the bottom goes along with the bottom face.
        for (const API_Coord3D& c : polygons[i].points)
            touches = touches || std::fabs(c.z - lowest) < Tolerance::Coordinate;
        if (touches) continue;
        body.polygons.Insert(polygons[i]);
        // A size missing from the copy falls back to the ring's point count.
        body.polygonSizes.Insert(i < sizes.GetCount() ? sizes[i] : polygons[i].points.GetCount());
    }
}

void DropUnusedVertices(MeshBodyPart& part) {
    const int32_t n = part.vertices.GetCount();
    ProgressWindow window(PhaseText(), 2 * n);
    // Indexed by the 1-based vertex number; edge ends outside 1 to n mark nothing.
    std::vector<bool> used(size_t(n) + 1, false);
    for (const API_EdgeType& e : part.edges) {
        if (e.firstVertex >= 1 && e.firstVertex <= n) used[size_t(e.firstVertex)] = true;
        if (e.secondVertex >= 1 && e.secondVertex <= n) used[size_t(e.secondVertex)] = true;
    }
    // The first half of the window only advances the count.
    for (int32_t i = 0; i < n; ++i) window.Step();
    const QV_List<API_VertType> vertices = part.vertices;
    ShrinkToEmpty(part.vertices);
    for (int32_t i = 0; i < n; ++i) {
        window.Step();
        if (used[size_t(i) + 1]) part.vertices.Insert(vertices[i]);
    }
    // The kept vertices are packed down, so the edges' vertex numbers no longer name the same
    // vertices; the edges are emptied.
    ShrinkToEmpty(part.edges);
}

void DropBottomVertices(MeshBodyPart& part) {
    const int32_t n = part.vertices.GetCount();
    ProgressWindow window(PhaseText(), 2 * n);
    // With no vertices the lowest stays DBL_MAX and nothing is kept.
    double lowest = DBL_MAX;
    for (int32_t i = 0; i < n; ++i) {
        window.Step();
        lowest = std::fmin(lowest, part.vertices[i].z);
    }
    const QV_List<API_VertType> vertices = part.vertices;
    ShrinkToEmpty(part.vertices);
    for (int32_t i = 0; i < n; ++i) {
        window.Step();
        // Every vertex within the coordinate tolerance of the lowest height is removed, e.g. all
        // four base corners of a box.
        if (std::fabs(vertices[i].z - lowest) >= Tolerance::Coordinate) part.vertices.Insert(vertices[i]);
    }
}
