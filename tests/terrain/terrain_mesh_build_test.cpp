// Building a terrain mesh: the corner, break-line and end passes checked against a plain scan over many random
// sites (the grid lookups must give the same first matches), their tolerances, level-line chaining, the mesh's
// memo as the host stores it, and the host's refusal of a memo that does not hold together.
#include "ProjectHost.hpp"
#include "TerrainMeshes.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/ElementQueries.hpp"
#include "terrain/TerrainBuilder.hpp"
#include "terrain/TerrainMeshCreation.hpp"
#include "terrain/TerrainPasses.hpp"

#include <cmath>
#include <random>

namespace terrain_mesh_build_test {

// Builds a closed ring by appending a copy of the first corner after the given ones, so four
// corners give five entries and entry 4 equals entry 0. The copy is made before Insert, so the
// value handed over is not a reference into the list that is growing.
QV_List<API_Coord3D> Ring(std::initializer_list<API_Coord3D> corners) {
    QV_List<API_Coord3D> ring;
    for (const API_Coord3D& c : corners) ring.Insert(c);
    ring.Insert(API_Coord3D(ring[0]));
    return ring;
}

// Wraps a closed ring as a polygon for the outline tests and passes; every ring used here already
// repeats its first corner at the end.
QV_Poly PolyOf(const QV_List<API_Coord3D>& ring) {
    QV_Poly p;
    p.SetFromCoords3D(ring, true);
    return p;
}

// --- a plain scan, straight from the rules, to hold the indexed passes to --------------------------------------

void PlainPasses(TerrainRecord& r, const QV_Poly& outline, const QV_List<API_Coord3D>& points,
                 const QV_List<QV_Segment3D>& lines, uint8_t& missing) {
    // n counts the closing copy too, so corners are 0 to n-2 and index n-1 only mirrors corner 0.
    const int32_t n = r.boundary.GetCount();
    // Marks corners that already got a height, so a second point on the same corner cannot
    // overwrite the first one's height.
    std::vector<uint8_t> taken(size_t(n), 0);
    r.levelPoints.Clear();
    for (int32_t k = 0; k < points.GetCount(); ++k) {
        const API_Coord3D& p = points[k];
        bool onCorner = false, done = false;
        // The scan stops before the closing copy and ends at the first untaken corner within
        // reach, so the earliest matching corner wins.
        for (int32_t i = 0; i + 1 < n && !done; ++i) {
            if (std::fabs(r.boundary[i].x - p.x) >= 1e-7 || std::fabs(r.boundary[i].y - p.y) >= 1e-7) continue;
            onCorner = true;
            // A point on an already taken corner still counts as on a corner, and the scan goes on
            // to look for another, untaken corner at the same place.
            if (taken[size_t(i)]) continue;
            r.boundary[i].z = p.z;
            taken[size_t(i)] = 1;
            // Corner 0's height is copied to the closing entry, so the ring stays closed in z as
            // well as in plan.
            if (i == 0) r.boundary[n - 1].z = p.z;
            done = true;
        }
        // A point within 1e-7 of any corner, taken or not, is never a level point; only the rest
        // that lie on or inside the outline are kept, in input order.
        if (!done && !onCorner && OnOrInsideOutline(outline, p.x, p.y)) r.levelPoints.Insert(p);
    }
    missing = 0;
    // missing becomes 1 as soon as one corner has no height.
    for (int32_t i = 0; i + 1 < n; ++i) missing = missing || !taken[size_t(i)];
    // Only the end resolution is written out plainly; filtering the lines against the outline is
    // left to the library function, so both sides start from the same kept lines.
    CollectBreakLinesFrom(r, outline, lines);
    // The kept lines are copied out because breakLines is rebuilt below with only the lines whose
    // ends resolve.
    const QV_List<QV_Segment3D> kept = r.breakLines;
    r.breakLines.Clear();
    r.used.Clear();
    // used runs parallel to levelPoints and starts all false.
    for (int32_t i = 0; i < r.levelPoints.GetCount(); ++i) r.used.Insert(false);
    for (int32_t k = 0; k < kept.GetCount(); ++k) {
        QV_Segment3D s = kept[k];
        int32_t hit[2] = {-1, -1};
        bool ok[2] = {false, false};
        API_Coord3D* ends[2] = {&s.begin, &s.end};
        // Each end resolves on its own: first to the earliest level point within 5e-5 in x and in
        // y, otherwise to the earliest boundary entry within reach. The whole coordinate is
        // copied, so the end takes that point's height.
        for (int e = 0; e < 2; ++e) {
            for (int32_t i = 0; i < r.levelPoints.GetCount() && !ok[e]; ++i)
                if (std::fabs(r.levelPoints[i].x - ends[e]->x) < 5e-5 &&
                    std::fabs(r.levelPoints[i].y - ends[e]->y) < 5e-5) {
                    *ends[e] = r.levelPoints[i];
                    // Only level-point matches are recorded; a boundary match leaves -1, so a
                    // corner never marks a level point as used.
                    hit[e] = i;
                    ok[e] = true;
                }
            // The closing copy is in reach, but corner 0 comes before it and is matched first.
            for (int32_t i = 0; i < n && !ok[e]; ++i)
                if (std::fabs(r.boundary[i].x - ends[e]->x) < 5e-5 && std::fabs(r.boundary[i].y - ends[e]->y) < 5e-5) {
                    *ends[e] = r.boundary[i];
                    ok[e] = true;
                }
        }
        // A line with either end unresolved is dropped, and the level points it touched stay
        // unused.
        if (!ok[0] || !ok[1]) continue;
        for (int32_t h : hit)
            if (h >= 0) r.used[h] = true;
        r.breakLines.Insert(s);
    }
}

// Exact equality is needed because the indexed passes must pick the same first matches as the
// plain scan, not merely nearby ones.
bool Same(const API_Coord3D& a, const API_Coord3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(TerrainPasses, GridLookupsGiveThePlainScansFirstMatches) {
    // A fixed seed keeps every site reproducible, so a failure can be reported by its site number.
    std::mt19937 rng(2024);
    for (int site = 0; site < 60; ++site) {
        std::uniform_real_distribution<double> u(0.0, 100.0), h(90.0, 110.0), jitter(-3e-5, 3e-5);
        // A concave pentagon whose notch corner sits at (50,60), so some points fall inside the
        // square's bounds but outside the outline.
        const QV_List<API_Coord3D> ring = Ring({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {50, 60, 0}, {0, 100, 0}});
        const QV_Poly outline = PolyOf(ring);
        QV_List<API_Coord3D> points;
        std::vector<API_Coord3D> placed;
        for (int k = 0; k < 200; ++k) {
            API_Coord3D p{u(rng), u(rng), h(rng)};
            // Picks 0 to 3 produce the edge cases; picks 4 to 9 leave a uniform random point with
            // a height from 90 to 110.
            const int pick = int(rng() % 10);
            // x and y come from two separate draws, so the point is sometimes a corner and
            // sometimes a point such as (50,100) that matches no corner.
            if (pick == 0) p = API_Coord3D{ring[int32_t(rng() % 5)].x, ring[int32_t(rng() % 5)].y, h(rng)};
            // With y taken from corner 0, x = 0 or 100 gives a point 5e-8 from a corner, inside
            // the 1e-7 reach; x = 50 matches no corner.
            if (pick == 1) p = API_Coord3D{ring[int32_t(rng() % 5)].x + 5e-8, ring[0].y, h(rng)};
            if (pick == 2 && !placed.empty()) {  // a doubled point, or one just beside another
                p = placed[rng() % placed.size()];
                // The 2e-5 shift is inside the 5e-5 end tolerance, so a line end can reach both
                // copies and only the first may win.
                p.x += (rng() % 2) ? 0.0 : 2e-5;
            }
            // Every corner has x at most 100, so x = 150 lies outside the outline.
            if (pick == 3) p.x = 150.0;  // outside
            points.Insert(p);
            placed.push_back(p);
        }
        QV_List<QV_Segment3D> lines;
        for (int k = 0; k < 150; ++k) {
            const API_Coord3D& a = placed[rng() % placed.size()];
            // Three lines in four end at a placed point; the rest end at a random spot that
            // usually matches nothing and gets dropped.
            const API_Coord3D& b = rng() % 4 ? placed[rng() % placed.size()] : API_Coord3D{u(rng), u(rng), 0};
            // Jitter of up to 3e-5 keeps each end within the 5e-5 reach of its source point. z is
            // 0, so any resolved height must come from the matched point.
            lines.Insert(QV_Segment3D{{a.x + jitter(rng), a.y + jitter(rng), 0}, {b.x, b.y + jitter(rng), 0}});
        }

        TerrainRecord fast, plain;
        fast.boundary = ring;
        plain.boundary = ring;
        uint8_t missingFast = 0, missingPlain = 0;
        // The order matters: level points must exist before the line ends can be resolved against
        // them.
        const bool ok = CollectTerrainPointsFrom(fast, outline, points, missingFast);
        CollectBreakLinesFrom(fast, outline, lines);
        ResolveBreakLineEnds(fast);
        PlainPasses(plain, outline, points, lines, missingPlain);

        // The return value is true exactly when every corner got a height.
        ASSERT_EQ(ok, missingFast == 0);
        ASSERT_EQ(missingFast, missingPlain) << site;
        // The closing entry is compared too, so corner 0's height must also have been mirrored.
        for (int32_t i = 0; i < ring.GetCount(); ++i) ASSERT_TRUE(Same(fast.boundary[i], plain.boundary[i])) << site;
        ASSERT_EQ(fast.levelPoints.GetCount(), plain.levelPoints.GetCount()) << site;
        for (int32_t i = 0; i < fast.levelPoints.GetCount(); ++i) {
            ASSERT_TRUE(Same(fast.levelPoints[i], plain.levelPoints[i])) << site;
            ASSERT_EQ(fast.used[i], plain.used[i]) << site << " point " << i;
        }
        ASSERT_EQ(fast.breakLines.GetCount(), plain.breakLines.GetCount()) << site;
        for (int32_t i = 0; i < fast.breakLines.GetCount(); ++i) {
            ASSERT_TRUE(Same(fast.breakLines[i].begin, plain.breakLines[i].begin)) << site;
            ASSERT_TRUE(Same(fast.breakLines[i].end, plain.breakLines[i].end)) << site;
            ASSERT_GT(fast.breakLines[i].begin.z, -1e300);  // no missing-height mark survives
        }
    }
}

// The banded outline test answers as the plain one on random outlines, for points anywhere, on corners, on
// edges and a hair beside them, far from the origin too.
TEST(TerrainPasses, TheBandedOutlineTestAnswersAsThePlainOne) {
    std::mt19937 rng(99);
    for (int shape = 0; shape < 40; ++shape) {
        // Odd shapes sit near 6.6e6, where a double's spacing is about 1e-9, so both tests are
        // checked under coarse rounding.
        const double base = shape % 2 ? 6.6e6 : 0.0;
        // From 3 to 62 corners.
        const int corners = 3 + int(rng() % 60);
        std::uniform_real_distribution<double> radius(20.0, 100.0), u(-110.0, 110.0), t(0.0, 1.0);
        QV_List<API_Coord3D> ring;
        for (int k = 0; k < corners; ++k) {
            // Every third shape is regular with radius 60; the others get random radii and are
            // usually concave. The angle keeps increasing, so the ring never crosses itself.
            const double a = 2.0 * M_PI * k / corners, r = shape % 3 ? radius(rng) : 60.0;
            // Some outlines get horizontal and vertical runs, as a grid's boundary has.
            const double x = shape % 4 == 0 ? std::round(r * std::cos(a) / 10) * 10 : r * std::cos(a);
            // With rounding to tens, neighbouring corners of a many-cornered small shape can fall
            // on the same place and give zero-length edges.
            const double y = shape % 4 == 0 ? std::round(r * std::sin(a) / 10) * 10 : r * std::sin(a);
            ring.Insert(API_Coord3D{base + x, base + y, 0});
        }
        ring.Insert(API_Coord3D(ring[0]));
        const QV_Poly outline = PolyOf(ring);
        // Built once per outline and asked 3000 times, the way the passes use it.
        const OutlineTester tester(outline);
        for (int k = 0; k < 3000; ++k) {
            double x = base + u(rng), y = base + u(rng);
            const int pick = int(rng() % 6);
            // i ranges over 0 to corners-1, so ring[i + 1] is at most the closing copy.
            const int32_t i = int32_t(rng() % uint32_t(corners));
            const API_Coord3D& a = ring[i];
            const API_Coord3D& b = ring[i + 1];
            if (pick == 0) x = a.x, y = a.y;
            if (pick >= 1 && pick <= 3) {
                // Pick 1 takes the midpoint, pick 2 a random spot on the edge, and pick 3 a spot
                // nudged by -8e-8 to 8e-8 in x and the opposite in y, so the point lands just on
                // either side of the edge.
                const double f = pick == 1 ? 0.5 : t(rng), off = pick == 3 ? 4e-8 * double(int(rng() % 5) - 2) : 0.0;
                x = a.x + f * (b.x - a.x) + off;
                y = a.y + f * (b.y - a.y) - off;
            }
            if (pick == 4) y = a.y;  // level with a corner: the ray passes through it
            if (pick == 5 && k % 2 == 0) {
                // Beside the edge's middle or past its end, about as far as the on-edge test still reaches.
                const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
                // For an edge of length 100, sqrt(100·1e-7/2) is about 2.2e-3, so the sideways
                // offset runs up to about 4.5e-3.
                const double side = std::sqrt(length * 1e-7 / 2.0) * 2.0 * t(rng);
                // Every fourth k puts the point beside the midpoint along the normal (-dy,
                // dx)/length. The other even k put it on the edge's line within 1e-7 before or
                // past its end, since 2e-7·(t-0.5)/length scaled by length is at most ±1e-7.
                const double f = k % 4 == 0 ? 0.5 : 1.0 + 2e-7 * (t(rng) - 0.5) / length;
                x = a.x + f * dx - side * (k % 4 == 0 ? dy / length : 0.0);
                y = a.y + f * dy + side * (k % 4 == 0 ? dx / length : 0.0);
            }
            // Only agreement is asserted, not which answer is right, so both tests must treat the
            // borderline cases the same way.
            ASSERT_EQ(tester.OnOrInside(x, y), OnOrInsideOutline(outline, x, y)) << shape << " " << k;
        }
    }
}

TEST(TerrainPasses, TolerancesCornersAndDroppedLines) {
    const QV_List<API_Coord3D> ring = Ring({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const QV_Poly outline = PolyOf(ring);
    TerrainRecord r;
    r.boundary = ring;
    QV_List<API_Coord3D> points;
    points.Insert(API_Coord3D{0, 0, 1});
    points.Insert(API_Coord3D{10 + 5e-8, 0, 2});  // within 1e-7: the corner's height
    points.Insert(API_Coord3D{10, 10, 3});
    points.Insert(API_Coord3D{10, 10, 9});        // a second point on a taken corner: passed over
    points.Insert(API_Coord3D{0, 10 - 1e-6, 4});  // 1e-6 away: a level point on the edge
    points.Insert(API_Coord3D{0, 10, 5});
    points.Insert(API_Coord3D{5, 5, 6});
    points.Insert(API_Coord3D{20, 5, 7});  // outside
    // Preset to 9 so the test sees that the call overwrites it.
    uint8_t missing = 9;
    ASSERT_TRUE(CollectTerrainPointsFrom(r, outline, points, missing));
    EXPECT_EQ(missing, 0);
    // Corner 1 takes 2 from the point 5e-8 off. Corner 2 keeps 3 and the later 9 is passed over.
    // Corner 3 takes 5, because the 4 lies 1e-6 away, beyond 1e-7. The closing entry mirrors
    // corner 0.
    const double z[] = {1, 2, 3, 5, 1};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(r.boundary[i].z, z[i]);
    // Only (0,10-1e-6) and (5,5) qualify: (20,5) lies outside, and the second point on (10,10) is
    // neither a corner height nor a level point.
    ASSERT_EQ(r.levelPoints.GetCount(), 2);
    EXPECT_EQ(r.levelPoints[0].z, 4);
    EXPECT_EQ(r.levelPoints[1].z, 6);

    QV_List<QV_Segment3D> lines;
    // The 4e-5 offset is inside the 5e-5 reach, so this end resolves to the level point (5,5,6).
    lines.Insert(QV_Segment3D{{0, 0, 0}, {5 + 4e-5, 5, 0}});   // corner to the inner point
    lines.Insert(QV_Segment3D{{0, 10 - 1e-6, 0}, {7, 7, 0}});  // one end away from every point: dropped
    lines.Insert(QV_Segment3D{{5, 5, 0}, {12, 5, 0}});         // leaves the outline: never taken
    CollectBreakLinesFrom(r, outline, lines);
    // Collection has already filtered out the line that leaves the outline; the line with the
    // unmatched end is only dropped when its ends are resolved.
    EXPECT_EQ(r.breakLines.GetCount(), 2);
    ResolveBreakLineEnds(r);
    ASSERT_EQ(r.breakLines.GetCount(), 1);
    // The begin takes corner (0,0)'s height 1, and the end takes level point 1's height 6.
    EXPECT_EQ(r.breakLines[0].begin.z, 1);
    EXPECT_EQ(r.breakLines[0].end.z, 6);
    EXPECT_FALSE(r.used[0]);  // the dropped line's point stays a point of the mesh
    EXPECT_TRUE(r.used[1]);

    // These three points cover only three of the four corners; (0,10) has none.
    QV_List<API_Coord3D> three;
    three.Insert(API_Coord3D{0, 0, 1});
    three.Insert(API_Coord3D{10, 0, 1});
    three.Insert(API_Coord3D{10, 10, 1});
    // r is reused with heights from the earlier call, yet corner (0,10) still counts as missing,
    // so the call does not lean on heights left from before.
    EXPECT_FALSE(CollectTerrainPointsFrom(r, outline, three, missing));
    EXPECT_EQ(missing, 1);
}

TEST(TerrainPasses, OnOutlineFollowsArcs) {
    QV_Poly half;  // a half disc of radius 10 about the origin, the arc on top
    half.vertices.Insert(API_Coord{10, 0});
    half.vertices.Insert(API_Coord{-10, 0});
    // An arc from (10,0) to (-10,0) sweeping π, paired with the straight edge back along the x
    // axis.
    half.arcs.Insert(QV_Arc::FromEndPointsAndAngle(API_Coord{10, 0}, API_Coord{-10, 0}, M_PI));
    half.codes.Insert(0);
    half.codes.Insert(-1);
    // 37 samples from angle 0 to π inclusive, ends included: on the arc they must count, and 0.001
    // farther out they must not.
    for (int k = 0; k <= 36; ++k) {
        const double a = M_PI * k / 36.0;
        EXPECT_TRUE(OnOutline(half, 10 * std::cos(a), 10 * std::sin(a))) << k;
        EXPECT_FALSE(OnOutline(half, 10.001 * std::cos(a), 10.001 * std::sin(a))) << k;
    }
    EXPECT_FALSE(OnOutline(half, 0, -10));  // on the circle, off the arc
    EXPECT_TRUE(OnOutline(half, 3, 0));     // the straight edge

    QV_Poly right;  // the right half disc: its arc crosses the +x axis
    right.vertices.Insert(API_Coord{0, -10});
    right.vertices.Insert(API_Coord{0, 10});
    right.arcs.Insert(QV_Arc::FromEndPointsAndAngle(API_Coord{0, -10}, API_Coord{0, 10}, M_PI));
    right.codes.Insert(0);
    right.codes.Insert(-1);
    // k from -18 to 18 covers the angles -π/2 to π/2, so the arc's span passes through angle 0.
    for (int k = -18; k <= 18; ++k) {
        const double a = M_PI * k / 36.0;
        EXPECT_TRUE(OnOutline(right, 10 * std::cos(a), 10 * std::sin(a))) << k;
    }
    // On the circle, but on the half the arc does not cover.
    EXPECT_FALSE(OnOutline(right, -10, 0));
}

// --- the mesh ----------------------------------------------------------------------------------------------

TerrainRecord Square() {
    // A 20 by 20 square with corner heights 100 to 103; the closing entry repeats 100.
    TerrainRecord r;
    r.boundary = Ring({{0, 0, 100}, {20, 0, 101}, {20, 20, 102}, {0, 20, 103}});
    return r;
}

TEST(TerrainMeshCounts, ChainingFollowsListOrder) {
    TerrainRecord r = Square();
    const QV_Segment3D ab{{0, 0, 1}, {5, 5, 2}}, bc{{5, 5, 2}, {9, 9, 3}}, de{{1, 9, 1}, {2, 9, 1}};
    r.breakLines.Insert(ab);
    r.breakLines.Insert(bc);
    r.breakLines.Insert(de);
    // ab's end is bc's begin, so they join into one line (0,0),(5,5),(9,9), and de adds two
    // vertices of its own: 3 + 2 = 5 vertices in 2 lines.
    TerrainMeshCounts c = CountLevelLines(r);
    EXPECT_EQ(c.levelVertices, 5);
    EXPECT_EQ(c.levelLines, 2);
    r.breakLines.Clear();
    // In this order ab's begin (0,0) is not bc's end (9,9), so the two stay apart: 2 + 2 = 4
    // vertices.
    r.breakLines.Insert(bc);
    r.breakLines.Insert(ab);
    c = CountLevelLines(r);
    EXPECT_EQ(c.levelVertices, 4);
    EXPECT_EQ(c.levelLines, 2);
}

// Runs against the test host's project, so elements, layers and memos pass through the host.
class TerrainMeshTest : public ProjectHostTest {};

// The build's one walk over the hotspots reads what its separate reads read: the level points (a point's tagged
// record on a shown layer) and the points the outline's corners are matched to (any record that reads as a
// point's, on any layer), in the host's order.
TEST_F(TerrainMeshTest, OneWalkOverTheHotspotsReadsWhatTheSeparateReadsRead) {
    // One hotspot in four goes on this hidden layer, so the shown-layer and any-layer sets differ.
    const int32_t hidden = Layer("Hidden", APILay_Hidden);
    std::mt19937 random(3);
    QV_List<API_Coord3D> ring;
    for (int i = 0; i < 80; ++i) {
        // Coordinates on a 12 by 12 integer grid make 80 hotspots share places.
        const double x = double(random() % 12), y = double(random() % 12);  // places repeat
        API_Guid g = {};
        ASSERT_EQ(Db().PlaceHotspot({x, y}, random() % 4 == 0 ? hidden : 1, "", &g), NoError);
        const uint32_t record = random() % 4;  // none, a point's (twice as often), a constraint's
        if (record != 0) {
            ElemDescriptor d;
            // A distinct value for each hotspot, 100 + i, so heights can be traced back to their
            // hotspot.
            d.Value = 100.0 + i;
            const API_Elem_Head head = Db().Find(g)->record.Head();
            const int32_t kind = record == 3 ? ElemKind_Constraint : ElemKind_Point;
            ASSERT_EQ(Command([&] { return ElemUserData_WriteRecord(d, kind, head) ? NoError : APIERR_GENERAL; }),
                      NoError);
        }
        // The ring collects every hotspot place, so the corner-matching reads below have points to
        // find.
        ring.Insert(API_Coord3D{x, y, 0.0});
    }
    ring.Insert(API_Coord3D(ring[0]));
    QV_List<API_Coord3D> shown, anywhere, separately;
    ASSERT_TRUE(ReadTerrainPointSets(shown, anywhere));
    ASSERT_TRUE(ReadTerrainPoints(separately));
    // Same count, order and values as the separate read.
    ASSERT_EQ(shown.GetCount(), separately.GetCount());
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        EXPECT_EQ(shown[i].x, separately[i].x);
        EXPECT_EQ(shown[i].y, separately[i].y);
        EXPECT_EQ(shown[i].z, separately[i].z);
    }
    // Hidden-layer hotspots with a point's record appear only in anywhere.
    EXPECT_GT(anywhere.GetCount(), shown.GetCount());
    QV_List<API_Coord3D> kept = ring, keptFromWalk = ring;
    // The one-argument call reads the points itself, while the other is handed the walk's set; the
    // heights must agree corner by corner.
    KeepOutlineVerticesAtPoints3D(kept);
    KeepOutlineVerticesAtPoints3D(keptFromWalk, anywhere);
    ASSERT_EQ(keptFromWalk.GetCount(), kept.GetCount());
    for (int32_t i = 0; i < kept.GetCount(); ++i) EXPECT_EQ(keptFromWalk[i].z, kept[i].z) << i;

    // One refused shown-layer filter: every point's is tried in turn, and the read fails only where the point lies
    // on a shown layer of this story, never by dropping that point from the terrain.
    const int32_t calls = 2 * 80;
    int refused = 0;
    int refusedAlone = 0;
    // The refusal moves 7 calls later on each pass, reaching across the walk's filter calls.
    for (int32_t pass = 0; pass < calls; pass += 7) {
        ASSERT_TRUE(host->FailCallAfter("Element_Filter", -1, APIERR_GENERAL, pass, 1));
        QV_List<API_Coord3D> s, a;
        const bool read = ReadTerrainPointSets(s, a);
        // Cleared at once, so the next read is not refused by mistake.
        host->ClearFailures();
        refused += read ? 0 : 1;
        // A read that gets past a refusal must still return every point; it may fail, but it must
        // not come back short.
        if (read) {
            EXPECT_EQ(s.GetCount(), shown.GetCount()) << pass;
            EXPECT_EQ(a.GetCount(), anywhere.GetCount()) << pass;
        }
        // The same for the points read alone (and the constraint lines, read the same way).
        ASSERT_TRUE(host->FailCallAfter("Element_Filter", -1, APIERR_GENERAL, pass, 1));
        QV_List<API_Coord3D> alone;
        const bool readAlone = ReadTerrainPoints(alone);
        host->ClearFailures();
        refusedAlone += readAlone ? 0 : 1;
        if (readAlone) {
            EXPECT_EQ(alone.GetCount(), separately.GetCount()) << pass;
        }
    }
    // At least one position must make each read fail, so the refusal is not simply ignored.
    EXPECT_GT(refused, 0);
    EXPECT_GT(refusedAlone, 0);

    // One refused user-data read, at each hotspot in turn: whether or not that hotspot holds a point's record, the
    // walk fails rather than build the terrain without it. Past the last hotspot nothing is refused.
    for (int32_t pass = 0; pass <= 80; ++pass) {
        ASSERT_TRUE(host->FailCallAfter("Element_GetUserData", -1, APIERR_GENERAL, pass, 1));
        QV_List<API_Coord3D> s, a;
        const bool read = ReadTerrainPointSets(s, a);
        host->ClearFailures();
        // Only the last pass succeeds, so each of the 80 hotspots asks for its user data, whether
        // or not it holds a record.
        EXPECT_EQ(read, pass == 80) << pass;
        if (read) {
            EXPECT_EQ(a.GetCount(), anywhere.GetCount());
        }
    }
}

TEST_F(TerrainMeshTest, CreatedMeshCarriesTheRingLevelLinesSkirtAndRecord) {
    Db().SetStory(0, 10.0, "Ground");
    TerrainRecord r = Square();
    // The first two lines chain through (5,5). (5,5) is also a used level point; (15,15) is unused
    // and is stored as a lone level coordinate.
    r.breakLines.Insert(QV_Segment3D{{0, 0, 100}, {5, 5, 98.5}});
    r.breakLines.Insert(QV_Segment3D{{5, 5, 98.5}, {9, 9, 99}});
    r.breakLines.Insert(QV_Segment3D{{1, 9, 97}, {2, 9, 97}});
    r.levelPoints.Insert(API_Coord3D{5, 5, 98.5});
    r.levelPoints.Insert(API_Coord3D{15, 15, 96});
    r.used.Insert(true);
    r.used.Insert(false);
    r.contourPen = 12;
    API_Element mesh;
    API_ElementMemo memo;
    ASSERT_EQ(Command([&] { return CreateTerrainMesh(r, 2.0, mesh, memo, 0, 0) ? NoError : APIERR_GENERAL; }), NoError);

    API_Element stored = {};
    stored.header.guid = mesh.header.guid;
    ASSERT_EQ(ACAPI_Element_Get(&stored), NoError);
    EXPECT_EQ(stored.mesh.level, -12.0);
    EXPECT_EQ(stored.mesh.skirtLevel, 1.0 - 96.0);
    EXPECT_EQ(stored.mesh.pen, 12);
    // Six coordinates: the chained (0,0),(5,5),(9,9), the third line's two ends, and the free
    // point (15,15).
    EXPECT_EQ(stored.mesh.levelLines.nCoords, 6);
    EXPECT_EQ(stored.mesh.levelLines.nSubLines, 3);
    API_ElementMemo got = {};
    ASSERT_EQ(ACAPI_Element_GetMemo(mesh.header.guid, &got), NoError);
    // The ring's four corners are numbered 1 to 4, and the closing entry repeats 1.
    const uint32_t ids[] = {4, 1, 2, 3, 4, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ((*got.vertexIDs)[i], ids[i]);
    EXPECT_EQ((*got.pends)[1], 5);
    // meshPolyZ counts from 1, so entry 3 is corner (20,20) at height 102.
    EXPECT_EQ((*got.meshPolyZ)[3], 102);
    const int32_t ends[] = {3, 5, 6};
    // Cumulative ends: 3 for the chained line, 5 after the two-point line, 6 after the lone point.
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*got.meshLevelEnds)[i], ends[i]);
    // Level coordinates are numbered from 0 in the order they are stored.
    for (int i = 0; i < 6; ++i) EXPECT_EQ((*got.meshLevelCoords)[i].vertexID, i);
    EXPECT_EQ((*got.meshLevelCoords)[5].c.z, 96);
    ASSERT_NE(got.elemInfoString, nullptr);
    EXPECT_EQ(got.elemInfoString->ToUtf8(), "TERRAIN");
    // The handles come from the host and are released here.
    ACAPI_DisposeElemMemoHdls(&got);

    ElemDescriptor d;
    // The created mesh carries a terrain-kind record as well as its geometry.
    ASSERT_TRUE(ElemUserData_ReadFromElement(d, ElemKind_Terrain, stored.header, false));
    std::vector<TerrainMeshes::Triangle> top;
    ASSERT_TRUE(TerrainMeshes::TopTriangles(stored, &top));
    EXPECT_GE(top.size(), 6u);
}

TEST_F(TerrainMeshTest, NoStoryAtTheCurrentIndexCreatesNothing) {
    // The story query fails: the current index is unknown and no story level can be matched to it.
    ASSERT_TRUE(host->FailCall("Environment", -1, APIERR_GENERAL));
    TerrainRecord r = Square();
    API_Element mesh;
    API_ElementMemo memo;
    bool made = true;
    // The command's own result is ignored; made holds what the creation reported.
    Command([&] {
        made = CreateTerrainMesh(r, 0.0, mesh, memo, 0, 0);
        return NoError;
    });
    EXPECT_FALSE(made);
    GS::Array<API_Guid> meshes;
    // Nothing is left behind, not even a mesh without its memo.
    ASSERT_EQ(ACAPI_Element_GetElemList(API_MeshID, &meshes), NoError);
    EXPECT_EQ(meshes.GetSize(), 0u);
}

TEST_F(TerrainMeshTest, HostRefusesAMemoThatDoesNotHoldTogether) {
    const TerrainRecord r = Square();
    // Each attempt builds a fresh memo with one break line, applies a single spoil and returns the
    // host's answer. Because the baseline is accepted, any refusal comes from that one change.
    const auto attempt = [&](const std::function<void(API_Element&, API_ElementMemo&)>& spoil) {
        API_Element mesh = {};
        mesh.header.typeID = API_MeshID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&mesh, nullptr), NoError);
        API_ElementMemo memo;
        TerrainRecord withLine = r;
        withLine.breakLines.Insert(QV_Segment3D{{1, 1, 1}, {2, 2, 2}});
        EXPECT_TRUE(FillTerrainMeshMemo(withLine, 0, 0, mesh, memo));
        spoil(mesh, memo);
        const GSErrCode err = Command([&] { return ACAPI_Element_Create(&mesh, &memo); });
        // Released whether the host accepted the memo or not.
        ACAPI_DisposeElemMemoHdls(&memo);
        return err;
    };
    EXPECT_EQ(attempt([](API_Element&, API_ElementMemo&) {}), NoError);
    // The closing entry no longer repeats corner 1's number.
    EXPECT_EQ(attempt([](API_Element&, API_ElementMemo& m) { (*m.vertexIDs)[5] = 5; }), APIERR_BADPOLY);
    EXPECT_EQ(attempt([](API_Element&, API_ElementMemo& m) { (*m.vertexIDs)[0] = 9; }), APIERR_BADPOLY);
    // The only level line has two coordinates, so an end of 3 runs past them.
    EXPECT_EQ(attempt([](API_Element&, API_ElementMemo& m) { (*m.meshLevelEnds)[0] = 3; }), APIERR_BADPOLY);
    EXPECT_EQ(attempt([](API_Element&, API_ElementMemo& m) { (*m.meshPolyZ)[2] = MissingHeight; }), APIERR_BADPOLY);
    EXPECT_EQ(attempt([](API_Element& e, API_ElementMemo&) { e.mesh.level = -1.79769313486231e308; }), APIERR_BADPOLY);
    // The count claims two level lines while the memo holds one.
    EXPECT_EQ(attempt([](API_Element& e, API_ElementMemo&) { e.mesh.levelLines.nSubLines = 2; }), APIERR_BADPOLY);
}

