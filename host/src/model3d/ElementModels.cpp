#include "model3d/ElementModels.hpp"

#include "APIElements.hpp"
#include "ParallelRanges.hpp"
#include "model3d/SideRows.hpp"
#include "model3d/SurfaceBorder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
constexpr double kArcStep = 3.14159265358979323846 / 18.0;  // an arc becomes chords of at most 10 degrees

const API_Polygon* PolygonOf(const API_Element& r) {
    switch (r.header.typeID) {
        case API_MeshID: return &r.mesh.poly;
        case API_SlabID: return &r.slab.poly;
        case API_HatchID: return &r.hatch.poly;  // drawn in the plan picture
        case API_PolyLineID: return &r.polyLine.poly;
        default: return nullptr;
    }
}

// The chord points strictly between a and b of the arc turning by `angle` (counter-clockwise positive); heights
// go linearly along it.
void ArcPoints(const ModelPoint& a, const ModelPoint& b, double angle, std::vector<ModelPoint>* out) {
    const double c = std::hypot(b.x - a.x, b.y - a.y);
    if (c == 0.0 || angle == 0.0 || std::abs(angle) >= 2.0 * 3.14159265358979323846) return;
    const int n = std::max(1, int(std::ceil(std::abs(angle) / kArcStep)));
    const double h = (c / 2.0) / std::tan(angle / 2.0);  // from the chord's middle to the centre, to the left
    const double ux = (b.x - a.x) / c, uy = (b.y - a.y) / c;
    const double cx = (a.x + b.x) / 2.0 - uy * h, cy = (a.y + b.y) / 2.0 + ux * h;
    const double r = std::hypot(a.x - cx, a.y - cy);
    const double start = std::atan2(a.y - cy, a.x - cx);
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n;
        out->push_back(
            {cx + r * std::cos(start + angle * t), cy + r * std::sin(start + angle * t), a.z + (b.z - a.z) * t});
    }
}

}  // namespace

namespace {
// The polygon's contours in order, arcs cut into chords: closed ones without their closing repeat, open ones
// (a polyline's) with every vertex.
bool ElementContours(const StoredElement& element, double base, bool open, std::vector<PlanRing>* rings,
                     std::string* why) {
    rings->clear();
    const API_Element record = element.record.Get();
    const API_Polygon* poly = PolygonOf(record);
    const StoredMemo& memo = element.memo;
    if (poly == nullptr || !memo.coords || !memo.pends) {
        *why = "the element has no polygon";
        return false;
    }
    const std::vector<API_Coord>& c = *memo.coords;
    const std::vector<int32_t>& pends = *memo.pends;
    const bool mesh = element.record.TypeID() == API_MeshID;
    if (poly->nSubPolys < 1 || int32_t(pends.size()) < poly->nSubPolys + 1 || int32_t(c.size()) < poly->nCoords + 1 ||
        pends[size_t(poly->nSubPolys)] > poly->nCoords) {
        *why = "the polygon's contours do not match its coordinates";
        return false;
    }
    const auto zOf = [&](int32_t i) {
        return base +
            (mesh && memo.meshPolyZ && size_t(i) < memo.meshPolyZ->size() ? (*memo.meshPolyZ)[size_t(i)] : 0.0);
    };
    const auto arcFrom = [&](int32_t i) -> const API_PolyArc* {
        if (!memo.parcs) return nullptr;
        for (int32_t k = 0; k < poly->nArcs && size_t(k) < memo.parcs->size(); ++k)
            if ((*memo.parcs)[size_t(k)].begIndex == i) return &(*memo.parcs)[size_t(k)];
        return nullptr;
    };
    if (!std::isfinite(base)) {
        *why = "the element's level is not a number";
        return false;
    }
    for (int32_t i = 1; i <= poly->nCoords; ++i)
        if (!std::isfinite(c[size_t(i)].x) || !std::isfinite(c[size_t(i)].y) || !std::isfinite(zOf(i))) {
            *why = "coordinate " + std::to_string(i) + " is not a number";
            return false;
        }
    for (int32_t s = 1; s <= poly->nSubPolys; ++s) {
        const int32_t first = pends[size_t(s - 1)] + 1, last = pends[size_t(s)];
        if (first < 1 || last < first || last > poly->nCoords) {
            *why = "contour " + std::to_string(s) + " has no coordinates";
            return false;
        }
        PlanRing ring;
        // A closed contour's last coordinate repeats its first; an open one ends there.
        for (int32_t i = first; i < last; ++i) {
            const ModelPoint p = {c[size_t(i)].x, c[size_t(i)].y, zOf(i)};
            ring.points.push_back(p);
            const API_PolyArc* arc = arcFrom(i);
            if (arc != nullptr && arc->endIndex == i + 1) {
                const ModelPoint q = {c[size_t(i) + 1].x, c[size_t(i) + 1].y, zOf(i + 1)};
                ArcPoints(p, q, arc->arcAngle, &ring.points);
            }
        }
        if (open) ring.points.push_back({c[size_t(last)].x, c[size_t(last)].y, zOf(last)});
        if (ring.points.size() >= (open ? 2u : 3u)) rings->push_back(std::move(ring));
    }
    if (rings->empty()) {
        *why = open ? "the polyline has no part of two points" : "the polygon has no contour of three points";
        return false;
    }
    return true;
}
}  // namespace

