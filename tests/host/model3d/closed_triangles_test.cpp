// A closed surface's triangles put in at once make the very mesh that adding them one by one makes: the same
// halfedges, links, faces and each vertex's halfedge, over many surfaces numbered and ordered at random. Triangles
// that are no such surface are refused and leave the mesh as it was.
#include "model3d/ClosedTriangles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace closed_triangles_test {

using Triangles = std::vector<std::array<uint32_t, 3>>;

// A torus of m x n quads, each cut in two along a diagonal the random number picks: every vertex has one fan.
Triangles Torus(uint32_t m, uint32_t n, std::mt19937& random) {
    Triangles out;
    const auto at = [&](uint32_t i, uint32_t j) { return (j % n) * m + i % m; };
    for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < m; ++i) {
            const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (random() % 2 == 0) {
                out.push_back({a, b, c});
                out.push_back({a, c, d});
            } else {
                out.push_back({a, b, d});
                out.push_back({b, c, d});
            }
        }
    return out;
}

// A double pyramid over an n-gon: a sphere whose poles have n triangles each.
Triangles Bipyramid(uint32_t n) {
    Triangles out;
    for (uint32_t k = 0; k < n; ++k) {
        out.push_back({k, (k + 1) % n, n});
        out.push_back({(k + 1) % n, k, n + 1});
    }
    return out;
}

// The same surface with its vertices numbered anew, its triangles in another order and each one's corners turned.
Triangles Shuffled(const Triangles& in, uint32_t vertices, std::mt19937& random) {
    std::vector<uint32_t> number(vertices);
    std::iota(number.begin(), number.end(), 0U);
    std::shuffle(number.begin(), number.end(), random);
    Triangles out;
    for (const std::array<uint32_t, 3>& t : in) {
        const uint32_t turn = random() % 3;
        out.push_back({number[t[turn]], number[t[(turn + 1) % 3]], number[t[(turn + 2) % 3]]});
    }
    std::shuffle(out.begin(), out.end(), random);
    return out;
}

ExactSolid WithVertices(uint32_t vertices) {
    ExactSolid mesh;
    for (uint32_t v = 0; v < vertices; ++v) mesh.add_vertex(ExactPoint(v, 0, 0));
    return mesh;
}

// Everything add_face sets, read back in index order.
std::vector<uint32_t> Connectivity(const ExactSolid& mesh) {
    std::vector<uint32_t> out = {uint32_t(mesh.number_of_vertices()), uint32_t(mesh.number_of_halfedges()),
                                 uint32_t(mesh.number_of_faces())};
    for (ExactSolid::Vertex_index v : mesh.vertices()) out.push_back(uint32_t(mesh.halfedge(v)));
    for (ExactSolid::Halfedge_index h : mesh.halfedges())
        for (uint32_t x :
             {uint32_t(mesh.target(h)), uint32_t(mesh.next(h)), uint32_t(mesh.prev(h)), uint32_t(mesh.face(h))})
            out.push_back(x);
    for (ExactSolid::Face_index f : mesh.faces()) out.push_back(uint32_t(mesh.halfedge(f)));
    return out;
}

std::vector<uint32_t> OneByOne(const Triangles& triangles, uint32_t vertices) {
    ExactSolid mesh = WithVertices(vertices);
    for (const std::array<uint32_t, 3>& t : triangles)
        EXPECT_NE(mesh.add_face(ExactSolid::Vertex_index(t[0]), ExactSolid::Vertex_index(t[1]),
                                ExactSolid::Vertex_index(t[2])),
                  ExactSolid::null_face());
    return Connectivity(mesh);
}

std::vector<uint32_t> AtOnce(const Triangles& triangles, uint32_t vertices) {
    ExactSolid mesh = WithVertices(vertices);
    EXPECT_TRUE(AddClosedTriangles(triangles, mesh));
    return Connectivity(mesh);
}

TEST(ClosedTriangles, AtOnceIsTheMeshOfOneByOne) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        Triangles surface;
        uint32_t vertices = 0;
        if (round % 2 == 0) {
            const uint32_t m = 3 + random() % 9, n = 3 + random() % 9;
            surface = Torus(m, n, random);
            vertices = m * n;
        } else {
            const uint32_t n = 3 + random() % 20;
            surface = Bipyramid(n);
            vertices = n + 2;
        }
        const Triangles triangles = Shuffled(surface, vertices, random);
        EXPECT_EQ(AtOnce(triangles, vertices), OneByOne(triangles, vertices)) << "round " << round;
    }
}

TEST(ClosedTriangles, RefusesWhatIsNoClosedSurfaceOfOneFanEach) {
    std::mt19937 random(5);
    const Triangles sphere = Bipyramid(5);
    // An open surface: a triangle left out.
    Triangles open(sphere.begin() + 1, sphere.end());
    // Two spheres sharing a vertex: its triangles make two fans.
    Triangles pinched = sphere;
    for (const std::array<uint32_t, 3>& t : sphere) {
        std::array<uint32_t, 3> u = t;
        for (uint32_t& v : u) v = v == 6 ? 6 : v + 7;
        pinched.push_back(u);
    }
    // A triangle twice.
    Triangles twice = sphere;
    twice.push_back(sphere[0]);
    // A triangle turned the other way.
    Triangles turned = sphere;
    std::swap(turned[0][1], turned[0][2]);
    for (const Triangles& bad : {open, pinched, twice, turned}) {
        ExactSolid mesh = WithVertices(16);
        EXPECT_FALSE(AddClosedTriangles(bad, mesh));
        EXPECT_EQ(mesh.number_of_halfedges(), 0U);
        EXPECT_EQ(mesh.number_of_faces(), 0U);
    }
}

}  // namespace closed_triangles_test
