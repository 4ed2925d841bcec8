/*
 * Answers SurfaceExtremeOver through a table keyed by the asked direction and the region's raw
 * bytes. A repeat of the same region returns the stored answer, found or not, without searching
 * the surface again.
 */
#include "model3d/SurfaceExtremes.hpp"

#include "model3d/SurfaceHeight.hpp"

namespace {
// Enough for every slope of many earthworks; beyond it the answers start again.
constexpr size_t kKept = size_t(1) << 16;
}  // namespace

bool SurfaceExtremes::Over(const Surface& surface, const SurfaceIndex& index,
                           const std::vector<std::pair<double, double>>& region, bool highest, double* z) const {
    // Regions that are equal only up to rounding, or that start at another corner, make different
    // keys and are searched again.
    std::string key(1, highest ? 'h' : 'l');
    for (const std::pair<double, double>& p : region) {
        key.append(reinterpret_cast<const char*>(&p.first), sizeof p.first);
        key.append(reinterpret_cast<const char*>(&p.second), sizeof p.second);
    }
    const auto it = kept_.find(key);
    if (it != kept_.end()) {
        if (it->second.found) *z = it->second.z;
        return it->second.found;
    }
    Answer a;
    a.found = SurfaceExtremeOver(surface, index, region, highest, &a.z);
    // The table is emptied whole when it reaches kKept entries, so it never holds more than kKept.
    if (kept_.size() >= kKept) kept_.clear();
    kept_.emplace(std::move(key), a);
    if (a.found) *z = a.z;
    return a.found;
}