TEST_F(TerrainMeshTest, GarbledMemosAreRefusedOrGiveASurface) {
    std::mt19937 rng(99);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 200; ++round) {
        TerrainRecord r = Square();
        // Two chained lines and a free point give two level-line ends, which case 4 picks from.
        r.breakLines.Insert(QV_Segment3D{{2, 2, 100}, {8, 8, 101}});
        r.breakLines.Insert(QV_Segment3D{{8, 8, 101}, {12, 3, 99}});
        r.levelPoints.Insert(API_Coord3D{15, 15, 98});
        r.used.Insert(false);
        API_Element mesh = {};
        mesh.header.typeID = API_MeshID;
        ASSERT_EQ(ACAPI_Element_GetDefaults(&mesh, nullptr), NoError);
        API_ElementMemo memo;
        ASSERT_TRUE(FillTerrainMeshMemo(r, 0, 0, mesh, memo));
        // One to three garbled numbers: counts, vertex numbers, level ends, heights.
        const int spoils = 1 + int(rng() % 3);
        for (int k = 0; k < spoils; ++k) {
            // Values near the real counts and indices, plus ones far beyond, to probe both
            // off-by-one and overflow checks.
            const int32_t big[] = {-1, 0, 1, 2, 3, 5, 6, 7, 1 << 20, INT32_MAX};
            const int32_t v = big[rng() % 10];
            switch (rng() % 7) {
                case 0: mesh.mesh.poly.nCoords = v; break;
                case 1: mesh.mesh.levelLines.nCoords = v; break;
                case 2: mesh.mesh.levelLines.nSubLines = v; break;
                // Indices 0 to 5 cover the ring's six vertexIDs entries.
                case 3: (*memo.vertexIDs)[rng() % 6] = uint32_t(v); break;
                case 4: (*memo.meshLevelEnds)[rng() % 2] = v; break;
                // Indices 1 to 5 cover the five ring heights, which count from 1.
                case 5: (*memo.meshPolyZ)[1 + rng() % 5] = rng() % 2 ? NAN : MissingHeight; break;
                default: (*memo.pends)[1] = v; break;
            }
        }
        // Created from a copy, so the spoiled element stays as it was built.
        API_Element made = mesh;
        const GSErrCode err = Command([&] { return ACAPI_Element_Create(&made, &memo); });
        ACAPI_DisposeElemMemoHdls(&memo);
        if (err != NoError) {
            ++refused;
            continue;
        }
        ++accepted;
        std::vector<TerrainMeshes::Triangle> top;
        // A mesh the host accepts must still triangulate, with finite heights at every vertex.
        EXPECT_TRUE(TerrainMeshes::TopTriangles(made, &top)) << round;
        for (const TerrainMeshes::Triangle& t : top)
            for (const API_Coord3D& p : t.p) ASSERT_TRUE(std::isfinite(p.z)) << round;
    }
    // More than half of the 200 rounds must be refused.
    EXPECT_GT(refused, 100);
    EXPECT_GT(accepted, 0);  // some garbling leaves a mesh that still holds together
}

