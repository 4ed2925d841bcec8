#pragma once
// PointInPolygon for many points of one outline, with the same answers: the outline's edges are kept in bands by
// height, so that a point meets only the edges level with it, not every edge.
#include <cstdint>
#include <vector>

#include "geometry/QV_Poly.hpp"

class PolygonBands {
public:
    PolygonBands(const QV_Poly& poly, double tolerance);
    // PointInPolygon(poly, x, y, edge, tolerance).
    int32_t Where(double x, double y, int32_t& edge) const;

private:
    // Edge k runs from vertex k - 1 to vertex k % n; its ends kept beside it, as a survey's points read them.
    struct Edge {
        API_Coord a, b;
        int32_t k;
    };
    double tolerance_;
    double y0_ = 0.0, top_ = 0.0, height_ = 1.0;
    std::vector<Edge> edges_;    // by band, in rising k within a band
    std::vector<size_t> start_;  // band b's edges: edges_[start_[b] .. start_[b + 1])
};
