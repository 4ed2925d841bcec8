#include "model3d/SideSlopes.hpp"

#include "model3d/SurfaceHeight.hpp"

#include <algorithm>
#include <cmath>

namespace {
using XY = std::pair<double, double>;

// A line in plan, A x + B y + C = 0; its inside is where the form is positive.
struct Half {
    double A = 0, B = 0, C = 0;
    double At(double x, double y) const { return A * x + B * y + C; }
    Half Flipped() const { return {-A, -B, -C}; }
};

// The line through p along d, its inside on the side of `inside`; false when `inside` lies on it.
bool LineThrough(const ModelPoint& p, double dx, double dy, const ModelPoint& inside, Half* h) {
    *h = {-dy, dx, dy * p.x - dx * p.y};
    const double s = h->At(inside.x, inside.y);
    if (!(std::abs(s) > 1e-12 * (std::abs(dx) + std::abs(dy)) * (1.0 + std::hypot(inside.x - p.x, inside.y - p.y))))
        return false;
    if (s < 0.0) *h = h->Flipped();
    return true;
}

struct Chord {
    ModelPoint from, to;
    double ux = 0, uy = 0, nx = 0, ny = 0;  // along it and outward, unit
    double length = 0, grade = 0, across = 0;
    PlanePiece plane;       // region empty
    double wx = 0, wy = 0;  // the slope's steepest line outward, unit
};

// A line that runs along a side of the region passes that side's ends a rounding to either side of it: a shadow's
// side seen from a corner's eye along its mitre, through a wall's corner that stands on that mitre. Where no corner
// lies farther out than that rounding the region lies wholly on one side; cut there, it split at whatever point the
// two roundings chose, a sliver micrometres long off the corner that tilted the platform's face beside it.
std::vector<XY> Clipped(const std::vector<XY>& region, const Half& h) {
    double scale = 1.0;
    for (const XY& p : region) scale = std::max({scale, std::abs(p.first), std::abs(p.second)});
    const double on = 1e-12 * scale * std::hypot(h.A, h.B);
    bool inside = false, outside = false;
    for (const XY& p : region) {
        const double f = h.At(p.first, p.second);
        inside = inside || f > on, outside = outside || f < -on;
    }
    if (!outside) return inside ? region : std::vector<XY>();
    if (!inside) return {};
    return ClipRegion(region, h.A, h.B, h.C);
}

// A wall drawn on an earthwork's edge stands on it give or take the rounding of its points: the slopes are seen
// from this far inside the edge, so that such a wall stands in front of them.
constexpr double kInside = 1e-6;
// A wall's line drawn this far inside the edge still stands on it: the obstacle rows hold the line but not the
// wall's thickness or side, and the tool's wall is this thick, so its body reaches over the edge.
constexpr double kOnEdge = 0.5;
// An end's line across the strip that turns less than this (its sine) from the end chord's steepest line is that
// line: the wedge between them holds nothing.
constexpr double kWedge = 1e-9;
// How far a facet of an end's slope cone may stand off the cone at its reach, in metres (less nearer the end point,
// where the slope meets the ground), and how many facets it takes at most: each is a piece the body's plan and
// every solid operation with it are cut along, and a finer cone cost a third more time where many corridors meet.
constexpr double kConeError = 1e-3;
constexpr int kConeFacets = 12;
constexpr double kPi = 3.14159265358979323846;
// Two chords' planes whose slopes differ by no more than this (relative) are one plane.
constexpr double kSamePlane = 1e-9;

// The part of the path segment a-b that casts a shadow on the chord's slope, false when none: what lies outward of
// the chord's line. A segment along the edge inside it by no more than kOnEdge stands on the edge: it is moved out
// onto the edge's line, each end also out along the segment by as much as it moved, as the mitred corners of a
// wall whose face is the edge reach, so that a wall ring drawn inside a platform's corners covers them.
bool Caster(const Chord& chord, const ModelPoint& a0, const ModelPoint& b0, ModelPoint* a, ModelPoint* b) {
    const auto off = [&](const ModelPoint& p) {
        return chord.nx * (p.x - chord.from.x) + chord.ny * (p.y - chord.from.y);
    };
    *a = a0, *b = b0;
    const double sa = off(*a), sb = off(*b);
    if (sa < 0.0 && sb < 0.0 && sa >= -kOnEdge && sb >= -kOnEdge) {
        *a = {a->x - sa * chord.nx, a->y - sa * chord.ny, 0.0};
        *b = {b->x - sb * chord.nx, b->y - sb * chord.ny, 0.0};
        const double len = std::hypot(b->x - a->x, b->y - a->y);
        if (!(len > std::abs(sb - sa))) return false;  // more across the edge than along it: it hides nothing of it
        const double ux = (b->x - a->x) / len, uy = (b->y - a->y) / len;
        *a = {a->x + ux * sa, a->y + uy * sa, 0.0};
        *b = {b->x - ux * sb, b->y - uy * sb, 0.0};
        return true;
    }
    // Only the part of the path outward of the chord's line (or on it) casts a shadow on the slope.
    const double fa = sa + kInside, fb = sb + kInside;
    if (fa <= 0.0 && fb <= 0.0) return false;
    if (fa < 0.0 || fb < 0.0) {
        const double t = fa / (fa - fb);
        const ModelPoint m = {a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, 0.0};
        (fa < 0.0 ? *a : *b) = m;
    }
    return true;
}

// A corner of the chord seen along its mitre: the ray outward from `corner` along `dir`, and the eye a hair inside
// the corner on it.
struct Mitre {
    ModelPoint corner, dir, eye;
};

// A caster's end within this angle (its sine) of a mitre, seen from the eye, stands on it: the offset of an edge
// puts its corners on the edge's mitres, to the rounding of their points.
constexpr double kOnMitre = 1e-7;

// What of `regions` (convex) is not behind the path segment a0-b0 as seen from the slope's source: from the chord
// along the steepest line w (`point` null), or from one point of it (`point`: a chord's end, which the slope's
// mitred corner beyond that end comes from).
void LessShadow(const Chord& chord, const Mitre* point, const ModelPoint& a0, const ModelPoint& b0,
                std::vector<std::vector<XY>>* regions) {
    ModelPoint a, b;
    if (!Caster(chord, a0, b0, &a, &b)) return;
    const double ex = b.x - a.x, ey = b.y - a.y;
    // The shadow: beyond a-b, between the rays from the source through a and through b. What is left of a region is
    // its parts outside each of these three lines, taken one after the other so that the parts do not overlap.
    Half besideA, besideB, before;
    if (point == nullptr) {
        const double turn = chord.wx * ey - chord.wy * ex;
        // A path along the slope's steepest line hides nothing.
        if (!(std::abs(turn) > 1e-9 * std::hypot(ex, ey))) return;
        if (!LineThrough(a, chord.wx, chord.wy, b, &besideA) || !LineThrough(b, chord.wx, chord.wy, a, &besideB) ||
            !LineThrough(a, ex, ey, {a.x - chord.wx, a.y - chord.wy, 0.0}, &before))
            return;
    } else {
        // A caster's end seen from the eye along the mitre (a wall's corner on the corner's mitre, where a wall
        // drawn round the edge has its corners) casts its side along the mitre's own line: a line through the eye
        // and that end meets the mitre only at the angle of their roundings, and would cut its region at whatever
        // point that angle chose.
        const auto side = [&](const ModelPoint& e, const ModelPoint& other, Half* h) {
            const double dx = e.x - point->eye.x, dy = e.y - point->eye.y;
            if (dx * point->dir.x + dy * point->dir.y > 0.0 &&
                std::abs(dx * point->dir.y - dy * point->dir.x) <= kOnMitre * std::hypot(dx, dy))
                return LineThrough(point->corner, point->dir.x, point->dir.y, other, h);
            return LineThrough(e, dx, dy, other, h);
        };
        if (!side(a, b, &besideA) || !side(b, a, &besideB) || !LineThrough(a, ex, ey, point->eye, &before))
            return;  // a path through the point, or one seen edge-on from it
    }
    std::vector<std::vector<XY>> kept;
    for (const std::vector<XY>& r : *regions) {
        std::vector<XY> rest = r;
        for (const Half& h : {besideA.Flipped(), besideB.Flipped(), before}) {
            std::vector<XY> part = Clipped(rest, h);
            if (!part.empty()) kept.push_back(std::move(part));
            rest = Clipped(rest, h.Flipped());
            if (rest.empty()) break;
        }
    }
    *regions = std::move(kept);
}

// A chord's slope region less what the obstacles hide: the part whose steepest lines come from inside the chord is
// seen along them, the mitred corners beyond its ends from the ends (`fromEye`, `toEye`: a hair inside them).
std::vector<std::vector<XY>> Unhidden(const Chord& c, const Mitre& fromEye, const Mitre& toEye,
                                      const std::vector<XY>& region,
                                      const std::vector<std::vector<ModelPoint>>& obstacles) {
    bool any = false;
    for (const std::vector<ModelPoint>& path : obstacles) any = any || path.size() >= 2;
    if (!any) return {region};
    Half afterFrom, beforeTo;
    std::vector<std::vector<XY>> middle = {region}, start, end;
    if (LineThrough(c.from, c.wx, c.wy, c.to, &afterFrom) && LineThrough(c.to, c.wx, c.wy, c.from, &beforeTo)) {
        start = {Clipped(region, afterFrom.Flipped())};
        end = {Clipped(Clipped(region, afterFrom), beforeTo.Flipped())};
        middle = {Clipped(Clipped(region, afterFrom), beforeTo)};
    }
    std::vector<std::vector<XY>> all;
    for (auto [parts, point] : {std::make_pair(&middle, (const Mitre*)nullptr), std::make_pair(&start, &fromEye),
                                std::make_pair(&end, &toEye)}) {
        parts->erase(std::remove_if(parts->begin(), parts->end(), [](const auto& r) { return r.empty(); }),
                     parts->end());
        for (const std::vector<ModelPoint>& path : obstacles)
            for (size_t k = 0; k + 1 < path.size(); ++k) LessShadow(c, point, path[k], path[k + 1], parts);
        all.insert(all.end(), parts->begin(), parts->end());
    }
    return all;
}
}  // namespace

