#include "model3d/TerrainColumns.hpp"

#include "model3d/ExactSum.hpp"
#include "model3d/PlanStrips.hpp"
#include "model3d/PlanTriangulation.hpp"
#include "ParallelRanges.hpp"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

namespace {
using Plan = CGAL::Exact_predicates_inexact_constructions_kernel;

// How many ranges a loop over a terrain's triangles, sides or polygons is cut into: several to a usable core. The
// items do not cost alike along their order (the triangles the builder made first lie scattered in memory and take
// several times as long each), and with one range a core the others wait for the slowest; with more ranges than
// cores the system shares the cores among the ranges still running.
size_t SharedRanges(size_t n) { return std::clamp<size_t>(std::min(4 * UsableCores(), n >> 15), 1, 64); }

CGAL::Orientation PlanTurn(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c) {
    return CGAL::orientation(Plan::Point_2(a.x, a.y), Plan::Point_2(b.x, b.y), Plan::Point_2(c.x, c.y));
}

bool SamePlace(const ModelPoint& a, const ModelPoint& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

namespace {
enum PolygonKind : uint8_t { kBad, kTop, kFloor, kSkirt, kTopToTurn, kFloorToTurn };

// c - d when doubles give it exactly (Sterbenz: of one sign and within a factor two of each other, as neighbouring
// heights of a terrain are), else NaN.
double ExactDifference(double c, double d) {
    if (c == d) return 0.0;
    if ((c > 0 && d > 0 && d / 2 <= c && c <= 2 * d) || (c < 0 && d < 0 && d / 2 >= c && c >= 2 * d)) return c - d;
    return std::numeric_limits<double>::quiet_NaN();
}

// The turn of a plan triangle where doubles tell it for certain (the error bound of Shewchuk's first stage), else
// COLLINEAR with `known` false: those are asked of CGAL's exact predicate on one thread.
CGAL::Orientation QuickTurn(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c, bool* known) {
    const double left = (a.x - c.x) * (b.y - c.y), right = (a.y - c.y) * (b.x - c.x);
    const double size = std::fabs(left) + std::fabs(right), det = left - right;
    constexpr double kEpsilon = 1.0 / 9007199254740992.0;  // 2^-53
    constexpr double kBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
    *known = std::isfinite(size) && size > 1e-280 && std::fabs(det) > kBound * size;
    if (!*known) return CGAL::COLLINEAR;
    return det > 0 ? CGAL::LEFT_TURN : CGAL::RIGHT_TURN;
}
// A solid's polygon sides: the side that runs each edge each way, the polygon of each side, and each vertex's first
// corner. The side of a polygon is the polygon edge from its corner to the next.
class Sides {
public:
    explicit Sides(const ModelBody& b)
        : b_(b), forward_(b.edges.size(), -1), backward_(b.edges.size(), -1), polygonOf_(b.pedges.size(), -1),
          first_(b.vertices.size(), -1) {}
    // False unless each edge is run once each way and joins two of the vertices, and each side lies in one polygon.
    bool Read() {
        const size_t nV = b_.vertices.size(), nE = b_.edges.size(), nS = b_.pedges.size();
        for (size_t p = 0; p < b_.pgons.size(); ++p) {
            const auto& pg = b_.pgons[p];
            if (pg.first < 1 || pg.second < pg.first + 2 || size_t(pg.second) > nS) return false;
            for (int32_t k = pg.first - 1; k < pg.second; ++k) {
                if (polygonOf_[size_t(k)] != -1) return false;
                polygonOf_[size_t(k)] = int32_t(p);
                const int32_t e = b_.pedges[size_t(k)];
                if (e == 0 || size_t(std::abs(e)) > nE) return false;
                int32_t& use = e > 0 ? forward_[size_t(e - 1)] : backward_[size_t(-e - 1)];
                if (use != -1) return false;
                use = k;
            }
        }
        for (size_t k = 0; k < nS; ++k)
            if (polygonOf_[k] == -1) return false;
        // Each side runs an edge forwards from its first vertex or backwards from its second: a vertex's first
        // corner is the least of the sides that run its edges away from it.
        const auto corner = [this](int32_t v, int32_t k) {
            int32_t& f = first_[size_t(v - 1)];
            if (f == -1 || k < f) f = k;
        };
        for (size_t e = 0; e < nE; ++e) {
            const auto& ed = b_.edges[e];
            if (forward_[e] == -1 || backward_[e] == -1 || ed.first < 1 || size_t(ed.first) > nV || ed.second < 1 ||
                size_t(ed.second) > nV)
                return false;
            corner(ed.first, forward_[e]);
            corner(ed.second, backward_[e]);
        }
        return true;
    }
    // Each vertex's polygons one fan. Going on from a side across its edge to the next side of the polygon there
    // is a permutation of the sides, so the walk from each vertex's first corner comes back to it. The vertex's
    // corners are one fan when that walk stays at the vertex and meets them all; every vertex's are when the walks
    // stay and meet every side.
    bool OneFanEach() const {
        const size_t nV = b_.vertices.size(), nS = b_.pedges.size();
        const size_t ranges = SharedRanges(nV);
        std::vector<size_t> met(ranges, 0);
        ForEachRange(nV, ranges, [&](size_t r, size_t from, size_t to) {
            size_t count = 0;
            for (size_t v = from; v < to && count <= nS; ++v) {
                if (first_[v] == -1) continue;
                int32_t k = first_[v];
                do {
                    k = Next(Across(k));
                    // Past every side: a polygon whose sides do not follow on from each other.
                    count = size_t(Corner(k)) == v ? count + 1 : nS + 1;
                } while (k != first_[v] && count <= nS);
            }
            met[r] = count;
        });
        size_t all = 0;
        for (size_t m : met) all += m;
        return all == nS;
    }
    int32_t Across(int32_t k) const {
        const int32_t e = b_.pedges[size_t(k)];
        return e > 0 ? backward_[size_t(e - 1)] : forward_[size_t(-e - 1)];
    }
    int32_t PolygonOf(int32_t k) const { return polygonOf_[size_t(k)]; }
    int32_t Next(int32_t k) const {
        const auto& pg = b_.pgons[size_t(polygonOf_[size_t(k)])];
        return k + 1 < pg.second ? k + 1 : pg.first - 1;
    }
    // The vertex a side starts at, from 0.
    int32_t Corner(int32_t k) const {
        const int32_t e = b_.pedges[size_t(k)];
        const auto& ed = b_.edges[size_t(std::abs(e) - 1)];
        return (e > 0 ? ed.first : ed.second) - 1;
    }
    // Polygon p's first four corners, and its number of corners.
    int32_t CornersOf(size_t p, std::array<int32_t, 4>* v) const {
        const auto& pg = b_.pgons[p];
        const int32_t n = pg.second - pg.first + 1;
        for (int32_t i = 0; i < n && i < 4; ++i) (*v)[size_t(i)] = Corner(pg.first - 1 + i);
        return n;
    }

private:
    const ModelBody& b_;
    std::vector<int32_t> forward_, backward_, polygonOf_, first_;
};
}  // namespace

namespace {
// What polygon p is, from its corners (its first four in v) and their number: the kinds the columns take, those
// whose turn doubles could not tell to be asked exactly, or kBad.
PolygonKind KindOf(const ModelBody& b, const std::array<int32_t, 4>& v, int32_t n, int32_t sv, double floorZ) {
    const auto onTop = [&](int32_t i) { return v[size_t(i)] < sv; };
    const ModelPoint &a = b.vertices[size_t(v[0])], &c = b.vertices[size_t(v[1])], &d = b.vertices[size_t(v[2])];
    bool known = false;
    if (n == 3 && onTop(0) && onTop(1) && onTop(2)) {
        const CGAL::Orientation turn = QuickTurn(a, c, d, &known);
        if ((known && turn != CGAL::LEFT_TURN) || !(a.z > floorZ) || !(c.z > floorZ) || !(d.z > floorZ)) return kBad;
        return known ? kTop : kTopToTurn;
    }
    if (n == 3 && !onTop(0) && !onTop(1) && !onTop(2)) {
        const CGAL::Orientation turn = QuickTurn(a, c, d, &known);
        if (!known || turn == CGAL::RIGHT_TURN) return known ? kFloor : kFloorToTurn;
        return kBad;
    }
    if (n == 4 && onTop(0) && !onTop(1) && !onTop(2) && onTop(3)) {
        const ModelPoint& e = b.vertices[size_t(v[3])];
        if (SamePlace(a, c) && SamePlace(e, d) && !SamePlace(a, e) && a.z > floorZ && e.z > floorZ) return kSkirt;
    }
    return kBad;
}

// A kind whose turn doubles could not tell, settled exactly: kTop or kFloor, or kBad.
PolygonKind SettledKind(const ModelBody& b, const std::array<int32_t, 4>& v, PolygonKind kind) {
    if (kind != kTopToTurn && kind != kFloorToTurn) return kind;
    const CGAL::Orientation turn =
        PlanTurn(b.vertices[size_t(v[0])], b.vertices[size_t(v[1])], b.vertices[size_t(v[2])]);
    if (turn != (kind == kTopToTurn ? CGAL::LEFT_TURN : CGAL::RIGHT_TURN)) return kBad;
    return kind == kTopToTurn ? kTop : kFloor;
}

// Where side k files itself under its edge (or where the side that runs the edge the other way does): two slots an
// edge, the second for the way forwards.
size_t SlotOf(const ModelBody& b, size_t k, bool otherWay) {
    const int32_t e = b.pedges[k];
    return 2 * size_t(std::abs(e) - 1) + ((e > 0) != otherWay ? 1 : 0);
}

// Each edge's two sides, one each way, in ranges at once: every side files itself under its edge and way, then
// finds itself there (a way two sides run keeps one of them), and a top side's triangle takes the triangle of the
// side filed the other way (the first `topSides` sides are the top triangles'). Null unless every edge has both.
std::unique_ptr<std::atomic<int32_t>[]> PairedSides(const ModelBody& b, size_t topSides,
                                                    std::vector<std::array<int32_t, 3>>* across) {
    const size_t nE = b.edges.size(), nS = b.pedges.size();
    std::unique_ptr<std::atomic<int32_t>[]> sideOf(new std::atomic<int32_t>[2 * nE]);
    const size_t sideRanges = SharedRanges(nS), edgeRanges = SharedRanges(nE);
    ForEachRange(2 * nE, edgeRanges, [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) sideOf[i].store(-1, std::memory_order_relaxed);
    });
    ForEachRange(nS, sideRanges, [&](size_t, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) sideOf[SlotOf(b, k, false)].store(int32_t(k), std::memory_order_relaxed);
    });
    across->resize(topSides / 3);
    std::vector<char> unpaired(sideRanges + edgeRanges, 0);
    ForEachRange(nS, sideRanges, [&](size_t r, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (sideOf[SlotOf(b, k, false)].load(std::memory_order_relaxed) != int32_t(k)) unpaired[r] = 1;
            if (k >= topSides) continue;
            const int32_t j = sideOf[SlotOf(b, k, true)].load(std::memory_order_relaxed);
            (*across)[k / 3][k % 3] = j >= 0 && size_t(j) < topSides ? j / 3 : -1;
        }
    });
    ForEachRange(nE, edgeRanges, [&](size_t r, size_t from, size_t to) {
        for (size_t e = from; e < to; ++e)
            if (sideOf[2 * e].load(std::memory_order_relaxed) < 0 ||
                sideOf[2 * e + 1].load(std::memory_order_relaxed) < 0)
                unpaired[sideRanges + r] = 1;
    });
    if (std::count(unpaired.begin(), unpaired.end(), 1) != 0) return nullptr;
    return sideOf;
}

