#pragma once
// Plan boxes that cover a face as it lies in plan, strip by strip along its longer side: one box round a long
// face lying across the axes (a road's deck, its slopes) covers a square whose side is the face's length.
#include "model3d/Surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Appends boxes whose union holds every point of the polygon `ring` (closed, the first not repeated) in plan, a
// margin above rounding included; the one box of its points when a coordinate is not finite.
void StripBoxes(const std::vector<ModelPoint>& ring, std::vector<PlanBox>* out);

// Plan boxes filed by the cells of a grid over them, so that whether a box meets any of them is asked of the few
// in its cells: a body gives a box per face, thousands along a road, and a terrain millions of triangles.
class PlanBoxCells {
public:
    explicit PlanBoxCells(const std::vector<PlanBox>& boxes) {
        bool any = false;
        for (const PlanBox& b : boxes) {
            // A box with a NaN side meets nothing; one without a finite extent is asked of every box.
            if (!(b.xMin <= b.xMax && b.yMin <= b.yMax)) continue;
            if (!std::isfinite(b.xMin) || !std::isfinite(b.xMax) || !std::isfinite(b.yMin) || !std::isfinite(b.yMax)) {
                unbounded_.push_back(b);
                continue;
            }
            all_ = any ? PlanBox{std::min(all_.xMin, b.xMin), std::min(all_.yMin, b.yMin), std::max(all_.xMax, b.xMax),
                                 std::max(all_.yMax, b.yMax)}
                       : b;
            any = true;
        }
        if (!any) return;
        const size_t finite = boxes.size() - unbounded_.size();
        n_ = std::clamp<size_t>(size_t(2.0 * std::sqrt(double(finite))), 1, 512);
        w_ = (all_.xMax - all_.xMin) / double(n_);
        h_ = (all_.yMax - all_.yMin) / double(n_);
        cells_.resize(n_ * n_);
        covered_.assign(n_ * n_, 0);
        for (const PlanBox& b : boxes) {
            if (!(b.xMin <= b.xMax && b.yMin <= b.yMax) || !std::isfinite(b.xMin) || !std::isfinite(b.xMax) ||
                !std::isfinite(b.yMin) || !std::isfinite(b.yMax))
                continue;
            // A cell strictly between the box's first and last cells lies within it (the cells are monotone), so
            // every box in it meets the box: such cells are only marked, and a body's large faces (a slope's, a
            // lid's) file themselves in their border cells alone.
            const size_t i0 = Cell(b.xMin, all_.xMin, w_), i1 = Cell(b.xMax, all_.xMin, w_);
            const size_t j0 = Cell(b.yMin, all_.yMin, h_), j1 = Cell(b.yMax, all_.yMin, h_);
            for (size_t j = j0; j <= j1; ++j) {
                if (j > j0 && j < j1 && i1 > i0 + 1) {
                    cells_[j * n_ + i0].push_back(b);
                    cells_[j * n_ + i1].push_back(b);
                    std::fill(covered_.begin() + std::ptrdiff_t(j * n_ + i0 + 1),
                              covered_.begin() + std::ptrdiff_t(j * n_ + i1), char(1));
                    continue;
                }
                for (size_t i = i0; i <= i1; ++i) cells_[j * n_ + i].push_back(b);
            }
        }
    }
    bool Meets(const PlanBox& q) const {
        for (const PlanBox& b : unbounded_)
            if (b.Meets(q)) return true;
        if (cells_.empty() || !all_.Meets(q)) return false;
        for (size_t j = Cell(q.yMin, all_.yMin, h_); j <= Cell(q.yMax, all_.yMin, h_); ++j)
            for (size_t i = Cell(q.xMin, all_.xMin, w_); i <= Cell(q.xMax, all_.xMin, w_); ++i) {
                if (covered_[j * n_ + i]) return true;
                for (const PlanBox& b : cells_[j * n_ + i])
                    if (b.Meets(q)) return true;
            }
        return false;
    }

private:
    // The cell of a coordinate, monotone in it: boxes that meet share the cell of a point they share.
    size_t Cell(double c, double origin, double size) const {
        const double k = size > 0.0 ? (c - origin) / size : 0.0;
        if (!(k > 0.0)) return 0;
        return k < double(n_) ? size_t(k) : n_ - 1;
    }
    PlanBox all_ = {0, 0, 0, 0};
    size_t n_ = 0;
    double w_ = 0.0, h_ = 0.0;
    std::vector<std::vector<PlanBox>> cells_;
    std::vector<char> covered_;  // per cell: within some box
    std::vector<PlanBox> unbounded_;
};
