#include "model3d/Surface.hpp"

#include "ParallelRanges.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

double Surface::HeightOn(size_t t, double x, double y) const {
    const ModelPoint& a = points[size_t(triangles[t][0])];
    const ModelPoint& b = points[size_t(triangles[t][1])];
    const ModelPoint& c = points[size_t(triangles[t][2])];
    // Barycentric weights; at a corner of the triangle the corner's own height comes back exactly.
    if (x == a.x && y == a.y) return a.z;
    if (x == b.x && y == b.y) return b.z;
    if (x == c.x && y == c.y) return c.z;
    const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    const double wa = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
    const double wb = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
    return wa * a.z + wb * b.z + (1.0 - wa - wb) * c.z;
}

void Surface::ZRange(double* zMin, double* zMax) const {
    // In registers: written through the pointers each step, the loop would store twice a point.
    double low = 0.0, high = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        low = i == 0 ? points[i].z : std::min(low, points[i].z);
        high = i == 0 ? points[i].z : std::max(high, points[i].z);
    }
    *zMin = low;
    *zMax = high;
}

SurfaceIndex::SurfaceIndex(const Surface& surface) : surface_(surface) {
    const size_t n = surface.triangles.size();
    seen_.assign(n, 0);
    if (n == 0) return;
    // The box of the points a triangle uses: marked first, then read in their order, not three times each in the
    // triangles' order.
    {
        std::vector<uint8_t> used(surface.points.size(), 0);
        for (const auto& t : surface.triangles)
            for (int32_t v : t) used[size_t(v)] = 1;
        bool first = true;
        for (size_t i = 0; i < used.size(); ++i) {
            if (used[i] == 0) continue;
            const ModelPoint& p = surface.points[i];
            if (first) box_ = {p.x, p.y, p.x, p.y};
            first = false;
            box_.xMin = std::min(box_.xMin, p.x);
            box_.yMin = std::min(box_.yMin, p.y);
            box_.xMax = std::max(box_.xMax, p.x);
            box_.yMax = std::max(box_.yMax, p.y);
        }
    }
    // About two triangles per cell.
    const double w = std::max(box_.xMax - box_.xMin, 1e-9), h = std::max(box_.yMax - box_.yMin, 1e-9);
    cell_ = std::max(std::sqrt(w * h * 2.0 / double(n)), 1e-9);
    nx_ = std::clamp(int32_t(std::ceil(w / cell_)), 1, 1 << 15);
    ny_ = std::clamp(int32_t(std::ceil(h / cell_)), 1, 1 << 15);
    cell_ = std::max(w / nx_, h / ny_);
    // Each point's cell once: cells grow with the place, so a triangle's cells run from its corners' lowest to
    // their highest. A large surface's walks below run in ranges at once: each range's part is its own, or joined
    // after in the ranges' order, so the index is the one a single walk makes.
    const size_t ranges = RangeCount(n, size_t(1) << 17);
    // The arrays below are written whole before they are read: made without zeroing them first.
    struct Cell {
        int32_t x, y;
    };
    const std::unique_ptr<Cell[]> cellOf(new Cell[surface.points.size()]);
    ForEachRange(surface.points.size(), ranges, [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) cellOf[i] = {CellX(surface.points[i].x), CellY(surface.points[i].y)};
    });
    // One walk over the triangles finds each one's cells (kept for the count and the fill: a cell number fits 16
    // bits) and widens the blocks' extremes: a triangle is listed in the cells from its corners' lowest to their
    // highest, in the blocks that hold those. Each range widens blocks of its own, joined in the ranges' order with
    // the same comparison, so an extreme met twice (a zero of either sign) is the one met first.
    struct Cells {
        uint16_t x0, y0, x1, y1;
    };
    const std::unique_ptr<Cells[]> cells(new Cells[n]);
    const size_t cellCount = size_t(nx_) * size_t(ny_);
    blocksX_ = (nx_ + kBlock - 1) / kBlock;
    const size_t blockCount = size_t(blocksX_) * size_t((ny_ + kBlock - 1) / kBlock);
    const double far = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> lows(ranges, std::vector<double>(blockCount, far));
    std::vector<std::vector<double>> highs(ranges, std::vector<double>(blockCount, -far));
    ForEachRange(n, ranges, [&](size_t r, size_t from, size_t to) {
        std::vector<double>& lowOf = lows[r];
        std::vector<double>& highOf = highs[r];
        // The corners' cells and heights lie anywhere in the points' order: asked for a few triangles ahead.
        constexpr size_t kAhead = 16;
        for (size_t t = from; t < to; ++t) {
            if (t + kAhead < to)
                for (const int32_t v : surface.triangles[t + kAhead]) {
                    __builtin_prefetch(&cellOf[size_t(v)]);
                    __builtin_prefetch(&surface.points[size_t(v)].z);
                }
            const auto& tri = surface.triangles[t];
            const auto& a = cellOf[size_t(tri[0])];
            const auto& b = cellOf[size_t(tri[1])];
            const auto& c = cellOf[size_t(tri[2])];
            const int32_t x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
            const int32_t y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
            cells[t] = {uint16_t(x0), uint16_t(y0), uint16_t(x1), uint16_t(y1)};
            const double za = surface.points[size_t(tri[0])].z, zb = surface.points[size_t(tri[1])].z,
                         zc = surface.points[size_t(tri[2])].z;
            const double low = std::min({za, zb, zc}), high = std::max({za, zb, zc});
            for (int32_t by = y0 / kBlock; by <= y1 / kBlock; ++by)
                for (int32_t bx = x0 / kBlock; bx <= x1 / kBlock; ++bx) {
                    const size_t k = size_t(by) * size_t(blocksX_) + size_t(bx);
                    lowOf[k] = std::min(lowOf[k], low);
                    highOf[k] = std::max(highOf[k], high);
                }
        }
    });
    blockLow_.assign(blockCount, far);
    blockHigh_.assign(blockCount, -far);
    for (size_t r = 0; r < ranges; ++r)
        for (size_t k = 0; k < blockCount; ++k) {
            blockLow_[k] = std::min(blockLow_[k], lows[r][k]);
            blockHigh_[k] = std::max(blockHigh_[k], highs[r][k]);
        }
    // The cells are counted and filled by bands of rows, each band by one range that reads every triangle and
    // writes only its own rows' cells.
    const auto byBands = [&](auto&& visit) {
        ForEachRange(size_t(ny_), ranges, [&](size_t, size_t rowFrom, size_t rowTo) {
            const int32_t first = int32_t(rowFrom), last = int32_t(rowTo) - 1;
            visit(first, last);
        });
    };
    cellStart_.assign(cellCount + 1, 0);
    byBands([&](int32_t first, int32_t last) {
        for (size_t t = 0; t < n; ++t) {
            const Cells& k = cells[t];
            for (int32_t cy = std::max<int32_t>(k.y0, first); cy <= std::min<int32_t>(k.y1, last); ++cy)
                for (int32_t cx = k.x0; cx <= k.x1; ++cx) ++cellStart_[size_t(cy) * size_t(nx_) + size_t(cx)];
        }
    });
    // Each cell's start is its end first (the counts summed up to it), then the fill walks the triangles backwards
    // and steps each of their cells' ends down to its start: the triangles stay in their order within a cell, in
    // one array without a second one to count in.
    for (size_t c = 1; c < cellCount; ++c) cellStart_[c] += cellStart_[c - 1];
    cellStart_[cellCount] = cellStart_[cellCount - 1];
    cellTriangles_.reset(new int32_t[size_t(cellStart_[cellCount])]);
    byBands([&](int32_t first, int32_t last) {
        for (size_t t = n; t-- > 0;) {
            const Cells& k = cells[t];
            for (int32_t cy = std::max<int32_t>(k.y0, first); cy <= std::min<int32_t>(k.y1, last); ++cy)
                for (int32_t cx = k.x0; cx <= k.x1; ++cx)
                    cellTriangles_[size_t(--cellStart_[size_t(cy) * size_t(nx_) + size_t(cx)])] = int32_t(t);
        }
    });
}