// The columns of a solid whose polygons come as BuildSolidBody makes them: its top triangles first, each polygon's
// sides following the last one's, then skirt and floor. The checks are those of Sides and the kinds, read from
// arrays per top triangle instead of per side: each edge's two sides filed under it in ranges at once; a vertex with
// only top triangles round it is one fan when exactly one of its corners holds the direction +x (each fan of
// triangles counter-clockwise in plan turns round it at least once, and turns are counted exactly from the
// corners' y); the other vertices, few, are walked round as Sides does. 1: columns made (their triangles in `own`,
// or `given` when they are those); 0: not of the form (the full check gives null too); -1: not in that order, for
// the full check; -2: not the triangles given.
int OfBuiltOrder(const ModelBody& b, int32_t sv, double floorZ, const std::vector<std::array<int32_t, 3>>* given,
                 std::vector<std::array<int32_t, 3>>* own, std::vector<std::array<int32_t, 3>>* across) {
    const size_t nV = b.vertices.size(), nE = b.edges.size(), nS = b.pedges.size(), nP = b.pgons.size();
    int64_t expect = 1;
    for (const auto& pg : b.pgons) {
        if (pg.first != expect || pg.second < pg.first + 2) return -1;
        expect = int64_t(pg.second) + 1;
    }
    if (expect != int64_t(nS) + 1) return -1;
    {
        const size_t sideRanges = SharedRanges(nS), edgeRanges = SharedRanges(nE);
        std::vector<char> bad(sideRanges + edgeRanges, 0);
        ForEachRange(nS, sideRanges, [&](size_t r, size_t from, size_t to) {
            for (size_t k = from; k < to; ++k)
                if (b.pedges[k] == 0 || size_t(std::abs(b.pedges[k])) > nE) bad[r] = 1;
        });
        ForEachRange(nE, edgeRanges, [&](size_t r, size_t from, size_t to) {
            for (size_t e = from; e < to; ++e) {
                const auto& ed = b.edges[e];
                if (ed.first < 1 || size_t(ed.first) > nV || ed.second < 1 || size_t(ed.second) > nV)
                    bad[sideRanges + r] = 1;
            }
        });
        if (std::count(bad.begin(), bad.end(), 1) != 0) return 0;
    }
    const auto corner = [&](size_t k) {
        const int32_t e = b.pedges[k];
        const auto& ed = b.edges[size_t(std::abs(e) - 1)];
        return (e > 0 ? ed.first : ed.second) - 1;
    };
    // The top triangles lead: the few others are found from the end, and the tops' corners read in ranges at once,
    // with whether each lies in the direction +x from the corner (the bits of `turn`).
    const auto topTriangle = [&](size_t p, std::array<int32_t, 4>* v) {
        const auto& pg = b.pgons[p];
        if (pg.second - pg.first != 2) return false;
        for (int32_t i = 0; i < 3; ++i) (*v)[size_t(i)] = corner(size_t(pg.first - 1) + size_t(i));
        return (*v)[0] < sv && (*v)[1] < sv && (*v)[2] < sv;
    };
    size_t nT = nP;
    for (std::array<int32_t, 4> v = {0, 0, 0, 0}; nT > 0 && !topTriangle(nT - 1, &v);) --nT;
    if (nT == 0) return 0;
    // Triangles given (the surface's own, as the solid was built from it) are checked, not copied.
    const bool checked = given != nullptr && given->size() == nT;
    if (!checked) own->resize(nT);
    const std::vector<std::array<int32_t, 3>>& triangles = checked ? *given : *own;
    std::vector<uint8_t> turn(nT, 0);
    const size_t ranges = SharedRanges(nT);
    std::vector<int> failed(ranges, 0);  // 1: not a top triangle (another order); 2: not of the form; 3: not given
    ForEachRange(nT, ranges, [&](size_t r, size_t from, size_t to) {
        for (size_t t = from; t < to; ++t) {
            std::array<int32_t, 4> v = {0, 0, 0, 0};
            if (!topTriangle(t, &v)) {
                failed[r] = 1;
                return;
            }
            if (SettledKind(b, v, KindOf(b, v, 3, sv, floorZ)) != kTop) {
                failed[r] = 2;
                return;
            }
            const std::array<int32_t, 3> corners = {v[0], v[1], v[2]};
            if (!checked)
                (*own)[t] = corners;
            else if ((*given)[t] != corners)
                failed[r] = 3;
            uint8_t bits = 0;
            for (size_t i = 0; i < 3; ++i) {
                const double y = b.vertices[size_t(v[i])].y;
                if (b.vertices[size_t(v[(i + 1) % 3])].y <= y && b.vertices[size_t(v[(i + 2) % 3])].y > y)
                    bits = uint8_t(bits | (1u << i));
            }
            turn[t] = bits;
        }
    });
    for (int f : failed)
        if (f == 1) return -1;
    for (int f : failed)
        if (f == 2) return 0;
    for (int f : failed)
        if (f == 3) return -2;
    const size_t topSides = 3 * nT;
    const std::unique_ptr<std::atomic<int32_t>[]> sideOf = PairedSides(b, topSides, across);
    if (!sideOf) return 0;
    // Each vertex's corners, and how many of them hold the direction +x.
    std::vector<int32_t> corners(nV, 0), anyCorner(nV, -1);
    std::vector<uint8_t> turns(nV, 0), offTop(nV, 0);
    for (size_t t = 0; t < nT; ++t)
        for (size_t i = 0; i < 3; ++i) {
            const size_t at = size_t(triangles[t][i]);
            ++corners[at];
            if (turn[t] & (1u << i)) turns[at] = uint8_t(std::min(turns[at] + 1, 2));
        }
    // The other polygons: skirt quads and floor triangles.
    std::vector<int32_t> polygonOf(nS - topSides, -1);
    for (size_t p = nT; p < nP; ++p) {
        const auto& pg = b.pgons[p];
        const int32_t n = pg.second - pg.first + 1;
        std::array<int32_t, 4> v = {0, 0, 0, 0};
        for (int32_t i = 0; i < n && i < 4; ++i) v[size_t(i)] = corner(size_t(pg.first - 1) + size_t(i));
        const PolygonKind kind = SettledKind(b, v, KindOf(b, v, n, sv, floorZ));
        if (kind != kFloor && kind != kSkirt) return 0;
        for (int32_t k = pg.first - 1; k < pg.second; ++k) {
            const int32_t at = corner(size_t(k));
            ++corners[size_t(at)];
            anyCorner[size_t(at)] = k;
            offTop[size_t(at)] = 1;
            polygonOf[size_t(k) - topSides] = int32_t(p);
        }
    }
    // Vertices to walk round that only top triangles have (none in a terrain): a corner of each.
    const auto walked = [&](size_t v) { return corners[v] != 0 && (offTop[v] || turns[v] != 1); };
    bool lonely = false;
    for (size_t v = 0; v < nV && !lonely; ++v) lonely = walked(v) && anyCorner[v] < 0;
    for (size_t k = 0; lonely && k < topSides; ++k) {
        const size_t at = size_t(triangles[k / 3][k % 3]);
        if (walked(at) && anyCorner[at] < 0) anyCorner[at] = int32_t(k);
    }
    const auto acrossSide = [&](size_t k) {
        return size_t(sideOf[SlotOf(b, k, true)].load(std::memory_order_relaxed));
    };
    const auto next = [&](size_t k) {
        if (k < topSides) return k - k % 3 + (k % 3 + 1) % 3;
        const auto& pg = b.pgons[size_t(polygonOf[k - topSides])];
        return int32_t(k) + 1 < pg.second ? k + 1 : size_t(pg.first - 1);
    };
    for (size_t v = 0; v < nV; ++v) {
        if (!walked(v)) continue;
        const size_t start = size_t(anyCorner[v]);
        size_t k = start;
        int32_t met = 0;
        do {
            k = next(acrossSide(k));
            if (size_t(corner(k)) != v || ++met > corners[v]) return 0;
        } while (k != start);
        if (met != corners[v]) return 0;
    }
    return 1;
}
}  // namespace

