// The stand-in project database through its C++ interface: element changes and undoable commands, the 3D
// database, layers, selection, memos and user data, attributes, stories, databases and the JSON dump.
#include "MemoryDriver.hpp"
#include "project/ProjectDatabase.hpp"
#include "UniString.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace project_database_test {

// Test fixture shared by the database tests. Every test gets a fresh fixture, so `db` starts empty
// each time and nothing carries over between tests. The helpers wrap the multi-step calls the
// tests repeat, and they check the expected success codes along the way.
class ProjectDatabaseTest : public ::testing::Test {
protected:
    // A fill with a square outline; memo ready for CreateElement.
    static API_Element Fill(StoredMemo* memo, double size = 10.0) {
        // The record starts zeroed so that every field the test does not set keeps its zero value.
        // Layer 1 is the layer the other helpers also place elements on.
        API_Element e = {};
        e.header.typeID = API_HatchID;
        e.header.layer = 1;
        // The first three fields say 5 coordinates, 1 contour and 0 arcs, and they must agree with
        // the memo filled below.
        e.hatch.poly = {5, 1, 0, 0};
        // The memo holds six points for nCoords 5. Entry 0 is not part of the outline, and the
        // last point repeats the first to close the contour. With size 10 this traces (0,0),
        // (10,0), (10,10), (0,10) and back to (0,0).
        memo->coords = std::vector<API_Coord>{{0, 0}, {0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}};
        // The contour ends list opens with 0 and closes with nCoords. One contour therefore needs
        // two entries, and its last entry must equal nCoords.
        memo->pends = std::vector<int32_t>{0, 5};
        return e;
    }

    // Turns the stored memo into API handles, creates the element, and disposes of the handles
    // whether or not creation worked, so no handle outlives the call. It must run inside
    // RunUndoableCommand, or the create is refused with APIERR_NEEDSUNDOSCOPE.
    GSErrCode CreateFill(API_Element* e, const StoredMemo& memo) {
        API_ElementMemo api = {};
        EXPECT_EQ(WriteApiMemo(memo, APIMemoMask_All, &api), NoError);
        const GSErrCode err = db.CreateElement(e, &api);
        DisposeApiMemo(&api);
        return err;
    }

    // PlacePolygonElement works outside a command. It forms its own undo step, as the checks on
    // UndoTexts in later tests show. It places a closed three-point hatch on layer 1 with the
    // given name and returns a null GUID on failure.
    API_Guid PlaceFill(const std::string& name) {
        API_Guid g = {};
        EXPECT_EQ(db.PlacePolygonElement(API_HatchID, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, true, 1, name, &g), NoError);
        return g;
    }

    // The name is copied with room kept for the terminator, so a long name is cut short instead of
    // overflowing. The returned index is the one CreateAttribute writes back into the header.
    int32_t AddLayer(const std::string& name, uint32_t flags) {
        API_Attribute a = {};
        a.header.typeID = API_LayerID;
        std::strncpy(a.header.name, name.c_str(), sizeof a.header.name - 1);
        a.header.flags = flags;
        EXPECT_EQ(db.CreateAttribute(&a), NoError);
        return a.header.index;
    }

    // Reads the whole layer record first and changes only its flags. ModifyAttribute then writes
    // the layer back with its name and everything else as they were. ASSERT_EQ ends only this
    // helper on failure, not the calling test.
    void SetLayerFlags(int32_t index, uint32_t flags) {
        API_Attribute a = {};
        a.header.typeID = API_LayerID;
        a.header.index = index;
        ASSERT_EQ(db.GetAttribute(&a), NoError);
        a.header.flags = flags;
        ASSERT_EQ(db.ModifyAttribute(&a), NoError);
    }

    // Switching the front window to the 3D model also moves the current database there. The test
    // right after a call relies on this through CurrentDatabaseType.
    void Go3D() {
        API_WindowInfo w = {};
        w.typeID = APIWind_3DModelID;
        ASSERT_EQ(db.ChangeWindow(w), NoError);
    }

    // The database under test. Every helper above acts on this one instance.
    ProjectDatabase db;
};

