#include "geometry/PolygonBands.hpp"

#include "foundation/Tolerances.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/PolygonTests.hpp"

// An edge answers only for heights within the tolerance of its own (PointInPolygonStep); it is kept in every band
// that a height within twice that, and a rounding more, falls in. A band is found by one subtraction and one
// division, which round the same way for every height: a height between an edge's ends' bands is in one of them.
PolygonBands::PolygonBands(const QV_Poly& poly, double tolerance) : tolerance_(tolerance) {
    const int32_t n = poly.VertexCount();
    if (n == 0) return;
    const double t = std::fabs(tolerance);
    std::vector<double> lo(size_t(n) + 1), hi(size_t(n) + 1);
    for (int32_t k = 1; k <= n; ++k) {
        const double ya = poly.vertices[k - 1].y, yb = poly.vertices[k % n].y;
        const double low = std::fmin(ya, yb), high = std::fmax(ya, yb);  // as the step takes them
        lo[size_t(k)] = low - 2.0 * t - Tolerance::Relative * (1.0 + std::fabs(low));
        hi[size_t(k)] = high + 2.0 * t + Tolerance::Relative * (1.0 + std::fabs(high));
    }
    y0_ = *std::min_element(lo.begin() + 1, lo.end());
    top_ = *std::max_element(hi.begin() + 1, hi.end());
    // Edges of NaN or infinite heights, or none at all: one band that holds every edge.
    const size_t count = std::isfinite(top_ - y0_) && top_ > y0_ ? size_t(std::min(n, 1 << 16)) : 1;
    height_ = count > 1 ? (top_ - y0_) / double(count) : 1.0;
    // Each edge's bands, counted and then filled band by band in rising k.
    std::vector<std::pair<size_t, size_t>> reach(size_t(n) + 1, {0, 0});
    start_.assign(count + 1, 0);
    for (int32_t k = 1; k <= n; ++k) {
        if (count > 1) {
            const double from = std::floor((lo[size_t(k)] - y0_) / height_),
                         to = std::floor((hi[size_t(k)] - y0_) / height_);
            reach[size_t(k)] = {from > 0.0 ? std::min(size_t(from), count - 1) : 0,
                                to > 0.0 ? std::min(size_t(to), count - 1) : 0};
        }
        for (size_t b = reach[size_t(k)].first; b <= reach[size_t(k)].second; ++b) ++start_[b + 1];
    }
    for (size_t b = 0; b < count; ++b) start_[b + 1] += start_[b];
    edges_.resize(start_[count]);
    std::vector<size_t> next(start_.begin(), start_.end() - 1);
    for (int32_t k = 1; k <= n; ++k)
        for (size_t b = reach[size_t(k)].first; b <= reach[size_t(k)].second; ++b)
            edges_[next[b]++] = {poly.vertices[k - 1], poly.vertices[k % n], k};
}

int32_t PolygonBands::Where(double x, double y, int32_t& edge) const {
    edge = 0;
    if (edges_.empty()) return -1;
    const size_t count = start_.size() - 1;
    size_t band = 0;
    if (count > 1) {
        // Beyond every edge's band no step answers: outside.
        if (!(y >= y0_ && y <= top_)) return -1;
        const double b = std::floor((y - y0_) / height_);
        band = b > 0.0 ? std::min(size_t(b), count - 1) : 0;
    }
    bool odd = false;
    for (size_t i = start_[band]; i < start_[band + 1]; ++i) {
        const Edge& e = edges_[i];
        const RayStep step = PointInPolygonStep(e.a, e.b, x, y, tolerance_);
        if (step == RayStep::OnEdge) {
            edge = e.k;
            return 0;
        }
        if (step == RayStep::Crosses) odd = !odd;
    }
    return odd ? 1 : -1;
}
