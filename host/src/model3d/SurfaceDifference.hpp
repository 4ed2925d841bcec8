#pragma once
// What a changed top leaves of a terrain's surface: over each face of the new top, the integral of the old surface's
// height less the new one where it is higher (what was taken) and of the new less the old where that is higher (what
// was added), both planar over each piece where a face lies over a triangle of the old surface; and, for the plan,
// where the new top lies lower than the old surface and where higher, the pieces cut where the two cross.
#include "model3d/ModelBody.hpp"
#include "model3d/Surface.hpp"

#include <array>
#include <vector>

struct SurfaceChange {
    double removed = 0.0, added = 0.0;
};

// Where the new top lies lower than the old surface (`cut`) and higher (`fill`), as plan polygons on the new top
// (their corners at its heights): a face whole where it lies on one side of the old surface all over, else its parts
// over each old triangle, each cut where the two surfaces cross. Parts that lie within `kUnchanged` of the old
// surface all over are in neither.
struct ChangedAreas {
    static constexpr double kUnchanged = 1e-3;
    std::vector<std::vector<ModelPoint>> cut, fill;
};

// `faces`: the new top's triangles (any order round); the old surface is what lies under them before. With `areas`,
// they are filled too, in the order of the faces and of the old triangles under each.
SurfaceChange SurfaceDifference(const std::vector<std::array<ModelPoint, 3>>& faces, const Surface& old,
                                const SurfaceIndex& index, ChangedAreas* areas = nullptr);