namespace {
// The chords of the slope's line, each with the plane its slope stands on; false with the reason when the line
// cannot carry a slope.
bool ChordsOf(const SlopeSide& side, double sign, std::vector<Chord>* out, std::string* why) {
    const std::vector<ModelPoint>& line = side.line;
    const size_t n = line.size();
    const double t = side.tangent;
    std::vector<Chord>& chords = *out;
    for (size_t i = 0; i + 1 < n || (side.closed && i < n); ++i) {
        Chord c;
        c.from = line[i], c.to = line[(i + 1) % n];
        c.length = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y);
        if (!(c.length > 0.0)) {
            *why = "two neighbouring points of the line lie on one place";
            return false;
        }
        c.ux = (c.to.x - c.from.x) / c.length, c.uy = (c.to.y - c.from.y) / c.length;
        c.nx = side.left ? -c.uy : c.uy, c.ny = side.left ? c.ux : -c.ux;
        c.grade = (c.to.z - c.from.z) / c.length;
        if (!(std::abs(c.grade) < t)) {
            *why = "the line rises more steeply than its slope";
            return false;
        }
        // The plane holding the chord whose steepest line rises (falls) at t: it rises by the grade along the chord
        // and by the rest across it.
        c.across = std::sqrt(t * t - c.grade * c.grade);
        c.plane.a = c.grade * c.ux + sign * c.across * c.nx;
        c.plane.b = c.grade * c.uy + sign * c.across * c.ny;
        c.plane.c = c.from.z - c.plane.a * c.from.x - c.plane.b * c.from.y;
        c.plane.sourced = true;
        c.plane.from = {c.from.x, c.from.y}, c.plane.to = {c.to.x, c.to.y};
        // Outward along the steepest line: up for a cut, down for a fill.
        c.wx = (sign * c.grade * c.ux + c.across * c.nx) / t;
        c.wy = (sign * c.grade * c.uy + c.across * c.ny) / t;
        chords.push_back(c);
    }
    return true;
}

