// Selection, window and toolbox helpers on the stand-in project database.
#include "ProjectHost.hpp"
#include "MemoryDriver.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "foundation/ElemNeig.hpp"

#include <filesystem>

namespace selection_helpers_test {

class SelectionHelpersTest : public ProjectHostTest {};

// IsCurrentWindow3D answers from the type of the front window, and a failing window query makes it
// answer false instead of passing the error on.
TEST_F(SelectionHelpersTest, TheFrontWindowDecidesAndAFailedQueryIsNot3D) {
    EXPECT_FALSE(IsCurrentWindow3D());
    Window(APIWind_3DModelID);
    EXPECT_TRUE(IsCurrentWindow3D());
    // The 3D window is still in front when the "GWIN" query is made to fail, so the false here can
    // only come from the failure.
    host->FailCall("Database", int32_t(API_Selector("GWIN")), APIERR_GENERAL);
    EXPECT_FALSE(IsCurrentWindow3D());
}

// The flag only asks for a clear. The selection is emptied only when the helper actually has to
// bring the floor plan to the front, and never when the switch itself fails.
TEST_F(SelectionHelpersTest, EnsureFloorPlanClearsTheSelectionOnlyAfterASwitch) {
    const API_Guid a = PlaceFill("A");
    Select({a});
    EXPECT_TRUE(EnsureFloorPlanWindow(true));
    EXPECT_EQ(Db().Selection().size(), 1u);  // in front already: nothing happens

    Window(APIWind_3DModelID);
    // Asked not to clear, the switch keeps the selection, and the current database follows the
    // front window to the floor plan.
    EXPECT_TRUE(EnsureFloorPlanWindow(false));
    EXPECT_EQ(Db().FrontWindowType(), APIWind_FloorPlanID);
    EXPECT_EQ(Db().CurrentDatabaseType(), APIWind_FloorPlanID);
    EXPECT_EQ(Db().Selection().size(), 1u);

    Window(APIWind_3DModelID);
    EXPECT_TRUE(EnsureFloorPlanWindow(true));
    EXPECT_TRUE(Db().Selection().empty());

    Select({a});
    // Ensure3DWindow keeps the same rule. The first call switches and clears. The second finds the
    // 3D window already in front, so it keeps the re-selected element.
    EXPECT_TRUE(Ensure3DWindow(true));
    EXPECT_EQ(Db().FrontWindowType(), APIWind_3DModelID);
    EXPECT_TRUE(Db().Selection().empty());
    Select({a});
    EXPECT_TRUE(Ensure3DWindow(true));
    EXPECT_EQ(Db().Selection().size(), 1u);

    // The "CHWD" automate call is made to fail while the 3D window is in front, so
    // EnsureFloorPlanWindow has to attempt a switch and report its failure.
    host->FailCall("Automate", int32_t(API_Selector("CHWD")), APIERR_GENERAL);
    EXPECT_FALSE(EnsureFloorPlanWindow(true));
    EXPECT_EQ(Db().FrontWindowType(), APIWind_3DModelID);
    EXPECT_EQ(Db().Selection().size(), 1u);  // a failed switch clears nothing
}

// GetObjectDefaults puts the object tool in the toolbox to read its defaults. It then puts the
// earlier tool back, on success and on failure alike.
TEST_F(SelectionHelpersTest, ObjectDefaultsSwitchTheToolboxAndAlwaysSwitchBack) {
    // The hatch tool is chosen first, so the toolbox can later be checked to show that it was
    // restored.
    API_ToolBoxItem fill = {API_HatchID, 0, {0, 0}};
    ASSERT_EQ(Db().SetToolBox(fill), NoError);
    API_Element defaults = {};
    defaults.header.typeID = API_ObjectID;
    defaults.object.libInd = 12;
    API_Element mask = {};
    mask.object.libInd = -1;
    StoredMemo memo;
    // With three parameter records, the params handle read back below is expected to be 3 * 1600
    // bytes.
    memo.params = std::vector<StoredParam>(3);
    API_ElementMemo api = {};
    ASSERT_EQ(WriteApiMemo(memo, APIMemoMask_All, &api), NoError);
    ASSERT_EQ(Db().ChangeDefaults(defaults, &api, &mask), NoError);
    DisposeApiMemo(&api);

    API_Element e;
    // The pattern fill shows that typeID and libInd were written by GetObjectDefaults and were not
    // left over in the memory.
    std::memset(&e, 0x5A, sizeof e);
    API_ElementMemo got;
    // The memo is zeroed so that its params handle starts out null before the call.
    std::memset(&got, 0, sizeof got);
    ASSERT_TRUE(GetObjectDefaults(e, &got));
    EXPECT_EQ(e.header.typeID, API_ObjectID);
    EXPECT_EQ(e.object.libInd, 12);
    ASSERT_NE(got.params, nullptr);
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(got.params)), 3 * 1600);
    // The caller owns the memo handles that GetObjectDefaults returns and must dispose of them.
    ACAPI_DisposeElemMemoHdls(&got);
    API_ToolBoxItem now = {};
    Db().GetToolBox(&now);
    EXPECT_EQ(now.typeID, API_HatchID);

    // Passing a null memo pointer is allowed; only the element is filled.
    ASSERT_TRUE(GetObjectDefaults(e, nullptr));  // no memo asked

    host->FailCall("Element_GetDefaults", -1, APIERR_GENERAL);
    EXPECT_FALSE(GetObjectDefaults(e, nullptr));
    Db().GetToolBox(&now);
    EXPECT_EQ(now.typeID, API_HatchID);  // put back after the failure too
    host->ClearFailures();
    // A failing Environment call also makes GetObjectDefaults return false.
    host->FailCall("Environment", -1, APIERR_GENERAL);
    EXPECT_FALSE(GetObjectDefaults(e, nullptr));
    host->ClearFailures();

    // The tool is changed to Object between the two SelectToolbox18 calls. After the second call,
    // the hatch tool from before the first call is back in the toolbox.
    SelectToolbox18();
    ASSERT_EQ(Db().SetToolBox({API_ObjectID, 0, {0, 0}}), NoError);
    SelectToolbox18();
    Db().GetToolBox(&now);
    EXPECT_EQ(now.typeID, API_HatchID);
}