std::unique_ptr<TerrainColumns> TerrainColumns::Of(std::shared_ptr<const ModelBody> solid, int32_t surfaceVertices,
                                                   Triangles top) {
    const ModelBody& b = *solid;
    const size_t nV = b.vertices.size(), nS = b.pedges.size(), nP = b.pgons.size();
    const int32_t sv = surfaceVertices;
    if (sv <= 0 || size_t(sv) >= nV || nP == 0 || nS > size_t(INT32_MAX)) return nullptr;
    for (const ModelPoint& p : b.vertices)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return nullptr;
    // The floor: every vertex after the surface's, at one height.
    auto columns = std::unique_ptr<TerrainColumns>(new TerrainColumns());
    columns->floorZ_ = b.vertices[size_t(sv)].z;
    for (size_t v = size_t(sv); v < nV; ++v)
        if (b.vertices[v].z != columns->floorZ_) return nullptr;
    std::vector<std::array<int32_t, 3>> own;
    int built = OfBuiltOrder(b, sv, columns->floorZ_, top.get(), &own, &columns->across_);
    if (built == -2) built = OfBuiltOrder(b, sv, columns->floorZ_, nullptr, &own, &columns->across_);
    if (built == 0) return nullptr;
    if (built == 1) {
        columns->triangles_ =
            own.empty() ? std::move(top) : std::make_shared<const std::vector<std::array<int32_t, 3>>>(std::move(own));
        columns->top_ = b.vertices.data();
        columns->vertexCount_ = nV;
        columns->holder_ = std::move(solid);
        return columns;
    }
    Sides sides(b);
    if (!sides.Read() || !sides.OneFanEach()) return nullptr;
    // The polygons: top triangles counter-clockwise in plan, floor triangles clockwise, skirt quads; nothing else.
    const auto cornersOf = [&](size_t p, std::array<int32_t, 4>* v) { return sides.CornersOf(p, v); };
    std::vector<uint8_t> kind(nP, kBad);
    const size_t ranges = SharedRanges(nP);
    std::vector<size_t> tops(ranges, 0);
    ForEachRange(nP, ranges, [&](size_t r, size_t from, size_t to) {
        size_t count = 0;
        for (size_t p = from; p < to; ++p) {
            std::array<int32_t, 4> v = {0, 0, 0, 0};
            const int32_t n = cornersOf(p, &v);
            kind[p] = KindOf(b, v, n, sv, columns->floorZ_);
            if (kind[p] == kTop || kind[p] == kTopToTurn) ++count;
        }
        tops[r] = count;
    });
    // What doubles could not tell, exactly; then each range's top triangles from its first number on.
    std::vector<size_t> topFrom(ranges + 1, 0);
    for (size_t r = 0; r < ranges; ++r) topFrom[r + 1] = topFrom[r] + tops[r];
    for (size_t p = 0; p < nP; ++p) {
        if (kind[p] == kBad) return nullptr;
        if (kind[p] != kTopToTurn && kind[p] != kFloorToTurn) continue;
        std::array<int32_t, 4> v = {0, 0, 0, 0};
        cornersOf(p, &v);
        kind[p] = SettledKind(b, v, PolygonKind(kind[p]));
        if (kind[p] == kBad) return nullptr;
    }
    if (topFrom[ranges] == 0) return nullptr;
    std::vector<int32_t> topOf(nP, -1), polygonOfTop(topFrom[ranges], -1);
    own.assign(topFrom[ranges], {0, 0, 0});
    columns->across_.resize(topFrom[ranges]);
    ForEachRange(nP, ranges, [&](size_t r, size_t from, size_t to) {
        size_t t = topFrom[r];
        for (size_t p = from; p < to; ++p) {
            if (kind[p] != kTop) continue;
            std::array<int32_t, 4> v = {0, 0, 0, 0};
            cornersOf(p, &v);
            topOf[p] = int32_t(t);
            polygonOfTop[t] = int32_t(p);
            own[t++] = {v[0], v[1], v[2]};
        }
    });
    ForEachRange(polygonOfTop.size(), ranges, [&](size_t, size_t from, size_t to) {
        for (size_t t = from; t < to; ++t) {
            const size_t p = size_t(polygonOfTop[t]);
            for (int32_t i = 0; i < 3; ++i) {
                const int32_t other = sides.Across(b.pgons[p].first - 1 + i);
                columns->across_[t][size_t(i)] = topOf[size_t(sides.PolygonOf(other))];
            }
        }
    });
    columns->triangles_ = std::make_shared<const std::vector<std::array<int32_t, 3>>>(std::move(own));
    columns->top_ = b.vertices.data();
    columns->vertexCount_ = nV;
    columns->holder_ = std::move(solid);
    return columns;
}