// Where the slopes of neighbouring chords meet, as rays outward from the corners (dir[i] at the start of chord i),
// and the open ends whose slope turns about the end point (wedge, out to endLine); false with the reason.
bool RaysOf(const SlopeSide& side, const std::vector<Chord>& chords, std::vector<ModelPoint>& corner,
            std::vector<ModelPoint>& dir, std::vector<ModelPoint>& endLine, std::vector<bool>& wedge,
            std::string* why) {
    const size_t m = chords.size();
    // An open end whose line across the strip lies beyond the end chord's steepest line: between the two, past the
    // chord, the lowest (highest) slope cone of the chord's points is its end point's, not the chord's plane. That
    // wedge turns about the end point (its cone in facets) from dir[k], the steepest line, to endLine[k].
    for (size_t i = 0; i <= m; ++i) {
        const bool first = i == 0, last = i == m;
        const Chord& p = chords[(i + m - 1) % m];
        const Chord& q = chords[i % m];
        corner[i] = last ? p.to : q.from;
        double dx = 0.0, dy = 0.0;
        if (!side.closed && (first || last)) {
            // An open end: along the line across the strip, away from it.
            const Chord& own = first ? q : p;
            const ModelPoint& across = first ? side.startAcross : side.endAcross;
            dx = across.x, dy = across.y;
            if (dx * own.nx + dy * own.ny < 0.0) dx = -dx, dy = -dy;
            if (!(std::hypot(dx, dy) > 0.0) || !(std::abs(dx * own.uy - dy * own.ux) > 1e-9 * std::hypot(dx, dy))) {
                *why = "the line's end runs along the line";
                return false;
            }
            // Past the end lies behind the start (-u) and ahead of the end (+u).
            const double len = std::hypot(dx, dy), past = first ? -1.0 : 1.0;
            const double turn = own.wx * dy / len - own.wy * dx / len;
            const double pastTurn = past * (own.wx * own.uy - own.wy * own.ux);
            if (turn * pastTurn > 0.0 && std::abs(turn) > kWedge) {
                wedge[i] = true;
                endLine[i] = {dx / len, dy / len, 0.0};
                dx = own.wx, dy = own.wy;
            }
        } else {
            // Both planes hold the corner; they meet along the line whose plan direction is the cross of their
            // normals.
            dx = q.plane.b - p.plane.b, dy = p.plane.a - q.plane.a;
            const double ox = p.nx + q.nx, oy = p.ny + q.ny;
            if (!(std::hypot(ox, oy) > 1e-9)) {
                *why = "the line turns back on itself";
                return false;
            }
            // Chords of one plane (points on a straight run of one grade) part along its steepest line. Their planes
            // are alike only to the rounding of their points, which differs with the site's position: where the
            // planes' slopes agree that closely, the line they cross along is that rounding's, not theirs.
            if (!(std::hypot(dx, dy) > kSamePlane * (std::abs(p.plane.a) + std::abs(p.plane.b) + 1.0)))
                dx = p.wx + q.wx, dy = p.wy + q.wy;
            if (dx * ox + dy * oy < 0.0) dx = -dx, dy = -dy;
        }
        const double len = std::hypot(dx, dy);
        dir[i] = {dx / len, dy / len, 0.0};
    }
    return true;
}
// Over a wedge so narrow that the end chord's plane stays within kConeError of the cone out to the slope's reach
// (t r (1 - cos turn)), that plane runs on to the end's line as a facet would: a road end set on the ground (a few
// per cent of grade) then has no faces of a hair's width meeting there, which break the joins. True when one closed.
bool NarrowWedgesClosed(double t, const std::vector<double>& rayEnd, const std::vector<ModelPoint>& endLine,
                        std::vector<ModelPoint>& dir, std::vector<bool>& wedge) {
    bool closed = false;
    for (size_t k = 0; k < wedge.size(); ++k) {
        if (!wedge[k]) continue;
        const double turn =
            std::remainder(std::atan2(endLine[k].y, endLine[k].x) - std::atan2(dir[k].y, dir[k].x), 2.0 * kPi);
        if (t * rayEnd[k] * (1.0 - std::cos(turn)) > kConeError) continue;
        wedge[k] = false;
        dir[k] = endLine[k];
        closed = true;
    }
    return closed;
}
}  // namespace

