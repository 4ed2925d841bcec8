#pragma once
// The border of a surface's triangles: the sides that no other side runs, either way round, each as its triangle
// runs it.
#include "model3d/Surface.hpp"

#include <cstdint>
#include <utility>
#include <vector>

// The border's sides (from, to), in no order, in place of what `border` held.
void SurfaceBorder(const Surface& surface, std::vector<std::pair<int32_t, int32_t>>* border);