namespace {
// The exact plan turn of three points, the quick one first.
CGAL::Orientation ExactTurn(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c) {
    bool known = false;
    const CGAL::Orientation turn = QuickTurn(a, b, c, &known);
    return known ? turn : PlanTurn(a, b, c);
}

// The skirt's quads and the floor's triangles of a surface's solid as polygons, their sides numbered: quad i's
// sides from 4 i (down from the border side's start, along the floor, up, back along the border), then each floor
// triangle's three. Few: they follow the border.
class Rim {
public:
    explicit Rim(const SurfaceSolid& s) {
        for (const auto& [a, b] : s.Border()) AddPolygon({a, s.FloorUnder(a), s.FloorUnder(b), b});
        for (const auto& t : s.FloorTriangles()) AddPolygon({t[0], t[1], t[2]});
    }
    // False unless each side but those along the border (the top's) is run once each way here.
    bool Paired() {
        for (size_t k = 0; k < corner_.size(); ++k)
            if (!sideOf_.emplace(std::make_pair(corner_[k], End(k)), int32_t(k)).second) return false;
        for (size_t k = 0; k < corner_.size(); ++k) {
            if (k < firstTriangle_ && k % 4 == 3) continue;
            if (sideOf_.count({End(k), corner_[k]}) == 0) return false;
        }
        return true;
    }
    // Each vertex of the floor's polygons one fan: the walk round it from a side leaving it, across each side to the
    // next side of the polygon there, stays at it and meets every side that leaves it (the walks of TerrainColumns::Of).
    bool FloorFans(int32_t surfaceVertices) const {
        std::map<int32_t, std::pair<size_t, int32_t>> leaving;  // per floor vertex: a side leaving it, their count
        for (size_t k = 0; k < corner_.size(); ++k)
            if (corner_[k] >= surfaceVertices) {
                auto& l = leaving.emplace(corner_[k], std::make_pair(k, 0)).first->second;
                ++l.second;
            }
        for (const auto& [v, l] : leaving) {
            size_t k = l.first;
            int32_t met = 0;
            do {
                const auto across = sideOf_.find({End(k), corner_[k]});
                if (across == sideOf_.end()) return false;
                k = Next(size_t(across->second));
                if (corner_[k] != v || ++met > l.second) return false;
            } while (k != l.first);
            if (met != l.second) return false;
        }
        return true;
    }

private:
    void AddPolygon(std::initializer_list<int32_t> corners) {
        const size_t first = corner_.size();
        if (corners.size() == 3 && firstTriangle_ == SIZE_MAX) firstTriangle_ = first;
        for (int32_t v : corners) {
            corner_.push_back(v);
            start_.push_back(first);
            size_.push_back(int32_t(corners.size()));
        }
    }
    size_t Next(size_t k) const { return k + 1 < start_[k] + size_t(size_[k]) ? k + 1 : start_[k]; }
    int32_t End(size_t k) const { return corner_[Next(k)]; }
    std::vector<int32_t> corner_;  // where each side starts
    std::vector<size_t> start_;    // its polygon's first side
    std::vector<int32_t> size_;    // its polygon's sides
    size_t firstTriangle_ = SIZE_MAX;
    std::map<std::pair<int32_t, int32_t>, int32_t> sideOf_;
};

// The columns of a surface's solid read from the surface, where its body is plainly of the form Of checks: every
// point a number and every top triangle counter-clockwise in plan above the floor; each side of the top run once, or
// once each way; each point inside one fan of triangles (exactly one of its corners holding +x) and each point of the
// border met by one side of it going out and one coming in, its triangles one fan between them; the border's sides
// not upright; the floor's triangles clockwise, closing the skirt, one fan round each of their corners. Then the
// body's checks pass, its top triangles are the surface's and `across` is what they find. False where that is not
// plain: the body is then built and checked.
bool PlainColumns(const SurfaceSolid& s, std::vector<std::array<int32_t, 3>>* across) {
    const Surface& surface = s.Top();
    const std::vector<ModelPoint>& P = surface.points;
    const std::vector<std::array<int32_t, 3>>& T = surface.triangles;
    const size_t nV = P.size(), nT = T.size();
    const double floorZ = s.FloorZ();
    if (nV == 0 || nT == 0 || s.VertexCount() == nV || !std::isfinite(floorZ) || nV > size_t(INT32_MAX) ||
        3 * nT + 4 * s.Border().size() + 3 * s.FloorTriangles().size() > size_t(INT32_MAX))
        return false;
    const int32_t sv = int32_t(nV);
    {
        const size_t ranges = SharedRanges(std::max(nV, nT));
        std::vector<char> bad(2 * ranges, 0);
        ForEachRange(nV, ranges, [&](size_t r, size_t from, size_t to) {
            for (size_t v = from; v < to; ++v)
                if (!std::isfinite(P[v].x) || !std::isfinite(P[v].y) || !std::isfinite(P[v].z)) bad[r] = 1;
        });
        ForEachRange(nT, ranges, [&](size_t r, size_t from, size_t to) {
            for (size_t t = from; t < to && !bad[ranges + r]; ++t)
                for (int32_t v : T[t])
                    if (v < 0 || v >= sv) bad[ranges + r] = 1;
        });
        if (std::count(bad.begin(), bad.end(), 1) != 0) return false;
    }
    // Each point's corners: (triangle, corner) as 3 t + k, grouped by point.
    std::vector<int32_t> first(nV + 1, 0);
    for (const auto& t : T)
        for (int32_t v : t) ++first[size_t(v) + 1];
    for (size_t v = 0; v < nV; ++v) first[v + 1] += first[v];
    std::vector<int32_t> cornerAt(3 * nT);
    {
        std::vector<int32_t> fill(first.begin(), first.end() - 1);
        for (size_t t = 0; t < nT; ++t)
            for (size_t k = 0; k < 3; ++k) cornerAt[size_t(fill[size_t(T[t][k])]++)] = int32_t(3 * t + k);
    }
    const auto endOf = [&](int32_t c) { return T[size_t(c / 3)][size_t((c % 3 + 1) % 3)]; };
    {
        const size_t ranges = SharedRanges(nT);
        std::vector<char> bad(ranges, 0);
        ForEachRange(nT, ranges, [&](size_t r, size_t from, size_t to) {
            for (size_t t = from; t < to && !bad[r]; ++t) {
                const ModelPoint &a = P[size_t(T[t][0])], &b = P[size_t(T[t][1])], &c = P[size_t(T[t][2])];
                if (!(a.z > floorZ) || !(b.z > floorZ) || !(c.z > floorZ) || ExactTurn(a, b, c) != CGAL::LEFT_TURN)
                    bad[r] = 1;
            }
        });
        if (std::count(bad.begin(), bad.end(), 1) != 0) return false;
    }
    // The border: each of its points left by one of its sides and reached by one (the skirt's upright sides paired),
    // and no side of it upright.
    std::vector<int32_t> out(s.VertexCount() - nV, 0), in(s.VertexCount() - nV, 0);
    std::vector<char> onBorder(nV, 0);
    for (const auto& [a, b] : s.Border()) {
        if (P[size_t(a)].x == P[size_t(b)].x && P[size_t(a)].y == P[size_t(b)].y) return false;
        ++out[size_t(s.FloorUnder(a) - sv)];
        ++in[size_t(s.FloorUnder(b) - sv)];
        onBorder[size_t(a)] = onBorder[size_t(b)] = 1;
    }
    for (size_t f = 0; f < out.size(); ++f)
        if (out[f] != 1 || in[f] != 1) return false;
    // Each point from its corners alone (a side that leaves it comes in to it in the triangle on its other side):
    // each side that leaves it run that way once and back at most once, and inside, exactly one of its corners
    // holding +x.
    across->assign(nT, {-1, -1, -1});
    const size_t ranges = SharedRanges(nV);
    std::vector<char> bad(ranges, 0);
    ForEachRange(nV, ranges, [&](size_t r, size_t from, size_t to) {
        std::vector<std::array<int32_t, 3>> around;  // per corner: 3 t + k, the point after, the point before
        for (size_t v = from; v < to && !bad[r]; ++v) {
            around.clear();
            int turns = 0;
            const double y = P[v].y;
            for (int32_t i = first[v]; i < first[v + 1]; ++i) {
                const int32_t c = cornerAt[size_t(i)];
                const std::array<int32_t, 3>& tri = T[size_t(c / 3)];
                const int32_t next = tri[size_t((c % 3 + 1) % 3)], prev = tri[size_t((c % 3 + 2) % 3)];
                around.push_back({c, next, prev});
                if (P[size_t(next)].y <= y && P[size_t(prev)].y > y) ++turns;
            }
            if (!onBorder[v] && !around.empty() && turns != 1) bad[r] = 1;
            for (const std::array<int32_t, 3>& side : around) {
                int32_t same = 0, back = 0, other = -1;
                for (const std::array<int32_t, 3>& c : around) {
                    same += c[1] == side[1] ? 1 : 0;
                    if (c[2] == side[1]) {
                        ++back;
                        other = c[0] / 3;
                    }
                }
                if (same != 1 || back > 1) bad[r] = 1;
                (*across)[size_t(side[0] / 3)][size_t(side[0] % 3)] = other;
            }
        }
    });
    if (std::count(bad.begin(), bad.end(), 1) != 0) return false;
    // On the border, a point's triangles one fan from the side that comes in round to the side that goes out.
    for (const auto& [x, a] : s.Border()) {
        int32_t t = -1, i = 0;
        for (int32_t c = first[size_t(x)]; c < first[size_t(x) + 1] && t < 0; ++c)
            if (endOf(cornerAt[size_t(c)]) == a) {
                t = cornerAt[size_t(c)] / 3;
                i = (cornerAt[size_t(c)] % 3 + 1) % 3;
            }
        if (t < 0) return false;
        const int32_t corners = first[size_t(a) + 1] - first[size_t(a)];
        int32_t met = 0;
        for (;;) {
            if (++met > corners || T[size_t(t)][size_t(i)] != a) return false;
            const int32_t c = T[size_t(t)][size_t((i + 1) % 3)];
            const int32_t n = (*across)[size_t(t)][size_t(i)];
            if (n < 0) break;
            int32_t j = 0;
            while (j < 3 && T[size_t(n)][size_t(j)] != c) ++j;
            if (j == 3) return false;
            t = n;
            i = (j + 1) % 3;
        }
        if (met != corners) return false;
    }
    // The floor: clockwise triangles that close the skirt, one fan round each corner.
    for (const auto& f : s.FloorTriangles())
        if (ExactTurn(s.Vertex(size_t(f[0])), s.Vertex(size_t(f[1])), s.Vertex(size_t(f[2]))) != CGAL::RIGHT_TURN)
            return false;
    Rim rim(s);
    return rim.Paired() && rim.FloorFans(sv);
}
}  // namespace

