#include "fileio/DXFCurves.hpp"

#include "foundation/Tolerances.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// No writer gives a spline of a higher degree; one beyond it is taken at this degree.
constexpr int32_t MostDegree = 32;
// Points over which a spline's length is summed: about this many in all, at least a few in every knot span.
constexpr size_t LengthSamples = 4096;
constexpr size_t FewestPerSpan = 4;

double Length(const DXFVertex& a, const DXFVertex& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A NURBS curve over its control points: degree, knots and weights checked, evaluated by de Boor's algorithm in
// homogeneous coordinates.
class Nurbs {
public:
    explicit Nurbs(const DXFSpline& s) : c_(s.control), n_(s.control.size()) {
        p_ = size_t(std::clamp<int32_t>(s.degree, 1, int32_t(std::min<size_t>(n_ - 1, MostDegree))));
        if (KnotsFit(s.knots)) {
            u_ = s.knots;
        } else {
            // Clamped and uniform: the curve starts and ends on its end control points.
            for (size_t i = 0; i < n_ + p_ + 1; ++i) u_.push_back(double(std::clamp(i, p_, n_) - p_));
        }
        bool weighted = s.weights.size() == n_;
        for (double w : s.weights) weighted = weighted && w > 0.0 && std::isfinite(w);
        w_ = weighted ? s.weights : std::vector<double>(n_, 1.0);
    }

    double Start() const { return u_[p_]; }
    double End() const { return u_[n_]; }
    // The ends of the spans that hold some of the curve, in order.
    void Spans(std::vector<double>& ends) const {
        ends.assign(1, Start());
        for (size_t k = p_; k < n_; ++k)
            if (u_[k + 1] > u_[k]) ends.push_back(u_[k + 1]);
    }

    DXFVertex At(double t) const {
        const size_t k = Span(t);
        double d[MostDegree + 1][4];
        for (size_t j = 0; j <= p_; ++j) {
            const size_t i = j + k - p_;
            const double w = w_[i];
            d[j][0] = c_[i].x * w, d[j][1] = c_[i].y * w, d[j][2] = c_[i].z * w, d[j][3] = w;
        }
        for (size_t r = 1; r <= p_; ++r)
            for (size_t j = p_; j >= r; --j) {
                const double lo = u_[j + k - p_], hi = u_[j + 1 + k - r];
                const double alpha = hi > lo ? (t - lo) / (hi - lo) : 0.0;
                for (int a = 0; a < 4; ++a) d[j][a] = (1.0 - alpha) * d[j - 1][a] + alpha * d[j][a];
            }
        return {d[p_][0] / d[p_][3], d[p_][1] / d[p_][3], d[p_][2] / d[p_][3]};
    }

private:
    bool KnotsFit(const std::vector<double>& knots) const {
        if (knots.size() != n_ + p_ + 1) return false;
        for (size_t i = 0; i < knots.size(); ++i)
            if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) return false;
        return knots[n_] > knots[p_];
    }
    // The k in [p, n - 1] with u[k] <= t < u[k + 1]; the domain's end belongs to the last span that holds some.
    size_t Span(double t) const {
        size_t k = size_t(std::upper_bound(u_.begin() + long(p_), u_.begin() + long(n_), t) - u_.begin()) - 1;
        while (k > p_ && u_[k] >= u_[k + 1]) --k;
        return std::clamp(k, p_, n_ - 1);
    }

    const std::vector<DXFVertex>& c_;
    size_t n_;
    size_t p_ = 1;
    std::vector<double> u_, w_;
};

}  // namespace

void AppendBulgeArc(const DXFVertex& a, const DXFVertex& b, double bulge, std::vector<DXFVertex>& out) {
    const double dx = b.x - a.x, dy = b.y - a.y, chord = std::sqrt(dx * dx + dy * dy);
    if (!(std::fabs(bulge) >= Tolerance::Relative) || !std::isfinite(bulge) || !(chord > 0.0)) return;
    const double angle = 4.0 * std::atan(bulge);
    // The centre lies on the chord's left for a counter-clockwise arc shorter than half a circle.
    const double offset = 0.5 * chord / std::tan(0.5 * angle);
    const double cx = 0.5 * (a.x + b.x) - dy / chord * offset, cy = 0.5 * (a.y + b.y) + dx / chord * offset;
    const double radius = std::hypot(a.x - cx, a.y - cy), start = std::atan2(a.y - cy, a.x - cx);
    for (int32_t k = 1; k < DxfCurveSegments; ++k) {
        const double f = double(k) / DxfCurveSegments, at = start + angle * f;
        out.push_back({cx + radius * std::cos(at), cy + radius * std::sin(at), a.z + (b.z - a.z) * f});
    }
}

