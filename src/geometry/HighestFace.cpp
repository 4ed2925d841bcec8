/*
 * Finds the highest face over a plan point. The constructor keeps each face not seen nearly
 * edge-on, storing its corners in the shared points_ array with its Newell normal and plan box. It
 * then buckets the faces into a uniform grid kept as one flat list, with cellStart_ giving each
 * cell's offsets into cellFaces_. HeightAt looks up the single cell holding the point and asks
 * FaceHeight of each face listed there, keeping the greatest height.
 */
#include "geometry/HighestFace.hpp"

#include "foundation/Tolerances.hpp"

#include <algorithm>
#include <cmath>

HighestFace::HighestFace(const QV_List<QV_Poly3D>& faces) {
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (int32_t i = 0; i < faces.GetCount(); ++i) {
        const QV_List<API_Coord3D>& ring = faces[i].points;
        int32_t n = ring.GetCount();
        if (n > 1 && ring[0].x == ring[n - 1].x && ring[0].y == ring[n - 1].y && ring[0].z == ring[n - 1].z) --n;
        if (n < 3) continue;
        Face f;
        // Taken before the face may still be skipped below; points_ only grows once the face is
        // kept, so the offset stays right.
        f.first = int32_t(points_.size());
        f.count = n;
        // Newell's normal, from the first corner so that projected coordinates keep their digits.
        const API_Coord3D& o = ring[0];
        for (int32_t k = 0; k < n; ++k) {
            const API_Coord3D& a = ring[k];
            const API_Coord3D& b = ring[(k + 1) % n];
            const double ax = a.x - o.x, ay = a.y - o.y, az = a.z - o.z;
            const double bx = b.x - o.x, by = b.y - o.y, bz = b.z - o.z;
            f.nx += (ay - by) * (az + bz);
            f.ny += (az - bz) * (ax + bx);
            f.nz += (ax - bx) * (ay + by);
        }
        const double length = std::sqrt(f.nx * f.nx + f.ny * f.ny + f.nz * f.nz);
        // Seen edge-on, a face's plane gives no height: the foot of an upright end would take its top's.
        if (!(std::fabs(f.nz) > Tolerance::NearAxis * length)) continue;
        f.minX = f.minY = HUGE_VAL;
        f.maxX = f.maxY = -HUGE_VAL;
        for (int32_t k = 0; k < n; ++k) {
            points_.push_back({ring[k].x, ring[k].y, ring[k].z});
            f.minX = std::min(f.minX, ring[k].x), f.maxX = std::max(f.maxX, ring[k].x);
            f.minY = std::min(f.minY, ring[k].y), f.maxY = std::max(f.maxY, ring[k].y);
        }
        minX = std::min(minX, f.minX), maxX = std::max(maxX, f.maxX);
        minY = std::min(minY, f.minY), maxY = std::max(maxY, f.maxY);
        faces_.push_back(f);
    }
    if (faces_.empty()) return;
    // About one face per cell.
    const double width = maxX - minX, depth = maxY - minY;
    const double area = std::max(width * depth, Tolerance::Finest);
    // At least a 4096th of the width and depth, so neither side gets more than about 4097 cells.
    // Example: 100 faces over 50 by 20 give area 1000, cell sqrt(10) ≈ 3.16, 16 columns and 7
    // rows.
    cell_ = std::max({std::sqrt(area / double(faces_.size())), width / 4096.0, depth / 4096.0, Tolerance::Finest});
    // A tolerance below the lowest corner, so every face's widened box starts at or after the
    // origin.
    originX_ = minX - Tolerance::Coordinate;
    originY_ = minY - Tolerance::Coordinate;
    columns_ = int64_t(width / cell_) + 1;
    rows_ = int64_t(depth / cell_) + 1;
    std::vector<int32_t> counts(size_t(columns_ * rows_) + 1, 0);
    // Visits each cell that the face's plan box, widened by the tolerance, overlaps, clamped into
    // the grid, so both passes below visit the same cells.
    const auto each = [&](const Face& f, auto&& visit) {
        const int64_t c0 = Cell(f.minX - Tolerance::Coordinate, originX_);
        const int64_t c1 = std::min(Cell(f.maxX + Tolerance::Coordinate, originX_), columns_ - 1);
        const int64_t r0 = Cell(f.minY - Tolerance::Coordinate, originY_);
        const int64_t r1 = std::min(Cell(f.maxY + Tolerance::Coordinate, originY_), rows_ - 1);
        for (int64_t r = std::min(r0, rows_ - 1); r <= r1; ++r)
            for (int64_t c = std::min(c0, columns_ - 1); c <= c1; ++c) visit(r * columns_ + c);
    };
    // A counting pass and then a filling pass: each cell's faces end up contiguous in cellFaces_.
    for (const Face& f : faces_) each(f, [&](int64_t c) { ++counts[size_t(c)]; });
    cellStart_.assign(counts.size() + 1, 0);
    for (size_t c = 0; c < counts.size(); ++c) cellStart_[c + 1] = cellStart_[c] + counts[c];
    cellFaces_.resize(size_t(cellStart_.back()));
    std::vector<int32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < faces_.size(); ++i)
        each(faces_[i], [&](int64_t c) { cellFaces_[size_t(next[size_t(c)]++)] = int32_t(i); });
}