bool ElementRings(const StoredElement& element, double base, std::vector<PlanRing>* rings, std::string* why) {
    return ElementContours(element, base, false, rings, why);
}

bool ElementLines(const StoredElement& element, double base, std::vector<PlanRing>* lines, std::string* why) {
    return ElementContours(element, base, true, lines, why);
}

bool BuildMeshSurface(const StoredElement& mesh, double storyLevel, MeshSurfaceModel* out, std::string* why) {
    const API_MeshType r = mesh.record.Get().mesh;
    const double base = storyLevel + r.level;
    std::vector<PlanRing> outline;
    if (!ElementRings(mesh, base, &outline, why)) return false;
    std::vector<ModelPoint> levelPoints;
    std::vector<std::vector<ModelPoint>> levelLines;
    if (mesh.memo->meshLevelCoords) {
        const std::vector<API_MeshLevelCoord>& lc = *mesh.memo->meshLevelCoords;
        const int32_t n = std::min(r.levelLines.nCoords, int32_t(lc.size()));
        static const std::vector<int32_t> none;
        const std::vector<int32_t>& allEnds = mesh.memo->meshLevelEnds ? *mesh.memo->meshLevelEnds : none;
        const size_t endCount = std::min(allEnds.size(), size_t(std::max(r.levelLines.nSubLines, 0)));
        int32_t from = 0;
        for (int32_t i = 0; i < n; ++i)
            if (!std::isfinite(lc[size_t(i)].c.x) || !std::isfinite(lc[size_t(i)].c.y) ||
                !std::isfinite(lc[size_t(i)].c.z)) {
                *why = "level point " + std::to_string(i + 1) + " is not a number";
                return false;
            }
        const auto take = [&](int32_t a, int32_t b) {
            if (b - a == 1) {  // a point alone, the common case: no line made for it
                levelPoints.push_back({lc[size_t(a)].c.x, lc[size_t(a)].c.y, base + lc[size_t(a)].c.z});
                return;
            }
            std::vector<ModelPoint> line;
            for (int32_t i = a; i < b; ++i)
                line.push_back({lc[size_t(i)].c.x, lc[size_t(i)].c.y, base + lc[size_t(i)].c.z});
            if (line.size() == 1)
                levelPoints.push_back(line[0]);
            else if (line.size() > 1)
                levelLines.push_back(std::move(line));
        };
        // A survey's points stand alone, each its own line: room for all of them at once, and for the outline's
        // points that the triangulation numbers behind them, so that it never moves the million points to grow.
        size_t outlinePoints = 0;
        for (const PlanRing& ring : outline) outlinePoints += ring.points.size();
        levelPoints.reserve(size_t(std::max(n, 0)) + outlinePoints);
        for (size_t k = 0; k < endCount; ++k) {
            const int32_t to = std::clamp(allEnds[k], from, n);
            take(from, to);
            from = to;
        }
        // Points behind the last line end stand alone.
        for (int32_t i = from; i < n; ++i) take(i, i + 1);
    }
    if (!TriangulateMeshSurface(outline, std::move(levelPoints), levelLines, &out->surface, why)) return false;
    double zMin, zMax;
    out->surface.ZRange(&zMin, &zMax);
    // The skirt reaches its depth below the mesh's level, and never stops above the surface's lowest point.
    out->floorZ = std::min(base - std::max(r.skirtLevel, 0.0), zMin);
    out->zMin = zMin;
    out->zMax = zMax;
    out->index.reset(new SurfaceIndex(out->surface));
    return true;
}

