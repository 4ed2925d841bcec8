// The basin outline chosen among traced level polygons (nearest polygon, touching pieces united, exact vertices)
// and the basin level split over its two parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "earthworks/BasinLevel.hpp"
#include "earthworks/BasinOutline.hpp"

namespace basin_outline_test {

using Ring = std::vector<API_Coord>;

// Appends a polygon record as the host draws it: each contour closed by repeating its first point.
void AddPolygon(QV_Explode& x, const std::vector<Ring>& contours) {
    // The record stores offsets into the shared coordinate and end lists, so several polygons can
    // be appended to one QV_Explode.
    QV_Explode_Poly rec{};
    rec.primCode = QV_ExplodeCode_Polygon;
    rec.firstCoord = x.polyCoords.GetCount();
    rec.firstEnd = x.polyEnds.GetCount();
    int32_t n = 0;
    for (const Ring& r : contours) {
        // n also counts the repeated closing point, and polyEnds holds running counts within this
        // polygon; a square with one square hole gives ends 5 and 10.
        for (const API_Coord& p : r) x.polyCoords.Insert(p), ++n;
        x.polyCoords.Insert(r.front()), ++n;
        x.polyEnds.Insert(n);
    }
    rec.prim.nCoords = n;
    rec.prim.nSubPolys = static_cast<int32_t>(contours.size());
    x.polygons.Insert(rec);
}

// The four corners are listed counterclockwise from (x0, y0) when x1 > x0 and y1 > y0, without
// repeating the first one.
Ring Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Signed areas of the outline's contours added up, and its vertex box.
double Area(const QV_List<QV_CoordLong>& outline) {
    double sum = 0.0;
    int32_t start = 0;
    for (int32_t i = 0; i < outline.GetCount(); ++i) {
        if (outline[i].code != QV_CodeContourEnd) continue;
        double a = 0.0;
        // The vertex carrying the contour end repeats the contour's first point, so the pairs k,
        // k+1 up to i close the ring. Each contour's area is taken as absolute, so a hole adds to
        // the total: a 10 by 10 square with a 2 by 2 hole gives 104.
        for (int32_t k = start; k < i; ++k) a += outline[k].x * outline[k + 1].y - outline[k + 1].x * outline[k].y;
        sum += std::fabs(a) / 2;
        start = i + 1;
    }
    return sum;
}

TEST(BasinOutline, FanPiecesOfTheLevelSquareUniteToTheExactSquare) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> pos(-500.0, 500.0), size(0.5, 80.0);
    for (int run = 0; run < 60; ++run) {
        const double x0 = pos(rng), y0 = pos(rng), s = size(rng);
        const API_Coord c{x0 + s / 2, y0 + s / 2};
        // Four triangles share the square's centre c; each has one side of the square as its base.
        std::vector<Ring> pieces = {{{x0, y0}, {x0 + s, y0}, c},
                                    {{x0 + s, y0}, {x0 + s, y0 + s}, c},
                                    {{x0 + s, y0 + s}, {x0, y0 + s}, c},
                                    {{x0, y0 + s}, {x0, y0}, c}};
        std::shuffle(pieces.begin(), pieces.end(), rng);
        QV_Explode x;
        AddPolygon(x, {Box(x0 + 3 * s, y0, x0 + 4 * s, y0 + s)});  // another hollow, farther away
        for (const Ring& r : pieces) AddPolygon(x, {r});
        QV_List<QV_CoordLong> outline;
        // The picked point lies inside the bottom triangle, a quarter of the side above the bottom
        // edge.
        ASSERT_TRUE(Basin::ChooseOutline(x, {x0 + s / 2, y0 + s / 4}, outline)) << run;
        EXPECT_NEAR(Area(outline), s * s, 1e-6 * s * s) << run;
        int32_t corners = 0;
        for (int32_t i = 0; i < outline.GetCount(); ++i) {
            const double dx = std::min(std::fabs(outline[i].x - x0), std::fabs(outline[i].x - x0 - s));
            const double dy = std::min(std::fabs(outline[i].y - y0), std::fabs(outline[i].y - y0 - s));
            // The fan centre c would fail this check, so the united outline must not keep it.
            EXPECT_TRUE(dx < 1e-6 || dy < 1e-6) << run << " vertex off the square's boundary";
            corners += dx < 1e-6 && dy < 1e-6;
        }
        EXPECT_GE(corners, 4) << run;
        EXPECT_EQ(outline[outline.GetCount() - 1].code, QV_CodeContourEnd);
    }
}