TEST_F(ProjectDatabaseTest, ChangesOutsideAnUndoableCommandAreRefused) {
    StoredMemo memo;
    API_Element e = Fill(&memo);
    // The create fails before it starts, and the state shows this: the project is still empty.
    EXPECT_EQ(CreateFill(&e, memo), APIERR_NEEDSUNDOSCOPE);
    EXPECT_TRUE(db.AllElements().empty());

    // Placing with PlaceFill needs no command, which gives the later calls a real element to be
    // refused on.
    const API_Guid g = PlaceFill("F");
    API_Elem_Head head = {};
    head.guid = g;
    API_ElementUserData ud = {};
    // Even an empty user-data record is refused for lack of a command. The scope check comes
    // before anything looks at the data.
    EXPECT_EQ(db.SetUserData(head, ud), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(db.DeleteUserData(head), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(db.DeleteElements(&g, 1), APIERR_NEEDSUNDOSCOPE);
    API_Element change = {};
    change.header.guid = g;
    // A change with null mask and memo is still refused, so the scope check does not depend on
    // what the change would write.
    EXPECT_EQ(db.ChangeElement(&change, nullptr, nullptr, 0), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(db.ChangeParameters(&g, 1, nullptr, nullptr, nullptr), APIERR_NEEDSUNDOSCOPE);
    // None of the refused calls removed or added anything. The one placed fill remains.
    EXPECT_EQ(db.AllElements().size(), 1u);
}

TEST_F(ProjectDatabaseTest, OneCommandIsOneUndoStepAndACommandReportingAnErrorIsTakenBackWhole) {
    const API_Guid kept = PlaceFill("kept");
    // A failed step inside the command: the body that reports it gets the whole command taken back, the body
    // that answers success keeps what came before the failed step.
    for (const bool report : {true, false}) {
        // Each pass places a new fill, deletes the element named by `changed`, and then fails a
        // second create. The first pass deletes "kept"; on the second pass "kept" is already gone,
        // so the delete is expected to succeed on whatever `changed` names then.
        API_Guid first = {};
        API_Guid changed = kept;
        // The solid-link count is taken before the command, so the check after it shows that
        // neither a taken-back nor a kept command leaves links behind.
        const size_t solidLinks = db.Model().solidLinks.size();
        const GSErrCode err = db.RunUndoableCommand("Two fills", [&]() {
            StoredMemo memo;
            API_Element a = Fill(&memo);
            // The first create must succeed so that there is something for the command to take
            // back.
            GSErrCode e = CreateFill(&a, memo);
            EXPECT_EQ(e, NoError);
            first = a.header.guid;
            EXPECT_NE(first, APINULLGuid);
            EXPECT_EQ(db.DeleteElements(&changed, 1), NoError);
            API_Element b = Fill(&memo);
            // nCoords 7 against the six memo points Fill wrote makes the polygon check fail with
            // APIERR_BADPOLY.
            b.hatch.poly.nCoords = 7;  // more than the memo holds
            e = CreateFill(&b, memo);
            EXPECT_EQ(e, APIERR_BADPOLY);
            // The failed create is reported as the command's result on one pass and swallowed on
            // the other. The command's fate follows only what the body returns.
            return report ? e : NoError;
        });
        // RunUndoableCommand hands back exactly the body's result.
        EXPECT_EQ(err, report ? APIERR_BADPOLY : NoError);
        EXPECT_EQ(db.Model().solidLinks.size(), solidLinks);
        if (report) {
            // Taken back whole: the first create is gone and "kept" is there again, though the
            // body deleted it before failing.
            EXPECT_EQ(db.Find(first), nullptr);
            EXPECT_NE(db.Find(kept), nullptr);
            ASSERT_EQ(db.AllElements().size(), 1u);
            ASSERT_EQ(db.UndoTexts().size(), 1u);  // only the placing of "kept"
            // The taken-back command left no undo step. The next pass therefore starts from the
            // same single-element project.
            continue;
        }
        EXPECT_NE(db.Find(first), nullptr);
        // A body answering success keeps its completed steps: the fill it made stays and the
        // deletion of "kept" stands.
        EXPECT_EQ(db.Find(kept), nullptr);
        ASSERT_EQ(db.UndoTexts().size(), 2u);
        // The step carries the text given to RunUndoableCommand.
        EXPECT_EQ(db.UndoTexts().back(), "Two fills");
        // Undoing the one step reverses both the create and the delete.
        ASSERT_TRUE(db.Undo());
        EXPECT_EQ(db.Find(first), nullptr);
        EXPECT_NE(db.Find(kept), nullptr);
    }
    // Only the placing of "kept" is left to undo, and undoing it empties the project.
    ASSERT_TRUE(db.Undo());
    EXPECT_TRUE(db.AllElements().empty());
    // Undo answers false once no steps are left.
    EXPECT_FALSE(db.Undo());

    // A command that changes nothing leaves no step.
    EXPECT_EQ(db.RunUndoableCommand("nothing", [] { return NoError; }), NoError);
    // An empty command adds nothing to the list of undo texts.
    EXPECT_TRUE(db.UndoTexts().empty());
}

TEST_F(ProjectDatabaseTest, UndoRestoresChangesDeletionsUserDataAndLayers) {
    const API_Guid g = PlaceFill("F");
    // The element's state is copied before the edit, so the undo checks below can compare against
    // it.
    const API_Element before = db.Find(g)->record;
    ASSERT_EQ(db.RunUndoableCommand("edit",
                                    [&]() {
                                        API_Element e = {};
                                        e.header.guid = g;
                                        // Only fillPen is marked in the mask, with all bits set.
                                        // The rest of `e` stays zero, and the unmarked fields are
                                        // not written.
                                        e.hatch.fillPen = 7;
                                        API_Element mask = {};
                                        mask.hatch.fillPen = -1;
                                        // ChangeElement writes the stored result back into `e`.
                                        // That is why contPen can be checked against `before` on
                                        // the next lines.
                                        EXPECT_EQ(db.ChangeElement(&e, &mask, nullptr, 0), NoError);
                                        EXPECT_EQ(e.hatch.fillPen, 7);
                                        EXPECT_EQ(e.hatch.contPen, before.hatch.contPen);  // comes back whole
                                        API_Elem_Head head = e.header;
                                        // A three-byte handle holds "abc".
                                        GSHandle h = BMAllocateHandle(3, 0, 0);
                                        std::memcpy(*h, "abc", 3);
                                        // The fields are version 2, a platform sign, a zero field
                                        // and the data handle.
                                        API_ElementUserData ud = {2, 0x5757, 0, h};
                                        EXPECT_EQ(db.SetUserData(head, ud), NoError);
                                        // The handle is freed right after SetUserData. This is
                                        // only possible because the database keeps its own copy,
                                        // as UserDataIsCopiedInAndHandedOutAnew shows.
                                        BMKillHandle(&h);
                                        // The layer is created inside the same command, so the
                                        // same undo step takes it back.
                                        EXPECT_NE(AddLayer("New", 0), 0);
                                        return NoError;
                                    }),
              NoError);
    EXPECT_EQ(db.Find(g)->record.Get().hatch.fillPen, 7);
    // The head's userDataVersion follows the version of the stored user data.
    EXPECT_EQ(db.Find(g)->record.Head().userDataVersion, 2);
    // The deletion is a second, separate undo step.
    ASSERT_TRUE(db.RunUndoableCommand("delete", [&] { return db.DeleteElements(&g, 1); }) == NoError);
    EXPECT_EQ(db.Find(g), nullptr);

    // The first undo reverses only the delete. The element returns with its user data, which was
    // set in the earlier step.
    ASSERT_TRUE(db.Undo());
    ASSERT_NE(db.Find(g), nullptr);
    EXPECT_TRUE(db.Find(g)->userData.has_value());
    // The second undo takes back the "edit" command whole: the pen, the user data and the new
    // layer.
    ASSERT_TRUE(db.Undo());
    EXPECT_EQ(db.Find(g)->record.Get().hatch.fillPen, before.hatch.fillPen);
    EXPECT_FALSE(db.Find(g)->userData.has_value());
    // Once the layer's creation is undone, FindAttribute answers 0 for its name.
    EXPECT_EQ(db.FindAttribute(API_LayerID, "New"), 0);
}

TEST_F(ProjectDatabaseTest, ACommandInsideACommandIsRefused) {
    GSErrCode inner = NoError;
    EXPECT_EQ(db.RunUndoableCommand("outer",
                                    [&] {
                                        // The inner call returns an error, but the outer body
                                        // still answers NoError, so the outer command stands.
                                        inner = db.RunUndoableCommand("inner", [] { return NoError; });
                                        return NoError;
                                    }),
              NoError);
    EXPECT_EQ(inner, APIERR_REFUSEDCMD);
    // The refused inner call leaves the outer command's scope closed once it returns.
    EXPECT_FALSE(db.InCommand());
}

TEST_F(ProjectDatabaseTest, TheModelDatabaseRefusesChangesMemosAndUserDataButReadsElements) {
    const API_Guid g = PlaceFill("F");
    Go3D();
    EXPECT_EQ(db.CurrentDatabaseType(), APIWind_3DModelID);
    API_Element e = {};
    e.header.guid = g;
    // In the 3D database, elements can still be read by GUID and listed by type.
    EXPECT_EQ(db.GetElement(&e), NoError);
    EXPECT_EQ(e.header.typeID, API_HatchID);
    std::vector<API_Guid> list;
    EXPECT_EQ(db.GetElemList(API_HatchID, &list), NoError);
    EXPECT_EQ(list.size(), 1u);
    API_ElementMemo memo = {};
    // Memos and user data cannot be read from the 3D database. Both return APIERR_BADDATABASE.
    EXPECT_EQ(db.GetMemo(g, &memo, APIMemoMask_All), APIERR_BADDATABASE);
    API_ElementUserData ud = {};
    EXPECT_EQ(db.GetUserData(e.header, &ud), APIERR_BADDATABASE);
    // Inside a command the create and the user-data write are refused. The body returns the
    // delete's result, so that refusal becomes the command's result too.
    EXPECT_EQ(db.RunUndoableCommand("in 3D",
                                    [&] {
                                        StoredMemo m;
                                        API_Element f = Fill(&m);
                                        EXPECT_EQ(CreateFill(&f, m), APIERR_BADDATABASE);
                                        EXPECT_EQ(db.SetUserData(e.header, ud), APIERR_BADDATABASE);
                                        return db.DeleteElements(&g, 1);
                                    }),
              APIERR_BADDATABASE);

    API_DatabaseInfo plan = {};
    plan.typeID = APIWind_FloorPlanID;
    // Changing the database alone moves reads back to the floor plan, and the memo can then be
    // read.
    ASSERT_EQ(db.ChangeDatabase(plan), NoError);
    EXPECT_EQ(db.FrontWindowType(), APIWind_3DModelID);  // the window stays
    EXPECT_EQ(db.GetMemo(g, &memo, APIMemoMask_All), NoError);
    // The memo read from the floor plan owns handles, and these must be disposed of.
    DisposeApiMemo(&memo);
}

TEST_F(ProjectDatabaseTest, LockedLayersRefuseChangesAndHiddenOnesRefuseSelection) {
    // A layer created with no flags accepts the hotspot. Locking it afterwards tests refusal of an
    // existing element.
    const int32_t layer = AddLayer("Locked", 0);
    API_Guid g = {};
    ASSERT_EQ(db.PlaceHotspot({1, 2}, layer, "H", &g), NoError);
    SetLayerFlags(layer, APILay_Locked);
    // Deleting an element on a locked layer fails the command with APIERR_LOCKEDLAYER.
    EXPECT_EQ(db.RunUndoableCommand("x", [&] { return db.DeleteElements(&g, 1); }), APIERR_LOCKEDLAYER);
    // Placing a new element on the locked layer is refused too, even with a null GUID output.
    EXPECT_EQ(db.PlaceHotspot({1, 2}, layer, "H2", nullptr), APIERR_LOCKEDLAYER);
    // With no filter flags the element passes. It fails only APIFilt_IsEditable because its layer
    // is locked.
    EXPECT_TRUE(db.Filter(g, 0));
    EXPECT_FALSE(db.Filter(g, APIFilt_IsEditable));

    API_Neig n = {};
    n.neigID = APINeig_Hot;
    n.guid = g;
    // An element on a locked layer can still be selected.
    ASSERT_EQ(db.Select(&n, 1, false), NoError);
    API_SelectionInfo info = {};
    std::vector<API_Neig> neigs;
    // With true as the last argument, the list stays empty while the locked hotspot is counted as
    // selected but not editable.
    EXPECT_EQ(db.GetSelection(&info, &neigs, true), NoError);
    EXPECT_EQ(info.sel_nElem, 1);
    EXPECT_EQ(info.sel_nElemEdit, 0);
    EXPECT_TRUE(neigs.empty());
    // GetSelection hands out a marquee handle that the caller owns. Freeing it keeps the handle
    // count unchanged.
    GSHandle marquee = reinterpret_cast<GSHandle>(info.marquee);
    BMKillHandle(&marquee);

    SetLayerFlags(layer, APILay_Hidden);
    // Hiding the layer removes its elements from the existing selection.
    EXPECT_TRUE(db.Selection().empty());  // hidden: no longer selected
    ASSERT_EQ(db.Select(&n, 1, false), NoError);
    EXPECT_TRUE(db.Selection().empty());  // and cannot be selected
    // Clearing the flags makes the delete possible again. The element is still there after the
    // refusals above.
    SetLayerFlags(layer, 0);
    EXPECT_EQ(db.RunUndoableCommand("x", [&] { return db.DeleteElements(&g, 1); }), NoError);
}

TEST_F(ProjectDatabaseTest, SelectionRecordsMustMatchTheElementAndEmptySelectionsAnswerBothWays) {
    const API_Guid g = PlaceFill("F");
    API_Neig n = {};
    n.neigID = APINeig_Hot;  // not a fill's record
    n.guid = g;
    // APINeig_Hot does not fit a fill, so APIERR_BADNEIG is returned before anything is selected.
    EXPECT_EQ(db.Select(&n, 1, false), APIERR_BADNEIG);
    // Changing time_low gives a GUID no element has. The record type is then made right, so only
    // the unknown GUID can cause APIERR_BADID.
    n.guid.time_low = 0xDEAD;
    n.neigID = APINeig_Hatch;
    EXPECT_EQ(db.Select(&n, 1, false), APIERR_BADID);
    // A negative count is rejected as bad parameters.
    EXPECT_EQ(db.Select(&n, -1, false), APIERR_BADPARS);

    // The live handle count is noted here, so freeing both marquees below can be shown to bring it
    // back.
    const int64_t handles = MemoryDriver::LiveHandleCount();
    API_SelectionInfo info = {};
    std::vector<API_Neig> neigs;
    // By default an empty selection is an error, APIERR_NOSEL. Even then the type is API_SelEmpty
    // and a marquee handle is handed out.
    EXPECT_EQ(db.GetSelection(&info, &neigs, false), APIERR_NOSEL);
    EXPECT_EQ(info.typeID, API_SelEmpty);
    ASSERT_NE(info.marquee, nullptr);
    GSHandle marquee = reinterpret_cast<GSHandle>(info.marquee);
    BMKillHandle(&marquee);
    // With this switch cleared, the same empty selection answers NoError. The switch changes only
    // the return code.
    db.emptySelectionIsError = false;
    EXPECT_EQ(db.GetSelection(&info, &neigs, false), NoError);
    EXPECT_EQ(info.typeID, API_SelEmpty);
    marquee = reinterpret_cast<GSHandle>(info.marquee);
    BMKillHandle(&marquee);
    EXPECT_EQ(MemoryDriver::LiveHandleCount(), handles);

    // Adding keeps the order and does not repeat.
    const API_Guid h = PlaceFill("G");
    // The initializer fills neigID first and the GUID third. Naming h before g sets the selection
    // order.
    API_Neig both[2] = {{APINeig_Hatch, 0, h, 0, 0, 0, {}}, {APINeig_Hatch, 0, g, 0, 0, 0, {}}};
    ASSERT_EQ(db.Select(both, 2, false), NoError);
    // Adding g again with the add flag true neither repeats it nor moves it. Two entries stay,
    // with h first.
    ASSERT_EQ(db.Select(both + 1, 1, true), NoError);
    ASSERT_EQ(db.Selection().size(), 2u);
    EXPECT_EQ(db.Selection()[0], h);
}

TEST_F(ProjectDatabaseTest, MemosRoundTripWithParameterArraysAndLeaveNoHandles) {
    const int64_t handles = MemoryDriver::LiveHandleCount();
    StoredMemo memo;
    StoredParam a = {};
    // typeID 1 with a real value. The record is zeroed by `{}`, so the name and value end in
    // zeros.
    std::strcpy(a.record.name, "A");
    a.record.typeID = 1;
    a.record.value.real = 2.5;
    StoredParam t = {};
    std::strcpy(t.record.name, "operatore");
    t.record.typeID = APIParT_Text;
    std::u16string text = u"result";
    // The text is copied without its terminator; the zeroed record supplies it.
    std::copy(text.begin(), text.end(), t.record.value.uStr);
    StoredParam arr = {};
    std::strcpy(arr.record.name, "ostacolo");
    arr.record.typeID = 1;
    // Dimensions 2 by 2 mean four cells, which the 32 bytes of doubles below fill.
    arr.record.dim1 = 2;
    arr.record.dim2 = 2;
    const double cells[4] = {1, 2, 3, 4};
    arr.cells.assign(reinterpret_cast<const char*>(cells), sizeof cells);
    StoredParam texts = {};
    std::strcpy(texts.record.name, "identificatori");
    texts.record.typeID = APIParT_Text;
    texts.record.dim1 = 1;
    texts.record.dim2 = 2;
    const char16_t cellTexts[] = u"ab\0\0";  // "ab" and an empty cell
    // Eight bytes are four char16_t: 'a', 'b', a terminator, and a second terminator that stands
    // for the empty cell.
    texts.cells.assign(reinterpret_cast<const char*>(cellTexts), 8);
    memo.params = std::vector<StoredParam>{a, t, arr, texts};
    memo.elemInfoString = u"VY30 Slab";
    memo.meshPolyZ = std::vector<double>{0, 1};

    API_ElementMemo api = {};
    // All parts are written, but only the parts the stored memo holds become handles.
    ASSERT_EQ(WriteApiMemo(memo, APIMemoMask_All, &api), NoError);
    ASSERT_NE(api.params, nullptr);
    // The parameter handle holds 1600 bytes per parameter, so 4 parameters give 6400.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(api.params)), 4 * 1600);
    // The 2 by 2 array's own handle holds its four doubles as 4 × 8 = 32 bytes.
    EXPECT_EQ(BMGetHandleSize((*api.params)[2].value.array), 32);
    EXPECT_EQ(api.coords, nullptr);  // absent parts stay null
    // Reading the handles back gives the cell bytes exactly, both for the number array and for the
    // text cells.
    const StoredMemo back = ReadApiMemo(api, APIMemoMask_All);
    ASSERT_TRUE(back.params.has_value());
    EXPECT_EQ((*back.params)[2].cells, arr.cells);
    EXPECT_EQ((*back.params)[3].cells, texts.cells);
    EXPECT_EQ(*back.elemInfoString, u"VY30 Slab");
    // With only APIMemoMask_AddPars, the read skips every other part, even though meshPolyZ is in
    // the handles.
    const StoredMemo onlyPars = ReadApiMemo(api, APIMemoMask_AddPars);
    EXPECT_FALSE(onlyPars.meshPolyZ.has_value());
    DisposeApiMemo(&api);
    // DisposeApiMemo frees the handles and clears the pointers in the memo.
    EXPECT_EQ(api.params, nullptr);
    EXPECT_EQ(MemoryDriver::LiveHandleCount(), handles);

    // An allocation failing halfway gives nothing and leaks nothing.
    for (int64_t after = 0; after < 4; ++after) {  // the four handles this memo needs
        MemoryDriver::ScopedReset reset;
        MemoryDriver::FailAllocationsAfter(after);
        API_ElementMemo partial = {};
        // The value of `after` is streamed with the failure, so the pass that failed is named.
        EXPECT_EQ(WriteApiMemo(memo, APIMemoMask_All, &partial), APIERR_MEMFULL) << after;
        // Allocation failures are turned off before the checks, so the checks do not fail
        // themselves.
        MemoryDriver::Reset();
        // On failure the write leaves the memo empty. Together with the unchanged handle count,
        // this shows that the handles made before the failure were freed.
        EXPECT_EQ(partial.params, nullptr);
        EXPECT_EQ(MemoryDriver::LiveHandleCount(), handles) << after;
    }
}

TEST_F(ProjectDatabaseTest, PolygonsMustAgreeWithTheirMemo) {
    // A named way to spoil an otherwise valid fill. The name is printed with the failure, so it is
    // clear which case it was.
    struct Case {
        const char* what;
        std::function<void(API_Element&, StoredMemo&)> spoil;
    };
    // Each case changes exactly one thing in a fill that would be valid, so the single change is
    // what the polygon check must refuse.
    const Case cases[] = {
        {"no coordinates", [](API_Element&, StoredMemo& m) { m.coords.reset(); }},
        {"too few contour ends", [](API_Element& e, StoredMemo&) { e.hatch.poly.nSubPolys = 2; }},
        {"last end is not nCoords", [](API_Element&, StoredMemo& m) { (*m.pends)[1] = 4; }},
        {"arcs missing", [](API_Element& e, StoredMemo&) { e.hatch.poly.nArcs = 1; }},
        {"arc out of range",
         [](API_Element& e, StoredMemo& m) {
             // One arc is announced, so the memo needs arc records too.
             e.hatch.poly.nArcs = 1;
             // The arc runs from index 5 to index 6, and 6 lies beyond nCoords 5.
             m.parcs = std::vector<API_PolyArc>{{5, 6, 1.0}};
         }},
        {"one coordinate",
         [](API_Element& e, StoredMemo& m) {
             // A polygon of one point, with its contour end made consistent with that, so only the
             // point count is wrong.
             e.hatch.poly.nCoords = 1;
             (*m.pends)[1] = 1;
         }},
    };
    for (const Case& c : cases) {
        StoredMemo memo;
        API_Element e = Fill(&memo);
        c.spoil(e, memo);
        // The create runs inside a command, so APIERR_BADPOLY comes from the polygon check and not
        // from the scope check.
        EXPECT_EQ(db.RunUndoableCommand("x", [&] { return CreateFill(&e, memo); }), APIERR_BADPOLY) << c.what;
    }
    // A slab with a hole: contours end at 5 and 10.
    API_Element slab = {};
    slab.header.typeID = API_SlabID;
    // GetDefaults gives a full slab record, and only its polygon is set afterwards.
    ASSERT_EQ(db.GetDefaults(&slab, nullptr), NoError);
    // The fields say 10 coordinates, 2 contours and no arcs.
    slab.slab.poly = {10, 2, 0, 0};
    StoredMemo memo;
    // As in Fill, there is one more coordinate than nCoords. The test checks only that the counts
    // agree, so the points can all be zero.
    memo.coords = std::vector<API_Coord>(11, API_Coord{0, 0});
    // Two contours need three entries: 0, the end of the outline at 5, and the end of the hole at
    // 10, which equals nCoords.
    memo.pends = std::vector<int32_t>{0, 5, 10};
    // PlaceElement works outside a command and makes its own undo step.
    EXPECT_EQ(db.PlaceElement(&slab, memo, "slab", "slab"), NoError);
    EXPECT_TRUE(db.AllElements().size() == 1);
    // The refused cases above left no step, so the slab's step is the only one.
    EXPECT_TRUE(db.UndoTexts().size() == 1);
}

TEST_F(ProjectDatabaseTest, UserDataIsCopiedInAndHandedOutAnew) {
    const API_Guid g = PlaceFill("F");
    API_Elem_Head head = {};
    head.guid = g;
    API_ElementUserData none = {};
    // Asking for user data the element does not have still succeeds, with a null handle and
    // version 0.
    ASSERT_EQ(db.GetUserData(head, &none), NoError);
    EXPECT_EQ(none.dataHdl, nullptr);
    EXPECT_EQ(none.dataVersion, 0);

    // The handle is cleared, so every byte after the seven written ones is zero.
    GSHandle mine = BMAllocateHandle(650, ALLOCATE_CLEAR, 0);
    std::memcpy(*mine, "51234.5", 7);
    const API_ElementUserData ud = {2, APIUserData_PlatformSign, 0, mine};
    ASSERT_EQ(db.RunUndoableCommand("ud", [&] { return db.SetUserData(head, ud); }), NoError);
    (*mine)[0] = 'X';  // the host keeps its own copy
    API_ElementUserData got = {};
    ASSERT_EQ(db.GetUserData(head, &got), NoError);
    ASSERT_NE(got.dataHdl, nullptr);
    // GetUserData hands out a fresh handle each time. The caller owns it and must free it, as done
    // below.
    EXPECT_NE(got.dataHdl, mine);
    // The stored copy keeps the full 650 bytes.
    EXPECT_EQ(BMGetHandleSize(got.dataHdl), 650);
    // The first byte is still '5' although the caller's handle was changed to 'X' after the set.
    EXPECT_EQ((*got.dataHdl)[0], '5');
    uint32_t word;
    // The first four bytes of the returned record are read as one word. The expected word has
    // version 2 in its low half and, in its high half, the value the platform sign has on this
    // platform.
    std::memcpy(&word, &got, 4);
    EXPECT_EQ(word, 0x57570002u);
    BMKillHandle(&got.dataHdl);
    BMKillHandle(&mine);

    // Deleting user data needs a command like the other changes.
    ASSERT_EQ(db.RunUndoableCommand("del", [&] { return db.DeleteUserData(head); }), NoError);
    EXPECT_FALSE(db.Find(g)->userData.has_value());
    // Deleting resets the head's version to 0 as well as removing the data.
    EXPECT_EQ(db.Find(g)->record.Head().userDataVersion, 0);
    head.guid.time_low = 0xBAD;
    // A GUID no element has gives APIERR_BADID.
    EXPECT_EQ(db.GetUserData(head, &got), APIERR_BADID);
}

TEST_F(ProjectDatabaseTest, ChangeMasksWriteWholeHeadFieldsAndNeverTheIdentity) {
    const API_Guid g = PlaceFill("F");
    const int32_t layer = AddLayer("Other", 0);
    API_Element e = db.Find(g)->record;
    API_Element mask = {};
    // Every byte of the mask is set, so every field counts as marked.
    std::memset(mask.bytes, 0xFF, sizeof mask.bytes);  // everything
    // The type is changed here, but it must come back unchanged.
    e.header.typeID = API_LineID;
    // The user-data version is changed here, but it must come back unchanged.
    e.header.userDataVersion = 9;
    e.header.layer = layer;
    e.header.drwIndex = 0x1234;
    e.hatch.fillInd = 3;
    ASSERT_EQ(db.RunUndoableCommand("c", [&] { return db.ChangeElement(&e, &mask, nullptr, 0); }), NoError);
    const API_Element now = db.Find(g)->record.Get();
    // Even a full mask leaves the type as it was, and the user-data version too.
    EXPECT_EQ(now.header.typeID, API_HatchID);
    EXPECT_EQ(now.header.userDataVersion, 0);
    // The head's layer is written because the new layer exists.
    EXPECT_EQ(now.header.layer, layer);
    EXPECT_EQ(now.hatch.fillInd, 3);

    // A 16-bit head field marked by its first byte alone is written whole.
    std::memset(mask.bytes, 0, sizeof mask.bytes);
    // Only the first byte of drwIndex is marked. This indexes the element's bytes with a head
    // offset, which works because the element's bytes begin with its header.
    mask.bytes[offsetof(API_Elem_Head, drwIndex)] = 0xFF;
    e = now;
    // Only the first byte of 0x1234 is marked, yet all of 0x0A0B is expected to be written.
    e.header.drwIndex = 0x0A0B;
    ASSERT_EQ(db.RunUndoableCommand("c", [&] { return db.ChangeElement(&e, &mask, nullptr, 0); }), NoError);
    EXPECT_EQ(db.Find(g)->record.Head().drwIndex, 0x0A0B);

    // A layer that does not exist is refused and nothing changes.
    e.header.layer = 99;
    std::memset(mask.bytes, 0, sizeof mask.bytes);
    // A mask of -1 marks every bit of the layer field.
    mask.header.layer = -1;
    // Layer 99 is not one of the layers made here, so the change is refused with APIERR_BADINDEX.
    EXPECT_EQ(db.RunUndoableCommand("c", [&] { return db.ChangeElement(&e, &mask, nullptr, 0); }), APIERR_BADINDEX);
    // The refusal leaves the layer created above in place.
    EXPECT_EQ(db.Find(g)->record.Layer(), layer);
}

TEST_F(ProjectDatabaseTest, ChangeParametersChecksEveryElementBeforeChangingAny) {
    const API_Guid a = PlaceFill("A");
    API_Guid ids[2] = {a, a};
    // The second GUID names no element, while the first is valid.
    ids[1].time_low = 0xBAD;
    StoredMemo memo;
    memo.elemInfoString = u"new";
    API_ElementMemo api = {};
    ASSERT_EQ(WriteApiMemo(memo, APIMemoMask_All, &api), NoError);
    // The bad second GUID fails the call with APIERR_BADID.
    EXPECT_EQ(db.RunUndoableCommand("p", [&] { return db.ChangeParameters(ids, 2, nullptr, &api, nullptr); }),
              APIERR_BADID);
    // The valid first element was not changed, though it comes first in the list.
    EXPECT_FALSE(db.Find(a)->memo->elemInfoString.has_value());
    // A count of 1 uses only the valid GUID.
    EXPECT_EQ(db.RunUndoableCommand("p", [&] { return db.ChangeParameters(ids, 1, nullptr, &api, nullptr); }), NoError);
    // The memo's info string replaces the element's string.
    EXPECT_EQ(*db.Find(a)->memo->elemInfoString, u"new");
    EXPECT_TRUE(db.Find(a)->memo->coords.has_value());  // parts the memo lacks stay
    DisposeApiMemo(&api);
}

TEST_F(ProjectDatabaseTest, AttributesAreFoundByNameAndNamesStayUnique) {
    // The layer is made with flags 17 and then modified to flags 2.
    const int32_t idx = AddLayer("VY_Operators", 17);
    API_Attribute a = {};
    a.header.typeID = API_LayerID;
    std::strcpy(a.header.name, "VY_Operators");
    // A second layer of the same name is refused with APIERR_ATTREXIST.
    EXPECT_EQ(db.CreateAttribute(&a), APIERR_ATTREXIST);
    EXPECT_EQ(a.header.index, idx);  // so that it can be modified instead
    a.header.flags = 2;
    // The index written back by the refusal makes this modify hit the existing layer.
    ASSERT_EQ(db.ModifyAttribute(&a), NoError);
    API_Attribute read = {};
    read.header.typeID = API_LayerID;
    std::strcpy(read.header.name, "VY_Operators");
    // With index 0 in the header, the read looks the layer up by its name.
    ASSERT_EQ(db.GetAttribute(&read), NoError);
    EXPECT_EQ(read.header.index, idx);
    // The read gives back the flags set by the modify.
    EXPECT_EQ(read.header.flags, 2u);

    const int32_t other = AddLayer("Other", 0);
    // `read` still carries "VY_Operators", so modifying "Other" with it would rename it onto a
    // name in use.
    read.header.index = other;
    EXPECT_EQ(db.ModifyAttribute(&read), APIERR_ATTREXIST);  // renaming onto a used name
    read.header.index = 0;
    std::strcpy(read.header.name, "nope");
    // A zero index and an unknown name give APIERR_BADINDEX.
    EXPECT_EQ(db.GetAttribute(&read), APIERR_BADINDEX);
    read.header.typeID = 0;
    // An attribute type of 0 is rejected before any lookup.
    EXPECT_EQ(db.GetAttribute(&read), APIERR_BADPARS);

    API_Attribute font = {};
    font.header.typeID = API_FontID;
    font.header.index = 1;
    // Font 1 is there without being created, and it reads as "Arial".
    ASSERT_EQ(db.GetAttribute(&font), NoError);
    EXPECT_STREQ(font.header.name, "Arial");
}

// Over seeded runs of creates, renames, deletes and undos, the search by name finds what a look at every layer
// finds: the live layer of that name, or none.
TEST_F(ProjectDatabaseTest, TheSearchByNameFollowsCreatesRenamesDeletesAndUndos) {
    // Fixed seeds make every run take the same steps, so a failure can be repeated.
    std::mt19937 rng(53);
    // Only 40 names are drawn, L0 to L39, so creates and renames run into names already in use.
    // The check loop at the end covers these same 40.
    const auto name = [&] { return "L" + std::to_string(rng() % 40); };
    // The search by name is compared with a read of each index from 1 to the count. Indices that
    // fail to read are skipped, and 0 means no layer had the name.
    const auto byLook = [&](const std::string& wanted) {
        int32_t count = 0;
        EXPECT_EQ(db.GetAttributeNum(API_LayerID, &count), NoError);
        for (int32_t i = 1; i <= count; ++i) {
            API_Attribute a = {};
            a.header.typeID = API_LayerID;
            a.header.index = i;
            if (db.GetAttribute(&a) == NoError && wanted == a.header.name) return i;
        }
        return 0;
    };
    for (int step = 0; step < 600; ++step) {
        int32_t count = 0;
        ASSERT_EQ(db.GetAttributeNum(API_LayerID, &count), NoError);
        // Indices run from 2 to count + 2. With a count of 5, for example, that is 2 to 7. Index 1
        // is never touched, and indices past the last layer are tried as well.
        const int32_t index = 2 + int32_t(rng() % uint32_t(count + 1));
        switch (rng() % 4) {
            case 0: {
                // A name in use is refused: the search must still find the one layer of that name.
                API_Attribute a = {};
                a.header.typeID = API_LayerID;
                const std::string made = name();
                std::strncpy(a.header.name, made.c_str(), sizeof a.header.name - 1);
                // The result is ignored: a refused duplicate is part of what the search must
                // follow.
                db.CreateAttribute(&a);
                break;
            }
            case 1: {
                API_Attribute a = {};
                a.header.typeID = API_LayerID;
                a.header.index = index;
                // Indices that do not read, whether deleted or beyond the end, are skipped and not
                // renamed.
                if (db.GetAttribute(&a) != NoError) break;
                const std::string to = name();
                // The name is cleared first, so a shorter name leaves none of the longer one's
                // bytes behind.
                std::memset(a.header.name, 0, sizeof a.header.name);
                std::strncpy(a.header.name, to.c_str(), sizeof a.header.name - 1);
                db.RunUndoableCommand("rename", [&] { return db.ModifyAttribute(&a); });
                break;
            }
            case 2: {
                API_Attr_Head head = {};
                head.typeID = API_LayerID;
                head.index = index;
                // The delete may fail on an index that does not exist; the check still has to
                // hold.
                db.RunUndoableCommand("delete", [&] { return db.DeleteAttribute(head); });
                break;
            }
            // Undo is tried even when nothing is left to undo.
            default: db.Undo(); break;
        }
        for (int k = 0; k < 40; ++k) {
            const std::string wanted = "L" + std::to_string(k);
            // The step and the name are printed with the failure, so the seeded run can be
            // followed to the step where the two lookups disagree.
            ASSERT_EQ(db.FindAttribute(API_LayerID, wanted), byLook(wanted)) << "step " << step << " " << wanted;
        }
    }
}

TEST_F(ProjectDatabaseTest, DeletingALayerTakesItsElementsAndNeedsACommandForThem) {
    const int32_t layer = AddLayer("Lodrava Hidden", 0);
    // The hotspot gives the layer an element, which the delete has to take with it.
    ASSERT_EQ(db.PlaceHotspot({0, 0}, layer, "H", nullptr), NoError);
    API_Attr_Head head = {};
    head.typeID = API_LayerID;
    head.index = layer;
    // Deleting a layer that has elements needs a command.
    EXPECT_EQ(db.DeleteAttribute(head), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(db.RunUndoableCommand("del", [&] { return db.DeleteAttribute(head); }), NoError);
    // The layer's elements went with it.
    EXPECT_TRUE(db.AllElements().empty());
    EXPECT_EQ(db.FindAttribute(API_LayerID, "Lodrava Hidden"), 0);
    head.index = 1;
    // Layer 1 cannot be deleted, even outside a command.
    EXPECT_EQ(db.DeleteAttribute(head), APIERR_BADPARS);
    // One undo brings back both the layer, at its old index, and its hotspot.
    ASSERT_TRUE(db.Undo());
    EXPECT_EQ(db.AllElements().size(), 1u);
    EXPECT_EQ(db.FindAttribute(API_LayerID, "Lodrava Hidden"), layer);
}

TEST_F(ProjectDatabaseTest, StoriesAreListedAndChosenByIndex) {
    db.SetStory(1, 3.5, "First");
    // The stories run from -1 to 1, and story 0 is listed too although it was never set.
    db.SetStory(-1, -3.0, "Cellar");
    API_StoryInfo info = {};
    ASSERT_EQ(db.GetStories(&info), NoError);
    EXPECT_EQ(info.firstStory, -1);
    EXPECT_EQ(info.lastStory, 1);
    // Stories -1, 0 and 1 give three records in the handle.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(info.data)), GSSize(3 * sizeof(API_StoryType)));
    // Records are indexed from firstStory: story 1 is at 1 - (-1) = 2, with the level 3.5 given to
    // it.
    EXPECT_EQ((*info.data)[2].level, 3.5);
    GSHandle h = reinterpret_cast<GSHandle>(info.data);
    // The story handle is the caller's to free.
    BMKillHandle(&h);
    // Story 5 is not among -1 to 1, so it is refused.
    EXPECT_EQ(db.GoToStory(5), APIERR_BADINDEX);
    ASSERT_EQ(db.GoToStory(1), NoError);
    API_Element e = {};
    e.header.typeID = API_HotspotID;
    ASSERT_EQ(db.GetDefaults(&e, nullptr), NoError);
    EXPECT_EQ(e.header.floorInd, 1);  // defaults are on the current story
    // The record now points at story 7, which does not exist, so placing it is refused with
    // APIERR_BADINDEX.
    e.header.floorInd = 7;
    EXPECT_EQ(db.PlaceElement(&e, StoredMemo(), "", "h"), APIERR_BADINDEX);
}

TEST_F(ProjectDatabaseTest, MarkersOwnDatabasesThatTheirDeletionRemoves) {
    API_Element marker = {};
    marker.header.typeID = API_CutPlaneID;
    ASSERT_EQ(db.GetDefaults(&marker, nullptr), NoError);
    // Placing the marker creates its database and writes that database's GUID into the marker
    // record.
    ASSERT_EQ(db.PlaceElement(&marker, StoredMemo(), "S", "marker"), NoError);
    const API_Guid dbId = marker.cutPlane.databaseUnId;
    ASSERT_NE(db.Database(dbId), nullptr);
    // The marker's database is a section.
    EXPECT_EQ(db.Database(dbId)->info.typeID, APIWind_SectionID);

    API_DatabaseInfo section = {};
    section.typeID = APIWind_SectionID;
    section.databaseUnId = dbId;
    // Changing to the section database by its GUID makes the next placement go there.
    ASSERT_EQ(db.ChangeDatabase(section), NoError);
    ASSERT_EQ(db.PlaceHotspot({0, 0}, 1, "inSection", nullptr), NoError);
    std::vector<API_Guid> here;
    // API_ZombieElemID lists every type, as the `expected` lambda in
    // ListsKeepCreationOrderThroughDeletionsAndUndo also uses it.
    db.GetElemList(API_ZombieElemID, &here);
    EXPECT_EQ(here.size(), 1u);  // only the section's own element
    API_Element plan = {};
    plan.header.guid = marker.header.guid;
    // The marker is a floor-plan element, so it cannot be read from inside the section.
    EXPECT_EQ(db.GetElement(&plan), APIERR_BADID);  // floor-plan elements are not here

    // Flipping one bit gives a GUID of no database, which is refused as a bad window.
    section.databaseUnId.time_low ^= 1;
    EXPECT_EQ(db.ChangeDatabase(section), APIERR_BADWINDOW);
    API_DatabaseInfo floor = {};
    floor.typeID = APIWind_FloorPlanID;
    // The deletion happens from the floor plan, where the marker lives.
    ASSERT_EQ(db.ChangeDatabase(floor), NoError);
    ASSERT_EQ(db.RunUndoableCommand("d", [&] { return db.DeleteElements(&marker.header.guid, 1); }), NoError);
    // Deleting the marker removes its database.
    EXPECT_EQ(db.Database(dbId), nullptr);
    // No element is left listed after the marker's deletion.
    EXPECT_TRUE(db.AllElements().empty());
}

TEST_F(ProjectDatabaseTest, DefaultsCanBeChangedByMask) {
    API_Element e = {};
    e.header.typeID = API_ObjectID;
    API_ElementMemo memo = {};
    ASSERT_EQ(db.GetDefaults(&e, &memo), NoError);
    // Object defaults come with no parameter handle.
    EXPECT_EQ(memo.params, nullptr);
    e.object.libInd = 12;
    e.object.pen = 9;
    API_Element mask = {};
    // Only libInd is marked. The new pen 9 is not marked and is not taken.
    mask.object.libInd = -1;
    StoredMemo defaults;
    // Two default-constructed parameters become the stored default memo.
    defaults.params = std::vector<StoredParam>(2);
    API_ElementMemo api = {};
    ASSERT_EQ(WriteApiMemo(defaults, APIMemoMask_All, &api), NoError);
    // The defaults keep their own copy, so the API memo can be freed right after.
    ASSERT_EQ(db.ChangeDefaults(e, &api, &mask), NoError);
    DisposeApiMemo(&api);
    API_Element again = {};
    again.header.typeID = API_ObjectID;
    ASSERT_EQ(db.GetDefaults(&again, &memo), NoError);
    EXPECT_EQ(again.object.libInd, 12);
    EXPECT_EQ(again.object.pen, 1);  // not marked
    // The next GetDefaults gives the two stored parameters back, at 1600 bytes each.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)), 2 * 1600);
    DisposeApiMemo(&memo);
    again.header.typeID = 78;
    // An unknown element type is refused with APIERR_BADELEMTYPE.
    EXPECT_EQ(db.GetDefaults(&again, nullptr), APIERR_BADELEMTYPE);
}

TEST_F(ProjectDatabaseTest, ObjectsNeedALibraryPartAndGetItsDefaultParameters) {
    API_Element obj = {};
    obj.header.typeID = API_ObjectID;
    ASSERT_EQ(db.GetDefaults(&obj, nullptr), NoError);
    // Without the test's own hooks, libInd 0 from the defaults is refused.
    EXPECT_EQ(db.PlaceElement(&obj, StoredMemo(), "O", "o"), APIERR_BADINDEX);  // libInd 0
    // From here on only library index 3 counts as an existing part.
    db.libPartExists = [](int32_t libInd) { return libInd == 3; };
    // The hook adds one parameter "A" with value 1.5 to whatever list it is given.
    db.libPartDefaults = [](int32_t, std::vector<StoredParam>* params) {
        StoredParam p = {};
        std::strcpy(p.record.name, "A");
        p.record.value.real = 1.5;
        params->push_back(p);
        return true;
    };
    db.libPartName = [](int32_t) { return std::string("VY_ROAD"); };
    obj.object.libInd = 4;
    // Index 4 is rejected by the hook set above.
    EXPECT_EQ(db.PlaceElement(&obj, StoredMemo(), "O", "o"), APIERR_BADINDEX);
    obj.object.libInd = 3;
    // The stored memo is empty, so the element takes the parameters from the library part's
    // defaults.
    ASSERT_EQ(db.PlaceElement(&obj, StoredMemo(), "O", "o"), NoError);
    const nlohmann::ordered_json j = db.ToJson();
    EXPECT_EQ(j["elements"][0]["libPart"], "VY_ROAD");
    // The dump shows both the library part's name and the parameter value that came from its
    // defaults.
    EXPECT_EQ(j["elements"][0]["parameters"][0]["value"], 1.5);
}

TEST_F(ProjectDatabaseTest, TheDumpShowsElementsParametersAndUserDataTexts) {
    // With the existence hook cleared, libInd 1 below is placed.
    db.libPartExists = nullptr;
    API_Element obj = {};
    obj.header.typeID = API_ObjectID;
    ASSERT_EQ(db.GetDefaults(&obj, nullptr), NoError);
    obj.object.libInd = 1;
    obj.object.pos = {10, 20};
    StoredMemo memo;
    StoredParam arr = {};
    std::strcpy(arr.record.name, "perimetro_base");
    arr.record.typeID = 1;
    arr.record.dim1 = 2;
    // Dimensions 2 by 3 ask for six cells.
    arr.record.dim2 = 3;
    const double cells[5] = {1, 2, 3, 4, 5};  // one cell short
    arr.cells.assign(reinterpret_cast<const char*>(cells), sizeof cells);
    StoredParam txt = {};
    std::strcpy(txt.record.name, "operatore");
    txt.record.typeID = APIParT_Text;
    std::u16string cut = u"cut";
    std::copy(cut.begin(), cut.end(), txt.record.value.uStr);
    memo.params = std::vector<StoredParam>{arr, txt};
    ASSERT_EQ(db.PlaceElement(&obj, memo, "Road", "road"), NoError);
    API_Elem_Head head = obj.header;
    // The user data is 650 bytes, with a short text at offset 0 and one at offset 53, and zeros in
    // between.
    std::string bytes(650, '\0');
    bytes.replace(0, 4, "5Ab1");
    bytes.replace(53, 3,
                  "\xE6"
                  "xy");  // system code page text
    GSHandle h = BMAllocateHandle(650, 0, 0);
    std::memcpy(*h, bytes.data(), 650);
    ASSERT_EQ(db.RunUndoableCommand("ud",
                                    [&] {
                                        // The brace list gives version 2, the platform sign, 0 and
                                        // the handle, in the order the other tests use.
                                        return db.SetUserData(head, {2, APIUserData_PlatformSign, 0, h});
                                    }),
              NoError);
    // The handle can be freed right away because the database keeps a copy.
    BMKillHandle(&h);

    const nlohmann::ordered_json j = db.ToJson();
    const auto& e = j["elements"][0];
    EXPECT_EQ(e["name"], "Road");
    // The dump names the type in words.
    EXPECT_EQ(e["type"], "object");
    EXPECT_EQ(e["record"]["pos"][1], 20.0);
    // The dimensions are shown as [2, 3].
    EXPECT_EQ(e["parameters"][0]["dims"], nlohmann::ordered_json::array({2, 3}));
    // The values are grouped as rows of dim2 cells each. [1][1] is cell 1·3 + 1 = 4, which holds
    // 5.0.
    EXPECT_EQ(e["parameters"][0]["value"][1][1], 5.0);
    // [1][2] would be cell 5, which the five cells do not reach, so it shows as null.
    EXPECT_TRUE(e["parameters"][0]["value"][1][2].is_null());
    EXPECT_EQ(e["parameters"][1]["value"], "cut");
    EXPECT_EQ(e["userData"]["version"], 2);
    EXPECT_EQ(e["userData"]["size"], 650);
    EXPECT_EQ(e["userData"]["texts"][0]["text"], "5Ab1");
    EXPECT_EQ(e["userData"]["texts"][1]["offset"], 53);
    // The dump gives the text as UTF-8, so the one-byte character becomes two bytes.
    EXPECT_EQ(e["userData"]["texts"][1]["text"], "\xC3\xA6xy");
    // The two undo steps are the placement of the object and the "ud" command.
    EXPECT_EQ(j["undoSteps"].size(), 2u);
    const std::string text = db.DumpJson();
    EXPECT_EQ(nlohmann::ordered_json::parse(text), j);  // the pretty form is the same JSON
}

// GuidLess must order GUIDs exactly as a byte-wise memcmp does, so it is checked in both
// directions on each pair.
TEST(ProjectGuids, KeysOrderAsTheirBytes) {
    std::srand(3);
    for (int i = 0; i < 20000; ++i) {
        API_Guid a, b;
        uint8_t* pa = reinterpret_cast<uint8_t*>(&a);
        uint8_t* pb = reinterpret_cast<uint8_t*>(&b);
        for (size_t k = 0; k < sizeof a; ++k) {
            pa[k] = uint8_t(std::rand() % 4);  // few values: long equal runs
            // Every third pair is equal, so both comparisons must answer false.
            pb[k] = i % 3 == 0 ? pa[k] : uint8_t(std::rand() % 4);
        }
        // One in five pairs gets a byte of b copied from a, which makes more pairs differ only
        // late in their bytes.
        if (i % 5 == 0) pb[std::rand() % 16] = pa[0];
        // With both directions checked, a strict order is required: never both true, and both
        // false only when the bytes are equal.
        ASSERT_EQ(GuidLess()(a, b), std::memcmp(&a, &b, sizeof a) < 0);
        ASSERT_EQ(GuidLess()(b, a), std::memcmp(&b, &a, sizeof a) < 0);
    }
}

TEST(ProjectGuids, TextRoundTripAndBadTexts) {
    API_Guid g = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23}, {0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    // The text is in groups of 8-4-4-4-12 hex digits, in upper case.
    EXPECT_EQ(GuidText(g), "01234567-89AB-CDEF-0123-456789ABCDEF");
    API_Guid back = {};
    // Lower-case digits are accepted when parsing.
    ASSERT_TRUE(ParseGuidText("01234567-89ab-cdef-0123-456789abcdef", &back));
    EXPECT_EQ(back, g);
    // The bad texts are empty, one digit short, wrong in a separator, or holding a non-hex digit.
    for (const char* bad : {"", "01234567-89AB-CDEF-0123-456789ABCDE", "01234567+89AB-CDEF-0123-456789ABCDEF",
                            "0123456G-89AB-CDEF-0123-456789ABCDEF"})
        EXPECT_FALSE(ParseGuidText(bad, &back)) << bad;
}

// Random commands that create, change and delete fills: undoing them one by one gives back every earlier project
// exactly, and the steps keep only the elements their commands touched.
TEST_F(ProjectDatabaseTest, UndoGivesBackEveryEarlierProjectAndKeepsOnlyWhatChanged) {
    std::vector<API_Guid> placed;
    // Placed outside a command, each fill makes its own step. That gives 200 steps and 200 kept
    // element states.
    for (int i = 0; i < 200; ++i) placed.push_back(PlaceFill("base" + std::to_string(i)));
    const size_t baseStates = db.UndoElementStates();
    EXPECT_EQ(baseStates, 200u);  // one per creation

    std::srand(7);
    std::vector<std::string> states{db.DumpJson()};
    size_t touched = 0;
    std::vector<int32_t> madeLayers;
    for (int step = 0; step < 40; ++step) {
        // Steps that change the layers too: a command keeps the attributes only once it changes one.
        const int what = std::rand() % 5;
        std::vector<API_Guid> live;
        for (const API_Guid& g : placed)
            if (db.Find(g) != nullptr) live.push_back(g);
        ASSERT_FALSE(live.empty());
        // The element is picked before the command, so the choice does not depend on what the
        // command does.
        const API_Guid g = live[size_t(std::rand()) % live.size()];
        const GSErrCode err = db.RunUndoableCommand("step", [&]() {
            if (what == 0) {
                StoredMemo memo;
                API_Element e = Fill(&memo, 1.0 + step);
                const GSErrCode c = CreateFill(&e, memo);
                // The new fill is recorded even if the create were to fail; a failure would be
                // caught by the ASSERT on `err` below.
                placed.push_back(e.header.guid);
                return c;
            }
            if (what == 1) return db.DeleteElements(&g, 1);
            if (what == 3 || (what == 4 && madeLayers.empty())) {
                API_Attribute layer = {};
                layer.header.typeID = API_LayerID;
                std::snprintf(layer.header.name, sizeof layer.header.name, "layer %d", step);
                const GSErrCode c = db.CreateAttribute(&layer);
                // The index written back by CreateAttribute is kept for later renames.
                madeLayers.push_back(layer.header.index);
                return c;
            }
            if (what == 4) {  // renamed: the layer no element stands on
                API_Attribute layer = {};
                layer.header.typeID = API_LayerID;
                layer.header.index = madeLayers[size_t(std::rand()) % madeLayers.size()];
                // The layer is read whole, so only its name changes.
                if (const GSErrCode c = db.GetAttribute(&layer); c != NoError) return c;
                std::snprintf(layer.header.name, sizeof layer.header.name, "renamed %d", step);
                return db.ModifyAttribute(&layer);
            }
            API_Element e = {};
            e.header.guid = g;
            // The pen changes with each step, so each change of this kind really writes a new
            // value.
            e.hatch.fillPen = int16_t(10 + step);
            API_Element mask = {};
            mask.hatch.fillPen = -1;
            return db.ChangeElement(&e, &mask, nullptr, 0);
        });
        ASSERT_EQ(err, NoError);
        // Only steps 0 to 2 touch elements, and each keeps exactly one element state. Layer steps
        // keep none.
        if (what < 3) ++touched;
        states.push_back(db.DumpJson());
    }
    // The kept states are the 200 from the start plus one per element-touching step.
    EXPECT_EQ(db.UndoElementStates(), baseStates + touched);
    // Undoing from the last step back, after each undo the project must equal the state saved
    // before that step.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(db.Undo());
        // The dump holds the undo texts too: compare the projects without them.
        nlohmann::ordered_json now = nlohmann::ordered_json::parse(db.DumpJson());
        nlohmann::ordered_json then = nlohmann::ordered_json::parse(states[i - 1]);
        now.erase("undoSteps");
        then.erase("undoSteps");
        // The step is printed with the failure, so the undo that went wrong is named.
        ASSERT_EQ(now, then) << "after undoing step " << i;
    }
}

TEST_F(ProjectDatabaseTest, ListsKeepCreationOrderThroughDeletionsAndUndo) {
    // The lists as a walk over every element sorts them: by creation serial, of a type, seen here.
    const auto expected = [&](API_ElemTypeID type) {
        std::vector<std::pair<uint64_t, API_Guid>> all;
        for (const auto& kv : db.Model().elements)
            if (type == API_ZombieElemID || kv.second.record.TypeID() == type)
                all.push_back({kv.second.serial, kv.first});
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<API_Guid> out;
        for (const auto& a : all) out.push_back(a.second);
        return out;
    };
    std::srand(11);
    std::vector<API_Guid> placed;
    for (int step = 0; step < 300; ++step) {
        const int what = std::rand() % 4;
        // Undo is only tried when a step exists, so the ASSERT cannot fail on an empty list.
        if (what == 3 && !db.UndoTexts().empty()) {
            ASSERT_TRUE(db.Undo());
        } else if (what == 2) {
            std::vector<API_Guid> live;
            for (const API_Guid& g : placed)
                if (db.Find(g) != nullptr) live.push_back(g);
            // With nothing live there is nothing to delete, and the step is skipped, checks
            // included.
            if (live.empty()) continue;
            // Several at once, some named twice.
            std::vector<API_Guid> gone;
            // Three picks with repeats allowed, so a deletion may name one element more than once.
            for (int k = 0; k < 3; ++k) gone.push_back(live[size_t(std::rand()) % live.size()]);
            ASSERT_EQ(db.RunUndoableCommand("step", [&]() { return db.DeleteElements(gone.data(), 3); }), NoError);
        } else {
            API_Guid g = {};
            // What 0 and 1 place outside a command, each as its own undo step; that step is what a
            // later undo takes back.
            ASSERT_EQ(what == 0
                          ? db.PlaceHotspot({double(step), 0.0}, 1, "", &g)
                          : db.PlacePolygonElement(API_HatchID, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, true, 1, "", &g),
                      NoError);
            placed.push_back(g);
        }
        // After deletions and undos, AllElements must still be in creation order.
        ASSERT_EQ(db.AllElements(), expected(API_ZombieElemID)) << "step " << step;
        // No mesh is ever placed, so its list must come back empty.
        for (API_ElemTypeID type : {API_ZombieElemID, API_HotspotID, API_HatchID, API_MeshID}) {
            std::vector<API_Guid> listed;
            ASSERT_EQ(db.GetElemList(type, &listed), NoError);
            ASSERT_EQ(listed, expected(type)) << "step " << step << ", type " << type;
        }
    }
}

TEST_F(ProjectDatabaseTest, AChangeThatChangesNothingKeepsNoUndoState) {
    std::vector<API_Guid> placed;
    for (int i = 0; i < 20; ++i) placed.push_back(PlaceFill("same" + std::to_string(i)));
    const size_t states = db.UndoElementStates();
    const GSErrCode err = db.RunUndoableCommand("rewrite", [&]() {
        for (const API_Guid& g : placed) {
            API_Element e = {};
            e.header.guid = g;
            // The pen written is the pen the fill already has, so the change writes nothing new.
            e.hatch.fillPen = db.Find(g)->record.Get().hatch.fillPen;
            API_Element mask = {};
            mask.hatch.fillPen = -1;
            const GSErrCode c = db.ChangeElement(&e, &mask, nullptr, 0);
            if (c != NoError) return c;
        }
        // Null masks and memos leave every parameter as it was.
        return db.ChangeParameters(placed.data(), uint32_t(placed.size()), nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(err, NoError);
    // No element state was kept, because no element actually changed.
    EXPECT_EQ(db.UndoElementStates(), states);
    EXPECT_EQ(db.UndoTexts().size(), placed.size());  // no step for a command that changed nothing
}

// Elements named, renamed, unnamed, deleted, changed and brought back by undo in a random order: finding by name,
// the names held and the count of each type agree at every step with a walk of every element (the first in GUID
// order of those sharing a name), and a name one element gave up is found again on another that carries it.
TEST_F(ProjectDatabaseTest, NamesFollowEveryChangeOfTheElementsThatCarryThem) {
    std::mt19937 rng(17);
    // The empty name is in the pool, so elements get unnamed and a lookup by "" is tried.
    const std::vector<std::string> pool = {"A", "B", "C", "D", ""};
    std::vector<API_Guid> placed;
    const auto check = [&](int step) {
        SCOPED_TRACE(step);
        // The names held by the project must be exactly the non-empty names the walk finds.
        std::set<std::string> walked;
        for (const auto& kv : db.Model().elements)
            if (!kv.second.Name().empty()) walked.insert(kv.second.Name());
        EXPECT_EQ(db.NamesNow(), walked);
        std::map<API_ElemTypeID, int64_t> counted;
        for (const auto& kv : db.Model().elements) ++counted[kv.second.record.TypeID()];
        // The count per type kept by the element store must match a count made by walking.
        EXPECT_EQ(db.Model().elements.CountByType(), counted);
        for (const std::string& name : pool) {
            std::optional<API_Guid> first;
            // For each name, the element found must be the one with the smallest GUID among those
            // carrying it. The empty name is never found.
            for (const auto& kv : db.Model().elements)
                if (!name.empty() && kv.second.Name() == name && (!first || GuidLess()(kv.first, *first)))
                    first = kv.first;
            API_Guid found = {};
            // FindByName answers true only when the walk found an element of that name.
            ASSERT_EQ(db.FindByName(name, &found), first.has_value()) << name;
            if (first) {
                EXPECT_EQ(found, *first) << name;
            }
        }
    };
    for (int step = 0; step < 300; ++step) {
        const std::string name = pool[rng() % pool.size()];
        // With nothing placed, the pick is the null GUID, and every call on it has to leave the
        // project as it was.
        const API_Guid some = placed.empty() ? API_Guid() : placed[rng() % placed.size()];
        switch (rng() % 5) {
            case 0: {  // a new fill or polyline, named when no other element has the name
                API_Guid g = {};
                const bool fill = rng() % 2 == 0;
                if (db.PlacePolygonElement(fill ? API_HatchID : API_PolyLineID, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, fill,
                                           1, name, &g) == NoError)
                    placed.push_back(g);
                break;
            }
            case 1:  // a name given (names may repeat this way), or taken away
                // The name is set outside any command and may repeat a name another element holds.
                db.SetElementName(some, name);
                break;
            // Deleting a GUID that is already gone fails; the names must still agree.
            case 2: db.RunUndoableCommand("delete", [&] { return db.DeleteElements(&some, 1); }); break;
            case 3: {  // an edit of the element keeps its name
                db.RunUndoableCommand("move", [&] {
                    // The element is looked up inside the command, so a deleted pick fails the
                    // command with APIERR_BADID.
                    const StoredElement* e = db.Find(some);
                    if (e == nullptr) return APIERR_BADID;
                    API_Element rec = e->record.Get();
                    rec.header.layer = 1;
                    API_Element mask = {};
                    // Only the layer bytes of the mask are set, so the change writes nothing but
                    // the layer.
                    std::memset(static_cast<void*>(&mask.header.layer), 0xFF, sizeof mask.header.layer);
                    return db.ChangeElement(&rec, &mask, nullptr, 0);
                });
                break;
            }
            // Undo may bring back an element and its name, or take a name away.
            default: db.Undo();
        }
        check(step);
    }
}

// Renames inside commands that stand or are taken back, deletes of several elements, undos and resets in a seeded
// random order: the names found by name agree with a scan of every element after each step, and every name an undo
// gives back was among the names the project offered before it (what a script may already use).
TEST_F(ProjectDatabaseTest, TheNamesFoundAgreeWithAScanThroughCommandsUndosAndResets) {
    std::mt19937 rng(91);
    const auto some = [&] {
        // Picks come from the live elements, so a pick is usually valid; with none, it is the null
        // GUID.
        const std::vector<API_Guid> all = db.AllElements();
        return all.empty() ? API_Guid() : all[rng() % all.size()];
    };
    const auto scan = [&] {
        // For each name, the scan keeps the element with the smallest GUID by GuidLess, the one a
        // lookup is expected to find.
        std::map<std::string, API_Guid> first;
        for (const auto& kv : db.Model().elements) {
            if (kv.second.Name().empty()) continue;
            const auto it = first.find(kv.second.Name());
            if (it == first.end() || GuidLess()(kv.first, it->second)) first[kv.second.Name()] = kv.first;
        }
        return first;
    };
    int undone = 0, resets = 0, takenBack = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // One in six names is empty, which unnames the element.
        const std::string name = rng() % 6 == 0 ? "" : "N" + std::to_string(rng() % 12);
        // The names on offer before the step. After an undo, every name in use must be among
        // these.
        const std::set<std::string> offered = db.ElementNames();
        switch (rng() % 8) {
            case 0:
            case 1: {
                API_Guid g = {};
                db.PlacePolygonElement(API_HatchID, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, true, 1, name, &g);
                break;
            }
            case 2:  // a name given as a script gives it, outside any command
                db.SetElementName(some(), name);
                break;
            case 3: {  // a rename with a delete, in a command that stands or fails afterwards (taken back whole)
                const API_Guid g = some(), other = some();
                // Renaming an element and deleting that same element is skipped, since it would
                // mix the two checks.
                if (g == other) break;
                const bool fails = rng() % 2 == 0;
                // The scan before the command is what a taken-back command must restore.
                const std::map<std::string, API_Guid> before = scan();
                const GSErrCode err = db.RunUndoableCommand("rename", [&] {
                    db.SetElementName(g, name);
                    const GSErrCode deleted = db.DeleteElements(&other, 1);
                    // A failed delete is reported as it is. Otherwise the command fails with
                    // APIERR_GENERAL only when `fails` is true.
                    return deleted != NoError ? deleted : fails ? APIERR_GENERAL : NoError;
                });
                if (err != NoError) {
                    // The command was taken back whole: the rename is undone as well as the
                    // delete, so every name finds what it found before.
                    EXPECT_EQ(scan(), before);
                    ++takenBack;
                }
                break;
            }
            case 4: {
                const API_Guid two[2] = {some(), some()};
                // When both picks are the same element, it is named only once.
                db.RunUndoableCommand("delete", [&] { return db.DeleteElements(two, two[0] == two[1] ? 1 : 2); });
                break;
            }
            case 5:
            case 6:
                if (db.Undo()) {
                    ++undone;
                    // An undo brings back no name the project was not already offering before the
                    // undo.
                    for (const auto& [n, g] : scan()) EXPECT_EQ(offered.count(n), 1u) << n;
                }
                break;
            default:
                // Only one in eight of these steps resets the project, so resets stay rare among
                // the 400 steps.
                if (rng() % 8 == 0) {
                    db.Reset();
                    ++resets;
                    // After a reset no name is held.
                    EXPECT_TRUE(db.NamesNow().empty());
                }
        }
        const std::map<std::string, API_Guid> scanned = scan();
        std::set<std::string> names;
        for (const auto& [n, g] : scanned) {
            names.insert(n);
            API_Guid found = {};
            // Every name the scan finds must be found by FindByName, and it must point to the
            // scan's element.
            ASSERT_TRUE(db.FindByName(n, &found)) << n;
            EXPECT_EQ(found, g) << n;
        }
        EXPECT_EQ(db.NamesNow(), names);
        const std::set<std::string> all = db.ElementNames();
        // ElementNames may offer more names than are held now, but it must include every one of
        // them.
        EXPECT_TRUE(std::includes(all.begin(), all.end(), names.begin(), names.end()));
        for (int i = 0; i < 12; ++i) {
            const std::string n = "N" + std::to_string(i);
            API_Guid found = {};
            // Of the twelve names the steps use, exactly those in the scan are found.
            EXPECT_EQ(db.FindByName(n, &found), scanned.count(n) == 1) << n;
        }
    }
    // The walk met every kind of change.
    EXPECT_GT(undone, 20);
    EXPECT_GT(takenBack, 5);
    EXPECT_GT(resets, 0);
}

}  // namespace project_database_test