TEST_F(TerrainMeshTest, OnADoubledVertexTheOutlineThenTheLevelPointHeightWins) {
    API_Element mesh;
    ASSERT_EQ(Command([&] {
                  // Corner (0,0) at 10 shares its place with level point (0,0,50), and level point
                  // (10,10,7) shares its place with the line's start (10,10,5).
                  return TerrainMeshes::PlaceMesh({{0, 0, 10}, {20, 0, 10}, {20, 20, 10}, {0, 20, 10}},
                                                  {{0, 0, 50}, {10, 10, 7}}, {{{10, 10, 5}, {15, 12, 5}}}, &mesh);
              }),
              NoError);
    std::vector<TerrainMeshes::Triangle> top;
    ASSERT_TRUE(TerrainMeshes::TopTriangles(mesh, &top));
    // The counts show that both places really are triangle vertices, so the height checks are not
    // passing vacuously.
    int corner = 0, inner = 0;
    for (const TerrainMeshes::Triangle& t : top)
        for (const API_Coord3D& p : t.p) {
            if (p.x == 0 && p.y == 0) {
                EXPECT_EQ(p.z, 10.0);
                ++corner;
            }
            if (p.x == 10 && p.y == 10) {
                EXPECT_EQ(p.z, 7.0);
                ++inner;
            }
        }
    EXPECT_GT(corner, 0);
    EXPECT_GT(inner, 0);
}

}  // namespace terrain_mesh_build_test
