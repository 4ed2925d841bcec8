#pragma once
#include "foundation/Tolerances.hpp"
// A coarse bitmap over a few places (an outline's vertices), asked about many points (a survey's): a point whose
// cell is unmarked lies farther than `reach` from every place, so the exact look for a place near it can be skipped.
// One multiplication per axis and a bit; a marked cell only means "look". A place that is no finite number is
// near nothing and marks nothing; a point that is none is always looked at.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class PlaceCover {
public:
    // `at(i)` gives place i's x and y for i below `count`.
    template <typename At>
    PlaceCover(size_t count, At&& at, double reach) {
        double xMin = HUGE_VAL, yMin = HUGE_VAL, xMax = -HUGE_VAL, yMax = -HUGE_VAL;
        for (size_t i = 0; i < count; ++i) {
            double x, y;
            at(i, x, y);
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            xMin = std::min(xMin, x), xMax = std::max(xMax, x);
            yMin = std::min(yMin, y), yMax = std::max(yMax, y);
        }
        if (!(xMin <= xMax)) return;  // no place: every point is far
        // A cell at least four reaches wide, so that a point near a place falls in the place's cell or one beside it;
        // the box widened by a cell, so that a point outside it is far.
        side_ =
            std::max({(xMax - xMin) / kCells, (yMax - yMin) / kCells, 4.0 * std::fabs(reach), Tolerance::LeastCell});
        if (!std::isfinite(side_)) {  // places too far apart to cover: every point is looked at
            all_ = true;
            return;
        }
        x0_ = xMin - side_, y0_ = yMin - side_;
        inverse_ = 1.0 / side_;
        nx_ = Cell(xMax - x0_) + 2, ny_ = Cell(yMax - y0_) + 2;
        bits_.assign((size_t(nx_) * size_t(ny_) + 63) / 64, 0);
        for (size_t i = 0; i < count; ++i) {
            double x, y;
            at(i, x, y);
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            const int64_t cx = Cell(x - x0_), cy = Cell(y - y0_);
            for (int64_t j = std::max<int64_t>(cy - 1, 0); j <= std::min(cy + 1, ny_ - 1); ++j)
                for (int64_t k = std::max<int64_t>(cx - 1, 0); k <= std::min(cx + 1, nx_ - 1); ++k) {
                    const size_t b = size_t(j) * size_t(nx_) + size_t(k);
                    bits_[b / 64] |= uint64_t(1) << (b % 64);
                }
        }
    }

    // False only when (x, y) lies farther than the reach from every place.
    bool MayBeNear(double x, double y) const {
        if (all_) return true;
        if (bits_.empty()) return std::isnan(x) || std::isnan(y);
        const double u = (x - x0_) * inverse_, v = (y - y0_) * inverse_;
        if (std::isnan(u) || std::isnan(v)) return true;
        if (!(u >= 0.0 && v >= 0.0 && u < double(nx_) && v < double(ny_))) return false;
        const size_t b = size_t(int64_t(v)) * size_t(nx_) + size_t(int64_t(u));
        return (bits_[b / 64] >> (b % 64) & 1) != 0;
    }

private:
    static constexpr double kCells = 1024.0;  // cells along the box's longer side
    int64_t Cell(double d) const { return int64_t(d * inverse_); }

    double side_ = 0.0, inverse_ = 0.0, x0_ = 0.0, y0_ = 0.0;
    int64_t nx_ = 0, ny_ = 0;
    bool all_ = false;
    std::vector<uint64_t> bits_;
};
