#pragma once
// The cut, the fill and the final ground of earthworks worked out apart from the module and the host, from the
// terrain's triangles and each earthwork's definition:
// - a deck (a road's strip zipped between its edges, a platform level or inclined) that holds the ground at its
//   height;
// - beside each edge chord a plane slope that holds the chord and rises (cut) or falls (fill) outward at the side's
//   angle on its steepest line; at a bend the planes are mitred, where they run into each other the lower (cut) or
//   higher (fill) holds, a strip's open ends take the cone of their end point and stand upright across the deck;
// - a slope counts only as far as it is joined to its earthwork: along its steepest line from the edge (from the
//   corner, in a mitre) it ends where it first meets the ground or crosses a wall's path; the ground beyond keeps
//   its height;
// - a wall stands on a band its thickness wide beside its path, its near face a millimetre off the path towards the
//   earth it retains, its underside level across the band at the height the earthwork gave that face before the
//   wall stopped the slopes (the ground it was measured on); the ground over that underside gives way to it, and
//   the earthwork's own figures leave it out;
// - each earthwork changes the ground the earlier ones left (cut first, then fill), and its slopes' daylight is where
//   they meet that ground.
// The volumes are integrated over a fine grid of the terrain's box (the midpoint rule), whose error is estimated
// from the same sum on a grid twice as coarse.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace earthwork_reference {

struct P2 {
    double x = 0, y = 0;
};
struct P3 {
    double x = 0, y = 0, z = 0;
};
using Triangle = std::array<P3, 3>;

inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Cells of a square grid over a box, each listing the items whose box reaches it.
class Buckets {
public:
    void Init(double x0, double y0, double x1, double y1, double cell) {
        x0_ = x0;
        y0_ = y0;
        cell_ = cell;
        nx_ = std::max(1, int(std::ceil((x1 - x0) / cell)));
        ny_ = std::max(1, int(std::ceil((y1 - y0) / cell)));
        items_.assign(size_t(nx_) * size_t(ny_), {});
    }
    void Add(int item, double x0, double y0, double x1, double y1) {
        const int i0 = Clamp(int(std::floor((x0 - x0_) / cell_)), nx_),
                  i1 = Clamp(int(std::floor((x1 - x0_) / cell_)), nx_);
        const int j0 = Clamp(int(std::floor((y0 - y0_) / cell_)), ny_),
                  j1 = Clamp(int(std::floor((y1 - y0_) / cell_)), ny_);
        if (x1 < x0_ || y1 < y0_ || x0 > x0_ + nx_ * cell_ || y0 > y0_ + ny_ * cell_) return;
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) items_[size_t(j) * size_t(nx_) + size_t(i)].push_back(item);
    }
    const std::vector<int>& At(double x, double y) const {
        static const std::vector<int> none;
        const int i = int(std::floor((x - x0_) / cell_)), j = int(std::floor((y - y0_) / cell_));
        if (i < 0 || j < 0 || i >= nx_ || j >= ny_) return none;
        return items_[size_t(j) * size_t(nx_) + size_t(i)];
    }
    int Column(double x) const { return Clamp(int(std::floor((x - x0_) / cell_)), nx_); }
    int Row(double y) const { return Clamp(int(std::floor((y - y0_) / cell_)), ny_); }
    const std::vector<int>& Cell(int i, int j) const { return items_[size_t(j) * size_t(nx_) + size_t(i)]; }
    double CellSize() const { return cell_; }

private:
    static int Clamp(int i, int n) { return std::min(std::max(i, 0), n - 1); }
    double x0_ = 0, y0_ = 0, cell_ = 1;
    int nx_ = 1, ny_ = 1;
    std::vector<std::vector<int>> items_;
};

// The ground: a surface of triangles, its heights by their planes.
class Ground {
public:
    explicit Ground(const std::vector<Triangle>& triangles) {
        std::map<std::pair<double, double>, int> index;
        box_ = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
        for (const Triangle& t : triangles) {
            std::array<int, 3> v{};
            for (int k = 0; k < 3; ++k) {
                const auto key = std::make_pair(t[size_t(k)].x, t[size_t(k)].y);
                auto it = index.find(key);
                if (it == index.end()) {
                    it = index.emplace(key, int(points_.size())).first;
                    points_.push_back(t[size_t(k)]);
                }
                v[size_t(k)] = it->second;
            }
            // Counter-clockwise, so that the inside test is one sign.
            const P3 &a = points_[size_t(v[0])], &b = points_[size_t(v[1])], &c = points_[size_t(v[2])];
            const double area = Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
            if (std::fabs(area) < 1e-12) continue;
            if (area < 0) std::swap(v[1], v[2]);
            triangles_.push_back(v);
        }
        for (const P3& p : points_) {
            box_[0] = std::min(box_[0], p.x);
            box_[1] = std::min(box_[1], p.y);
            box_[2] = std::max(box_[2], p.x);
            box_[3] = std::max(box_[3], p.y);
            lowest_ = std::min(lowest_, p.z);
            highest_ = std::max(highest_, p.z);
        }
        const double area = (box_[2] - box_[0]) * (box_[3] - box_[1]);
        const double cell = std::max(1e-3, std::sqrt(area / std::max<size_t>(1, triangles_.size())) * 1.5);
        buckets_.Init(box_[0], box_[1], box_[2], box_[3], cell);
        for (size_t i = 0; i < triangles_.size(); ++i) {
            const P3 &a = Vertex(i, 0), &b = Vertex(i, 1), &c = Vertex(i, 2);
            buckets_.Add(int(i), std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                         std::max({a.y, b.y, c.y}));
        }
    }

