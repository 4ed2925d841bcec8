#include "model3d/ClosedTriangles.hpp"

#include <cstddef>
#include <limits>

namespace {
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// Corner c is corner c % 3 of triangle c / 3, and stands for the side from it to the triangle's next corner.
struct Corners {
    const std::vector<std::array<uint32_t, 3>>& triangles;
    uint32_t From(uint32_t c) const { return triangles[c / 3][c % 3]; }
    uint32_t To(uint32_t c) const { return triangles[c / 3][(c % 3 + 1) % 3]; }
    // The side into From(c) of the same triangle.
    static uint32_t Before(uint32_t c) { return c - c % 3 + (c % 3 + 2) % 3; }
};
}  // namespace

bool AddClosedTriangles(const std::vector<std::array<uint32_t, 3>>& triangles, ExactSolid& mesh) {
    const size_t nV = mesh.number_of_vertices();
    if (mesh.number_of_removed_vertices() != 0 || mesh.number_of_halfedges() != 0 || mesh.number_of_faces() != 0 ||
        triangles.size() >= kNone / 3)
        return false;
    const Corners corners{triangles};
    // The sides leaving each vertex, as corners.
    std::vector<uint32_t> first(nV + 1, 0);
    for (const std::array<uint32_t, 3>& t : triangles) {
        if (t[0] >= nV || t[1] >= nV || t[2] >= nV || t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) return false;
        for (uint32_t v : t) ++first[v + 1];
    }
    for (size_t v = 0; v < nV; ++v) first[v + 1] += first[v];
    std::vector<uint32_t> leaving(first[nV]), fill(first.begin(), first.end() - 1);
    for (uint32_t c = 0; c < uint32_t(leaving.size()); ++c) leaving[fill[corners.From(c)]++] = c;
    // Each side runs once each way: `twin` is the side back. A side run twice the same way is the side back of its
    // own side back twice, or has none.
    std::vector<uint32_t> twin(leaving.size(), kNone);
    for (uint32_t c = 0; c < uint32_t(leaving.size()); ++c) {
        const uint32_t a = corners.From(c), b = corners.To(c);
        for (uint32_t k = first[b]; k < first[b + 1]; ++k)
            if (corners.To(leaving[k]) == a) {
                if (twin[c] != kNone) return false;
                twin[c] = leaving[k];
            }
        if (twin[c] == kNone) return false;
    }
    // Each vertex's triangles make one fan: turning round it from one side leaving it meets all the others.
    for (size_t v = 0; v < nV; ++v) {
        const uint32_t count = first[v + 1] - first[v];
        if (count == 0) continue;
        const uint32_t start = leaving[first[v]];
        uint32_t c = start, steps = 0;
        do {
            c = twin[Corners::Before(c)];
            ++steps;
        } while (c != start && steps <= count);
        if (steps != count) return false;
    }
    // add_face makes a side's edge when the side's first triangle comes, in its corners' order, the halfedge along
    // the side; a vertex keeps the halfedge into it of its last triangle (the one that closes its fan).
    using Halfedge = ExactSolid::Halfedge_index;
    using Vertex = ExactSolid::Vertex_index;
    std::vector<Halfedge> along(leaving.size());
    std::vector<char> made(leaving.size(), 0);
    for (uint32_t f = 0; f < uint32_t(triangles.size()); ++f) {
        for (uint32_t c = 3 * f; c < 3 * f + 3; ++c) {
            if (made[c] != 0) continue;
            const Halfedge h = mesh.add_edge(Vertex(corners.From(c)), Vertex(corners.To(c)));
            along[c] = h;
            along[twin[c]] = mesh.opposite(h);
            made[c] = made[twin[c]] = 1;
        }
        const ExactSolid::Face_index face = mesh.add_face();
        mesh.set_halfedge(face, along[3 * f + 2]);
        for (uint32_t k = 0; k < 3; ++k) {
            const Halfedge h = along[3 * f + k];
            mesh.set_face(h, face);
            mesh.set_next(h, along[3 * f + (k + 1) % 3]);
            mesh.set_halfedge(Vertex(corners.To(3 * f + k)), h);
        }
    }
    return true;
}
