#include "model3d/SolidBooleans.hpp"

#include "model3d/ClosedTriangles.hpp"
#include "model3d/NearlySorted.hpp"

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
}  // namespace

bool Combine(ExactSolid& a, ExactSolid& b, SolidOperation operation, ExactSolid& out) {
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
        ok = CombineInPlace(at.first, at.second, operation, result);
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
