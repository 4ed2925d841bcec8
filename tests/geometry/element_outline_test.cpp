#include <gtest/gtest.h>

#include "GeometryTestUtil.hpp"
#include "OffsetTestUtil.hpp"
#include "geometry/ElementOutline.hpp"
#include "geometry/OutlineOffset.hpp"
#include "geometry/QV_Arc.hpp"

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace element_outline_test {

using GeometryTest::MakeArc;
using GeometryTest::P;
using GeometryTest::Straight;
using namespace OffsetTest;

// Every pair of edges tested, as the outline test answers; arcs left out.
uint8_t EveryPair(const QV_Poly& poly) {
    const int32_t nv = poly.VertexCount(), n = poly.CodeCount();
    if (nv == 0) return 0;
    std::vector<std::pair<API_Coord, API_Coord>> edges;
    for (int32_t i = 1; i <= n; ++i) {
        const API_Coord& a = poly.vertices[(i - 1) % nv];
        const API_Coord& b = poly.vertices[i % nv];
        if (std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7) continue;
        edges.emplace_back(a, b);
    }
    const size_t m = edges.size();
    const auto sub = [](const API_Coord& a, const API_Coord& b) { return API_Coord{a.x - b.x, a.y - b.y}; };
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 1; j < m; ++j) {
            const auto &e = edges[i], &f = edges[j];
            if (j == i + 1) {
                if (FoldsBack(sub(e.first, e.second), sub(f.second, f.first))) return 1;
            } else if (poly.IsClosed() && i == 0 && j == m - 1) {
                if (FoldsBack(sub(e.second, e.first), sub(f.first, f.second))) return 1;
            } else if (TestSegmentCrossing(e.first.x, e.first.y, e.second.x, e.second.y, f.first.x, f.first.y,
                                           f.second.x, f.second.y, 1e-7) > 0) {
                return 1;
            }
        }
    return 0;
}

// Long outlines, as a corridor's terrain points give them: a ring zigzagging around a rectangle, then moved so
// that it touches, crosses or nearly touches itself somewhere, far from the origin too.
TEST(PolygonSelfIntersects, LongOutlinesAnswerAsEveryPair) {
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int crossing = 0, clean = 0;
    for (int round = 0; round < 300; ++round) {
        const double o = round % 3 == 0 ? 6.5e6 : 0.0, w = 200.0, h = 120.0, band = 3.0 * unit(rng);
        const int perSide = 20 + int(rng() % 120);
        std::vector<API_Coord> points;
        const API_Coord corners[] = {P(0, 0), P(w, 0), P(w, h), P(0, h)};
        for (int side = 0; side < 4; ++side) {
            const API_Coord &a = corners[side], &b = corners[(side + 1) % 4];
            const double nx = -(b.y - a.y) / (side % 2 == 0 ? w : h), ny = (b.x - a.x) / (side % 2 == 0 ? w : h);
            for (int k = 0; k < perSide; ++k) {
                const double f = (k + 0.5 * unit(rng)) / perSide, off = band * (unit(rng) - 0.5);
                points.push_back(P(o + a.x + f * (b.x - a.x) + off * nx, o + a.y + f * (b.y - a.y) + off * ny));
            }
        }
        // A vertex moved: onto another vertex, onto an edge's middle, next to one, across the ring, or left.
        const size_t v = rng() % points.size(), to = rng() % points.size();
        const API_Coord& p = points[to];
        const API_Coord& q = points[(to + 1) % points.size()];
        switch (round % 6) {
            case 0: points[v] = p; break;
            case 1: points[v] = P((p.x + q.x) / 2, (p.y + q.y) / 2); break;
            case 2: points[v] = P((p.x + q.x) / 2 + 2e-7 * (unit(rng) - 0.5), (p.y + q.y) / 2); break;
            case 3: points[v] = P(o + w / 2, o + h / 2 + (unit(rng) - 0.5) * h); break;
            default: break;
        }
        QV_List<API_Coord> list;
        for (const API_Coord& c : points) list.Insert(c);
        QV_Poly poly;
        poly.SetFromCoords(list, round % 5 != 0);
        const uint8_t expected = EveryPair(poly);
        ASSERT_EQ(PolygonSelfIntersects(poly), expected) << "round " << round;
        (expected != 0 ? crossing : clean)++;
    }
    EXPECT_GT(crossing, 60);
    EXPECT_GT(clean, 60);
}