int64_t HighestFace::Cell(double v, double origin) const {
    // Clamped to 0 below and to 1e15 above so the conversion to int64_t cannot overflow; callers
    // clamp again to the last column or row.
    const double k = std::floor((v - origin) / cell_);
    return k < 0 ? 0 : int64_t(std::min(k, 1e15));
}

bool HighestFace::FaceHeight(const Face& f, double x, double y, double* z) const {
    const double tol = Tolerance::Coordinate;
    if (x < f.minX - tol || x > f.maxX + tol || y < f.minY - tol || y > f.maxY + tol) return false;
    const Point& o = points_[size_t(f.first)];
    const double px = x - o.x, py = y - o.y;
    bool inside = false;
    double nearest = tol * tol, edgeHeight = 0;
    bool onEdge = false;
    for (int32_t i = 0, j = f.count - 1; i < f.count; j = i++) {
        const Point& a = points_[size_t(f.first) + size_t(i)];
        const Point& c = points_[size_t(f.first) + size_t(j)];
        const double ax = a.x - o.x, ay = a.y - o.y, cx = c.x - o.x, cy = c.y - o.y;
        const double ex = cx - ax, ey = cy - ay, length2 = ex * ex + ey * ey;
        // t is the fraction along the edge from a toward c of the point's projection, clamped to
        // the segment; an edge of no length uses a.
        const double t = length2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / length2, 0.0, 1.0) : 0.0;
        const double dx = px - (ax + t * ex), dy = py - (ay + t * ey), d2 = dx * dx + dy * dy;
        // Starting at tol squared, nearest keeps the closest edge within the tolerance and the
        // height interpolated along it there.
        if (d2 <= nearest) {
            nearest = d2;
            onEdge = true;
            edgeHeight = a.z + t * (c.z - a.z);
        }
        // Even-odd crossing test on a ray to the right; ey cannot be zero here because the edge
        // straddles py.
        if ((ay > py) != (cy > py) && px < ex * (py - ay) / ey + ax) inside = !inside;
    }
    // On an edge its own height, not the plane's: a steep face would carry a point beside it far up or down.
    if (onEdge) return (*z = edgeHeight), true;
    if (!inside) return false;
    *z = o.z - (f.nx * px + f.ny * py) / f.nz;
    return true;
}

bool HighestFace::HeightAt(double x, double y, double* z) const {
    if (faces_.empty()) return false;
    // Beyond the last cell only what lies within the tolerance of it can be met: its faces tell.
    const int64_t c = std::min(Cell(x, originX_), columns_ - 1), r = std::min(Cell(y, originY_), rows_ - 1);
    const size_t cell = size_t(r * columns_ + c);
    bool found = false;
    for (int32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        double h = 0;
        if (!FaceHeight(faces_[size_t(cellFaces_[size_t(k)])], x, y, &h)) continue;
        *z = found ? std::max(*z, h) : h;
        found = true;
    }
    return found;
}
