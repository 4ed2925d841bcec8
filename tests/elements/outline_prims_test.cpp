// Outline primitives of a fill, the side tests of the picking, the two-click picking itself and the split of the
// ring into two edge chains.
#include "ProjectHost.hpp"

#include "elements/OutlinePrims.hpp"

#include "DGDriver.hpp"

namespace outline_prims_test {

// Each test places a fresh hatch and builds its fill primitives and closing codes before picking
// sides.
class OutlinePrimsTest : public ProjectHostTest {
protected:
    // A rectangle fill 0..10 x 0..4 (counter-clockwise), with a repeated vertex when asked.
    void PickRectangle(BaseCls& cls, bool repeated = false) {
        std::vector<API_Coord3D> pts = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};
        // Repeats the corner (10, 0) right after itself, giving two equal vertices in a row.
        if (repeated) pts.insert(pts.begin() + 2, {10, 0, 0});
        API_Guid g = {};
        ASSERT_EQ(Db().PlacePolygonElement(API_HatchID, pts, true, 1, "outline", &g), NoError);
        // The pick head is taken from the placed record, and BuildPrimitives reads the outline
        // from it.
        cls.pickHead = Db().Find(g)->record.Head();
        ASSERT_TRUE(cls.BuildPrimitives(BaseCls::PrimitiveOptions().FillPrims().CloseCodes()));
    }
};

TEST_F(OutlinePrimsTest, ARectangleGivesFourSidesAndARepeatedVertexNoEmptyOne) {
    BaseRSWCls cls;
    PickRectangle(cls, true);
    // The repeated corner gives no extra side, so there are still four segments and four
    // primitives.
    ASSERT_EQ(cls.segments.GetCount(), 4);
    ASSERT_EQ(cls.prims.GetCount(), 4);
    EXPECT_EQ(cls.points2D.GetCount(), 5);  // start, three corners (the repeat skipped), back at the start
    for (int32_t i = 0; i < cls.prims.GetCount(); ++i) {
        EXPECT_EQ(cls.prims[i].isLine, 1);
        // No primitive has its begin equal to its end.
        EXPECT_FALSE(cls.prims[i].begin.x == cls.prims[i].end.x && cls.prims[i].begin.y == cls.prims[i].end.y);
    }
    // Counter-clockwise ring: the prims run against the drawing order.
    EXPECT_EQ(cls.prims[0].begin.x, 0.0);
    EXPECT_EQ(cls.prims[0].begin.y, 0.0);
    // The first primitive runs from (0, 0) towards y 4, along the left side, against the order the
    // corners were drawn.
    EXPECT_EQ(cls.prims[0].end.y, 4.0);
}

TEST_F(OutlinePrimsTest, AClickOnAnEndPointBelongsToTheNextSide) {
    BaseRSWCls cls;
    PickRectangle(cls);
    int32_t side = 0;
    // Sides are numbered from 1 along the drawing order: (10, 0) ends side 1 and starts side 2,
    // and the click goes to side 2.
    EXPECT_TRUE(FindSegmentAtPoint(cls, {10, 0}, side));
    EXPECT_EQ(side, 2);
    EXPECT_TRUE(FindSegmentAtPoint(cls, {5, 0}, side));
    EXPECT_EQ(side, 1);
    EXPECT_TRUE(FindSegmentAtPoint(cls, {10, 3}, side));
    EXPECT_EQ(side, 2);
    // A point inside the fill but off its outline finds no side.
    EXPECT_FALSE(FindSegmentAtPoint(cls, {5, 1}, side));
    // (5, 0) lies only on side 1, so excluding side 1 leaves none.
    EXPECT_FALSE(FindOtherSegmentAtPoint(cls, {5, 0}, 1, side));
}

// Six clicks are queued. The first, on side 1, is kept; the next four are refused with a message
// each; and the last, on side 3, ends the picking.
TEST_F(OutlinePrimsTest, PickingRefusesAdjacentAndEqualSidesAndSplitsTheRing) {
    BaseRSWCls cls;
    PickRectangle(cls);
    DGDriver::ClearQueueAndLog();
    auto& input = host->Input();
    input.QueuePoint(5, 0);   // side 1
    input.QueuePoint(5, 1);   // off the outline: 23
    input.QueuePoint(5, 0);   // the same side: 22
    input.QueuePoint(10, 2);  // adjacent: 24
    input.QueuePoint(0, 2);   // adjacent: 24
    input.QueuePoint(5, 4);   // side 3
    ASSERT_TRUE(BaseCls::InputPolygonStep(cls));
    const std::string log = DGDriver::LogText();
    EXPECT_NE(log.find("You must click on the selected fill."), std::string::npos);
    EXPECT_NE(log.find("different from the previous one"), std::string::npos);
    EXPECT_NE(log.find("not adjacent"), std::string::npos);
    // One log entry per refused click: off the fill, the same side, and two adjacent ones.
    EXPECT_EQ(DGDriver::Log().size(), 4u);
    ASSERT_GE(input.Inputs().size(), 2u);
    EXPECT_EQ(input.Inputs()[0].prompt, "Define the first side");
    EXPECT_EQ(input.Inputs()[1].prompt, "Define the last side");

    // Sides 1 and 3 are opposite, so the edges between them are side 2 at x 10 and side 4 at x 0.
    // Each becomes a chain of its two end points.
    ASSERT_TRUE(SplitRingAtSides(cls));
    ASSERT_EQ(cls.chainA.GetCount(), 2);
    ASSERT_EQ(cls.chainB.GetCount(), 2);
    // The sides between: x = 10 on one chain, x = 0 on the other.
    EXPECT_EQ(cls.chainA[0].x, cls.chainA[1].x);
    EXPECT_EQ(cls.chainB[0].x, cls.chainB[1].x);
    EXPECT_NE(cls.chainA[0].x, cls.chainB[0].x);
    EXPECT_EQ(cls.prims.GetCount(), 4);  // the primitives stay
}