TEST(PolygonSelfIntersects, RingsAndChains) {
    // A ring's last and first edges share vertex 0: neighbours, not a touch.
    EXPECT_EQ(0, PolygonSelfIntersects(Straight({P(0, 0), P(10, 0), P(10, 10), P(0, 10)})));
    EXPECT_EQ(0, PolygonSelfIntersects(Straight({P(0, 0), P(10, 0), P(5, 8)})));
    // A bow tie crosses.
    EXPECT_EQ(1, PolygonSelfIntersects(Straight({P(0, 0), P(10, 10), P(10, 0), P(0, 10)})));
    // A chain whose end comes back onto its start: its first and last edges are no neighbours.
    QV_Poly back;
    for (const API_Coord& p : {P(0, 0), P(10, 0), P(10, 10), P(0, 0)}) back.AddPoint(p, false, 1e-9);
    ASSERT_FALSE(back.IsClosed());
    EXPECT_EQ(1, PolygonSelfIntersects(back));
    EXPECT_EQ(0, PolygonSelfIntersects(Straight({P(0, 0), P(10, 0), P(10, 10), P(1, 1)}, false)));
    // A ring touching itself at a vertex.
    EXPECT_EQ(1, PolygonSelfIntersects(Straight({P(0, 0), P(10, 0), P(5, 5), P(10, 10), P(0, 10), P(5, 5)})));
    EXPECT_EQ(0, PolygonSelfIntersects(QV_Poly()));
}

TEST(PolygonSelfIntersects, FoldsBack) {
    // A rectangle with a spike going out and back along the same line.
    EXPECT_EQ(1,
              PolygonSelfIntersects(Straight({P(0, 0), P(10, 0), P(10, 4), P(14, 4), P(10, 4.0), P(10, 8), P(0, 8)})));
    // The same spike at vertex 0: only the first/last neighbour pair sees it.
    EXPECT_EQ(1, PolygonSelfIntersects(Straight({P(0, 4), P(-4, 4), P(0, 4.0), P(0, 0), P(10, 0), P(10, 8), P(0, 8)})));
    EXPECT_EQ(1, PolygonSelfIntersects(Straight({P(-4, 4), P(0, 4), P(0, 0), P(10, 0), P(10, 8), P(0, 8), P(0, 4)})));
    // A straight continuation is no fold; nor is a vertical or horizontal turn.
    EXPECT_EQ(0, PolygonSelfIntersects(Straight({P(0, 0), P(5, 0), P(10, 0), P(10, 8), P(5, 8), P(0, 8), P(0, 4)})));
    // A repeated vertex is no crossing.
    EXPECT_EQ(0, PolygonSelfIntersects(Straight({P(0, 0), P(10, 0), P(10, 0), P(10, 10), P(0, 10)})));
}

TEST(PolygonSelfIntersects, ArcsAreChorded) {
    // A bulge outwards stays clear; one reaching across the opposite edge crosses it.
    QV_Poly clear = Straight({P(0, 0), P(10, 0), P(10, 10), P(0, 10)});
    MakeArc(clear, 1, P(13, 5));
    EXPECT_EQ(0, PolygonSelfIntersects(clear));
    QV_Poly deep = Straight({P(0, 0), P(10, 0), P(10, 2), P(0, 2)});
    MakeArc(deep, 0, P(5, 3));  // the bottom edge bulging up through the top edge
    EXPECT_EQ(1, PolygonSelfIntersects(deep));
}