bool ObjectAxes(double nx, double ny, double nz, DXFObjectAxes& axes) {
    axes = DXFObjectAxes();
    const double most = std::max({std::fabs(nx), std::fabs(ny), std::fabs(nz)});
    if (!(most > 0.0) || !std::isfinite(most)) return false;
    nx /= most, ny /= most, nz /= most;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length, ny /= length, nz /= length;
    if (nx == 0.0 && ny == 0.0 && nz > 0.0) return true;
    axes.world = false;
    // The arbitrary axis algorithm: the object's x axis is the world's y (near the poles) or z axis crossed with the
    // normal, its y axis the normal crossed with that.
    constexpr double Pole = 1.0 / 64.0;
    double* x = axes.ax;
    if (std::fabs(nx) < Pole && std::fabs(ny) < Pole)
        x[0] = nz, x[1] = 0.0, x[2] = -nx;
    else
        x[0] = -ny, x[1] = nx, x[2] = 0.0;
    const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (int i = 0; i < 3; ++i) x[i] /= xl;
    double* y = axes.ay;
    y[0] = ny * x[2] - nz * x[1], y[1] = nz * x[0] - nx * x[2], y[2] = nx * x[1] - ny * x[0];
    const double yl = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    for (int i = 0; i < 3; ++i) y[i] /= yl;
    axes.az[0] = nx, axes.az[1] = ny, axes.az[2] = nz;
    return true;
}

DXFVertex ToWorld(const DXFObjectAxes& axes, const DXFVertex& v) {
    if (axes.world) return v;
    return {v.x * axes.ax[0] + v.y * axes.ay[0] + v.z * axes.az[0],
            v.x * axes.ax[1] + v.y * axes.ay[1] + v.z * axes.az[1],
            v.x * axes.ax[2] + v.y * axes.ay[2] + v.z * axes.az[2]};
}

void SplinePoints(const DXFSpline& spline, std::vector<DXFVertex>& out) {
    out.clear();
    if (spline.control.size() < 2) {
        out = spline.control.empty() ? spline.fit : spline.control;
        return;
    }
    const Nurbs curve(spline);
    // The curve's length summed over points close along each span, then the points at equal lengths found between
    // those and evaluated on the curve itself.
    std::vector<double> ends, at, length;
    curve.Spans(ends);
    const size_t samples = std::max(FewestPerSpan, LengthSamples / std::max<size_t>(1, ends.size() - 1));
    DXFVertex last = curve.At(curve.Start());
    at.push_back(curve.Start());
    length.push_back(0.0);
    for (size_t s = 1; s < ends.size(); ++s)
        for (size_t k = 1; k <= samples; ++k) {
            const double t = ends[s - 1] + (ends[s] - ends[s - 1]) * double(k) / double(samples);
            const DXFVertex p = curve.At(t);
            at.push_back(t);
            length.push_back(length.back() + Length(last, p));
            last = p;
        }
    const double total = length.back();
    out.push_back(curve.At(curve.Start()));
    if (!(total > 0.0) || !std::isfinite(total)) return;
    size_t j = 1;
    for (int32_t i = 1; i < DxfCurveSegments; ++i) {
        const double want = total * double(i) / DxfCurveSegments;
        while (j + 1 < length.size() && length[j] < want) ++j;
        const double piece = length[j] - length[j - 1];
        const double f = piece > 0.0 ? (want - length[j - 1]) / piece : 0.0;
        out.push_back(curve.At(at[j - 1] + (at[j] - at[j - 1]) * f));
    }
    out.push_back(curve.At(curve.End()));
}
