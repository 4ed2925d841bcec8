#include "model3d/Daylight.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {
struct Plane {
    double a, b, c;  // z = a x + b y + c
    double At(double x, double y) const { return a * x + b * y + c; }
};

// False for a face seen edge-on from above.
bool PlaneOf(const ModelPoint& p, const ModelPoint& q, const ModelPoint& r, Plane* plane, double* nz) {
    const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z, vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz;
    *nz = ux * vy - uy * vx;
    if (std::abs(*nz) <= 1e-12 * (std::abs(nx) + std::abs(ny) + std::abs(*nz))) return false;
    plane->a = -nx / *nz, plane->b = -ny / *nz;
    plane->c = p.z - plane->a * p.x - plane->b * p.y;
    return true;
}

// Whether a triangle of the ground stands upright (an earlier earthwork's end): no wider in plan than a few roundings
// of its coordinates, and steeper than any slope. Far from the origin the rounding tilts such a face a hair up or down.
bool Upright(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
    const double twiceArea = std::abs(ux * wy - uy * wx);
    const double longest = std::max({std::hypot(ux, uy), std::hypot(wx, wy), std::hypot(c.x - b.x, c.y - b.y)});
    const double magnitude =
        std::max({1.0, std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y), std::abs(c.x), std::abs(c.y)});
    return twiceArea <= 16.0 * std::numeric_limits<double>::epsilon() * magnitude * longest &&
        std::hypot(uy * wz - uz * wy, uz * wx - ux * wz) > 1e3 * twiceArea;
}

using Ring = std::vector<std::pair<double, double>>;

// The part of a plan polygon on the left of the line a-b (counter-clockwise clipping).
Ring ClipLeft(const Ring& in, std::pair<double, double> a, std::pair<double, double> b) {
    Ring out;
    const auto side = [&](const std::pair<double, double>& p) {
        return (b.first - a.first) * (p.second - a.second) - (b.second - a.second) * (p.first - a.first);
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const auto& p = in[i];
        const auto& q = in[(i + 1) % in.size()];
        const double sp = side(p), sq = side(q);
        if (sp >= 0) out.push_back(p);
        if ((sp >= 0) != (sq >= 0)) {
            const double t = sp / (sp - sq);
            out.push_back({p.first + (q.first - p.first) * t, p.second + (q.second - p.second) * t});
        }
    }
    return out;
}

// Counter-clockwise plan corners of a triangle.
Ring Corners(const ModelPoint& p, const ModelPoint& q, const ModelPoint& r) {
    Ring ring = {{p.x, p.y}, {q.x, q.y}, {r.x, r.y}};
    if ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x) < 0) std::swap(ring[1], ring[2]);
    return ring;
}

using Key = std::pair<long long, long long>;
Key KeyOf(const ModelPoint& p) { return {std::llround(p.x * 1e3), std::llround(p.y * 1e3)}; }

// Segments joined where their ends meet (within a millimetre or so: two pieces compute a shared point apart) into
// lines.
std::vector<std::vector<ModelPoint>> Chained(const std::vector<std::pair<ModelPoint, ModelPoint>>& segments) {
    std::multimap<Key, size_t> ends;
    for (size_t i = 0; i < segments.size(); ++i) {
        ends.emplace(KeyOf(segments[i].first), i);
        ends.emplace(KeyOf(segments[i].second), i);
    }
    std::vector<bool> used(segments.size(), false);
    const auto extend = [&](std::vector<ModelPoint>* line) {
        for (;;) {
            const Key at = KeyOf(line->back());
            size_t next = segments.size();
            for (long long dx = -1; dx <= 1 && next == segments.size(); ++dx)
                for (long long dy = -1; dy <= 1; ++dy) {
                    auto range = ends.equal_range({at.first + dx, at.second + dy});
                    for (auto it = range.first; it != range.second; ++it)
                        if (!used[it->second]) next = it->second;
                }
            if (next == segments.size()) return;
            used[next] = true;
            const ModelPoint& a = segments[next].first;
            const ModelPoint& b = segments[next].second;
            const bool forward = std::hypot(a.x - line->back().x, a.y - line->back().y) <=
                std::hypot(b.x - line->back().x, b.y - line->back().y);
            line->push_back(forward ? segments[next].second : segments[next].first);
        }
    };
    std::vector<std::vector<ModelPoint>> lines;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        std::vector<ModelPoint> line = {segments[i].first, segments[i].second};
        extend(&line);
        std::reverse(line.begin(), line.end());
        extend(&line);
        lines.push_back(std::move(line));
    }
    return lines;
}
// Whether (x, y) lies inside the ring (crossing number).
bool Inside(const Ring& ring, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto &p = ring[i], &q = ring[j];
        if ((p.second > y) != (q.second > y) &&
            x < p.first + (q.first - p.first) * (y - p.second) / (q.second - p.second))
            inside = !inside;
    }
    return inside;
}
}  // namespace