bool SlopePieces(const SlopeSide& side, bool cut, double reach, const GroundExtreme& ground,
                 const std::vector<std::vector<ModelPoint>>& obstacles, std::vector<PlanePiece>* pieces,
                 std::string* why) {
    const std::vector<ModelPoint>& line = side.line;
    const size_t n = line.size();
    if (n < 2 || (side.closed && n < 3)) {
        *why = "the line has too few points";
        return false;
    }
    const double t = side.tangent, sign = cut ? 1.0 : -1.0;
    std::vector<Chord> chords;
    if (!ChordsOf(side, sign, &chords, why)) return false;
    // The lines where neighbouring slopes meet, as rays outward from the corners: ray[i] at the start of chord i.
    const size_t m = chords.size();
    std::vector<ModelPoint> corner(m + 1), dir(m + 1), endLine(m + 1);
    std::vector<bool> wedge(m + 1, false);
    if (!RaysOf(side, chords, corner, dir, endLine, wedge, why)) return false;
    // How far out along ray k chord i's slope reaches the height h: where its plane does, or far out for a ray it
    // never rises (falls) along.
    const auto along = [&](size_t k, size_t i, double h) {
        const Chord& c = chords[i % m];
        const double rate = sign * (c.plane.a * dir[k].x + c.plane.b * dir[k].y);
        const double rest = sign * (h - c.plane.At(corner[k].x, corner[k].y));
        if (!(rest > 0.0)) return 0.0;
        const double far = rest / c.across * 12.0 + c.length;
        return rate > 0.0 ? std::min(rest / rate, far) : far;
    };
    // The region between chord i and its rays, out to a and b along them; rays that cross before either end close it
    // at their crossing: one that runs on past it would fold the region's far side back over the other ray, a
    // region no longer convex, whose points by that side fell out of it (at a sharp bend's inside, where the two
    // ends lie about where the rays cross).
    const auto regionOf = [&](size_t i, double a, double b) {
        const Chord& c = chords[i];
        const double ex = dir[i].x * a, ey = dir[i].y * a, fx = dir[i + 1].x * b, fy = dir[i + 1].y * b;
        const double den = ex * fy - ey * fx;
        double u = -1.0, v = -1.0;
        if (den != 0.0) {
            const double gx = c.to.x - c.from.x, gy = c.to.y - c.from.y;
            u = (gx * fy - gy * fx) / den, v = (gx * ey - gy * ex) / den;
        }
        std::vector<XY> region;
        if (u > 0.0 && v > 0.0 && (u < 1.0 || v < 1.0))
            region = {{c.from.x, c.from.y}, {c.to.x, c.to.y}, {c.from.x + ex * u, c.from.y + ey * u}};
        else
            region = {
                {c.from.x, c.from.y}, {c.to.x, c.to.y}, {c.to.x + fx, c.to.y + fy}, {c.from.x + ex, c.from.y + ey}};
        double area = 0.0;
        for (size_t k = 0; k < region.size(); ++k)
            area += region[k].first * region[(k + 1) % region.size()].second -
                region[(k + 1) % region.size()].first * region[k].second;
        if (area < 0.0) std::reverse(region.begin(), region.end());
        if (area == 0.0) region.clear();
        return region;
    };
    // The end point's cone over the wedge at end k, out to r along its rays: facets through the end point and two
    // of the cone's lines close enough that none stands more than kConeError above (a fill's below) the cone, or
    // kConeFacets of them. The
    // first ray is the end chord's steepest line, computed as its region's, so that the two meet to the bit.
    const auto fan = [&](size_t k, double r) {
        std::vector<ModelPoint> rim;
        const ModelPoint& o = corner[k];
        const double from = std::atan2(dir[k].y, dir[k].x);
        const double turn = std::remainder(std::atan2(endLine[k].y, endLine[k].x) - from, 2.0 * kPi);
        const double rise = t * r;
        const double step = rise > 0.0 ? 2.0 * std::acos(1.0 / (1.0 + kConeError / rise)) : kPi;
        const int n = std::clamp(int(std::ceil(std::abs(turn) / std::max(step, 1e-6))), 1, kConeFacets);
        for (int j = 0; j <= n; ++j) {
            const double a = from + turn * j / n;
            const double ux = j == 0 ? dir[k].x : j == n ? endLine[k].x : std::cos(a);
            const double uy = j == 0 ? dir[k].y : j == n ? endLine[k].y : std::sin(a);
            rim.push_back({o.x + ux * r, o.y + uy * r, o.z + sign * rise});
        }
        return rim;
    };
    const auto fanRegion = [&](size_t k, double r) {
        std::vector<XY> region = {{corner[k].x, corner[k].y}};
        for (const ModelPoint& q : fan(k, r)) region.push_back({q.x, q.y});
        if (TwiceSignedArea(region) < 0.0) std::reverse(region.begin(), region.end());
        return region;
    };
    // Each chord's slope reaches a metre past the ground it covers: from `reach`, the ground's extreme over the
    // region the slope covers out to there, until that no longer draws it in. Ground beyond the region stays under a
    // cut's slope (over a fill's) at every step, so no daylight is lost.
    std::vector<double> height(m, reach);
    if (ground != nullptr)
        for (size_t i = 0; i < m; ++i)
            for (int round = 0; round < 4; ++round) {
                double extreme = 0.0;
                const std::vector<XY> region = regionOf(i, along(i, i, height[i]), along(i + 1, i, height[i]));
                if (region.empty() || !ground(region, cut, &extreme)) break;
                // An end's wedge turns about the chord's end: its ground too.
                for (const size_t k : {i, i + 1}) {
                    double more = 0.0;
                    if (wedge[k] && ground(fanRegion(k, along(k, i, height[i])), cut, &more))
                        extreme = cut ? std::max(extreme, more) : std::min(extreme, more);
                }
                const double h = extreme + sign;
                if (!(sign * (height[i] - h) > 0.01 * std::abs(height[i] - chords[i].from.z) + 1e-9)) break;
                height[i] = h;
            }
    // Neighbours share each ray's end to the bit, out as far as either needs, so that their regions meet without a
    // gap.
    std::vector<double> rayEnd(m + 1, 0.0);
    const auto reachRays = [&] {
        std::fill(rayEnd.begin(), rayEnd.end(), 0.0);
        for (size_t k = 0; k <= m; ++k) {
            if (k > 0) rayEnd[k] = std::max(rayEnd[k], along(k, k - 1, height[k - 1]));
            if (k < m)
                rayEnd[k] = std::max(rayEnd[k], along(k, k, height[k]));
            else if (side.closed)
                rayEnd[k] = std::max(rayEnd[k], along(k, 0, height[0]));
        }
        if (side.closed) rayEnd[0] = rayEnd[m] = std::max(rayEnd[0], rayEnd[m]);
    };
    reachRays();
    if (NarrowWedgesClosed(t, rayEnd, endLine, dir, wedge)) reachRays();
    for (size_t i = 0; i < m; ++i) {
        const Chord& c = chords[i];
        const std::vector<XY> region = regionOf(i, rayEnd[i], rayEnd[i + 1]);
        if (region.empty()) continue;
        const Mitre fromEye = {
            c.from, dir[i], {c.from.x - kInside * dir[i].x, c.from.y - kInside * dir[i].y, c.from.z}};
        const Mitre toEye = {
            c.to, dir[i + 1], {c.to.x - kInside * dir[i + 1].x, c.to.y - kInside * dir[i + 1].y, c.to.z}};
        for (std::vector<XY>& r : Unhidden(c, fromEye, toEye, region, obstacles)) {
            PlanePiece piece = c.plane;
            piece.region = std::move(r);
            pieces->push_back(std::move(piece));
        }
        for (const size_t k : {i, i + 1}) {
            if (!wedge[k]) continue;
            const std::vector<ModelPoint> rim = fan(k, rayEnd[k]);
            for (size_t j = 0; j + 1 < rim.size(); ++j) {
                PlanePiece facet;
                if (!PlaneThrough(corner[k], rim[j], rim[j + 1], &facet)) continue;
                facet.sourced = true;
                facet.from = facet.to = {corner[k].x, corner[k].y};
                std::vector<XY> triangle = {
                    {corner[k].x, corner[k].y}, {rim[j].x, rim[j].y}, {rim[j + 1].x, rim[j + 1].y}};
                if (TwiceSignedArea(triangle) < 0.0) std::reverse(triangle.begin(), triangle.end());
                for (std::vector<XY>& r : Unhidden(c, fromEye, toEye, triangle, obstacles)) {
                    facet.region = std::move(r);
                    pieces->push_back(facet);
                }
            }
        }
    }
    return true;
}