// The GetSelectedElements arguments as used below are: a clear flag (false appends), an optional
// type filter, an only-editable flag, a read-via-floor-plan flag and a library index, where 0
// means no library filter.
TEST_F(SelectionHelpersTest, AnEmptySelectionIsSuccessEitherWayAndTheMarqueeIsKilled) {
    // The selection is pre-filled with one dummy element, so the test can tell whether the
    // gathering empties it.
    ElemSelection sel;
    API_Element dummy = {};
    sel.elements.Insert(dummy);
    sel.heads.Insert(dummy.header);
    // The handle count is recorded first, to show that gathering an empty selection leaves no
    // handle alive.
    const int64_t handles = MemoryDriver::LiveHandleCount();
    EXPECT_TRUE(GetSelectedElements(sel, false, nullptr, false, false, 0));
    EXPECT_EQ(sel.heads.GetCount(), 1);  // left as it was
    // The first call ran with the database's default answer for an empty selection, and this one
    // with no error. Both count as success.
    Db().emptySelectionIsError = false;
    EXPECT_TRUE(GetSelectedElements(sel, true, nullptr, false, false, 0));
    EXPECT_EQ(sel.heads.GetCount(), 0);
    EXPECT_EQ(sel.elements.GetCount(), 0);
    EXPECT_EQ(MemoryDriver::LiveHandleCount(), handles);

    // Unlike an empty selection, a failing Selection_Get is a real failure.
    host->FailCall("Selection_Get", -1, APIERR_GENERAL);
    EXPECT_FALSE(GetSelectedElements(sel, true, nullptr, false, false, 0));
}

