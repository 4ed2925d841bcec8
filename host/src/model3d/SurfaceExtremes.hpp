#pragma once
// A surface's extremes over convex plan regions (model3d/SurfaceHeight.hpp), each region's answer kept with the
// surface: an earthwork's slopes ask the same regions of the same terrain each time its bodies are built again, and
// every link made on that terrain builds them again.
#include "model3d/Surface.hpp"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class SurfaceExtremes {
public:
    // SurfaceExtremeOver(surface, index, region, highest, z), answered from the kept answers when the same region (to
    // the bit) was asked before with the same `highest`. The surface and its index are always the same ones.
    bool Over(const Surface& surface, const SurfaceIndex& index, const std::vector<std::pair<double, double>>& region,
              bool highest, double* z) const;

private:
    struct Answer {
        bool found = false;
        double z = 0.0;
    };
    mutable std::unordered_map<std::string, Answer> kept_;  // by `highest` and the region's bytes
};