    // The height over (x, y); false off the surface.
    bool Height(double x, double y, double* z) const {
        for (int i : buckets_.At(x, y)) {
            double w[3];
            if (!Inside(size_t(i), x, y, w)) continue;
            *z = w[0] * Vertex(size_t(i), 0).z + w[1] * Vertex(size_t(i), 1).z + w[2] * Vertex(size_t(i), 2).z;
            return true;
        }
        return false;
    }

    // The heights along the straight line from a to b in plan: (t, z) at both ends and wherever the line crosses a
    // triangle's side, ordered by t in [0, 1]; between them the ground is straight. False when an end is off it.
    bool Profile(const P2& a, const P2& b, std::vector<std::pair<double, double>>* out) const {
        out->clear();
        double za = 0, zb = 0;
        if (!Height(a.x, a.y, &za) || !Height(b.x, b.y, &zb)) return false;
        out->push_back({0.0, za});
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        if (length > 0) {
            // The cells the line passes: its samples half a cell apart and the cells between two of them.
            const int steps = std::max(1, int(std::ceil(2.0 * length / buckets_.CellSize())));
            std::vector<uint64_t> seen;
            int pi = buckets_.Column(a.x), pj = buckets_.Row(a.y);
            for (int s = 0; s <= steps; ++s) {
                const double t = double(s) / steps;
                const int ci = buckets_.Column(a.x + t * dx), cj = buckets_.Row(a.y + t * dy);
                for (int i = std::min(pi, ci); i <= std::max(pi, ci); ++i)
                    for (int j = std::min(pj, cj); j <= std::max(pj, cj); ++j)
                        for (int tri : buckets_.Cell(i, j))
                            for (int k = 0; k < 3; ++k) {
                                const int v0 = triangles_[size_t(tri)][size_t(k)];
                                const int v1 = triangles_[size_t(tri)][size_t((k + 1) % 3)];
                                seen.push_back((uint64_t(uint32_t(std::min(v0, v1))) << 32) |
                                               uint32_t(std::max(v0, v1)));
                            }
                pi = ci;
                pj = cj;
            }
            std::sort(seen.begin(), seen.end());
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            for (uint64_t key : seen) {
                const P3& p = points_[size_t(key >> 32)];
                const P3& q = points_[size_t(key & 0xffffffffu)];
                const double ex = q.x - p.x, ey = q.y - p.y, den = Cross(dx, dy, ex, ey);
                if (std::fabs(den) < 1e-15 * length * std::hypot(ex, ey)) continue;
                const double t = Cross(p.x - a.x, p.y - a.y, ex, ey) / den;
                const double u = Cross(p.x - a.x, p.y - a.y, dx, dy) / den;
                if (t <= 0 || t >= 1 || u < 0 || u > 1) continue;
                out->push_back({t, p.z + u * (q.z - p.z)});
            }
        }
        out->push_back({1.0, zb});
        std::sort(out->begin(), out->end());
        return true;
    }

    double Lowest() const { return lowest_; }
    double Highest() const { return highest_; }
    // x0, y0, x1, y1
    const std::array<double, 4>& Box() const { return box_; }
    size_t Triangles() const { return triangles_.size(); }

private:
    const P3& Vertex(size_t t, int k) const { return points_[size_t(triangles_[t][size_t(k)])]; }
    bool Inside(size_t t, double x, double y, double w[3]) const {
        const P3 &a = Vertex(t, 0), &b = Vertex(t, 1), &c = Vertex(t, 2);
        const double area = Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
        w[0] = Cross(b.x - x, b.y - y, c.x - x, c.y - y) / area;
        w[1] = Cross(c.x - x, c.y - y, a.x - x, a.y - y) / area;
        w[2] = 1.0 - w[0] - w[1];
        const double eps = -1e-12;
        return w[0] >= eps && w[1] >= eps && w[2] >= eps;
    }
    std::vector<P3> points_;
    std::vector<std::array<int, 3>> triangles_;
    Buckets buckets_;
    std::array<double, 4> box_{};
    double lowest_ = std::numeric_limits<double>::max(), highest_ = std::numeric_limits<double>::lowest();
};

// A line in plan across a strip's end; the strip lies on the side of `inside`.
struct EndLine {
    P2 a, b, inside;
    bool Keeps(const P2& p) const {
        const double s = Cross(b.x - a.x, b.y - a.y, inside.x - a.x, inside.y - a.y);
        return s * Cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y) >= 0;
    }
};

// An edge that carries slopes: its points in order, the side they lie on, their angles' tangents.
struct EdgeLine {
    std::vector<P3> points;
    bool closed = false;
    double outward = 1.0;  // +1: the slopes lie left of the line's direction, -1: right of it
    double tanCut = 1.0, tanFill = 1.0;
    // A strip's ends (indices into its feature's `ends`, -1 for none): the chords up to `endChords` from the first
    // (last) point stop at that end's line.
    int start = -1, end = -1;
    int endChords = 0;
};

// A wall along an earthwork: its path (a closed one ends where it starts), its thickness and its side (+1: left of
// the path's direction).
struct Footing {
    std::vector<P2> path;
    double thickness = 0.5, side = 1.0;
};

struct Feature {
    std::string name;
    std::vector<Triangle> deck;  // the deck's surface; its plan is the earthwork's footprint
    std::vector<EdgeLine> edges;
    std::vector<EndLine> ends;
    std::vector<std::vector<P2>> obstacles;  // wall paths that stop the slopes
    std::vector<Footing> footings;           // the walls standing there
};