// Both filters keep the order in which elements were selected, not the order in which they were
// placed.
TEST_F(SelectionHelpersTest, TypeAndLibraryPartFiltersKeepSelectionOrder) {
    // The wall is placed from its own defaults with a hand-built polyline memo, because there is
    // no placing helper for it.
    const API_Guid wall = [&] {
        API_Element w = {};
        w.header.typeID = API_WallID;
        Db().GetDefaults(&w, nullptr);
        StoredMemo m;
        m.coords = std::vector<API_Coord>{{0, 0}, {0, 0}, {1, 0}};
        m.pends = std::vector<int32_t>{0, 2};
        w.wall.poly = {2, 1, 0, 0};
        EXPECT_EQ(Db().PlaceElement(&w, m, "W", "w"), NoError);
        return w.header.guid;
    }();
    const API_Guid obj12 = PlaceObject(API_ObjectID, libA, "O12");
    const API_Guid obj7 = PlaceObject(API_ObjectID, libB, "O7");
    const API_Guid lamp12 = PlaceObject(API_LampID, libA, "L12");
    const API_Guid door12 = PlaceObject(API_DoorID, libA, "D12");
    const API_Guid fill = PlaceFill("F");
    // The selection order deliberately differs from the placement order.
    Select({lamp12, wall, obj7, fill, obj12, door12});

    ElemSelection sel;
    const API_ElemTypeID objects = API_ObjectID;
    // The Object filter keeps obj7 and then obj12. The lamp and the door share libA but are of
    // other types, so they drop out.
    ASSERT_TRUE(GetSelectedElements(sel, true, &objects, false, false, 0));
    ASSERT_EQ(sel.elements.GetCount(), 2);
    EXPECT_EQ(sel.elements[0].header.guid, obj7);
    EXPECT_EQ(sel.heads[1].guid, obj12);
    EXPECT_EQ(sel.elements[1].object.libInd, libA);

    // The libA filter with no type filter keeps the lamp, the object and the door in selection
    // order, while the wall, obj7 and the fill drop out.
    ASSERT_TRUE(GetSelectedElements(sel, true, nullptr, false, false, libA));
    ASSERT_EQ(sel.heads.GetCount(), 3);
    EXPECT_EQ(sel.heads[0].guid, lamp12);
    EXPECT_EQ(sel.heads[1].guid, obj12);
    EXPECT_EQ(sel.heads[2].guid, door12);

    const API_ElemTypeID all = 0;
    // A type of 0 filters nothing. Because clear is false, all six selected elements are appended
    // to the three already held.
    ASSERT_TRUE(GetSelectedElements(sel, false, &all, false, false, 0));
    EXPECT_EQ(sel.heads.GetCount(), 3 + 6);  // appended
    // Appending must keep heads and elements index for index in step.
    for (int32_t i = 0; i < sel.heads.GetCount(); ++i)
        EXPECT_EQ(sel.heads[i].guid, sel.elements[i].header.guid) << i;  // parallel
}

TEST_F(SelectionHelpersTest, OnlyEditableLeavesLockedLayersOut) {
    // The layer is left unlocked while the fill is placed on it and is locked only afterwards.
    const int32_t locked = Layer("Locked", 0);
    const API_Guid a = PlaceFill("A", locked);
    const API_Guid b = PlaceFill("B");
    Layer("Locked", APILay_Locked);
    Select({a, b});
    ElemSelection sel;
    // The only-editable flag leaves out the fill on the locked layer, while the unfiltered call
    // below keeps both fills.
    ASSERT_TRUE(GetSelectedElements(sel, true, nullptr, true, false, 0));
    ASSERT_EQ(sel.heads.GetCount(), 1);
    EXPECT_EQ(sel.heads[0].guid, b);
    ASSERT_TRUE(GetSelectedElements(sel, true, nullptr, false, false, 0));
    EXPECT_EQ(sel.heads.GetCount(), 2);
}