TEST_F(OutlinePrimsTest, ACancelEndsThePickingAndBadSidesDoNotSplit) {
    BaseRSWCls cls;
    PickRectangle(cls);
    // A cancel at either side ends the picking as the user's; an input the host fails is told apart.
    bool inputFailed = true;
    host->Input().QueueCancel();
    EXPECT_FALSE(BaseCls::InputPolygonStep(cls, &inputFailed));
    EXPECT_FALSE(inputFailed);
    host->Input().QueuePoint(5, 0);
    host->Input().QueueCancel();
    EXPECT_FALSE(BaseCls::InputPolygonStep(cls, &inputFailed));
    EXPECT_FALSE(inputFailed);
    // A failing Interface call ends the picking with inputFailed set, which tells it apart from a
    // user's cancel.
    ASSERT_TRUE(host->FailCall("Interface", -1, APIERR_GENERAL));
    EXPECT_FALSE(BaseCls::InputPolygonStep(cls, &inputFailed));
    EXPECT_TRUE(inputFailed);
    host->ClearFailures();
    host->Input().QueuePoint(5, 0);
    host->Input().QueueCancel();
    // The out argument can be left off.
    EXPECT_FALSE(BaseCls::InputPolygonStep(cls));
    cls.firstSide = 1;
    // A split needs at least one side between the first and last on each chain. Adjacent sides, a
    // side past the fourth, and a side equal to the first are all refused, and chainA stays empty.
    cls.lastSide = 2;  // adjacent: no edge between them
    EXPECT_FALSE(SplitRingAtSides(cls));
    cls.lastSide = 9;
    EXPECT_FALSE(SplitRingAtSides(cls));
    cls.lastSide = 1;
    EXPECT_FALSE(SplitRingAtSides(cls));
    EXPECT_EQ(cls.chainA.GetCount(), 0);
}

TEST_F(OutlinePrimsTest, APickFillWithAnArcComesBackAsPrimitives) {
    BaseCls cls;
    PrimPoly line = {};
    line.isLine = 1;
    // A zero-initialised primitive has isLine 0, which marks it as an arc.
    PrimPoly arc = {};
    const PrimPoly sides[] = {
        [&] {
            PrimPoly p = line;
            p.begin = {0, 0};
            p.end = {10, 0};
            return p;
        }(),
        [&] {
            PrimPoly p = arc;
            p.begin = {10, 0};
            p.end = {10, 4};
            p.mid = {12, 2};
            return p;
        }(),
        [&] {
            PrimPoly p = line;
            p.begin = {10, 4};
            p.end = {0, 4};
            return p;
        }(),
        [&] {
            PrimPoly p = line;
            p.begin = {0, 4};
            p.end = {0, 0};
            return p;
        }(),
    };
    for (const PrimPoly& p : sides) cls.polyPrims.Insert(p);
    {
        ElementEvents::ModuleCall call(host->Events());
        // MakePickFill runs as the module's call in a command. It turns the four primitives into a
        // fill and reads them back.
        ASSERT_EQ(Command([&] { return MakePickFill(cls, 5) ? NoError : GSErrCode(-1); }), NoError);
    }
    // The temporary fill is gone afterwards: the pick head is null and the plan holds no hatch.
    EXPECT_TRUE(cls.pickHead.guid == APINULLGuid);
    GS::Array<API_Guid> fills;
    ASSERT_EQ(ACAPI_Element_GetElemList(API_HatchID, &fills), NoError);
    EXPECT_EQ(fills.GetSize(), 0u);
    ASSERT_EQ(cls.prims.GetCount(), 4);
    int32_t arcs = 0;
    for (int32_t i = 0; i < 4; ++i)
        if (cls.prims[i].isLine == 0) {
            ++arcs;
            EXPECT_NEAR(cls.prims[i].mid.x, 12.0, 1e-9);
            EXPECT_NEAR(cls.prims[i].mid.y, 2.0, 1e-9);
        }
    // One arc comes back, with its middle point at (12, 2) as given.
    EXPECT_EQ(arcs, 1);
}

}  // namespace outline_prims_test