namespace {
// The top of the solid under a surface numbered as BodyBuilder numbers it (edges in the order the triangles first
// meet them, each run forwards by the first), in one pass over the triangles with SideRows, and its border (the
// sides no other triangle runs, as their triangle runs them) from the same pass; `rows` keeps each side's edge for
// the skirt. False (nothing done) when the vertex numbers are out of range or spread far wider than the sides.
bool NumberTop(const Surface& surface, std::unique_ptr<SideRows>* rows, ModelBody* body,
               std::vector<std::pair<int32_t, int32_t>>* border) {
    const size_t n = surface.points.size(), nT = surface.triangles.size();
    const size_t most = size_t(std::numeric_limits<int32_t>::max());
    if (n == 0 || n > most || nT > most / 3 || n > 6 * nT + 1024) return false;
    for (const auto& t : surface.triangles)
        for (int32_t v : t)
            if (v < 0 || size_t(v) >= n) return false;
    auto top = std::make_unique<SideRows>(n);
    // A closed top's sides run each edge twice, but at its border; room for the border, the skirt and the floor, a
    // small part of a terrain's sides, so that the millions already there are not moved for them.
    const size_t room = 3 * nT / 16 + 64;
    body->pedges.reserve(3 * nT + room);
    body->pedges.resize(3 * nT);
    body->edges.reserve(3 * nT / 2 + room);
    std::vector<char> shared;  // per edge: whether a second side runs it
    shared.reserve(body->edges.capacity());
    // The triangles' corners lie anywhere in the rows: those of a few triangles ahead are asked for.
    constexpr size_t kAhead = 8;
    for (size_t t = 0; t < nT; ++t) {
        if (t + kAhead < nT) {
            const auto& ahead = surface.triangles[t + kAhead];
            top->Ahead(std::min(ahead[0], ahead[1]));
            top->Ahead(std::min(ahead[1], ahead[2]));
            top->Ahead(std::min(ahead[2], ahead[0]));
        }
        for (size_t k = 0; k < 3; ++k) {
            const int32_t u = surface.triangles[t][k], v = surface.triangles[t][(k + 1) % 3];
            const int32_t low = std::min(u, v), high = std::max(u, v);
            bool added = false;
            // Each slot keeps its edge's number, negative when the edge runs from the high vertex to the low one.
            int32_t& kept = top->Find(low, high, int32_t(body->edges.size() + 1), &added);
            if (added) {
                body->edges.push_back({u + 1, v + 1});
                shared.push_back(0);
                if (u != low) kept = -kept;
            } else {
                shared[size_t(std::abs(kept) - 1)] = 1;
            }
            const int32_t edge = std::abs(kept);
            body->pedges[3 * t + k] = (kept > 0 ? low : high) == u ? edge : -edge;
        }
    }
    for (size_t e = 0; e < shared.size(); ++e)
        if (!shared[e]) border->push_back({body->edges[e].first - 1, body->edges[e].second - 1});
    *rows = std::move(top);
    return true;
}

// The skirt's and the floor's polygons, given as rings of vertex numbers, numbered on from the top's edges as
// BodyBuilder numbers them: a side between two surface points is a border side the top has numbered.
void NumberRest(const std::vector<int32_t>& rings, const std::vector<int32_t>& ringStarts, SideRows* top,
                ModelBody* body) {
    std::unordered_map<uint64_t, int32_t> below;  // the other sides' edges, by (low, high), signed as the slots'
    below.reserve(rings.size());
    for (size_t r = 0; r < ringStarts.size(); ++r) {
        const size_t b = size_t(ringStarts[r]);
        const size_t e = r + 1 < ringStarts.size() ? size_t(ringStarts[r + 1]) : rings.size();
        body->pgons.push_back({int32_t(body->pedges.size() + 1), int32_t(body->pedges.size() + e - b)});
        for (size_t i = b; i < e; ++i) {
            const int32_t u = rings[i], v = rings[i + 1 < e ? i + 1 : b];
            const int32_t low = std::min(u, v), high = std::max(u, v);
            int32_t* kept = high <= int32_t(top->Range()) ? top->Found(low - 1, high - 1) : nullptr;
            if (kept == nullptr) {
                const auto [at, added] = below.try_emplace((uint64_t(uint32_t(low)) << 32) | uint32_t(high),
                                                           int32_t(body->edges.size() + 1));
                kept = &at->second;
                if (added) {
                    body->edges.push_back({u, v});
                    if (u != low) *kept = -*kept;
                }
            }
            // The sign tells whether the edge runs from the low vertex, whichever way the vertices are numbered.
            const int32_t edge = std::abs(*kept);
            body->pedges.push_back((*kept > 0 ? low : high) == u ? edge : -edge);
        }
    }
}
}  // namespace
namespace {
// From the border: sorted (the sides leaving a point follow each other), the floor points under its points in the
// order of the points (`floorOf`: each surface point's floor vertex, from 1, or 0), and the rings the floor is
// triangulated from (`ids`: their floor vertices).
void FloorRings(const Surface& surface, double floorZ, std::vector<std::pair<int32_t, int32_t>>* borderSides,
                std::vector<ModelPoint>* floorPoints, std::vector<int32_t>* floorOfOut, std::vector<PlanRing>* rings,
                std::vector<std::vector<int32_t>>* ids) {
    std::vector<std::pair<int32_t, int32_t>>& border = *borderSides;
    const int32_t n = int32_t(surface.points.size());
    // Floor vertices under the border points, in the order of the points.
    std::vector<int32_t>& floorOf = *floorOfOut;
    floorOf.assign(size_t(n), 0);
    for (const auto& e : border) {
        floorOf[size_t(e.first)] = 1;
        floorOf[size_t(e.second)] = 1;
    }
    for (int32_t i = 0; i < n; ++i)
        if (floorOf[size_t(i)] != 0) {
            floorPoints->push_back({surface.points[size_t(i)].x, surface.points[size_t(i)].y, floorZ});
            floorOf[size_t(i)] = n + int32_t(floorPoints->size());
        }
    std::sort(border.begin(), border.end());
    // The floor: the border's rings, triangulated, seen from below.
    // The border is sorted: the sides leaving a point follow each other.
    const auto outgoing = [&](int32_t v) {
        const auto from =
            std::lower_bound(border.begin(), border.end(), std::make_pair(v, std::numeric_limits<int32_t>::min()));
        size_t k = size_t(from - border.begin()), to = k;
        while (to < border.size() && border[to].first == v) ++to;
        return std::make_pair(k, to);
    };
    std::vector<bool> used(border.size(), false);
    for (size_t s = 0; s < border.size(); ++s) {
        if (used[s]) continue;
        PlanRing ring;
        std::vector<int32_t> ringIds;
        size_t k = s;
        while (!used[k]) {
            used[k] = true;
            const int32_t v = border[k].first;
            ring.points.push_back(surface.points[size_t(v)]);
            ringIds.push_back(floorOf[size_t(v)]);
            size_t next = k;
            for (auto [cand, end] = outgoing(border[k].second); cand < end; ++cand)
                if (!used[cand]) {
                    next = cand;
                    break;
                }
            k = next;
        }
        if (ring.points.size() >= 3) {
            rings->push_back(std::move(ring));
            ids->push_back(std::move(ringIds));
        }
    }
}
}  // namespace

