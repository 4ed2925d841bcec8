#pragma once
// A closed surface's triangles put into a mesh at once: the connectivity that adding them one by one (CGAL's
// add_face) gives, without its search and allocations per face. The operations read a mesh in its own order of
// halfedges, so the mesh must be the very same, not only an equal surface.
#include "model3d/ExactSolid.hpp"

#include <array>
#include <cstdint>
#include <vector>

// Adds `triangles` (vertex indexes, in order) to `mesh`, which has its vertices and nothing else, as add_face would
// one by one. False, and the mesh untouched, unless they make a closed, oriented surface on which each vertex's
// triangles are one fan (the only case in which add_face's result is told without adding them one by one).
bool AddClosedTriangles(const std::vector<std::array<uint32_t, 3>>& triangles, ExactSolid& mesh);
