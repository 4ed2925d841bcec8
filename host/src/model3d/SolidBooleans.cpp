#include "model3d/SolidBooleans.hpp"

#include "model3d/ClosedTriangles.hpp"
#include "model3d/NearlySorted.hpp"

#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/boost/graph/convert_nef_polyhedron_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace PMP = CGAL::Polygon_mesh_processing;

namespace {
// The points an operation made carry approximations that depend on which exact values were asked for before: CGAL
// orders its next operation by those approximations (the boxes it sorts), so that the same solids gave other faces
// after another history. A made point's exact value is computed here, which makes its approximation the tightest
// one whatever came before; points given as plain numbers are exact already.
void SettleMadePoints(const ExactSolid& solid) {
    for (const auto v : solid.vertices()) {
        const ExactPoint& p = solid.point(v);
        const auto& a = p.approx();
        if (!a.x().is_point() || !a.y().is_point() || !a.z().is_point()) CGAL::exact(p);
    }
}

// CGAL builds an operation's result in an order that is not the same from one run to the next, and the next
// operation's faces follow that order: the result is rebuilt with its points sorted and its triangles in the order of
// their points, so that equal solids are equal meshes. Kept as it is when it cannot be rebuilt so (a face that is no
// triangle, or one the rebuild refuses).
void PutInCanonicalOrder(ExactSolid& solid) {
    using Vertex = ExactSolid::Vertex_index;
    // Most points are doubles exactly (their approximations single numbers): two such are compared as doubles, the
    // others as CGAL compares them. The order is the same, without a filtered predicate's call per comparison; equal
    // points keep the order of their numbers. The keys are sorted themselves, not numbers that point at them.
    struct Key {
        std::array<double, 3> c;
        Vertex v;
        bool exact;
    };
    std::vector<Key> keys;
    keys.reserve(solid.number_of_vertices());
    for (const Vertex v : solid.vertices()) {
        const auto approx = CGAL::approx(solid.point(v));
        Key& key = keys.emplace_back();
        key.v = v;
        key.exact = true;
        for (int k = 0; k < 3; ++k) {
            key.c[size_t(k)] = approx[k].inf();
            key.exact = key.exact && approx[k].inf() == approx[k].sup();
        }
    }
    // The solid was in this order before the operation, which changed it in a few places only.
    SortNearlySorted(keys, [&solid](const Key& p, const Key& q) {
        if (p.exact && q.exact) return p.c != q.c ? p.c < q.c : p.v < q.v;
        const CGAL::Comparison_result c = CGAL::compare_xyz(solid.point(p.v), solid.point(q.v));
        return c != CGAL::EQUAL ? c == CGAL::SMALLER : p.v < q.v;
    });
    std::vector<Vertex> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].v;
    std::vector<uint32_t> rank(solid.number_of_vertices() + solid.number_of_removed_vertices());
    for (size_t i = 0; i < order.size(); ++i) rank[size_t(order[i])] = uint32_t(i);
    std::vector<std::array<uint32_t, 3>> triangles;
    triangles.reserve(solid.number_of_faces());
    for (const auto f : solid.faces()) {
        std::array<uint32_t, 3> t{};
        size_t k = 0;
        for (const Vertex v : solid.vertices_around_face(solid.halfedge(f))) {
            if (k == 3) return;
            t[k++] = rank[size_t(v)];
        }
        if (k != 3) return;
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        triangles.push_back(t);
    }
    SortNearlySorted(triangles, std::less<>());
    ExactSolid rebuilt;
    rebuilt.reserve(ExactSolid::size_type(order.size()), ExactSolid::size_type(solid.number_of_edges()),
                    ExactSolid::size_type(triangles.size()));
    for (const Vertex v : order) rebuilt.add_vertex(solid.point(v));
    if (!AddClosedTriangles(triangles, rebuilt))
        for (const auto& t : triangles)
            if (rebuilt.add_face(Vertex(t[0]), Vertex(t[1]), Vertex(t[2])) == ExactSolid::null_face()) return;
    solid = std::move(rebuilt);
}

bool CombineInPlace(ExactSolid& a, ExactSolid& b, SolidOperation operation, ExactSolid& out) {
    switch (operation) {
        case SolidOperation::Union: return PMP::corefine_and_compute_union(a, b, out);
        case SolidOperation::Difference: return PMP::corefine_and_compute_difference(a, b, out);
        case SolidOperation::Intersection: return PMP::corefine_and_compute_intersection(a, b, out);
    }
    return false;
}