TEST(BuildClosedOutlineFromEdges, RoadBodyFromItsTwoOffsets) {
    const QV_List<PrimPoly> path = Chain({Line(0, 0, 10, 0), Arc(10, 5, 5, -90, 0), Line(15, 5, 15, 15)});
    QV_List<PrimPoly> left, right, outline;
    OffsetPolygonWithArcs(path, 0, 2.0, left, 1);
    OffsetPolygonWithArcs(path, 1, 2.0, right, 1);
    int32_t firstSide = -1, lastSide = -1;
    EXPECT_EQ(1, BuildClosedOutlineFromEdges(left, right, outline, firstSide, lastSide));
    ASSERT_EQ(8, outline.GetCount());
    EXPECT_EQ(4, lastSide);
    EXPECT_EQ(8, firstSide);
    // The connectors join the chains' ends.
    EXPECT_EQ(left[2].end.x, outline[3].begin.x);
    EXPECT_EQ(right[0].begin.y, outline[3].end.y);
    EXPECT_EQ(right[2].end.x, outline[7].begin.x);
    EXPECT_EQ(left[0].begin.y, outline[7].end.y);
    EXPECT_EQ(0, outline[1].isLine);
}

TEST(BuildClosedOutlineFromEdges, CrossingEdgesAndEmptyChains) {
    // The left edge of a tight hairpin, not cleaned, loops over itself.
    const QV_List<PrimPoly> hairpin = Chain({Line(0, 0, 10, 0), Line(10, 0, 10, 0.2), Line(10, 0.2, 0, 3)});
    QV_List<PrimPoly> left, right, outline;
    OffsetPolygonWithArcs(hairpin, 0, 1.0, left, 0);
    OffsetPolygonWithArcs(hairpin, 1, 1.0, right, 1);
    int32_t firstSide = 0, lastSide = 0;
    EXPECT_EQ(0, BuildClosedOutlineFromEdges(left, right, outline, firstSide, lastSide));
    // Cleaned, the same body is fine.
    OffsetPolygonWithArcs(hairpin, 0, 1.0, left, 1);
    EXPECT_EQ(1, BuildClosedOutlineFromEdges(left, right, outline, firstSide, lastSide));

    QV_List<PrimPoly> empty;
    firstSide = lastSide = 7;
    EXPECT_EQ(0, BuildClosedOutlineFromEdges(empty, right, outline, firstSide, lastSide));
    EXPECT_TRUE(outline.IsEmpty());
    EXPECT_EQ(0, firstSide);
    EXPECT_EQ(0, lastSide);
    EXPECT_EQ(0, BuildClosedOutlineFromEdges(left, empty, outline, firstSide, lastSide));
    EXPECT_TRUE(outline.IsEmpty());
    // A body of no width collapses.
    const QV_List<PrimPoly> a = Chain({Line(0, 0, 10, 0)});
    const QV_List<PrimPoly> b = Chain({Line(10, 0, 0, 0)});
    EXPECT_EQ(0, BuildClosedOutlineFromEdges(a, b, outline, firstSide, lastSide));
}

// The plain answer: every pair of edges through the crossing test, neighbours through the fold test.
uint8_t EveryPairCrosses(const std::vector<API_Coord>& v, bool ring) {
    const double t = 1e-7;
    struct E {
        API_Coord from, to;
    };
    std::vector<E> edges;
    const size_t n = ring ? v.size() : v.size() - 1;
    for (size_t i = 1; i <= n; ++i) {
        const API_Coord& a = v[(i - 1) % v.size()];
        const API_Coord& b = v[i % v.size()];
        if (std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t) continue;
        edges.push_back({a, b});
    }
    const auto sub = [](const API_Coord& a, const API_Coord& b) { return API_Coord{a.x - b.x, a.y - b.y}; };
    const size_t m = edges.size();
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 1; j < m; ++j) {
            const E &e = edges[i], &f = edges[j];
            if (j == i + 1) {
                if (FoldsBack(sub(e.from, e.to), sub(f.to, f.from))) return 1;
            } else if (ring && i == 0 && j == m - 1) {
                if (FoldsBack(sub(e.to, e.from), sub(f.from, f.to))) return 1;
            } else if (TestSegmentCrossing(e.from.x, e.from.y, e.to.x, e.to.y, f.from.x, f.from.y, f.to.x, f.to.y, t) >
                       0) {
                return 1;
            }
        }
    return 0;
}

