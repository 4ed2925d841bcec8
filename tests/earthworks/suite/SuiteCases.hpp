#pragma once
// Random sites for the earthwork suite, each from a family name and a seed (the same two give the same site): a
// terrain of jittered grid points, smooth (tilts, swells, waves) or creased (valleys, ridges, knolls, pits, banks),
// and the earthworks a user places on it (roads and railways along polylines of 2 to 30 vertices with bends up to
// 120 degrees, draped or given a designed profile; level and sloped plateaus on convex and concave outlines;
// retaining walls along an earthwork's edges), in local coordinates; a run moves the whole site by its offset.
#include "EarthworkReference.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace earthwork_suite_cases {

using earthwork_reference::P2;
using earthwork_reference::P3;

constexpr double Pi = 3.14159265358979323846;

// The terrain's height as a sum of shapes.
struct Shape {
    enum Kind { Tilt, Swell, Wave, Valley, Ridge, Knoll, Pit, Bank } kind = Tilt;
    double a = 0, b = 0, c = 0;  // Tilt: z = a + b x + c y
    P2 at;                       // a centre, or a point of a crease line
    double dx = 1, dy = 0;       // a crease line's direction, a wave's
    double height = 0, size = 1;
    double Height(double x, double y) const {
        const double ux = x - at.x, uy = y - at.y, across = -dy * ux + dx * uy, r = std::hypot(ux, uy);
        switch (kind) {
            case Tilt: return a + b * x + c * y;
            case Swell: return height * std::exp(-r * r / (2 * size * size));
            case Wave: return height * std::sin((dx * x + dy * y) / size);
            case Valley: return height * std::fabs(across);  // height: the flanks' gradient
            case Ridge: return -height * std::fabs(across);
            case Knoll: return height * std::max(0.0, 1.0 - r / size);
            case Pit: return -height * std::max(0.0, 1.0 - r / size);
            case Bank: return height * std::clamp(across / size, 0.0, 1.0);
        }
        return 0.0;
    }
};

struct TerrainSpec {
    double width = 0, depth = 0, step = 0;
    std::vector<Shape> shapes;
    std::vector<P3> points;
    std::string kind;  // "smooth" or the creases it has
    double At(double x, double y) const {
        double z = 0;
        for (const Shape& s : shapes) z += s.Height(x, y);
        return z;
    }
};

enum class Kind { Road, Railway, Plateau, SlopedPlateau };

struct EarthworkSpec {
    Kind kind = Kind::Road;
    std::string name;
    std::vector<P2> path;  // a road's polyline; a plateau's outline (not closed again)
    double width = 8;
    double cutDeg[2] = {60, 60}, fillDeg[2] = {45, 45};  // left, right (a plateau uses the first)
    bool draped = true;                                  // else the designed profile z0 + grade s
    double z0 = 0, grade = 0;
    double level = 0;  // a plateau's
    double inclineDeg = 0, direction = 0;
    P2 slopeFrom, slopeTo;  // the clicked line of a sloped plateau
};

struct WallSpec {
    size_t earthwork = 0;
    std::vector<P2> path;  // a closed one ends where it starts
    P2 side;               // the click that picks the wall's side
};

struct Case {
    std::string family;
    uint32_t seed = 0;
    TerrainSpec terrain;
    std::vector<EarthworkSpec> earthworks;
    std::vector<WallSpec> walls;
    std::string what;  // a line that says what the case is
};

class Generator {
public:
    Generator(const std::string& family, uint32_t seed) : rng_(seed) {
        c_.family = family;
        c_.seed = seed;
    }

    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Coin(double p = 0.5) { return U(0, 1) < p; }