TEST_F(SelectionHelpersTest, ViaFloorPlanReadsThereAndSwitchesBack) {
    const API_Guid a = PlaceFill("A");
    Select({a});
    Window(APIWind_3DModelID);
    ElemSelection sel;
    // The element is read while the floor plan database is current, and the current database is
    // then set back to the 3D one.
    ASSERT_TRUE(GetSelectedElements(sel, true, nullptr, false, true, 0));
    EXPECT_EQ(sel.heads.GetCount(), 1);
    EXPECT_EQ(Db().CurrentDatabaseType(), APIWind_3DModelID);

    // With the "CDAT" call failing, only the gathering that has to change database fails.
    host->FailCall("Database", int32_t(API_Selector("CDAT")), APIERR_GENERAL);
    EXPECT_FALSE(GetSelectedElements(sel, true, nullptr, false, true, 0));
    EXPECT_TRUE(GetSelectedElements(sel, true, nullptr, false, false, 0));  // no switch asked
    host->ClearFailures();

    host->ClearFailures();
}

TEST_F(SelectionHelpersTest, ASelectedElementTheHostCannotReadFailsTheGatheringWhicheverItIs) {
    // Never skipped, whatever its type or place in the selection: it may be the one the command is for.
    const API_Guid a = PlaceFill("A"), b = PlaceFill("B"), c = PlaceFill("C");
    Select({a, b, c});
    const API_ElemTypeID polylines = API_PolyLineID;
    // The passes value lets that many Element_Get calls succeed first, so the unreadable element
    // is the first, second and third selected in turn.
    for (int32_t passes = 0; passes < 3; ++passes) {
        ElemSelection sel;
        QV_List<API_Element> list;
        ASSERT_TRUE(host->FailCallAfter("Element_Get", -1, APIERR_GENERAL, passes));
        EXPECT_FALSE(GetSelectedElements(sel, true, nullptr, false, false, 0)) << passes;
        host->ClearFailures();
        ASSERT_TRUE(host->FailCallAfter("Element_Get", -1, APIERR_GENERAL, passes));
        // All three selected elements are fills, yet the polyline filter still fails, because each
        // selected element is read before it is filtered.
        EXPECT_FALSE(CollectSelection(list, true, polylines, false, Leave3D::No)) << passes;  // even of another type
        host->ClearFailures();
        ASSERT_TRUE(host->FailCallAfter("Element_Get", -1, APIERR_GENERAL, passes));
        // CountSelection reports the failure as -1 rather than as a count.
        EXPECT_EQ(CountSelection(API_HatchID, false, Leave3D::No), -1) << passes;
        host->ClearFailures();
    }
    EXPECT_EQ(CountSelection(API_HatchID, false, Leave3D::No), 3);
}

// A host whose selection answer counts more elements than it hands records for.
API_Guid g_onlyRecord;
// This replaces Selection_Get. It reports five elements, all editable, but the neig handle it
// returns holds one hatch record.
GSErrCode OverCountingSelection(API_SelectionInfo* info, GSHandle* neigs, bool) {
    std::memset(info, 0, sizeof *info);
    info->typeID = API_SelElems;
    info->sel_nElem = 5;
    info->sel_nElemEdit = 5;
    *neigs = BMAllocateHandle(sizeof(API_Neig), ALLOCATE_CLEAR, 0);
    reinterpret_cast<API_Neig*>(**neigs)->neigID = APINeig_Hatch;
    reinterpret_cast<API_Neig*>(**neigs)->guid = g_onlyRecord;
    return NoError;
}

// The number of records is taken from the handle's size and not from sel_nElem, so only the single
// real record is gathered.
TEST_F(SelectionHelpersTest, TheHostsCountNeverReadsPastItsRecords) {
    g_onlyRecord = PlaceFill("A");
    API_HostFunctionTable table = host->Table();
    table.Selection_Get = OverCountingSelection;
    // The altered function table is installed for the rest of this test.
    ASSERT_EQ(SetImportedFuncAddrs(&table), NoError);
    ElemSelection sel;
    EXPECT_TRUE(GetSelectedElements(sel, true, nullptr, false, false, 0));
    ASSERT_EQ(sel.heads.GetCount(), 1);
    EXPECT_EQ(sel.heads[0].guid, g_onlyRecord);
}