// Where on a wall's near face (a millimetre off its path, away from its side) the underside over p is measured:
// square across from p on the face of the segment whose mitred band holds p, or that face's corner where p lies
// past it. False when no band holds p.
inline bool FootingFoot(const Footing& w, const P2& p, P2* foot) {
    constexpr double kNear = -0.001;
    std::vector<P2> path = w.path;
    const bool ring =
        path.size() > 2 && std::hypot(path.front().x - path.back().x, path.front().y - path.back().y) < 1e-9;
    if (ring) path.pop_back();
    const size_t n = path.size(), segments = ring ? n : n - 1;
    if (n < 2) return false;
    const auto normal = [&](size_t i) {
        const P2 &a = path[i % n], &b = path[(i + 1) % n];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        return P2{-(b.y - a.y) / l * w.side, (b.x - a.x) / l * w.side};
    };
    // The face d off the path at vertex k, mitred between its segments.
    const auto face = [&](size_t k, double d) {
        const bool open = !ring && (k == 0 || k == n - 1);
        const P2 na = normal(open ? (k == 0 ? 0 : n - 2) : (k + n - 1) % n),
                 nb = normal(open ? (k == 0 ? 0 : n - 2) : k);
        const double dot = 1.0 + na.x * nb.x + na.y * nb.y;
        return P2{path[k].x + d * (na.x + nb.x) / dot, path[k].y + d * (na.y + nb.y) / dot};
    };
    for (size_t i = 0; i < segments; ++i) {
        const size_t j = (i + 1) % n;
        const std::array<P2, 4> quad = {face(i, kNear), face(j, kNear), face(j, kNear + w.thickness),
                                        face(i, kNear + w.thickness)};
        bool inside = false;
        for (size_t a = 0, b = 3; a < 4; b = a++)
            if ((quad[a].y > p.y) != (quad[b].y > p.y) &&
                p.x < (quad[b].x - quad[a].x) * (p.y - quad[a].y) / (quad[b].y - quad[a].y) + quad[a].x)
                inside = !inside;
        if (!inside) continue;
        // Square across the segment onto the face, no farther than the face's own corners: round the outside of a
        // turn the face (inside it) turns before the path does, and the segment's line past that corner is off it.
        const P2 &a = path[i], &b = path[j];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        const P2 d = {(b.x - a.x) / l, (b.y - a.y) / l}, from = quad[0], to = quad[1];
        const double span = std::max(0.0, (to.x - from.x) * d.x + (to.y - from.y) * d.y);
        const double u = std::clamp((p.x - from.x) * d.x + (p.y - from.y) * d.y, 0.0, span);
        *foot = {from.x + d.x * u, from.y + d.y * u};
        return true;
    }
    return false;
}

// The deck of a strip: the two edges (both in the strip's direction) zipped into triangles, each step along the edge
// whose new triangle turns the strip's way, or, when both (or neither) do, along the shorter new diagonal in plan
// (the edges' shares of their lengths breaking a tie, lengths within a micrometre being equal): at a bend the inner
// edge is the shorter, and zipping by the shares alone would fold triangles back over their neighbours.
inline std::vector<Triangle> ZipStrip(const std::vector<P3>& left, const std::vector<P3>& right) {
    const auto shares = [](const std::vector<P3>& e) {
        std::vector<double> s(e.size(), 0.0);
        for (size_t i = 1; i < e.size(); ++i) s[i] = s[i - 1] + std::hypot(e[i].x - e[i - 1].x, e[i].y - e[i - 1].y);
        for (double& v : s) v = s.back() > 0 ? v / s.back() : 0.0;
        return s;
    };
    const auto turns = [](const P3& a, const P3& b, const P3& c) {
        return Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y) > 0;
    };
    const auto plan = [](const P3& a, const P3& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const std::vector<double> sl = shares(left), sr = shares(right);
    std::vector<Triangle> out;
    size_t i = 0, j = 0;
    while (i + 1 < left.size() || j + 1 < right.size()) {
        bool advanceLeft = j + 1 >= right.size();
        if (i + 1 < left.size() && j + 1 < right.size()) {
            const bool l = turns(left[i], right[j], left[i + 1]), r = turns(left[i], right[j], right[j + 1]);
            const double dl = plan(left[i + 1], right[j]), dr = plan(left[i], right[j + 1]);
            // Diagonals within a micrometre, or shares within 1e-9, are equal: square rows tie wherever the site lies.
            advanceLeft = l != r ? l : std::fabs(dl - dr) > 1e-6 ? dl < dr : sl[i + 1] <= sr[j + 1] + 1e-9;
        }
        if (advanceLeft) {
            out.push_back({left[i], right[j], left[i + 1]});
            ++i;
        } else {
            out.push_back({left[i], right[j], right[j + 1]});
            ++j;
        }
    }
    return out;
}