    // A terrain width x depth of grid points `step` apart, the inner ones jittered so that no four lie on a circle.
    void Terrain(double width, double depth, double step, int creases, bool steep = false) {
        TerrainSpec& t = c_.terrain;
        t.width = width;
        t.depth = depth;
        t.step = step;
        Shape tilt;
        tilt.kind = Shape::Tilt;
        tilt.a = U(80, 400);
        tilt.b = U(-0.08, 0.08);
        tilt.c = U(-0.08, 0.08);
        t.shapes.push_back(tilt);
        for (int k = I(1, 3); k > 0; --k) {
            Shape s;
            s.kind = Coin() ? Shape::Swell : Shape::Wave;
            s.at = {U(0, width), U(0, depth)};
            const double angle = U(0, 2 * Pi);
            s.dx = std::cos(angle);
            s.dy = std::sin(angle);
            s.height = U(-8, 8);
            s.size = U(30, 90);
            t.shapes.push_back(s);
        }
        t.kind = creases == 0 ? "smooth" : "";
        for (int k = 0; k < creases; ++k) {
            Shape s;
            const int pick = I(0, 5);
            s.kind = pick == 0 ? Shape::Valley
                : pick == 1    ? Shape::Ridge
                : pick == 2    ? Shape::Knoll
                : pick == 3    ? Shape::Pit
                : pick == 4    ? Shape::Bank
                               : Shape::Valley;
            s.at = {U(0.25 * width, 0.75 * width), U(0.25 * depth, 0.75 * depth)};
            const double angle = U(0, Pi);
            s.dx = std::cos(angle);
            s.dy = std::sin(angle);
            s.height = s.kind == Shape::Valley || s.kind == Shape::Ridge ? U(0.08, steep ? 0.35 : 0.25)
                : s.kind == Shape::Bank                                  ? U(3, 8)
                                                                         : U(6, steep ? 25 : 14);
            s.size = s.kind == Shape::Bank ? U(6, 15) : U(25, 60);
            t.shapes.push_back(s);
            const char* names[] = {"tilt", "swell", "wave", "valley", "ridge", "knoll", "pit", "bank"};
            t.kind += std::string(t.kind.empty() ? "" : "+") + names[s.kind];
        }
        Points();
    }
    void AddShape(const Shape& s, const std::string& name) {
        c_.terrain.shapes.push_back(s);
        c_.terrain.kind += (c_.terrain.kind == "smooth" ? std::string() : std::string("+")) + name;
        if (c_.terrain.kind.rfind("smooth", 0) == 0) c_.terrain.kind = name;
        Points();
    }

    // A polyline of n vertices inside the terrain, `margin` from its border, its segments `length` long and each
    // bend at most `maxBend` degrees, no two of its segments that do not meet closer than `clear`.
    bool Polyline(int n, double lengthLo, double lengthHi, double maxBend, double margin, double clear,
                  std::vector<P2>* out) {
        const TerrainSpec& t = c_.terrain;
        for (int attempt = 0; attempt < 400; ++attempt) {
            std::vector<P2> p = {{U(margin, t.width - margin), U(margin, t.depth - margin)}};
            double heading = U(0, 2 * Pi);
            bool ok = true;
            for (int i = 1; i < n && ok; ++i) {
                // Mostly gentle bends, now and then a sharp one.
                if (i > 1)
                    heading +=
                        (Coin() ? 1 : -1) * (Coin(0.3) ? U(0, maxBend) : U(0, std::min(25.0, maxBend))) * Pi / 180;
                const double l = U(lengthLo, lengthHi);
                const P2 q{p.back().x + l * std::cos(heading), p.back().y + l * std::sin(heading)};
                ok = q.x > margin && q.y > margin && q.x < t.width - margin && q.y < t.depth - margin;
                for (size_t j = 0; ok && j + 2 < p.size(); ++j)
                    ok = SegmentDistance(p[j], p[j + 1], p.back(), q) > clear;
                p.push_back(q);
            }
            if (ok) {
                *out = p;
                return true;
            }
        }
        return false;
    }

    // A simple outline round `centre`: convex (points on an ellipse) or concave (a star of varying radius, or an
    // L or U of right angles), turned by a random angle.
    std::vector<P2> Outline(const P2& centre, double size, bool concave) {
        std::vector<P2> local;
        const double turn = U(0, 2 * Pi);
        if (!concave) {
            const int n = I(3, 8);
            std::vector<double> angles;
            for (int k = 0; k < n; ++k) angles.push_back(U(0, 2 * Pi));
            std::sort(angles.begin(), angles.end());
            // No two corners too close, so that no side is a sliver.
            for (size_t k = 1; k < angles.size(); ++k) angles[k] = std::max(angles[k], angles[k - 1] + 0.35);
            if (angles.back() - angles.front() > 2 * Pi - 0.35) angles.pop_back();
            const double ry = size * U(0.5, 1.0);
            for (double a : angles) local.push_back({size * std::cos(a), ry * std::sin(a)});
            if (local.size() < 3) local = {{-size, -ry}, {size, -ry}, {0, ry}};
        } else if (Coin(0.4)) {
            const int n = I(5, 9);
            for (int k = 0; k < n; ++k) {
                const double a = 2 * Pi * k / n + U(-0.2, 0.2), r = size * (k % 2 == 0 ? U(0.8, 1.0) : U(0.4, 0.65));
                local.push_back({r * std::cos(a), r * std::sin(a)});
            }
        } else if (Coin()) {
            const double a = size, b = size * U(0.6, 1.0), cx = a * U(0.35, 0.6), cy = b * U(0.35, 0.6);
            local = {{-a, -b}, {a, -b}, {a, -b + 2 * cy}, {-a + 2 * cx, -b + 2 * cy}, {-a + 2 * cx, b}, {-a, b}};
        } else {
            const double a = size, b = size * U(0.6, 1.0), w = a * U(0.25, 0.4), d = b * U(0.8, 1.4);
            local = {{-a, -b}, {a, -b}, {a, b}, {a - w, b}, {a - w, b - d}, {-a + w, b - d}, {-a + w, b}, {-a, b}};
        }
        std::vector<P2> out;
        for (const P2& p : local)
            out.push_back({centre.x + p.x * std::cos(turn) - p.y * std::sin(turn),
                           centre.y + p.x * std::sin(turn) + p.y * std::cos(turn)});
        return out;
    }