bool BuildSolidRim(const Surface& surface, double floorZ, std::vector<std::pair<int32_t, int32_t>>* border,
                   std::vector<ModelPoint>* floorPoints, std::vector<std::array<int32_t, 3>>* floor, std::string* why) {
    border->clear();
    floorPoints->clear();
    floor->clear();
    SurfaceBorder(surface, border);
    std::vector<int32_t> floorOf;
    std::vector<PlanRing> rings;
    std::vector<std::vector<int32_t>> ids;
    FloorRings(surface, floorZ, border, floorPoints, &floorOf, &rings, &ids);
    std::vector<std::array<int32_t, 3>> triangles;
    if (!TriangulateRegion(rings, ids, &triangles, why)) return false;
    // Seen from below, as the body runs them.
    floor->reserve(triangles.size());
    for (const auto& t : triangles) floor->push_back({t[0] - 1, t[2] - 1, t[1] - 1});
    return true;
}

bool BuildSolidBody(const Surface& surface, double floorZ, ModelBody* body, std::string* why) {
    const int32_t n = int32_t(surface.points.size());
    // The top numbered in one pass that finds its border too; else (a fan, vertex numbers out of range) the border
    // found on its own and the whole body numbered by BodyBuilder. What finds the border is gone before the body
    // numbers its edges: a survey's surface has millions of sides.
    ModelBody solid;
    std::unique_ptr<SideRows> top;
    std::vector<std::pair<int32_t, int32_t>> border;  // from, to (the surface on the left)
    if (!NumberTop(surface, &top, &solid, &border)) SurfaceBorder(surface, &border);
    std::vector<ModelPoint> floorPoints;
    std::vector<int32_t> floorOf;
    std::vector<PlanRing> rings;
    std::vector<std::vector<int32_t>> ids;
    FloorRings(surface, floorZ, &border, &floorPoints, &floorOf, &rings, &ids);
    // The skirt and the floor as rings of vertex numbers, after the top's triangles.
    std::vector<int32_t> rest, restStarts;
    for (const auto& e : border) {
        restStarts.push_back(int32_t(rest.size()));
        rest.insert(rest.end(), {e.first + 1, floorOf[size_t(e.first)], floorOf[size_t(e.second)], e.second + 1});
    }
    // The floor triangulated (CGAL, on this thread) while another core copies a numbered top's vertices and lists its
    // triangles, tens of MB for a survey. Room for all is made before, so that the other thread allocates nothing:
    // the floor of rings of v points in all has at most v + 2 triangles a ring.
    std::vector<std::array<int32_t, 3>> floor;
    bool floored = false;
    if (top) {
        size_t floorRoom = 2 * rings.size();
        for (const PlanRing& ring : rings) floorRoom += ring.points.size();
        solid.vertices.reserve(size_t(n) + floorPoints.size());
        solid.pgons.reserve(surface.triangles.size() + restStarts.size() + floorRoom);
    }
    ForEachRange(2, top ? RangeCount(size_t(n), 1 << 16, 2) : 1, [&](size_t, size_t from, size_t to) {
        for (size_t task = from; task < to; ++task) {
            if (task == 0) {
                floored = TriangulateRegion(rings, ids, &floor, why);
            } else if (top) {
                solid.vertices.assign(surface.points.begin(), surface.points.end());
                solid.vertices.insert(solid.vertices.end(), floorPoints.begin(), floorPoints.end());
                for (int32_t t = 0; t < int32_t(surface.triangles.size()); ++t)
                    solid.pgons.push_back({3 * t + 1, 3 * t + 3});
            }
        }
    });
    if (!floored) return false;
    for (const auto& t : floor) {
        restStarts.push_back(int32_t(rest.size()));
        rest.insert(rest.end(), {t[0], t[2], t[1]});
    }
    if (top) {
        NumberRest(rest, restStarts, top.get(), &solid);
        // Past the room made for them (a surface of long borders), the body keeps no more than it holds.
        if (solid.edges.capacity() > solid.edges.size() + solid.edges.size() / 8) solid.edges.shrink_to_fit();
        if (solid.pedges.capacity() > solid.pedges.size() + solid.pedges.size() / 8) solid.pedges.shrink_to_fit();
        *body = std::move(solid);
        return true;
    }
    BodyBuilder b;
    for (const ModelPoint& p : surface.points) b.AddVertex(p);
    for (const ModelPoint& p : floorPoints) b.AddVertex(p);
    for (const auto& t : surface.triangles) b.AddTriangle(t[0] + 1, t[1] + 1, t[2] + 1);
    for (size_t r = 0; r < restStarts.size(); ++r) {
        const size_t from = size_t(restStarts[r]);
        const size_t to = r + 1 < restStarts.size() ? size_t(restStarts[r + 1]) : rest.size();
        b.AddPolygon(std::vector<int32_t>(rest.begin() + std::ptrdiff_t(from), rest.begin() + std::ptrdiff_t(to)));
    }
    *body = b.Finish();
    return true;
}