// Random rings and chains, simple and crossed, on a grid's straight runs, a hair off them and far from the origin:
// the outline test answers as every pair tested.
TEST(PolygonSelfIntersects, AnswersAsEveryPairTested) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int crossed = 0;
    for (int round = 0; round < 3000; ++round) {
        const double base = round % 3 == 0 ? 6.6e6 : 0.0;
        const int n = 3 + int(rng() % 40);
        std::vector<API_Coord> v;
        for (int k = 0; k < n; ++k) {
            const double a = 2.0 * M_PI * k / n, r = 20.0 + 80.0 * u(rng);
            double x = r * std::cos(a), y = r * std::sin(a);
            if (round % 4 == 1) x = std::round(x / 10) * 10, y = std::round(y / 10) * 10;  // straight runs
            if (round % 4 == 2) {
                // A rectangle's sides, with points a hair off them.
                const int side = k * 4 / n;
                const double f = double(k * 4 % n) / n;
                const double hair = (u(rng) - 0.5) * std::pow(10.0, -9.0 + 4.0 * u(rng)) * (k % 3 == 0 ? 1.0 : 0.0);
                x = side == 0 ? f * 100 : side == 1 ? 100 + hair : side == 2 ? 100 - f * 100 : hair;
                y = side == 0 ? hair : side == 1 ? f * 100 : side == 2 ? 100 + hair : 100 - f * 100;
            }
            v.push_back(P(base + x, base + y));
        }
        // Some get a vertex moved across, or one repeated, or one put on another's edge.
        if (round % 5 == 1) std::swap(v[rng() % v.size()], v[rng() % v.size()]);
        if (round % 7 == 2) v.insert(v.begin() + std::ptrdiff_t(rng() % v.size()), v[rng() % v.size()]);
        if (round % 6 == 3) {
            const size_t k = rng() % v.size(), j = (k + 2 + rng() % (v.size() - 1)) % v.size();
            const API_Coord &a = v[j], &b = v[(j + 1) % v.size()];
            // On it, or a hair to either side of it.
            const double len = std::hypot(b.x - a.x, b.y - a.y),
                         off = (u(rng) - 0.5) * std::pow(10.0, -12.0 + 6.0 * u(rng));
            v[k] =
                P(a.x + 0.5 * (b.x - a.x) - off * (b.y - a.y) / len, a.y + 0.5 * (b.y - a.y) + off * (b.x - a.x) / len);
        }
        const bool ring = round % 8 != 7;
        QV_List<API_Coord> list;
        for (const API_Coord& p : v) list.Insert(p);
        QV_Poly poly;
        poly.SetFromCoords(list, ring);
        const uint8_t expected = EveryPairCrosses(v, ring);
        crossed += expected;
        ASSERT_EQ(expected, PolygonSelfIntersects(poly)) << "round " << round;
    }
    EXPECT_GT(crossed, 300);
    EXPECT_LT(crossed, 2700);
    // A notch whose tip comes down onto the first edge, on it, a hair above or a hair across.
    for (const double h : {0.0, 1e-12, -1e-12, 1e-10, -1e-10, 3e-9, -3e-9, 1e-7, -1e-7, 1e-5, -1e-5, 1e-3}) {
        const std::vector<API_Coord> v = {P(0, 0), P(100, 0), P(100, 100), P(60, 100), P(50, h), P(40, 100), P(0, 100)};
        QV_List<API_Coord> list;
        for (const API_Coord& p : v) list.Insert(p);
        QV_Poly poly;
        poly.SetFromCoords(list, true);
        EXPECT_EQ(EveryPairCrosses(v, true), PolygonSelfIntersects(poly)) << "tip at " << h;
    }
}

}  // namespace element_outline_test