TEST(BasinOutline, NearestPolygonWinsTiesGoFirstAndIslandsStayOut) {
    QV_Explode x;
    AddPolygon(x, {Box(0, 0, 10, 10)});
    AddPolygon(x, {Box(20, 0, 30, 10)});
    QV_List<QV_CoordLong> outline;
    ASSERT_TRUE(Basin::ChooseOutline(x, {15, 5}, outline));  // 5 from each
    EXPECT_NEAR(Area(outline), 100.0, 1e-9);
    // The point is 5 from both squares; the tie goes to the first one added, the one with x ≤ 10.
    for (int32_t i = 0; i < outline.GetCount(); ++i) EXPECT_LE(outline[i].x, 10.0 + 1e-9);
    // (26, 4) lies inside the second square, 4 from its left and bottom edges, and nearer to it
    // than to the first.
    ASSERT_TRUE(Basin::ChooseOutline(x, {26, 4}, outline));
    for (int32_t i = 0; i < outline.GetCount(); ++i) EXPECT_GE(outline[i].x, 20.0 - 1e-9);

    QV_Explode nested;
    AddPolygon(nested, {Box(0, 0, 100, 100)});
    AddPolygon(nested, {Box(40, 40, 60, 60)});
    // The point is 5 from the outer square's edge and 35 from the inner one; an area of 10000
    // rather than 10400 shows the inner square was not added as a contour.
    ASSERT_TRUE(Basin::ChooseOutline(nested, {5, 50}, outline));
    EXPECT_NEAR(Area(outline), 10000.0, 1e-6);
}

TEST(BasinOutline, NoFootOnAnyEdgeGivesNoOutline) {
    QV_Explode x;
    AddPolygon(x, {Box(0, 0, 10, 10)});
    AddPolygon(x, {Box(20, 0, 30, 10)});
    QV_List<QV_CoordLong> outline;
    outline.Insert(QV_CoordLong{1, 2, 0});
    // (-5, -5) lies beyond both squares' corners, off the end of every edge.
    EXPECT_FALSE(Basin::ChooseOutline(x, {-5, -5}, outline));
    // On failure, the entry placed in the outline beforehand is gone.
    EXPECT_EQ(outline.GetCount(), 0);
    QV_Explode none;
    EXPECT_FALSE(Basin::ChooseOutline(none, {0, 0}, outline));
}

TEST(BasinOutline, OnePolygonKeepsItsContoursEachEndingInMinusOne) {
    QV_Explode x;
    AddPolygon(x, {Box(0, 0, 10, 10), Box(4, 4, 6, 6)});
    QV_List<QV_CoordLong> outline;
    // Only one polygon, so even a point far away picks it.
    ASSERT_TRUE(Basin::ChooseOutline(x, {1000, 1000}, outline));  // one polygon needs no distance
    // Each closed contour gives 5 vertices: the end codes fall on indices 4 and 9, and the last
    // vertex repeats the hole's first corner (4, 4).
    ASSERT_EQ(outline.GetCount(), 10);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(outline[i].code, (i == 4 || i == 9) ? QV_CodeContourEnd : 0) << i;
    EXPECT_DOUBLE_EQ(outline[9].x, 4.0);
}