const std::vector<int32_t>& SurfaceIndex::TrianglesUnder(const std::array<std::pair<double, double>, 3>& c,
                                                         const std::function<bool(size_t)>& keep) const {
    under_.clear();
    keyed_.clear();
    const PlanBox box = {
        std::min({c[0].first, c[1].first, c[2].first}), std::min({c[0].second, c[1].second, c[2].second}),
        std::max({c[0].first, c[1].first, c[2].first}), std::max({c[0].second, c[1].second, c[2].second})};
    if (nx_ == 0 || !box.Meets(box_)) return under_;
    ++call_;
    const int32_t x0 = CellX(box.xMin), x1 = CellX(box.xMax), y0 = CellY(box.yMin), y1 = CellY(box.yMax);
    for (int32_t cy = y0; cy <= y1; ++cy) {
        // The triangle's reach across this row, the row widened by half a cell and the reach by a cell each way:
        // a triangle that meets it, even by a rounding, lies in the cells taken.
        const double lo = box_.yMin + (cy - 0.5) * cell_, hi = box_.yMin + (cy + 1.5) * cell_;
        double xa = std::numeric_limits<double>::infinity(), xb = -xa;
        for (size_t i = 0; i < 3; ++i) {
            const auto &p = c[i], &q = c[(i + 1) % 3];
            if (p.second >= lo && p.second <= hi) xa = std::min(xa, p.first), xb = std::max(xb, p.first);
            for (const double y : {lo, hi})
                if ((p.second - y) * (q.second - y) < 0) {
                    const double x = p.first + (q.first - p.first) * (y - p.second) / (q.second - p.second);
                    xa = std::min(xa, x), xb = std::max(xb, x);
                }
        }
        if (!(xa <= xb)) continue;
        const int32_t from = std::max(x0, CellX(xa) - 1), to = std::min(x1, CellX(xb) + 1);
        for (int32_t cx = from; cx <= to; ++cx) {
            const size_t cell = size_t(cy) * size_t(nx_) + size_t(cx);
            for (int32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                const int32_t t = cellTriangles_[size_t(k)];
                if (seen_[size_t(t)] == call_) continue;
                seen_[size_t(t)] = call_;
                if (keep && !keep(size_t(t))) continue;
                // The box's walk, row by row, meets a triangle first in the lowest row and leftmost column of its
                // cells inside the box, at its place in that cell's list.
                const auto& tri = surface_.triangles[size_t(t)];
                int32_t tx = nx_, ty = ny_;
                for (const int32_t v : tri) {
                    tx = std::min(tx, CellX(surface_.points[size_t(v)].x));
                    ty = std::min(ty, CellY(surface_.points[size_t(v)].y));
                }
                const size_t first = size_t(std::max(ty, y0)) * size_t(nx_) + size_t(std::max(tx, x0));
                int32_t at = cellStart_[first];
                while (at < cellStart_[first + 1] && cellTriangles_[size_t(at)] != t) ++at;
                keyed_.emplace_back(at, t);
            }
        }
    }
    std::sort(keyed_.begin(), keyed_.end());
    for (const auto& [at, t] : keyed_) under_.push_back(t);
    return under_;
}
