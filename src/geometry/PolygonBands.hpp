#pragma once
// PointInPolygon for many points of one outline, with the same answers: the outline's edges are kept in bands by
// height, so that a point meets only the edges level with it, not every edge. The outline must outlive it.
#include <cstdint>
#include <vector>

#include "geometry/QV_Poly.hpp"

class PolygonBands {
public:
    PolygonBands(const QV_Poly& poly, double tolerance);
    // PointInPolygon(poly, x, y, edge, tolerance).
    int32_t Where(double x, double y, int32_t& edge) const;

private:
    const QV_Poly& poly_;
    double tolerance_;
    double y0_ = 0.0, top_ = 0.0, height_ = 1.0;
    std::vector<std::vector<int32_t>> bands_;  // edge k (vertex k - 1 to vertex k % n) by band, in rising k
};