    EarthworkSpec Road(Kind kind, int vertices, double maxBend, bool draped, double margin = 25) {
        EarthworkSpec e;
        e.kind = kind;
        e.name = (kind == Kind::Railway ? "RAIL" : "ROAD") + std::to_string(c_.earthworks.size() + 1);
        e.width = kind == Kind::Railway ? U(5, 8) : vertices > 8 ? U(4, 6) : U(4, 12);
        const double span = std::min(c_.terrain.width, c_.terrain.depth);
        const double longest = std::max(3.2 * e.width, std::min(0.45 * span, 1.6 * span / std::max(1, vertices - 1)));
        const double shortest = std::max(3.0 * e.width, 0.6 * longest);
        if (!Polyline(vertices, shortest, longest, maxBend, margin, 2.5 * e.width + 4, &e.path))
            Polyline(2, 0.3 * span, 0.5 * span, 0, margin, 0, &e.path);
        Angles(&e);
        e.draped = draped;
        if (!draped) {
            double length = 0;
            for (size_t i = 1; i < e.path.size(); ++i)
                length += std::hypot(e.path[i].x - e.path[i - 1].x, e.path[i].y - e.path[i - 1].y);
            e.grade = U(-0.05, 0.05);
            // The profile runs at about the ground's mean height along it, so that it cuts and fills.
            double mean = 0;
            for (const P2& p : e.path) mean += c_.terrain.At(p.x, p.y);
            mean /= double(e.path.size());
            e.z0 = mean - e.grade * length / 2 + U(-3, 3);
        }
        return e;
    }

    EarthworkSpec Plateau(const P2& centre, double size, bool concave, bool sloped) {
        EarthworkSpec e;
        e.kind = sloped ? Kind::SlopedPlateau : Kind::Plateau;
        e.name = "PLAT" + std::to_string(c_.earthworks.size() + 1);
        e.path = Outline(centre, size, concave);
        Angles(&e);
        e.level = c_.terrain.At(centre.x, centre.y) + U(-6, 6);
        if (sloped) {
            e.inclineDeg = U(1, 8);
            e.direction = U(0, 2 * Pi);
            e.slopeFrom = {centre.x + U(-size, size) * 0.3, centre.y + U(-size, size) * 0.3};
            e.slopeTo = {e.slopeFrom.x + 10 * std::cos(e.direction), e.slopeFrom.y + 10 * std::sin(e.direction)};
        }
        return e;
    }

    // Walls on a plateau's edges (`how`: 0 one side, 1 round a corner, 2 closed round it), `out` metres outside
    // them, reaching `past` beyond the corners.
    void WallsOnPlateau(size_t earthwork, int how, double out, double past) {
        const std::vector<P2>& outline = c_.earthworks[earthwork].path;
        const double orientation = Area(outline) > 0 ? -1.0 : 1.0;  // outward: right of a counter-clockwise side
        const size_t n = outline.size();
        const auto offsetLine = [&](size_t i, P2* a, P2* b, P2* normal) {
            const P2 &p = outline[i], &q = outline[(i + 1) % n];
            const double l = std::hypot(q.x - p.x, q.y - p.y), ux = (q.x - p.x) / l, uy = (q.y - p.y) / l;
            *normal = {-uy * orientation, ux * orientation};
            *a = {p.x + normal->x * out - ux * past, p.y + normal->y * out - uy * past};
            *b = {q.x + normal->x * out + ux * past, q.y + normal->y * out + uy * past};
        };
        WallSpec w;
        w.earthwork = earthwork;
        if (how == 0) {
            P2 a, b, normal;
            offsetLine(size_t(I(0, int(n) - 1)), &a, &b, &normal);
            w.path = {a, b};
            w.side = {(a.x + b.x) / 2 + normal.x, (a.y + b.y) / 2 + normal.y};
        } else {
            // The sides' lines moved out, met at each corner (a convex outline).
            std::vector<P2> corners;
            for (size_t i = 0; i < n; ++i) {
                P2 a0, b0, n0, a1, b1, n1;
                offsetLine((i + n - 1) % n, &a0, &b0, &n0);
                offsetLine(i, &a1, &b1, &n1);
                corners.push_back(Meet(a0, b0, a1, b1));
            }
            if (how == 1) {
                const size_t i = size_t(I(0, int(n) - 1));
                P2 a0, b0, n0, a1, b1, n1;
                offsetLine((i + n - 1) % n, &a0, &b0, &n0);
                offsetLine(i, &a1, &b1, &n1);
                w.path = {a0, corners[i], b1};
                w.side = {corners[i].x + n0.x + n1.x, corners[i].y + n0.y + n1.y};
            } else {
                w.path = corners;
                w.path.push_back(corners.front());
                P2 a, b, normal;
                offsetLine(0, &a, &b, &normal);
                w.side = {(corners[0].x + corners[1].x) / 2 + normal.x, (corners[0].y + corners[1].y) / 2 + normal.y};
            }
        }
        c_.walls.push_back(w);
    }

