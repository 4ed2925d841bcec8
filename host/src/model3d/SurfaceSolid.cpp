/*
 * Builds a solid's rim once and keeps its border points sorted without repeats, so each border
 * point maps to a floor vertex. The full body is built only when asked for, and is shared while
 * any caller still holds it.
 */
#include "model3d/SurfaceSolid.hpp"

#include "model3d/ElementModels.hpp"
#include "SameBits.hpp"

#include <algorithm>
#include <cstring>

std::shared_ptr<const SurfaceSolid> SurfaceSolid::Make(std::shared_ptr<const Surface> surface, double floorZ,
                                                       std::string* why) {
    auto solid = std::shared_ptr<SurfaceSolid>(new SurfaceSolid());
    if (!BuildSolidRim(*surface, floorZ, &solid->border_, &solid->floorPoints_, &solid->floor_, why)) return nullptr;
    for (const auto& side : solid->border_) {
        solid->borderPoints_.push_back(side.first);
        solid->borderPoints_.push_back(side.second);
    }
    // Sorted without repeats so that FloorUnder numbers a point's floor vertex by its rank. With
    // border points 4, 9 and 17 and 20 surface points, point 9 gets vertex 21.
    std::sort(solid->borderPoints_.begin(), solid->borderPoints_.end());
    solid->borderPoints_.erase(std::unique(solid->borderPoints_.begin(), solid->borderPoints_.end()),
                               solid->borderPoints_.end());
    solid->borderPoints_.shrink_to_fit();
    solid->surface_ = std::move(surface);
    solid->floorZ_ = floorZ;
    return solid;
}

int32_t SurfaceSolid::FloorUnder(int32_t point) const {
    const auto at = std::lower_bound(borderPoints_.begin(), borderPoints_.end(), point);
    return SurfaceVertices() + int32_t(at - borderPoints_.begin());
}

std::shared_ptr<const ModelBody> SurfaceSolid::Body(std::string* why) const {
    std::shared_ptr<const ModelBody> body = body_.lock();
    if (body) return body;
    auto built = std::make_shared<ModelBody>();
    // On failure nothing is kept, so the next call tries to build again.
    if (!BuildSolidBody(*surface_, floorZ_, built.get(), why)) return nullptr;
    body_ = built;
    return built;
}

bool SurfaceSolid::Same(const SurfaceSolid& a, const SurfaceSolid& b) {
    // The same object, or the same shared surface and floor bits, answers at once; otherwise
    // points and triangles are compared byte by byte.
    if (&a == &b || (a.surface_ == b.surface_ && SameBits(a.floorZ_, b.floorZ_))) return true;
    const Surface &s = *a.surface_, &t = *b.surface_;
    return SameBits(a.floorZ_, b.floorZ_) && s.points.size() == t.points.size() &&
        s.triangles.size() == t.triangles.size() &&
        (s.points.empty() ||
         std::memcmp(s.points.data(), t.points.data(), s.points.size() * sizeof s.points[0]) == 0) &&
        (s.triangles.empty() ||
         std::memcmp(s.triangles.data(), t.triangles.data(), s.triangles.size() * sizeof s.triangles[0]) == 0);
}
