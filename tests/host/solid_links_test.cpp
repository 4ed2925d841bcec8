// Solid links, element information texts and polygon input through the module's wrappers, and the script
// commands of clicks, edits and links.
#include "ProjectHost.hpp"
#include "script/ScriptRunner.hpp"

#include <sstream>

namespace solid_links_test {

class SolidLinksTest : public ProjectHostTest {
protected:
    // Places a closed three-corner slab named `name` and returns its guid. A failed placement is
    // only flagged by the EXPECT, and the zeroed guid is then returned.
    API_Guid Slab(const std::string& name) {
        API_Guid g = {};
        EXPECT_EQ(Db().PlacePolygonElement(API_SlabID, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, 1, name, &g), NoError);
        return g;
    }
    // Creates the link inside `Command`, which gives the undo scope that creation needs. The last
    // argument, 1, is the flag value that `GetFlags` reads back later.
    GSErrCode Link(const API_Guid& t, const API_Guid& o, uint32_t op) {
        return Command([&] { return ACAPI_Element_SolidLink_Create(t, o, op, 1); });
    }
};

TEST_F(SolidLinksTest, MadeListedAndRemoved) {
    const API_Guid mesh = PlaceMesh("M");
    const API_Guid cut = PlaceObject(API_ObjectID, libA, "cut");
    const API_Guid fill = PlaceObject(API_ObjectID, libA, "fill");
    // Without `Command` there is no undo scope, so creation is refused before anything else is
    // checked.
    EXPECT_EQ(ACAPI_Element_SolidLink_Create(mesh, cut, APISolid_SubtractUpwards, 1), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(Link(mesh, cut, APISolid_SubtractUpwards), NoError);
    ASSERT_EQ(Link(mesh, fill, APISolid_Add), NoError);
    // The same link again, or the reverse one: "exists already".
    EXPECT_EQ(Link(mesh, cut, APISolid_SubtractUpwards), APIERR_LINKEXIST);
    // The reverse pair with the opposite direction counts as the same link and is refused as
    // already existing.
    EXPECT_EQ(Link(cut, mesh, APISolid_SubtractDownwards), APIERR_LINKEXIST);
    EXPECT_EQ(int32_t(APIERR_LINKEXIST), int32_t(0x810600DEu));

    GS::Array<API_Guid> ops;
    // Operators come back in creation order: `cut` first, then `fill`.
    ASSERT_EQ(ACAPI_Element_SolidLink_GetOperators(mesh, &ops), NoError);
    ASSERT_EQ(ops.GetSize(), 2u);
    EXPECT_EQ(ops[0], cut);
    EXPECT_EQ(ops[1], fill);
    GS::Array<API_Guid> targets;
    ASSERT_EQ(ACAPI_Element_SolidLink_GetTargets(fill, &targets), NoError);
    ASSERT_EQ(targets.GetSize(), 1u);
    EXPECT_EQ(targets[0], mesh);
    // `cut` is only an operator and has no operators of its own. The call fails and also empties
    // `ops`, which held two entries before.
    EXPECT_EQ(ACAPI_Element_SolidLink_GetOperators(cut, &ops), APIERR_GENERAL);  // none: 0x81060001
    EXPECT_EQ(ops.GetSize(), 0u);

    // `sub` starts at 99 so that the check below proves `GetTime` wrote 0 into it. The next call
    // passes nullptr for it, so that output is optional.
    uint32_t t1 = 0, t2 = 0, sub = 99, op = 0, flags = 0;
    ASSERT_EQ(ACAPI_Element_SolidLink_GetTime(mesh, cut, &t1, &sub), NoError);
    ASSERT_EQ(ACAPI_Element_SolidLink_GetTime(mesh, fill, &t2, nullptr), NoError);
    // Link times grow with creation order.
    EXPECT_LT(t1, t2);
    EXPECT_EQ(sub, 0u);
    ASSERT_EQ(ACAPI_Element_SolidLink_GetOperation(mesh, fill, &op), NoError);
    EXPECT_EQ(op, APISolid_Add);
    ASSERT_EQ(ACAPI_Element_SolidLink_GetFlags(mesh, cut, &flags), NoError);
    EXPECT_EQ(flags, 1u);
    // Lookup by pair is directional: (cut, mesh) is not found, although creating it was refused as
    // existing.
    EXPECT_EQ(ACAPI_Element_SolidLink_GetOperation(cut, mesh, &op), APIERR_LINKNOTEXIST);

    ASSERT_EQ(Command([&] { return ACAPI_Element_SolidLink_Remove(mesh, cut); }), NoError);
    // A second removal of the same link finds nothing.
    EXPECT_EQ(Command([&] { return ACAPI_Element_SolidLink_Remove(mesh, cut); }), APIERR_LINKNOTEXIST);
    // Undo brings the link back; a later link still gets a later time.
    ASSERT_TRUE(Db().Undo());
    ASSERT_NE(Db().FindSolidLink(mesh, cut), nullptr);
    // Undo does not wind back the time counter. The newest link, at the back of the list, is timed
    // after `t2`.
    ASSERT_EQ(Link(Slab("S"), mesh, APISolid_SubtractDownwards), NoError);
    EXPECT_GT(Db().SolidLinks().back().time, t2);
}

TEST_F(SolidLinksTest, RefusedPairsAndDeletedPartners) {
    const API_Guid mesh = PlaceMesh("M");
    const API_Guid fillElem = PlaceFill("F");
    const API_Guid slab = Slab("S");
    // The fill is a drawing element, so its type is refused before any other check.
    EXPECT_EQ(Link(mesh, fillElem, APISolid_SubtractDownwards), APIERR_BADELEMTYPE);  // a drawing element
    // A self-link and an unknown operation selector both fail as bad parameters. A null guid fails
    // as a bad ID.
    EXPECT_EQ(Link(mesh, mesh, APISolid_SubtractDownwards), APIERR_BADPARS);
    EXPECT_EQ(Link(mesh, slab, API_Selector("SXXX")), APIERR_BADPARS);
    EXPECT_EQ(Link(mesh, APINULLGuid, APISolid_Add), APIERR_BADID);
    ASSERT_EQ(Link(mesh, slab, APISolid_SubtractDownwards), NoError);
    // Deleting the slab also drops its link, so the list ends up empty.
    ASSERT_EQ(Command([&] {
                  GS::Array<API_Guid> g;
                  g.Push(slab);
                  return ACAPI_Element_Delete(g);
              }),
              NoError);
    EXPECT_TRUE(Db().SolidLinks().empty());
}

TEST_F(SolidLinksTest, ElementInformationText) {
    const API_Guid fill = PlaceFill("F");
    GS::UniString text("old");
    // `text` is preset to "old" to show that an element without an information text clears it to
    // empty. `const_cast` only meets the non-const parameter.
    ASSERT_EQ(ACAPI_Database(APIDb_GetElementInfoStringID, const_cast<API_Guid*>(&fill), &text), NoError);
    EXPECT_TRUE(text.IsEmpty());
    // Writes the stored memo directly, outside any command, so the next read sees the new text.
    Db().FindMutable(fill)->memo.Mutable().elemInfoString = u"VY30 Slab";
    ASSERT_EQ(ACAPI_Database(APIDb_GetElementInfoStringID, const_cast<API_Guid*>(&fill), &text), NoError);
    EXPECT_EQ(text.ToUtf8(), "VY30 Slab");
    API_Guid none = APINULLGuid;
    EXPECT_EQ(ACAPI_Database(APIDb_GetElementInfoStringID, &none, &text), APIERR_BADID);
}

// Four coordinates are returned: the start, (4,0), (4,3) and the repeated start that closes the
// polygon. The indices run from 1, so the closing point is at index 4.
TEST_F(SolidLinksTest, PolygonInputFromClicks) {
    InteractiveInput& in = host->Input();
    API_GetPolyType rec = {};
    rec.method = APIPolyInput_Polygon;
    rec.startCoord = {0, 0, 0};
    in.QueuePoint(4, 0);
    in.QueuePoint(4, 0);  // a double click adds nothing
    // `Done` after a single distinct point does not end polygon input, so the clicks that follow
    // are still taken.
    in.QueueDone();       // too early: the input goes on
    in.QueuePoint(4, 3);
    in.QueuePoint(0, 0);  // back on the start: closed
    API_RubberLineInputProc* none = nullptr;
    ASSERT_EQ(ACAPI_Interface(APIIo_GetPolyID, &rec, &none), NoError);
    ASSERT_EQ(rec.nCoords, 4);
    EXPECT_EQ((*rec.coords)[3].y, 3.0);
    EXPECT_EQ((*rec.coords)[4].x, 0.0);  // repeats the first
    EXPECT_EQ(rec.nArcs, 0);
    // The call allocates the coordinate, height and arc handles. Each is cast to a plain handle
    // and freed here.
    GSHandle h = reinterpret_cast<GSHandle>(rec.coords);
    BMKillHandle(&h);
    h = reinterpret_cast<GSHandle>(rec.zCoords);
    BMKillHandle(&h);
    h = reinterpret_cast<GSHandle>(rec.parcs);
    BMKillHandle(&h);

    API_GetPolyType open = {};
    open.method = APIPolyInput_Polyline;
    in.QueuePoint(1, 1);
    in.QueueCancel();
    // A cancelled input returns `APIERR_CANCEL` with no coordinates and no handle to free.
    EXPECT_EQ(ACAPI_Interface(APIIo_GetPolyID, &open), APIERR_CANCEL);
    EXPECT_EQ(open.nCoords, 0);
    EXPECT_EQ(open.coords, nullptr);
}

TEST_F(SolidLinksTest, ScriptCommandsDriveClicksEditsAndLinks) {
    std::ostringstream out;
    ScriptRunner runner(*host, out);
    // Nothing in the script asks for a point, so the three queued clicks stay pending, as the
    // clicks-left check confirms. The copy brings the count to 4, the delete to 3, and the undo
    // back to 4.
    const bool ok = runner.RunText("place mesh T \"0,0,0 10,0,0 10,10,0\"\n"
                                   "place fill F \"0,0 2,0 2,2\"\n"
                                   "place line L \"0,0 1,1\"\n"
                                   "click 1 2 F 3\n"
                                   "click cancel\n"
                                   "click done\n"
                                   "expect clicks-left 3\n"
                                   "move L 1 1\n"
                                   "expect element L /record/begC/0 1\n"
                                   "rotate F 0 0 90\n"
                                   "copy F G 5 0\n"
                                   "expect elements 4\n"
                                   "change G id \"west\"\n"
                                   "change L pen 4\n"
                                   "delete G\n"
                                   "expect elements 3\n"
                                   "expect events 0\n"
                                   "expect solid-links 0\n"
                                   "undo\n"
                                   "expect elements 4\n",
                                   "test");
    // No input took the three clicks: the run fails on them alone, naming their lines, and drops them.
    EXPECT_FALSE(ok);
    // Every expect passes. The one failure is the leftover clicks, reported once at the end.
    EXPECT_EQ(runner.Failures(), 1) << out.str();
    EXPECT_NE(out.str().find("3 queued clicks no input took by the end of the script:\n    line 4: click 1 2 F 3\n"
                             "    line 5: click cancel\n    line 6: click done\n"),
              std::string::npos)
        << out.str();
    // The unused clicks are cleared after the run and do not carry into a later one.
    EXPECT_EQ(host->Input().PendingClicks(), 0u);
}

TEST_F(SolidLinksTest, ScriptChangesParametersAndChecksInputs) {
    PlaceObject(API_ObjectID, libA, "O");
    std::ostringstream out;
    ScriptRunner runner(*host, out);
    // Runs a parameter change, mirror, elevate and resize on one object. The record and parameter
    // checks then read the results, and no input, rubber line or observer may have been used.
    const bool ok = runner.RunText("change O param A 2.5\n"
                                   "change O param operatore cut\n"
                                   "expect element O /parameters/0/value 2.5\n"
                                   "mirror O 0 0 0 1\n"
                                   "elevate O 1.5\n"
                                   "resize O 0 0 2\n"
                                   "expect element O /record/level 1.5\n"
                                   "expect element O /record/xRatio 2\n"
                                   "expect inputs 0\n"
                                   "expect rubber-lines 0\n"
                                   "expect observed O no\n",
                                   "test");
    EXPECT_TRUE(ok) << out.str();
    std::ostringstream bad;
    ScriptRunner refused(*host, bad);
    // `nodi` is an array parameter, so a single value is refused and the output says why.
    EXPECT_FALSE(refused.RunText("change O param nodi 3\n", "test"));  // an array
    EXPECT_NE(bad.str().find("is an array"), std::string::npos) << bad.str();
}

}  // namespace solid_links_test