// The triangles of a simple polygon (ear clipping), its heights from `height`.
template <typename H>
std::vector<Triangle> FillPolygon(const std::vector<P2>& polygon, H height) {
    std::vector<P2> p = polygon;
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const P2 &a = p[i], &b = p[(i + 1) % p.size()];
        area += Cross(a.x, a.y, b.x, b.y);
    }
    if (area < 0) std::reverse(p.begin(), p.end());
    std::vector<Triangle> out;
    const auto at = [&](const P2& q) { return P3{q.x, q.y, height(q.x, q.y)}; };
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < p.size() && !clipped; ++i) {
            const P2 &a = p[(i + p.size() - 1) % p.size()], &b = p[i], &c = p[(i + 1) % p.size()];
            if (Cross(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y) <= 0) continue;
            bool empty = true;
            for (size_t k = 0; k < p.size() && empty; ++k) {
                const P2& q = p[k];
                if (&q == &a || &q == &b || &q == &c) continue;
                empty = !(Cross(b.x - a.x, b.y - a.y, q.x - a.x, q.y - a.y) > 0 &&
                          Cross(c.x - b.x, c.y - b.y, q.x - b.x, q.y - b.y) > 0 &&
                          Cross(a.x - c.x, a.y - c.y, q.x - c.x, q.y - c.y) > 0);
            }
            if (!empty) continue;
            out.push_back({at(a), at(b), at(c)});
            p.erase(p.begin() + long(i));
            clipped = true;
        }
        if (!clipped) break;
    }
    if (p.size() == 3) out.push_back({at(p[0]), at(p[1]), at(p[2])});
    return out;
}