std::vector<std::vector<ModelPoint>> DaylightLines(const ModelBody& body, bool cut, const Surface& ground,
                                                   const SurfaceIndex& index, const std::vector<Ring>& decks) {
    std::vector<std::pair<ModelPoint, ModelPoint>> segments;
    if (body.vertices.empty()) return {};
    // Planes through projected coordinates lose their last digits to the coordinates: each is taken relative to an
    // origin near the body, in whole metres, and the lines are moved back.
    const double ox = std::round(body.vertices[0].x), oy = std::round(body.vertices[0].y);
    double extent = 1.0;
    for (const ModelPoint& v : body.vertices) extent = std::max(extent, std::abs(v.z));
    // Heights the rounding cannot tell apart meet: a deck that lies on the ground draws no line along it.
    const double tolerance = 1e-9 * extent;
    const auto local = [&](const ModelPoint& p) { return ModelPoint{p.x - ox, p.y - oy, p.z}; };
    for (int32_t f = 1; f <= int32_t(body.pgons.size()); ++f) {
        const std::vector<int32_t> ring = body.PolygonVertices(f);
        for (size_t k = 1; k + 1 < ring.size(); ++k) {
            const ModelPoint p = local(body.vertices[size_t(ring[0] - 1)]),
                             q = local(body.vertices[size_t(ring[k] - 1)]),
                             r = local(body.vertices[size_t(ring[k + 1] - 1)]);
            Plane design;
            double nz = 0.0;
            // A cut's underside faces down, a fill's top up (both bodies run their faces round outward).
            if (!PlaneOf(p, q, r, &design, &nz) || (cut ? nz > 0 : nz < 0)) continue;
            const double cx = (p.x + q.x + r.x) / 3 + ox, cy = (p.y + q.y + r.y) / 3 + oy;
            if (std::any_of(decks.begin(), decks.end(), [&](const Ring& d) { return Inside(d, cx, cy); })) continue;
            const Ring face = Corners(p, q, r);
            const PlanBox box = {std::min({p.x, q.x, r.x}) + ox, std::min({p.y, q.y, r.y}) + oy,
                                 std::max({p.x, q.x, r.x}) + ox, std::max({p.y, q.y, r.y}) + oy};
            index.ForTrianglesNear(box, [&](size_t t) {
                const auto& tri = ground.triangles[t];
                // The slope meets an upright face only where the ground steps: no line is drawn up it.
                if (Upright(ground.points[size_t(tri[0])], ground.points[size_t(tri[1])],
                            ground.points[size_t(tri[2])]))
                    return;
                const ModelPoint a = local(ground.points[size_t(tri[0])]), b = local(ground.points[size_t(tri[1])]),
                                 c = local(ground.points[size_t(tri[2])]);
                Plane terrain;
                double tz = 0.0;
                if (!PlaneOf(a, b, c, &terrain, &tz)) return;
                Ring piece = Corners(a, b, c);
                for (size_t i = 0; i < 3 && piece.size() >= 3; ++i) piece = ClipLeft(piece, face[i], face[(i + 1) % 3]);
                if (piece.size() < 3) return;
                // Where the ground's height less the design's passes from one side of the tolerance to the other.
                std::vector<double> d;
                bool above = false, below = false;
                for (const auto& v : piece) {
                    double h = terrain.At(v.first, v.second) - design.At(v.first, v.second);
                    if (std::abs(h) <= tolerance) h = 0.0;
                    above = above || h > 0.0, below = below || h < 0.0;
                    d.push_back(h);
                }
                // A piece that only touches the ground (a corner of the mitre, a side on it) draws nothing.
                if (!above || !below) return;
                std::vector<ModelPoint> zero;
                for (size_t i = 0; i < piece.size(); ++i) {
                    const size_t j = (i + 1) % piece.size();
                    const auto &u = piece[i], &v = piece[j];
                    if (d[i] == 0.0) zero.push_back({u.first, u.second, design.At(u.first, u.second)});
                    if ((d[i] < 0.0 && d[j] > 0.0) || (d[i] > 0.0 && d[j] < 0.0)) {
                        const double s = d[i] / (d[i] - d[j]);
                        const double x = u.first + (v.first - u.first) * s, y = u.second + (v.second - u.second) * s;
                        zero.push_back({x, y, design.At(x, y)});
                    }
                }
                // The ground meets the plane along one segment over the convex piece: its ends lie furthest apart.
                double longest = 0.0;
                std::pair<ModelPoint, ModelPoint> segment;
                for (size_t i = 0; i < zero.size(); ++i)
                    for (size_t j = i + 1; j < zero.size(); ++j) {
                        const double l = std::hypot(zero[i].x - zero[j].x, zero[i].y - zero[j].y);
                        if (l > longest) longest = l, segment = {zero[i], zero[j]};
                    }
                if (longest > 1e-9) {
                    segment.first.x += ox, segment.first.y += oy, segment.second.x += ox, segment.second.y += oy;
                    segments.push_back(segment);
                }
            });
        }
    }
    return Chained(segments);
}
