#pragma once
// The solid BuildSolidBody makes of a surface (its triangles on top, a skirt along its border down to a level floor,
// the floor) held as that surface, the border and the floor's few points and triangles. A terrain's columns, its
// volume after links and the box of its surface after them need no more; the whole body, tens of millions of
// numbers for a survey, is built only for a reader that needs its polygons and edges.
#include "model3d/ModelBody.hpp"
#include "model3d/Surface.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class SurfaceSolid {
public:
    // Null with `why` where BuildSolidBody fails (a floor that cannot be triangulated).
    static std::shared_ptr<const SurfaceSolid> Make(std::shared_ptr<const Surface> surface, double floorZ,
                                                    std::string* why);

    const Surface& Top() const { return *surface_; }
    // The surface's triangles, shared with it.
    std::shared_ptr<const std::vector<std::array<int32_t, 3>>> TopTriangles() const {
        return {surface_, &surface_->triangles};
    }
    double FloorZ() const { return floorZ_; }
    int32_t SurfaceVertices() const { return int32_t(surface_->points.size()); }
    // As the body numbers its vertices, from 0: the surface's points, then the floor's.
    size_t VertexCount() const { return surface_->points.size() + floorPoints_.size(); }
    const ModelPoint& Vertex(size_t v) const {
        return v < surface_->points.size() ? surface_->points[v] : floorPoints_[v - surface_->points.size()];
    }
    // The border's sides (from, to: the surface on their left), in the order of the body's skirt quads.
    const std::vector<std::pair<int32_t, int32_t>>& Border() const { return border_; }
    // The floor vertex under a point of the border.
    int32_t FloorUnder(int32_t point) const;
    // The floor's triangles, vertices from 0, as the body's polygons run them (seen from below).
    const std::vector<std::array<int32_t, 3>>& FloorTriangles() const { return floor_; }
    // The body's polygons: the surface's triangles, the skirt's quads, the floor's triangles.
    size_t PolygonCount() const { return surface_->triangles.size() + border_.size() + floor_.size(); }

    // The whole body, as BuildSolidBody makes it: built again when no one holds the one built last. Null with `why`
    // when it cannot be built.
    std::shared_ptr<const ModelBody> Body(std::string* why) const;
    // Whether two are the same solid: the same surface to the bit and the same floor.
    static bool Same(const SurfaceSolid& a, const SurfaceSolid& b);

private:
    SurfaceSolid() = default;
    std::shared_ptr<const Surface> surface_;
    double floorZ_ = 0.0;
    std::vector<std::pair<int32_t, int32_t>> border_;
    std::vector<int32_t> borderPoints_;  // the points with a floor vertex under them, ascending
    std::vector<ModelPoint> floorPoints_;
    std::vector<std::array<int32_t, 3>> floor_;
    mutable std::weak_ptr<const ModelBody> body_;
};