TEST_F(SelectionHelpersTest, SelectElementSkipsElementsWithoutARecord) {
    const API_Guid a = PlaceFill("A");
    const API_Guid b = PlaceHotspot("B");
    API_Element e = {};
    e.header.guid = a;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    // Going by the counts, selecting b with true keeps a as well, while selecting b with false
    // leaves a single element selected.
    EXPECT_TRUE(SelectElement(e, false));
    e.header.guid = b;
    e.header.typeID = API_HotspotID;
    EXPECT_TRUE(SelectElement(e, true));
    EXPECT_EQ(Db().Selection().size(), 2u);
    EXPECT_TRUE(SelectElement(e, false));
    EXPECT_EQ(Db().Selection().size(), 1u);

    API_Element odd = {};
    odd.header.typeID = 40;  // no selection record
    // A type with no selection record is passed over as success, and the selection is left as it
    // was.
    EXPECT_TRUE(SelectElement(odd, false));
    EXPECT_EQ(Db().Selection().size(), 1u);
    // A guid that is not in the database makes SelectElement fail.
    e.header.guid.time_low = 0xBAD;
    EXPECT_FALSE(SelectElement(e, false));
}

// The element of type 40 has no neig record, so it is skipped, and the handle holds records only
// for the object and the mesh.
TEST_F(SelectionHelpersTest, NeigHandlesHoldOneRecordPerConvertibleElement) {
    QV_List<API_Element> elements;
    API_Element e = {};
    e.header.typeID = API_ObjectID;
    e.header.guid.time_low = 1;
    elements.Insert(e);
    e.header.typeID = 40;
    e.header.guid.time_low = 2;
    elements.Insert(e);
    e.header.typeID = API_MeshID;
    e.header.guid.time_low = 3;
    elements.Insert(e);
    GSHandle h = nullptr;
    ASSERT_TRUE(MakeNeigHandleFromElements(elements, &h));
    ASSERT_EQ(BMGetHandleSize(h), GSSize(2 * sizeof(API_Neig)));
    const API_Neig* n = reinterpret_cast<const API_Neig*>(*h);
    // An object element's record carries APINeig_Symb.
    EXPECT_EQ(n[0].neigID, APINeig_Symb);
    EXPECT_EQ(n[1].guid.time_low, 3u);
    EXPECT_EQ(n[1].neigID, APINeig_Mesh);
    BMKillHandle(&h);

    QV_List<API_Elem_Head> heads;
    // An empty list is still a success and gives a zero-sized handle, which the caller must still
    // kill.
    ASSERT_TRUE(MakeNeigHandleFromHeads(heads, &h));
    EXPECT_EQ(BMGetHandleSize(h), 0);
    BMKillHandle(&h);
    heads.Insert(elements[0].header);
    {
        MemoryDriver::ScopedReset reset;
        // When the handle allocation fails, the result is false and the output handle is left
        // null.
        MemoryDriver::FailNextAllocations(1);
        EXPECT_FALSE(MakeNeigHandleFromHeads(heads, &h));
        EXPECT_EQ(h, nullptr);
    }
    API_Neig neig;
    // A header that cannot be converted sets neigID to APINeig_None and returns false.
    EXPECT_FALSE(ElemHeadToNeig(&neig, &elements[1].header));
    EXPECT_EQ(neig.neigID, APINeig_None);
    EXPECT_TRUE(ElemHeadToNeig(&neig, &elements[2].header));
    // A convertible header, such as the mesh, is marked with the whole-element flag.
    EXPECT_EQ(neig.flags, APINeigFlg_Whole);
}

}  // namespace selection_helpers_test