    // A wall beside a road's segment `segment`, on its left (side 1) or right (-1), `out` metres beyond the edge.
    void WallBesideRoad(size_t earthwork, size_t segment, double side, double out) {
        const EarthworkSpec& e = c_.earthworks[earthwork];
        const P2 &p = e.path[segment], &q = e.path[segment + 1];
        const double l = std::hypot(q.x - p.x, q.y - p.y), ux = (q.x - p.x) / l, uy = (q.y - p.y) / l;
        const double nx = -uy * side, ny = ux * side, d = e.width / 2 + out;
        WallSpec w;
        w.earthwork = earthwork;
        w.path = {{p.x + nx * d + ux * 0.25 * l, p.y + ny * d + uy * 0.25 * l},
                  {p.x + nx * d + ux * 0.75 * l, p.y + ny * d + uy * 0.75 * l}};
        w.side = {(w.path[0].x + w.path[1].x) / 2 + nx, (w.path[0].y + w.path[1].y) / 2 + ny};
        c_.walls.push_back(w);
    }

    static double Area(const std::vector<P2>& p) {
        double a = 0;
        for (size_t i = 0; i < p.size(); ++i)
            a += earthwork_reference::Cross(p[i].x, p[i].y, p[(i + 1) % p.size()].x, p[(i + 1) % p.size()].y);
        return a / 2;
    }

    Case& Get() { return c_; }
    std::mt19937& Rng() { return rng_; }

private:
    void Angles(EarthworkSpec* e) {
        for (int s = 0; s < 2; ++s) {
            e->cutDeg[s] = std::round(U(25, 70));
            e->fillDeg[s] = std::round(U(22, 50));
        }
        if (e->kind == Kind::Plateau || e->kind == Kind::SlopedPlateau) {
            e->cutDeg[1] = e->cutDeg[0];
            e->fillDeg[1] = e->fillDeg[0];
        }
    }
    void Points() {
        TerrainSpec& t = c_.terrain;
        t.points.clear();
        std::mt19937 jitter(c_.seed ^ 0x5bd1e995u);
        std::uniform_real_distribution<double> u(-0.3, 0.3);
        const int nx = int(std::lround(t.width / t.step)), ny = int(std::lround(t.depth / t.step));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j) {
                double x = i * t.width / nx, y = j * t.depth / ny;
                if (i > 0 && i < nx && j > 0 && j < ny) {
                    x += u(jitter) * t.step;
                    y += u(jitter) * t.step;
                }
                // Centimetres, as a survey gives them: every run reads the same numbers.
                x = std::round(x * 100) / 100;
                y = std::round(y * 100) / 100;
                t.points.push_back({x, y, std::round(t.At(x, y) * 1000) / 1000});
            }
    }
    static double SegmentDistance(const P2& a, const P2& b, const P2& c, const P2& d) {
        const auto pointSeg = [](const P2& p, const P2& s, const P2& e) {
            const double ex = e.x - s.x, ey = e.y - s.y, l2 = ex * ex + ey * ey;
            const double t = l2 > 0 ? std::clamp(((p.x - s.x) * ex + (p.y - s.y) * ey) / l2, 0.0, 1.0) : 0.0;
            return std::hypot(p.x - s.x - t * ex, p.y - s.y - t * ey);
        };
        if (earthwork_reference::SegmentsCross(a, b, c, d)) return 0.0;
        return std::min({pointSeg(a, c, d), pointSeg(b, c, d), pointSeg(c, a, b), pointSeg(d, a, b)});
    }
    static P2 Meet(const P2& a, const P2& b, const P2& c, const P2& d) {
        const double den = earthwork_reference::Cross(b.x - a.x, b.y - a.y, d.x - c.x, d.y - c.y);
        if (std::fabs(den) < 1e-12) return b;
        const double t = earthwork_reference::Cross(c.x - a.x, c.y - a.y, d.x - c.x, d.y - c.y) / den;
        return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }

    std::mt19937 rng_;
    Case c_;
};

}  // namespace earthwork_suite_cases