std::unique_ptr<TerrainColumns> TerrainColumns::Of(std::shared_ptr<const SurfaceSolid> solid) {
    {
        auto plain = std::unique_ptr<TerrainColumns>(new TerrainColumns());
        if (PlainColumns(*solid, &plain->across_)) {
            plain->floorZ_ = solid->FloorZ();
            plain->triangles_ = solid->TopTriangles();
            plain->top_ = solid->Top().points.data();
            plain->vertexCount_ = solid->VertexCount();
            plain->holder_ = std::move(solid);
            return plain;
        }
    }
    // Not plainly of the form: the body built and checked, then let go.
    std::string why;
    const std::shared_ptr<const ModelBody> body = solid->Body(&why);
    if (!body) return nullptr;
    std::unique_ptr<TerrainColumns> columns = Of(body, solid->SurfaceVertices(), solid->TopTriangles());
    if (!columns) return nullptr;
    // The body's vertices on top are the surface's points: read there, the body is not kept.
    columns->top_ = solid->Top().points.data();
    columns->holder_ = std::move(solid);
    return columns;
}

PlanBox TerrainColumns::BoxOf(size_t t) const {
    const std::array<int32_t, 3>& tri = (*triangles_)[t];
    const ModelPoint &a = Point(tri[0]), &b = Point(tri[1]), &c = Point(tri[2]);
    return {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
}

bool TerrainColumns::HeldNear(const std::vector<PlanBox>& boxes, std::vector<char>* out) const {
    const size_t nT = triangles_->size();
    std::vector<char> held(nT, 0);
    const PlanBoxCells cells(boxes);
    const size_t ranges = SharedRanges(nT);
    std::vector<char> anyIn(ranges, 0);
    ForEachRange(nT, ranges, [&](size_t r, size_t from, size_t to) {
        for (size_t t = from; t < to; ++t)
            if (cells.Meets(BoxOf(t))) {
                held[t] = 1;
                anyIn[r] = 1;
            }
    });
    if (std::count(anyIn.begin(), anyIn.end(), 1) == 0 && !boxes.empty()) return false;
    ClosePinches(&held);
    *out = std::move(held);
    return true;
}

void TerrainColumns::ClosePinches(std::vector<char>* flags) const {
    std::vector<char>& held = *flags;
    const size_t nT = triangles_->size();
    // Where the part's border passes a corner twice the part would touch itself there: it takes every column round
    // that corner, until no corner is passed twice. The same of the columns left out: on the terrain's own border
    // their border may pass a corner twice where the part's passes it once (the part touching that corner from
    // inside), and they would touch themselves there.
    std::vector<uint8_t> passes(vertexCount_, 0), restPasses(vertexCount_, 0);
    for (;;) {
        std::fill(passes.begin(), passes.end(), uint8_t(0));
        std::fill(restPasses.begin(), restPasses.end(), uint8_t(0));
        bool pinched = false;
        for (size_t t = 0; t < nT; ++t) {
            for (size_t k = 0; k < 3; ++k) {
                const int32_t n = across_[t][k];
                if (n >= 0 && (held[size_t(n)] != 0) == (held[t] != 0)) continue;
                uint8_t& p = (held[t] ? passes : restPasses)[size_t((*triangles_)[t][k])];
                p = uint8_t(std::min(p + 1, 2));
                pinched = pinched || p == 2;
            }
        }
        if (!pinched) break;
        for (size_t v = 0; v < vertexCount_; ++v) passes[v] = std::max(passes[v], restPasses[v]);
        for (size_t t = 0; t < nT; ++t)
            if (!held[t] &&
                (passes[size_t((*triangles_)[t][0])] == 2 || passes[size_t((*triangles_)[t][1])] == 2 ||
                 passes[size_t((*triangles_)[t][2])] == 2))
                held[t] = 1;
    }
}

bool TerrainColumns::Boundary(const std::vector<char>& held, char keep, bool innerWalls, Floor floor, Part* out) const {
    // The columns' boundary: their top triangles, walls under their border, and the floor: the region inside the
    // walls' feet triangulated, or a copy of each top triangle.
    const size_t nT = triangles_->size();
    const auto kept = [&](int32_t t) { return t >= 0 && (held[size_t(t)] != 0) == (keep != 0); };
    out->points.clear();
    out->polygons.clear();
    out->from.clear();
    const size_t nV = vertexCount_;
    std::vector<int32_t> topId(nV, -1), floorId(nV, -1);
    const auto top = [&](int32_t v) {
        if (topId[size_t(v)] < 0) {
            topId[size_t(v)] = int32_t(out->points.size());
            out->points.push_back(Point(v));
            out->from.push_back(v);
        }
        return size_t(topId[size_t(v)]);
    };
    const auto under = [&](int32_t v) {
        if (floorId[size_t(v)] < 0) {
            floorId[size_t(v)] = int32_t(out->points.size());
            out->points.push_back({Point(v).x, Point(v).y, floorZ_});
            out->from.push_back(-1 - v);
        }
        return size_t(floorId[size_t(v)]);
    };
    std::vector<int32_t> borderNext(floor == Floor::Flat ? nV : 0, -1);  // the border side leaving a vertex
    std::vector<int32_t> borderStarts;
    for (size_t t = 0; t < nT; ++t) {
        if (!kept(int32_t(t))) continue;
        const std::array<int32_t, 3>& tri = (*triangles_)[t];
        out->polygons.push_back({top(tri[0]), top(tri[1]), top(tri[2])});
        if (floor == Floor::Copies) out->polygons.push_back({under(tri[2]), under(tri[1]), under(tri[0])});
        for (size_t k = 0; k < 3; ++k) {
            const int32_t n = across_[t][k];
            if (kept(n)) continue;
            const int32_t a = tri[k], b = tri[(k + 1) % 3];
            if (n < 0 || innerWalls) out->polygons.push_back({top(a), under(a), under(b), top(b)});
            if (floor == Floor::Flat) {
                borderNext[size_t(a)] = b;
                borderStarts.push_back(a);
            }
        }
    }
    if (floor == Floor::Flat && !borderStarts.empty()) {
        std::vector<PlanRing> rings;
        std::vector<std::vector<int32_t>> ids;
        for (int32_t start : borderStarts) {
            if (borderNext[size_t(start)] < 0) continue;
            PlanRing ring;
            std::vector<int32_t> ringIds;
            for (int32_t v = start; borderNext[size_t(v)] >= 0;) {
                ring.points.push_back(out->points[under(v)]);
                ringIds.push_back(int32_t(under(v)));
                const int32_t next = borderNext[size_t(v)];
                borderNext[size_t(v)] = -1;
                v = next;
            }
            rings.push_back(std::move(ring));
            ids.push_back(std::move(ringIds));
        }
        std::vector<std::array<int32_t, 3>> triangles;
        std::string why;
        if (!TriangulateRegion(rings, ids, &triangles, &why)) return false;
        for (const auto& t : triangles) out->polygons.push_back({size_t(t[0]), size_t(t[2]), size_t(t[1])});
    }
    return true;
}

bool TerrainColumns::PartNear(const std::vector<PlanBox>& boxes, Floor floor, Part* out, bool withRest) const {
    std::vector<char> held;
    if (!HeldNear(boxes, &held)) return false;
    if (!Boundary(held, 1, true, floor, out) && !Boundary(held, 1, true, Floor::Copies, out)) return false;
    out->restVolume = withRest ? RestVolume(held) : mpq_class(0);
    out->held = std::move(held);
    return true;
}

mpq_class TerrainColumns::RestVolume(const std::vector<char>& held, bool oneThread) const {
    // Range by range, summed exactly.
    const size_t nT = triangles_->size();
    if (oneThread) {
        ExactSum rest;
        AddRestVolume(held, 0, nT, &rest);
        return rest.Value() / 6;
    }
    const size_t ranges = SharedRanges(nT);
    std::vector<ExactSum> sums(ranges);
    ForEachRange(nT, ranges, [&](size_t r, size_t from, size_t to) { AddRestVolume(held, from, to, &sums[r]); });
    ExactSum rest;
    for (const ExactSum& sum : sums) rest += sum;
    return rest.Value() / 6;
}

// Six times the columns' volume: each triangle's twice plan area, the sum over its sides of (xa yb - xb ya), times
// its three heights over the floor. A side between two columns left out takes both triangles' terms at once, in
// which only the heights of the corners off the side remain.
void TerrainColumns::AddRestVolume(const std::vector<char>& held, size_t from, size_t to, ExactSum* sum) const {
    ExactSum& rest = *sum;
    for (size_t t = from; t < to; ++t) {
        if (held[t]) continue;
        const std::array<int32_t, 3>& tri = (*triangles_)[t];
        for (size_t k = 0; k < 3; ++k) {
            const ModelPoint &a = Point(tri[k]), &b = Point(tri[(k + 1) % 3]), &c = Point(tri[(k + 2) % 3]);
            const int32_t n = across_[t][k];
            if (n >= 0 && !held[size_t(n)]) {
                if (size_t(n) < t) continue;
                const std::array<int32_t, 3>& other = (*triangles_)[size_t(n)];
                int32_t d = other[0];
                for (int32_t v : other)
                    if (v != tri[k] && v != tri[(k + 1) % 3]) d = v;
                const double dz = ExactDifference(c.z, Point(d).z);
                if (dz == dz) {
                    rest.Add(a.x, b.y, dz);
                    rest.Subtract(b.x, a.y, dz);
                    continue;
                }
                rest.Add(a.x, b.y, c.z);
                rest.Subtract(b.x, a.y, c.z);
                rest.Subtract(a.x, b.y, Point(d).z);
                rest.Add(b.x, a.y, Point(d).z);
                continue;
            }
            for (const ModelPoint* h : {&a, &b, &c}) {
                rest.Add(a.x, b.y, h->z);
                rest.Subtract(b.x, a.y, h->z);
            }
            rest.Subtract(a.x, b.y, floorZ_, 3);
            rest.Add(b.x, a.y, floorZ_, 3);
        }
    }
}

bool TerrainColumns::Holds(const Part& part, const std::vector<PlanBox>& boxes) const {
    const PlanBoxCells cells(boxes);
    const size_t ranges = SharedRanges(triangles_->size());
    std::vector<char> missed(ranges, 0);
    ForEachRange(triangles_->size(), ranges, [&](size_t r, size_t from, size_t to) {
        for (size_t t = from; t < to && !missed[r]; ++t)
            if (!part.held[t] && cells.Meets(BoxOf(t))) missed[r] = 1;
    });
    return std::count(missed.begin(), missed.end(), 1) == 0;
}

int64_t TerrainColumns::RestTop(const std::vector<char>& held, std::vector<char>* used) const {
    used->assign(vertexCount_, 0);
    int64_t count = 0;
    for (size_t t = 0; t < triangles_->size(); ++t) {
        if (held[t] != 0) continue;
        ++count;
        for (int32_t v : (*triangles_)[t]) (*used)[size_t(v)] = 1;
    }
    return count;
}

std::vector<char> TerrainColumns::Corners(const std::vector<char>& held) const {
    std::vector<char> corner(vertexCount_, 0);
    for (size_t t = 0; t < triangles_->size(); ++t)
        if (held[t] != 0)
            for (int32_t v : (*triangles_)[t]) corner[size_t(v)] = 1;
    return corner;
}

std::vector<std::pair<int32_t, int32_t>> TerrainColumns::InnerSides(const std::vector<char>& held) const {
    std::vector<std::pair<int32_t, int32_t>> sides;
    for (size_t t = 0; t < triangles_->size(); ++t) {
        if (held[t] == 0) continue;
        for (size_t k = 0; k < 3; ++k) {
            const int32_t n = across_[t][k];
            if (n < 0 || held[size_t(n)] != 0) continue;
            const int32_t a = (*triangles_)[t][k], b = (*triangles_)[t][(k + 1) % 3];
            sides.push_back({std::min(a, b), std::max(a, b)});
        }
    }
    return sides;
}