TEST(BasinOutline, UpdateTakesTheFirstTracedPolygonMeetingOrInsideTheStoredOne) {
    QV_List<QV_CoordLong> stored;
    // The stored outline uses the same layout the tracer produces: four corners, then a (0, 0)
    // vertex with the end code closing the ring.
    for (const API_Coord& p : Box(0, 0, 10, 10)) stored.Insert(QV_CoordLong{p.x, p.y, 0});
    stored.Insert(QV_CoordLong{0, 0, QV_CodeContourEnd});

    QV_Explode x;
    AddPolygon(x, {Box(50, 50, 60, 60)});
    AddPolygon(x, {Box(2, 2, 8, 8)});    // shrunk inside
    AddPolygon(x, {Box(5, 5, 12, 12)});  // crossing, but later
    QV_List<QV_CoordLong> outline;
    ASSERT_TRUE(Basin::ChooseUpdatedOutline(stored, x, outline));
    // An area of 36 is the 6 by 6 square inside, not the later crossing one.
    EXPECT_NEAR(Area(outline), 36.0, 1e-9);

    QV_Explode apart;
    AddPolygon(apart, {Box(50, 50, 60, 60)});
    EXPECT_FALSE(Basin::ChooseUpdatedOutline(stored, apart, outline));
    // When no traced polygon meets the stored one, the outline is left empty.
    EXPECT_EQ(outline.GetCount(), 0);
}

TEST(BasinOutline, GarbledRecordsAreRefusedWithoutReadingPastTheLists) {
    QV_Explode x;
    AddPolygon(x, {Box(0, 0, 10, 10)});
    AddPolygon(x, {Box(20, 0, 30, 10)});
    QV_List<QV_CoordLong> outline;
    // Both a huge and a negative count are refused for nCoords and for nSubPolys; each is put back
    // to a valid 5 or 1 before the next field is garbled.
    for (int32_t bad : {1 << 30, -3}) {
        x.polygons[1].prim.nCoords = bad;
        EXPECT_FALSE(Basin::PolygonPrimitiveToOutline(1, x, outline));
        x.polygons[1].prim.nCoords = 5;
        x.polygons[1].prim.nSubPolys = bad;
        EXPECT_FALSE(Basin::PolygonPrimitiveToOutline(1, x, outline));
        x.polygons[1].prim.nSubPolys = 1;
    }
    // polyEnds[1] belongs to the second polygon, whose end should be 5.
    x.polyEnds[1] = 99;  // a contour end past the polygon's points
    EXPECT_FALSE(Basin::PolygonPrimitiveToOutline(1, x, outline));
    // Index 7 is past the two polygons that exist.
    EXPECT_FALSE(Basin::PolygonPrimitiveToOutline(7, x, outline));
    EXPECT_EQ(outline.GetCount(), 0);
    // The second polygon stays garbled; (5, -1) lies 1 below the first square's bottom edge, and
    // that square is still chosen.
    EXPECT_TRUE(Basin::ChooseOutline(x, {5, -1}, outline));  // the sound polygon is still chosen
}

TEST(BasinLevel, EachLevelLandsInOneParameterAndReadsBack) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> any(-50.0, 50.0);
    for (int i = 0; i < 500; ++i) {
        const double level = any(rng);
        const Basin::BasinLevelParams p = Basin::SplitLevel(level);
        // The split loses nothing: exactly one parameter carries the level, and the other is 0.
        EXPECT_EQ(p.zzyzx + p.negativeLevel, level);
        // Levels at or below -1e-7 go entirely to negativeLevel; any other level goes to zzyzx,
        // which never drops below -1e-7.
        EXPECT_TRUE(level <= -1e-7 ? p.zzyzx == 0.0 : p.negativeLevel == 0.0) << level;
        EXPECT_GE(p.zzyzx, -1e-7);
    }
    EXPECT_EQ(Basin::SplitLevel(-0.5).zzyzx, 0.0);
    EXPECT_EQ(Basin::SplitLevel(-0.5).negativeLevel, -0.5);
    EXPECT_EQ(Basin::SplitLevel(0.0).zzyzx, 0.0);
    EXPECT_EQ(Basin::SplitLevel(0.0).negativeLevel, 0.0);
    // -1e-7 is at the threshold and counts as negative, while -0.9e-7 is above it and stays in
    // zzyzx.
    EXPECT_EQ(Basin::SplitLevel(-1e-7).negativeLevel, -1e-7);
    EXPECT_EQ(Basin::SplitLevel(-0.9e-7).zzyzx, -0.9e-7);
}

}  // namespace basin_outline_test