// Where more than two faces of a soup meet along an edge (two parts of a solid touching along it only), each part
// takes its own copy of the edge: around the edge the faces alternate between those that leave it one way and those
// that leave it the other, and the solid lies between a face that runs the edge backwards and the next one round
// (the faces facing outward). Each pair after the first gets new copies of the edge's two points, carried over the
// faces round each point that the pair's part holds (those reached across the point's other edges). The pinched
// points left are doubled by the soup's orientation.
using Soup = std::vector<std::vector<std::size_t>>;
void SplitPinchedEdges(std::vector<ExactPoint>& points, Soup& polygons) {
    using Edge = std::pair<std::size_t, std::size_t>;
    const auto key = [](std::size_t u, std::size_t v) { return u < v ? Edge(u, v) : Edge(v, u); };
    std::map<Edge, std::vector<std::size_t>> faces;
    for (std::size_t f = 0; f < polygons.size(); ++f)
        for (std::size_t k = 0; k < polygons[f].size(); ++k)
            faces[key(polygons[f][k], polygons[f][(k + 1) % polygons[f].size()])].push_back(f);
    std::vector<Edge> pinched;
    for (const auto& [edge, around] : faces)
        if (around.size() > 2 && around.size() % 2 == 0) pinched.push_back(edge);
    for (const Edge& edge : pinched) {
        const std::size_t u = edge.first, v = edge.second;
        const ExactKernel::Vector_3 d = points[v] - points[u];
        struct Side {
            std::size_t face;
            bool backwards;                // runs v to u
            ExactKernel::Vector_3 across;  // from the edge to the face's third point, square to the edge
        };
        std::vector<Side> sides;
        for (const std::size_t f : faces[edge]) {
            const std::vector<std::size_t>& t = polygons[f];
            if (t.size() != 3) return;
            std::size_t at = 0;
            while (t[at] != u) ++at;
            const bool backwards = t[(at + 1) % 3] != v;
            const std::size_t w = t[(at + (backwards ? 1 : 2)) % 3];
            const ExactKernel::Vector_3 e = points[w] - points[u];
            sides.push_back({f, backwards, e * (d * d) - d * (e * d)});
        }
        // Round the edge (right-handed about u to v), from the first face's side.
        const ExactKernel::Vector_3 r = sides[0].across;
        const auto half = [&](const ExactKernel::Vector_3& p) {
            const auto y = CGAL::cross_product(r, p) * d;
            return y > 0 || (y == 0 && p * r > 0) ? 0 : 1;
        };
        std::sort(sides.begin() + 1, sides.end(), [&](const Side& a, const Side& b) {
            const int ha = half(a.across), hb = half(b.across);
            if (ha != hb) return ha < hb;
            return CGAL::cross_product(a.across, b.across) * d > 0;
        });
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (sides[i].backwards) pairs.push_back({sides[i].face, sides[(i + 1) % sides.size()].face});
        for (std::size_t p = 1; p < pairs.size(); ++p)
            for (const std::size_t end : {u, v}) {
                const std::size_t copy = points.size();
                points.push_back(points[end]);
                std::vector<std::size_t> todo = {pairs[p].first, pairs[p].second};
                std::vector<char> seen(polygons.size(), 0);
                while (!todo.empty()) {
                    const std::size_t f = todo.back();
                    todo.pop_back();
                    if (seen[f]) continue;
                    seen[f] = 1;
                    std::vector<std::size_t>& t = polygons[f];
                    for (std::size_t k = 0; k < t.size(); ++k) {
                        if (t[k] != end) continue;
                        for (const std::size_t other : {t[(k + 1) % t.size()], t[(k + t.size() - 1) % t.size()]}) {
                            const auto found = faces.find(key(end, other));
                            if (other == u + v - end || found == faces.end() || found->second.size() != 2) continue;
                            for (const std::size_t g : found->second) todo.push_back(g);
                        }
                    }
                }
                for (std::size_t f = 0; f < polygons.size(); ++f)
                    if (seen[f])
                        for (std::size_t& i : polygons[f])
                            if (i == end) i = copy;
            }
    }
}