bool BuildSlabBody(const StoredElement& slab, double storyLevel, ModelBody* body, std::vector<PlanRing>* footprint,
                   std::string* why) {
    const double top = storyLevel + slab.record.Get().slab.level;
    const double bottom = top - std::abs(slab.record.Get().slab.thickness);
    if (!std::isfinite(bottom)) {
        *why = "the slab's level or thickness is not a number";
        return false;
    }
    if (!ElementRings(slab, top, footprint, why)) return false;
    // The first ring counter-clockwise, the holes clockwise: the solid is left of every side.
    for (size_t r = 0; r < footprint->size(); ++r)
        if ((SignedArea((*footprint)[r]) > 0.0) != (r == 0))
            std::reverse((*footprint)[r].points.begin(), (*footprint)[r].points.end());
    BodyBuilder b;
    std::vector<std::vector<int32_t>> topIds, bottomIds;
    for (const PlanRing& ring : *footprint) {
        topIds.emplace_back();
        for (const ModelPoint& p : ring.points) topIds.back().push_back(b.AddVertex({p.x, p.y, top}));
    }
    for (const PlanRing& ring : *footprint) {
        bottomIds.emplace_back();
        for (const ModelPoint& p : ring.points) bottomIds.back().push_back(b.AddVertex({p.x, p.y, bottom}));
    }
    std::vector<std::array<int32_t, 3>> faces;
    if (!TriangulateRegion(*footprint, topIds, &faces, why)) return false;
    for (const auto& t : faces) b.AddTriangle(t[0], t[1], t[2]);
    const int32_t shift = bottomIds[0][0] - topIds[0][0];
    for (const auto& t : faces) b.AddTriangle(t[0] + shift, t[2] + shift, t[1] + shift);
    if (bottom != top)
        for (size_t r = 0; r < footprint->size(); ++r) {
            const size_t m = topIds[r].size();
            for (size_t k = 0; k < m; ++k)
                b.AddPolygon({topIds[r][k], bottomIds[r][k], bottomIds[r][(k + 1) % m], topIds[r][(k + 1) % m]});
        }
    *body = b.Finish();
    return true;
}

void PlaceGivenBodies(const StoredElement& object, double storyLevel, Model3D* model) {
    const API_ObjectType o = object.record.Get().object;
    const double ca = std::cos(o.angle), sa = std::sin(o.angle);
    for (const StoredBody& given : object.Bodies()) {
        // Bodies are checked when they are given (GiveBodies).
        BodyBuilder b;
        for (const API_Coord3D& v : given.vertices)
            b.AddVertex({o.pos.x + v.x * ca - v.y * sa, o.pos.y + v.x * sa + v.y * ca, storyLevel + o.level + v.z});
        for (const std::vector<int32_t>& ring : given.polygons) b.AddPolygon(ring);
        model->bodies.push_back(b.Finish());
    }
}