inline bool SegmentsCross(const P2& a, const P2& b, const P2& c, const P2& d) {
    const double d1 = Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    const double d2 = Cross(b.x - a.x, b.y - a.y, d.x - a.x, d.y - a.y);
    const double d3 = Cross(d.x - c.x, d.y - c.y, a.x - c.x, a.y - c.y);
    const double d4 = Cross(d.x - c.x, d.y - c.y, b.x - c.x, b.y - c.y);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// The ground over a grid of cells, by its values at their centres, read between them bilinearly.
struct Raster {
    double x0 = 0, y0 = 0, cx = 1, cy = 1;
    int nx = 0, ny = 0;
    std::vector<double> z;
    double At(double x, double y) const {
        const double u = std::clamp((x - x0) / cx - 0.5, 0.0, nx - 1.0),
                     v = std::clamp((y - y0) / cy - 0.5, 0.0, ny - 1.0);
        const int i = std::min(int(u), nx - 2 < 0 ? 0 : nx - 2), j = std::min(int(v), ny - 2 < 0 ? 0 : ny - 2);
        const int i1 = std::min(i + 1, nx - 1), j1 = std::min(j + 1, ny - 1);
        const double a = u - i, b = v - j;
        const auto at = [&](int p, int q) { return z[size_t(q) * size_t(nx) + size_t(p)]; };
        return (1 - a) * (1 - b) * at(i, j) + a * (1 - b) * at(i1, j) + (1 - a) * b * at(i, j1) + a * b * at(i1, j1);
    }
    // Whether the cells At reads between at (x, y) differ by more than a gradient of 3 across them: an earthwork's
    // upright end lies between, which the reading would make a ramp of.
    bool Steps(double x, double y) const {
        const double u = std::clamp((x - x0) / cx - 0.5, 0.0, nx - 1.0),
                     v = std::clamp((y - y0) / cy - 0.5, 0.0, ny - 1.0);
        const int i = std::min(int(u), nx - 2 < 0 ? 0 : nx - 2), j = std::min(int(v), ny - 2 < 0 ? 0 : ny - 2);
        const int i1 = std::min(i + 1, nx - 1), j1 = std::min(j + 1, ny - 1);
        const auto at = [&](int p, int q) { return z[size_t(q) * size_t(nx) + size_t(p)]; };
        const auto [lo, hi] = std::minmax({at(i, j), at(i1, j), at(i, j1), at(i1, j1)});
        return hi - lo > 3 * std::hypot(cx, cy);
    }
};

// The earthworks of one terrain, in the order they were linked. Each one's slopes are joined to it as far as they
// first meet the ground the earlier ones left: the terrain's own surface for the first, a raster of the ground after
// the earlier ones (Integrate keeps the finest it made) for the others, worked out point by point where the raster
// straddles an earlier one's upright end.
class Site {
public:
    Site(const Ground& ground, std::vector<Feature> features) : ground_(ground), features_(std::move(features)) {
        for (const Feature& f : features_) compiled_.push_back(Compile(f));
        // Each earthwork as its walls were measured on: its slopes not yet stopped by them.
        unstoppedFeatures_ = features_;
        for (Feature& f : unstoppedFeatures_) f.obstacles.clear();
        for (const Feature& f : unstoppedFeatures_) unstopped_.push_back(Compile(f));
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    struct Figures {
        std::vector<double> cut, fill;       // each earthwork's, against the ground the earlier ones leave
        double totalCut = 0, totalFill = 0;  // the final ground against the original
        double cell = 0;
    };

    // The ground after each earthwork at (x, y): heights[0] the original, heights[k] after the k-th. False off the
    // terrain.
    bool Heights(double x, double y, std::vector<double>* heights) const {
        heights->clear();
        double g = 0;
        if (!ground_.Height(x, y, &g)) return false;
        heights->push_back(g);
        const P2 p{x, y};
        for (size_t k = 0; k < compiled_.size(); ++k) {
            double afterCut = g, after = g;
            Apply(compiled_[k], p, Before(k), &afterCut, &after);
            g = Footed(k, p, Before(k), after);
            heights->push_back(g);
        }
        return true;
    }
    bool Final(double x, double y, double* z) const {
        std::vector<double> h;
        if (!Heights(x, y, &h)) return false;
        *z = h.back();
        return true;
    }

    // The midpoint rule over the terrain's box, n cells along its longer side; `keep` keeps the grounds between the
    // earthworks for Heights.
    Figures Integrate(int n, bool keep = true) {
        const std::array<double, 4>& box = ground_.Box();
        const double w = box[2] - box[0], h = box[3] - box[1];
        const double cell = std::max(w, h) / n;
        Raster grid;
        grid.nx = std::max(1, int(std::lround(w / cell)));
        grid.ny = std::max(1, int(std::lround(h / cell)));
        grid.x0 = box[0];
        grid.y0 = box[1];
        grid.cx = w / grid.nx;
        grid.cy = h / grid.ny;
        const double area = grid.cx * grid.cy;
        const size_t cells = size_t(grid.nx) * size_t(grid.ny);
        Figures out;
        out.cut.assign(compiled_.size(), 0.0);
        out.fill.assign(compiled_.size(), 0.0);
        out.cell = std::max(grid.cx, grid.cy);
        const auto centre = [&](size_t c) {
            return P2{grid.x0 + (double(c % size_t(grid.nx)) + 0.5) * grid.cx,
                      grid.y0 + (double(c / size_t(grid.nx)) + 0.5) * grid.cy};
        };
        std::vector<double> original(cells, std::nan(""));
        for (size_t c = 0; c < cells; ++c) {
            const P2 p = centre(c);
            ground_.Height(p.x, p.y, &original[c]);
        }
        std::vector<Raster> kept;
        // Read at a step, the grounds are those made here.
        grounds_ = &kept;
        Raster current = grid;
        current.z = original;
        for (size_t k = 0; k < compiled_.size(); ++k) {
            const Raster* before = k == 0 ? nullptr : &kept.back();
            for (size_t c = 0; c < cells; ++c) {
                if (std::isnan(current.z[c])) continue;
                double afterCut = current.z[c], after = current.z[c];
                Apply(compiled_[k], centre(c), before, &afterCut, &after);
                out.cut[k] += (current.z[c] - afterCut) * area;
                out.fill[k] += (after - afterCut) * area;
                current.z[c] = Footed(k, centre(c), before, after);
            }
            if (k + 1 < compiled_.size()) kept.push_back(current);
        }
        for (size_t c = 0; c < cells; ++c) {
            if (std::isnan(original[c])) continue;
            out.totalCut += std::max(0.0, original[c] - current.z[c]) * area;
            out.totalFill += std::max(0.0, current.z[c] - original[c]) * area;
        }
        if (keep) rasters_ = std::move(kept);
        grounds_ = &rasters_;
        return out;
    }

    // Which pieces of the k-th earthwork's cut (fill) cover p, and their heights there: for a person looking into
    // a difference.
    std::string Pieces(size_t k, const P2& p, bool cut) const {
        const Compiled& c = compiled_[k];
        const double s = cut ? 1.0 : -1.0;
        const Side& side = cut ? c.cut : c.fill;
        std::string out;
        for (int i : side.buckets.At(p.x, p.y)) {
            const Piece& piece = side.pieces[size_t(i)];
            double v = 0, oz = 0;
            P2 o;
            if (!Covers(c, piece, s, p, &v, &o, &oz)) continue;
            const char* kinds[] = {"deck", "strip", "gap", "cap"};
            out += std::string(" ") + kinds[int(piece.kind)] + " " + std::to_string(piece.c1) +
                (piece.c2 >= 0 ? "/" + std::to_string(piece.c2) : "") + "=" + std::to_string(v);
        }
        return out;
    }
    size_t Count() const { return features_.size(); }
    const Feature& At(size_t k) const { return features_[k]; }
    const Ground& Terrain() const { return ground_; }

    // Whether the k-th earthwork's cut (fill) holds at p: a slope joined to it. The design height in z.
    bool Holds(size_t k, const P2& p, bool cut, double* z) const {
        std::vector<double> h;
        if (!Heights(p.x, p.y, &h)) return false;
        return Zone(compiled_[k], p, h[k], cut ? 1.0 : -1.0, Before(k), z);
    }

private:
    struct Chord {
        P3 a, b;
        double ux = 0, uy = 0, nx = 0, ny = 0, length = 0, grade = 0;
    };
    enum class Kind { Deck, Strip, Gap, Cap };
    struct Piece {
        Kind kind = Kind::Strip;
        int c1 = -1, c2 = -1;  // chords (c2 the next one at a gap)
        P3 origin;             // a gap's corner, a cap's end point
        double k1 = 0, k2 = 0, tan = 0;
        bool atStart = false;              // a cap: before its chord's start, else past its end
        const EndLine* clip = nullptr;     // the strip's start line (or the end line, for a cap past the end)
        const EndLine* clipEnd = nullptr;  // the strip's end line, for a chord near both ends
    };
    struct Side {
        std::vector<Piece> pieces;
        Buckets buckets;
    };
    struct Compiled {
        const Feature* feature = nullptr;
        std::vector<Chord> chords;
        Buckets deckBuckets;
        Side cut, fill;
    };

    static double Dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

    // Where along the chord the steepest line through p starts (mu), and how far out p lies (n . d).
    static void Foot(const Chord& c, double k, double s, const P2& p, double* mu, double* out) {
        const double dx = p.x - c.a.x, dy = p.y - c.a.y;
        *out = Dot(c.nx, c.ny, dx, dy);
        *mu = Dot(c.ux, c.uy, dx, dy) - s * (*out / k) * c.grade;
    }
    static double Plane(const Chord& c, double k, double s, const P2& p) {
        const double dx = p.x - c.a.x, dy = p.y - c.a.y;
        return c.a.z + c.grade * Dot(c.ux, c.uy, dx, dy) + s * k * Dot(c.nx, c.ny, dx, dy);
    }

    Compiled Compile(const Feature& f) const {
        Compiled c;
        c.feature = &f;
        const std::array<double, 4>& box = ground_.Box();
        const double cell = std::max(5.0, std::max(box[2] - box[0], box[3] - box[1]) / 64);
        c.deckBuckets.Init(box[0], box[1], box[2], box[3], cell);
        for (size_t i = 0; i < f.deck.size(); ++i) {
            const Triangle& t = f.deck[i];
            c.deckBuckets.Add(int(i), std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}),
                              std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].y, t[1].y, t[2].y}));
        }
        c.cut.buckets.Init(box[0], box[1], box[2], box[3], cell);
        c.fill.buckets.Init(box[0], box[1], box[2], box[3], cell);
        for (const EdgeLine& e : f.edges) AddEdge(e, &c);
        return c;
    }

    void AddEdge(const EdgeLine& e, Compiled* c) const {
        const size_t first = c->chords.size();
        std::vector<P3> pts;
        for (const P3& p : e.points)
            if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-9) pts.push_back(p);
        if (e.closed && pts.size() > 1 && std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) < 1e-9)
            pts.pop_back();
        const size_t n = e.closed ? pts.size() : pts.size() - 1;
        if (pts.size() < 2) return;
        for (size_t i = 0; i < n; ++i) {
            const P3 &a = pts[i], &b = pts[(i + 1) % pts.size()];
            Chord ch;
            ch.a = a;
            ch.b = b;
            ch.length = std::hypot(b.x - a.x, b.y - a.y);
            ch.ux = (b.x - a.x) / ch.length;
            ch.uy = (b.y - a.y) / ch.length;
            ch.nx = -ch.uy * e.outward;
            ch.ny = ch.ux * e.outward;
            ch.grade = (b.z - a.z) / ch.length;
            c->chords.push_back(ch);
        }
        for (const double s : {1.0, -1.0}) {
            Side& side = s > 0 ? c->cut : c->fill;
            const double tan = s > 0 ? e.tanCut : e.tanFill;
            const auto rise = [&](size_t i) {
                const double g = c->chords[i].grade;
                return std::sqrt(std::max(1e-12, tan * tan - g * g));
            };
            const auto line = [&](int index) -> const EndLine* {
                return index < 0 ? nullptr : &c->feature->ends[size_t(index)];
            };
            // A chord near both ends (a short strip) stops at both lines.
            const auto clipOf = [&](size_t i) -> const EndLine* {
                return !e.closed && int(i) < e.endChords ? line(e.start) : nullptr;
            };
            const auto clipEndOf = [&](size_t i) -> const EndLine* {
                return !e.closed && int(n - 1 - i) < e.endChords ? line(e.end) : nullptr;
            };
            for (size_t i = 0; i < n; ++i) {
                const size_t ci = first + i;
                Piece strip;
                strip.kind = Kind::Strip;
                strip.c1 = int(ci);
                strip.k1 = rise(ci);
                strip.tan = tan;
                strip.clip = clipOf(i);
                strip.clipEnd = clipEndOf(i);
                AddPiece(strip, s, c, &side);
                const bool last = i + 1 == n;
                // A gap between the chords' steepest lines where they part at the corner (a convex corner, or
                // chords whose grades turn their steepest lines apart); where those lines close in, the two strips
                // overlap instead.
                const auto steepest = [&](size_t k, double* x, double* y) {
                    const Chord& ch = c->chords[k];
                    const double r = rise(k);
                    *x = r * ch.nx + s * ch.grade * ch.ux;
                    *y = r * ch.ny + s * ch.grade * ch.uy;
                };
                double ax = 0, ay = 0, bx = 0, by = 0;
                steepest(ci, &ax, &ay);
                steepest(first + (i + 1) % n, &bx, &by);
                const bool parting = Cross(ax, ay, bx, by) * e.outward < 0;
                if ((!last || e.closed) && parting) {
                    Piece gap;
                    gap.kind = Kind::Gap;
                    gap.c1 = int(ci);
                    gap.c2 = int(first + (i + 1) % n);
                    gap.k1 = strip.k1;
                    gap.k2 = rise(size_t(gap.c2));
                    gap.origin = c->chords[ci].b;
                    gap.tan = tan;
                    gap.clip = clipOf(i);
                    gap.clipEnd = clipEndOf(i);
                    AddPiece(gap, s, c, &side);
                }
                if (!e.closed && (i == 0 || last)) {
                    for (const bool atStart : {true, false}) {
                        if ((atStart && i != 0) || (!atStart && !last)) continue;
                        Piece cap;
                        cap.kind = Kind::Cap;
                        cap.c1 = int(ci);
                        cap.k1 = strip.k1;
                        cap.tan = tan;
                        cap.atStart = atStart;
                        cap.origin = atStart ? c->chords[ci].a : c->chords[ci].b;
                        cap.clip = line(atStart ? e.start : e.end);
                        AddPiece(cap, s, c, &side);
                    }
                }
            }
        }
    }

    // A piece's reach: where a cut rises a metre above the terrain's top (a fill sinks a metre below its bottom).
    void AddPiece(const Piece& piece, double s, const Compiled* c, Side* side) const {
        const double limit = s > 0 ? ground_.Highest() + 1.0 : ground_.Lowest() - 1.0;
        const Chord& ch = c->chords[size_t(piece.c1)];
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (piece.kind == Kind::Strip) {
            const double start = s > 0 ? std::min(ch.a.z, ch.b.z) : std::max(ch.a.z, ch.b.z);
            const double r = s * (limit - start) / piece.k1;
            if (r <= 0) return;
            const double ox = r * ch.nx + s * r * ch.grade / piece.k1 * ch.ux;
            const double oy = r * ch.ny + s * r * ch.grade / piece.k1 * ch.uy;
            x0 = std::min({ch.a.x, ch.b.x, ch.a.x + ox, ch.b.x + ox});
            x1 = std::max({ch.a.x, ch.b.x, ch.a.x + ox, ch.b.x + ox});
            y0 = std::min({ch.a.y, ch.b.y, ch.a.y + oy, ch.b.y + oy});
            y1 = std::max({ch.a.y, ch.b.y, ch.a.y + oy, ch.b.y + oy});
        } else {
            // A cone rises at its angle all round; a mitred corner rises slowest along its mitre, the more slowly
            // the sharper the corner (by the cosine of half the angle between the two planes' steepest lines).
            double rise = piece.tan;
            if (piece.kind == Kind::Gap) {
                const Chord& b = c->chords[size_t(piece.c2)];
                const double ax = piece.k1 * ch.nx + s * ch.grade * ch.ux, ay = piece.k1 * ch.ny + s * ch.grade * ch.uy;
                const double bx = piece.k2 * b.nx + s * b.grade * b.ux, by = piece.k2 * b.ny + s * b.grade * b.uy;
                const double cosine = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
                rise *= std::max(1e-3, std::sqrt(std::max(0.0, (1 + cosine) / 2)));
            }
            const double r = s * (limit - piece.origin.z) / rise;
            if (r <= 0) return;
            x0 = piece.origin.x - r;
            x1 = piece.origin.x + r;
            y0 = piece.origin.y - r;
            y1 = piece.origin.y + r;
        }
        side->buckets.Add(int(side->pieces.size()), x0, y0, x1, y1);
        side->pieces.push_back(piece);
    }

    // The piece's height at p when it covers p, and where its steepest line through p starts.
    bool Covers(const Compiled& c, const Piece& piece, double s, const P2& p, double* z, P2* origin,
                double* originZ) const {
        if (piece.clip != nullptr && !piece.clip->Keeps(p)) return false;
        if (piece.clipEnd != nullptr && !piece.clipEnd->Keeps(p)) return false;
        const Chord& a = c.chords[size_t(piece.c1)];
        double mu = 0, out = 0;
        Foot(a, piece.k1, s, p, &mu, &out);
        switch (piece.kind) {
            case Kind::Strip:
                if (out < 0 || mu < 0 || mu > a.length) return false;
                *z = Plane(a, piece.k1, s, p);
                *origin = {a.a.x + mu * a.ux, a.a.y + mu * a.uy};
                *originZ = a.a.z + mu * a.grade;
                return true;
            case Kind::Gap: {
                const Chord& b = c.chords[size_t(piece.c2)];
                double mu2 = 0, out2 = 0;
                Foot(b, piece.k2, s, p, &mu2, &out2);
                const double vx = p.x - piece.origin.x, vy = p.y - piece.origin.y;
                // Between the two chords' steepest lines from the corner, outside (at a convex corner every point
                // there lies outside one of the chords' lines; at a concave one the region lies inside both).
                if (mu <= a.length || mu2 >= 0 || (Dot(a.nx, a.ny, vx, vy) <= 0 && Dot(b.nx, b.ny, vx, vy) <= 0))
                    return false;
                const double za = Plane(a, piece.k1, s, p), zb = Plane(b, piece.k2, s, p);
                *z = s > 0 ? std::max(za, zb) : std::min(za, zb);
                break;
            }
            case Kind::Cap: {
                const double vx = p.x - piece.origin.x, vy = p.y - piece.origin.y;
                if (Dot(a.nx, a.ny, vx, vy) < 0 || (piece.atStart ? mu >= 0 : mu <= a.length)) return false;
                *z = piece.origin.z + s * piece.tan * std::hypot(vx, vy);
                break;
            }
            case Kind::Deck: return false;
        }
        *origin = {piece.origin.x, piece.origin.y};
        *originZ = piece.origin.z;
        return true;
    }

    bool OnDeck(const Compiled& c, const P2& p, double* z) const {
        for (int i : c.deckBuckets.At(p.x, p.y)) {
            const Triangle& t = c.feature->deck[size_t(i)];
            const double area = Cross(t[1].x - t[0].x, t[1].y - t[0].y, t[2].x - t[0].x, t[2].y - t[0].y);
            if (std::fabs(area) < 1e-12) continue;
            const double w0 = Cross(t[1].x - p.x, t[1].y - p.y, t[2].x - p.x, t[2].y - p.y) / area;
            const double w1 = Cross(t[2].x - p.x, t[2].y - p.y, t[0].x - p.x, t[0].y - p.y) / area;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < -1e-12 || w1 < -1e-12 || w2 < -1e-12) continue;
            *z = w0 * t[0].z + w1 * t[1].z + w2 * t[2].z;
            return true;
        }
        return false;
    }

    // The ground before the k-th earthwork, as a raster (none: the terrain's own surface).
    const Raster* Before(size_t k) const { return k == 0 || rasters_.size() < k ? nullptr : &rasters_[k - 1]; }

    // The ground at q that the earthworks before the one `before` was made for leave, worked out at q: where an
    // earlier earthwork ends upright, the raster's cells straddle the step. NaN off the terrain.
    double Left(const Raster* before, const P2& q) const {
        double g = 0;
        if (!ground_.Height(q.x, q.y, &g)) return std::nan("");
        const size_t k = size_t(before - grounds_->data()) + 1;
        for (size_t j = 0; j < k && j < compiled_.size(); ++j) {
            const Raster* under = j == 0 ? nullptr : &(*grounds_)[j - 1];
            double afterCut = g, after = g;
            Apply(compiled_[j], q, under, &afterCut, &after);
            g = Footed(j, q, under, after);
        }
        return g;
    }

    // The ground's heights along the line from a to p, where g is its height at p: the terrain's own breaks, or
    // samples of the raster half a cell apart (worked out at the sample where the raster steps).
    bool Along(const P2& a, const P2& p, double g, const Raster* before,
               std::vector<std::pair<double, double>>* profile) const {
        if (before == nullptr) return ground_.Profile(a, p, profile);
        profile->clear();
        const double length = std::hypot(p.x - a.x, p.y - a.y);
        const int steps = std::max(1, int(std::ceil(2 * length / std::min(before->cx, before->cy))));
        const bool mine =
            !grounds_->empty() && before >= grounds_->data() && before < grounds_->data() + grounds_->size();
        const auto at = [&](double t) { return P2{a.x + t * (p.x - a.x), a.y + t * (p.y - a.y)}; };
        for (int i = 0; i < steps; ++i) {
            const double t = double(i) / steps;
            const P2 q = at(t);
            if (!mine || !before->Steps(q.x, q.y)) {
                profile->push_back({t, before->At(q.x, q.y)});
                continue;
            }
            // Across a step the ground may lie below the slope on a sliver only, between the step and where the
            // slope meets it: worked out over the sample's half-steps on either side, at 128 points a step.
            const int fine = 128;
            for (int f = -fine / 2; f < fine / 2; ++f) {
                const double u = t + double(f) / (double(fine) * steps);
                if (u < 0) continue;
                const P2 r = at(u);
                const double exact = Left(before, r);
                profile->push_back({u, std::isnan(exact) ? before->At(r.x, r.y) : exact});
            }
        }
        profile->push_back({1.0, g});
        return true;
    }

    // Whether the slope's cut (s = 1) or fill (s = -1) holds at p, where the ground before the earthwork is g: the
    // lowest (highest) piece there, joined to the earthwork along its steepest line through p (no daylight and no
    // wall's path between).
    bool Zone(const Compiled& c, const P2& p, double g, double s, const Raster* before, double* z) const {
        const Side& side = s > 0 ? c.cut : c.fill;
        double best = s > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
        P2 origin;
        double originZ = 0;
        bool any = false;
        for (int i : side.buckets.At(p.x, p.y)) {
            double v = 0, oz = 0;
            P2 o;
            if (!Covers(c, side.pieces[size_t(i)], s, p, &v, &o, &oz)) continue;
            if (s * (best - v) > 0) {
                best = v;
                origin = o;
                originZ = oz;
                any = true;
            }
        }
        if (!any || s * (g - best) <= 0) return false;
        *z = best;
        // Along the steepest line from its start the slope runs straight: it stays below (above) the ground.
        std::vector<std::pair<double, double>> profile;
        if (!Along(origin, p, g, before, &profile)) return false;
        for (const auto& tz : profile) {
            const double v = originZ + tz.first * (best - originZ);
            const double f = s * (tz.second - v);
            if (tz.first < 1e-9 ? f < -1e-9 : f <= 0) return false;
        }
        for (const std::vector<P2>& wall : c.feature->obstacles)
            for (size_t i = 0; i + 1 < wall.size(); ++i)
                if (SegmentsCross(origin, p, wall[i], wall[i + 1])) return false;
        return true;
    }

    // The ground z that the k-th earthwork left at p, less what its walls' undersides take there.
    double Footed(size_t k, const P2& p, const Raster* before, double z) const {
        for (const Footing& w : features_[k].footings) {
            P2 foot;
            double g = 0;
            if (!FootingFoot(w, p, &foot)) continue;
            if (before != nullptr)
                g = before->At(foot.x, foot.y);
            else if (!ground_.Height(foot.x, foot.y, &g))
                continue;
            double afterCut = g, base = g;
            Apply(unstopped_[k], foot, before, &afterCut, &base);
            z = std::min(z, base);
        }
        return z;
    }

    // An earthwork at p on the ground *afterCut (as the earlier ones left it): after its cut, then after its fill.
    void Apply(const Compiled& c, const P2& p, const Raster* before, double* afterCut, double* after) const {
        const double g = *afterCut;
        double deck = 0;
        if (OnDeck(c, p, &deck)) {
            *afterCut = std::min(g, deck);
            *after = deck;
            return;
        }
        double z = 0;
        *afterCut = Zone(c, p, g, 1.0, before, &z) ? std::min(g, z) : g;
        *after = Zone(c, p, g, -1.0, before, &z) ? std::max(*afterCut, z) : *afterCut;
    }

    const Ground& ground_;
    std::vector<Feature> features_;
    std::vector<Compiled> compiled_;
    std::vector<Feature> unstoppedFeatures_;
    std::vector<Compiled> unstopped_;
    std::vector<Raster> rasters_;                     // the ground after each earthwork but the last
    const std::vector<Raster>* grounds_ = &rasters_;  // those Apply is given: rasters_, or Integrate's own
};

}  // namespace earthwork_reference