// Whether two of the solid's vertices lie at one point: a pinch a result was read back with, which neither the
// corefinement nor the polyhedra take as an input.
bool HasCoincidentPoints(const ExactSolid& solid) {
    std::vector<ExactSolid::Vertex_index> order(solid.vertices().begin(), solid.vertices().end());
    std::sort(order.begin(), order.end(), [&solid](ExactSolid::Vertex_index p, ExactSolid::Vertex_index q) {
        return CGAL::compare_xyz(solid.point(p), solid.point(q)) == CGAL::SMALLER;
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        if (solid.point(order[i - 1]) == solid.point(order[i])) return true;
    return false;
}

// The corefinement refuses a result that is no manifold: two parts meeting at a point or along an edge only (a
// body set on the ground so that it touches it there). The same operation on Nef polyhedra takes any such contact;
// its boundary is read back with the pinched edges and points doubled, one copy for each part, which bounds the
// same volume. Much slower, so only where the corefinement refused. False when the result bounds no volume.
bool CombineThroughNef(const ExactSolid& a, const ExactSolid& b, SolidOperation operation, ExactSolid& out) {
    using Nef = CGAL::Nef_polyhedron_3<ExactKernel>;
    Nef first(a), second(b);
    Nef result;
    switch (operation) {
        case SolidOperation::Union: result = first + second; break;
        case SolidOperation::Difference: result = first - second; break;
        case SolidOperation::Intersection: result = first * second; break;
    }
    result = result.regularization();
    std::vector<ExactPoint> points;
    Soup polygons;
    CGAL::convert_nef_polyhedron_to_polygon_soup(result, points, polygons, true);
    if (polygons.empty()) return false;
    SplitPinchedEdges(points, polygons);
    PMP::orient_polygon_soup(points, polygons);
    ExactSolid solid;
    PMP::polygon_soup_to_polygon_mesh(points, polygons, solid);
    if (!CGAL::is_closed(solid)) return false;
    // The soup's faces face outward as the polyhedra's do; the orientation keeps them so.
    if (ExactVolume(solid) < 0) PMP::reverse_face_orientations(solid);
    out = std::move(solid);
    return true;
}
}  // namespace

namespace {
// `solid` moved by `dz` upright.
ExactSolid Raised(const ExactSolid& solid, double dz) {
    ExactSolid moved = solid;
    const ExactKernel::FT by(dz);
    for (const auto v : moved.vertices()) {
        const ExactPoint& p = moved.point(v);
        moved.point(v) = ExactPoint(p.x(), p.y(), p.z() + by);
    }
    return moved;
}
}  // namespace

bool Combine(ExactSolid& a, ExactSolid& b, SolidOperation operation, ExactSolid& out, double nudge) {
    // CGAL orders its work on two meshes by their addresses too: wherever the callers' solids lie, they go in at one
    // order of addresses, so that the same solids always give the same faces.
    struct Operands {
        ExactSolid first, second, result;
    } at{std::move(a), std::move(b), ExactSolid()};
    // Assigned, not read: the moved-from solids take their contents back.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    const auto giveBack = [&] {
        a = std::move(at.first);
        b = std::move(at.second);
    };
    // A result that replaces `a` is made in a's mesh: CGAL then takes out and puts in only the patches the operation
    // changes, where a new mesh would take a copy of all a large terrain's untouched faces too.
    ExactSolid& result = &out == &a ? at.first : at.result;
    SettleMadePoints(at.first);
    SettleMadePoints(at.second);
    bool ok = false;
    try {
        // A pinched solid is refused: the corefinement breaks on it and the polyhedra read it wrongly. A result
        // the corefinement refused (which leaves the inputs refined along their meeting only: the same solids
        // still) goes through the polyhedra.
        const bool pinched = HasCoincidentPoints(at.first) || HasCoincidentPoints(at.second);
        ok = !pinched && CombineInPlace(at.first, at.second, operation, result);
        if (!ok && !pinched && nudge != 0.0) {
            ExactSolid moved = Raised(at.second, nudge), nudged;
            if (!HasCoincidentPoints(moved) && CombineInPlace(at.first, moved, operation, nudged)) {
                result = std::move(nudged);
                ok = true;
            }
        }
        if (!ok && !pinched) ok = CombineThroughNef(at.first, at.second, operation, result);
    } catch (...) {
        giveBack();
        throw;
    }
    SettleMadePoints(result);
    PutInCanonicalOrder(result);
    giveBack();
    if (&result == &at.result) out = std::move(at.result);
    return ok;
}

bool SelfIntersects(const ExactSolid& solid) { return PMP::does_self_intersect(solid); }
