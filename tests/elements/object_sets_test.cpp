// Cut, fill and result sets in the stand-in host: the listing of the add-on's objects, keeping partners in step,
// the sets left alone, broken sets, users' copies and the terrain levels of plateaus.
#include "ObjectSetFixture.hpp"

#include "elements/ElementHelpers.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/WholeCommand.hpp"

#include <cstring>
#include <functional>

namespace object_sets_test {

// The passes are called directly here: the module's event handler is taken away again.
class ObjectSetsTest : public ObjectSetTest {
protected:
    // The base setup runs first. Passing null to both the new-element catcher and the element
    // observer removes the module's handlers, so edits made inside Run reach only the pass each
    // test calls. An ASSERT here stops the test if either call fails.
    void SetUp() override {
        ObjectSetTest::SetUp();
        ASSERT_EQ(host->CatchNewElement(nullptr, nullptr), NoError);
        ASSERT_EQ(host->InstallElementObserver(nullptr), NoError);
    }
    // Runs the pass as the module's own call inside Command, with the ModuleCall guard alive until
    // Command returns. True maps to NoError and false to -1, and only NoError counts as success.
    bool Run(const std::function<bool()>& pass) {
        ElementEvents::ModuleCall call(host->Events());
        return Command([&] { return pass() ? NoError : GSErrCode(-1); }) == NoError;
    }
    // Reads the element's memo with its parameters, sets one named number through a road view and
    // stores the memo again in its own command. It returns false if the memo cannot be read, the
    // name is not found or the change fails.
    bool SetNumber(const API_Guid& g, const char* name, double value) {
        API_Element e = Get(g);
        API_ElementMemo memo = {};
        if (ACAPI_Element_GetMemo(g, &memo, AttachMemoMask) != NoError) return false;
        BaseIDLP view(ElemKind_Road);
        view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
        // A negative result means the parameter was not set. The short-circuit on the next line
        // then skips the change, so nothing is stored.
        const bool ok = view.SetParamDouble(QV_String(name), value) >= 0;
        // The view lets go of the params handle before the memo is stored and its handles are
        // disposed.
        view.Detach();
        const bool stored = ok && Run([&] { return ChangeElementMemo(&e, &memo) == NoError; });
        ACAPI_DisposeElemMemoHdls(&memo);
        return stored;
    }
    // Overwrites the link record on g with the three given partners as text. Tests use it to make
    // a back link name the wrong object or leave it empty.
    bool WriteLinks(const API_Guid& g, const API_Guid& result, const API_Guid& cut, const API_Guid& fill,
                    int32_t kind = ElemKind_Road) {
        ElemDescriptor d;
        d.ResultGuid = Text(result);
        d.CutGuid = Text(cut);
        d.FillGuid = Text(fill);
        return Run([&] { return ElemUserData_WriteRecord(d, kind, Get(g).header); });
    }
};

// A listing with nothing of the kind still returns 1, and each call replaces the list rather than
// appending to it.
TEST_F(ObjectSetsTest, AnEmptyListingIsASuccessAndOnlyObjectsOfTheKindAreListed) {
    QV_List<API_Element> list;
    // A dummy entry, so the next check shows the listing empties the list first.
    list.Insert(API_Element());
    EXPECT_EQ(CollectAddOnObjects(ElemKind_Road, API_ObjectID, 0, list), 1);
    EXPECT_EQ(list.GetCount(), 0);
    const PlacedSet set = PlaceLinkedSet(PlaceTerrain());
    PlaceObject(API_ObjectID, libA, "foreign");  // no record: not the add-on's
    EXPECT_EQ(CollectAddOnObjects(ElemKind_Road, API_ObjectID, 0, list), 1);
    // Three entries: the set's cut, fill and result. The object placed without a record is not
    // counted.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list[0].header.guid == set.cut);
    EXPECT_EQ(CollectAddOnObjects(ElemKind_Railway, API_ObjectID, 0, list), 1);
    EXPECT_EQ(list.GetCount(), 0);
    // The terrain mesh from PlaceTerrain carries a record of the terrain kind, so listing meshes
    // of that kind gives exactly one.
    EXPECT_EQ(CollectAddOnObjects(ElemKind_Terrain, API_MeshID, 0, list), 1);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(CollectAddOnObjects(ElemKind_Unused17, API_ObjectID, 0, list), 1);
    EXPECT_EQ(list.GetCount(), 0);
    host->FailCall("Element_GetElemList", -1, APIERR_GENERAL);
    // With the host's element list failing, the listing returns zero or less instead of succeeding
    // with an empty list.
    EXPECT_LE(CollectAddOnObjects(ElemKind_Road, API_ObjectID, 0, list), 0);
    host->ClearFailures();
}

// Only the exact lowercase texts select Result or Fill. Any other text, including a capitalised
// "Fill" or an empty string, falls back to Cut.
TEST_F(ObjectSetsTest, RolesComeFromTheOperatorTextExactly) {
    EXPECT_EQ(RoleOfOperator(QV_String("result")), ObjectRole::Result);
    EXPECT_EQ(RoleOfOperator(QV_String("fill")), ObjectRole::Fill);
    EXPECT_EQ(RoleOfOperator(QV_String("Fill")), ObjectRole::Cut);
    EXPECT_EQ(RoleOfOperator(QV_String("")), ObjectRole::Cut);
}

// The fill gets a new larghezza, its own IDterrain and a new position; a sync from the fill must
// then carry larghezza and position to both partners.
TEST_F(ObjectSetsTest, SyncCopiesEveryParameterButTheOwnOnesAndThePlacement) {
    const PlacedSet set = PlaceLinkedSet(PlaceTerrain());
    ASSERT_TRUE(SetNumber(set.fill, "larghezza", 7.5));
    ASSERT_TRUE(SetNumber(set.fill, "IDterrain", 4));
    ASSERT_TRUE(Run([&] {
        API_Element e = Get(set.fill), mask = {};
        e.object.pos = {40, 2};
        // A mask with every bit set on pos makes ACAPI_Element_Change take only the position from
        // e.
        std::memset(static_cast<void*>(&mask.object.pos), 0xFF, sizeof mask.object.pos);
        // The sync runs in the same command as the move, so it sees the fill already at x 40.
        return ACAPI_Element_Change(&e, &mask, nullptr, 0) == NoError &&
            SyncSiblingObjects(e.header, ElemKind_Road, true) == 1;
    }));
    for (const API_Guid& partner : {set.cut, set.result}) {
        EXPECT_EQ(Number(partner, "larghezza"), 7.5);
        EXPECT_EQ(Number(partner, "IDterrain"), -1.0);  // own parameters stay
        EXPECT_NEAR(Get(partner).object.pos.x, 40.0, 1e-12);
    }
    QV_String op;
    BaseIDLP view(ElemKind_Road);
    // The operator is one of the partner's own parameters. Had it been copied from the fill, the
    // cut would read "fill" and RoleOfOperator would give it the Fill role.
    ASSERT_TRUE(BaseIDLP::ReadOperatorOfElement(view, Get(set.cut), op));
    EXPECT_EQ(op, QV_String("cut"));
}

// Each broken link below makes the sync skip the set, still returning 1, so the 9 written on the
// result never reaches the fill.
TEST_F(ObjectSetsTest, SyncLeavesAnIncompleteOrForeignSetAloneWithSuccess) {
    const PlacedSet set = PlaceLinkedSet(PlaceTerrain());
    ASSERT_TRUE(SetNumber(set.result, "larghezza", 9));
    // A partner whose back link names another object.
    ASSERT_TRUE(WriteLinks(set.cut, set.fill, set.cut, set.fill));
    EXPECT_TRUE(Run([&] { return SyncSiblingObjects(Get(set.result).header, ElemKind_Road, false) == 1; }));
    // 3 is the value the set was placed with, so nothing was copied.
    EXPECT_EQ(Number(set.fill, "larghezza"), 3.0);
    // An empty partner link.
    ASSERT_TRUE(WriteLinks(set.result, set.result, APINULLGuid, set.fill));
    EXPECT_TRUE(Run([&] { return SyncSiblingObjects(Get(set.result).header, ElemKind_Road, false) == 1; }));
    EXPECT_EQ(Number(set.fill, "larghezza"), 3.0);
    // An object without a record fails.
    const API_Guid foreign = PlaceObject(API_ObjectID, setLib, "foreign");
    // The object from setLib has no record, and that is the one case here that fails.
    EXPECT_FALSE(Run([&] { return SyncSiblingObjects(Get(foreign).header, ElemKind_Road, false) == 1; }));
}

// The source's ID text goes to both partners: one the host will not tell fails the sync, and no partner is left
// under another name than its set's.
TEST_F(ObjectSetsTest, SyncFailsWhenTheSourcesIdTextCannotBeRead) {
    // A first sync must copy "NORTH" to both partners. Then a failing read of the new ID text must
    // stop the whole sync, leaving neither the ID text nor larghezza changed.
    const PlacedSet set = PlaceLinkedSet(PlaceTerrain());
    // Sets the ID text straight in the host database, without a command.
    Db().FindMutable(set.result)->memo.Mutable().elemInfoString = u"NORTH";
    ASSERT_TRUE(Run([&] { return SyncSiblingObjects(Get(set.result).header, ElemKind_Road, false) == 1; }));
    for (const API_Guid& partner : {set.cut, set.fill}) EXPECT_EQ(*Db().Find(partner)->memo->elemInfoString, u"NORTH");
    Db().FindMutable(set.result)->memo.Mutable().elemInfoString = u"SOUTH";
    ASSERT_TRUE(SetNumber(set.result, "larghezza", 9));
    // Only the database call with the GetElementInfoString code fails, so the memo and parameter
    // reads before it still work.
    ASSERT_TRUE(host->FailCall("Database", int32_t(APIDb_GetElementInfoStringID.code), APIERR_GENERAL));
    // This call runs outside Run, so it returns 0 rather than being wrapped in a failing command.
    EXPECT_EQ(SyncSiblingObjects(Get(set.result).header, ElemKind_Road, false), 0);
    host->ClearFailures();
    for (const API_Guid& partner : {set.cut, set.fill}) {
        EXPECT_EQ(*Db().Find(partner)->memo->elemInfoString, u"NORTH");
        // larghezza stays 3 although the result now holds 9, so the parameters were not written
        // before the ID text failed.
        EXPECT_EQ(Number(partner, "larghezza"), 3.0);
    }
}

// The model update of one series of element events (here an edit and a change, dispatched per code) keeps every
// set in step as one undo step, which takes all of it back.
TEST_F(ObjectSetsTest, OneSeriesOfElementEventsIsOneUndoStep) {
    // Both sets stand on one mesh, and each result is moved in its own command before the series
    // is handed over.
    const API_Guid mesh = PlaceTerrain();
    const PlacedSet a = PlaceLinkedSet(mesh);
    const PlacedSet b = PlaceLinkedSet(mesh);
    PendingModelUpdate series;
    for (const API_Guid& moved : {a.result, b.result}) {
        // The element as it was before the move goes into parents, and the moved header goes into
        // heads.
        const API_Element before = Get(moved);
        ASSERT_TRUE(Run([&] {
            API_Element e = before, mask = {};
            e.object.pos = {40, 2};
            std::memset(static_cast<void*>(&mask.object.pos), 0xFF, sizeof mask.object.pos);
            return ACAPI_Element_Change(&e, &mask, nullptr, 0) == NoError;
        }));
        // The first event is recorded as an edit and the second as a change, so the series mixes
        // both codes. The mode left at the end is ElementChanged.
        series.mode = moved == a.result ? ElementEdited : ElementChanged;
        series.heads.Insert(Get(moved).header);
        series.codes.Insert(series.mode);
        series.parents.Insert(before);
    }
    // The number of undo texts before the update, to count the steps it adds.
    const size_t steps = Db().UndoTexts().size();
    {
        ElementEvents::ModuleCall call(host->Events());
        UpdateModelSeries(series, FrameworkModelUpdateSteps());
    }
    // Exactly one new step covers both sets' fills.
    EXPECT_EQ(Db().UndoTexts().size(), steps + 1);
    for (const PlacedSet* set : {&a, &b}) EXPECT_NEAR(Get(set->fill).object.pos.x, 40.0, 1e-12);
    ASSERT_TRUE(Db().Undo());
    // 5 is the fills' x as placed, so a single undo takes back both sets' updates.
    for (const PlacedSet* set : {&a, &b}) EXPECT_NEAR(Get(set->fill).object.pos.x, 5.0, 1e-12);
}

// A series in which the user deletes one object of a set and then moves another set: dispatched by its last event
// alone, the deletion would be lost and the broken set's other objects would stay behind.
TEST_F(ObjectSetsTest, ASeriesThatDeletesAndThenChangesKeepsBoth) {
    // The series holds a deletion of one set's cut and then a change of another set's result. The
    // deletion adds a head and a code but no parent, so parents is one entry shorter than heads.
    const API_Guid mesh = PlaceTerrain();
    const PlacedSet broken = PlaceLinkedSet(mesh);
    const PlacedSet moved = PlaceLinkedSet(mesh);
    PendingModelUpdate series;
    const API_Elem_Head cut = Get(broken.cut).header;
    ASSERT_TRUE(Run([&] { return DeleteElementInPlan(cut, false) == NoError; }));
    series.heads.Insert(cut);
    series.codes.Insert(5);
    const API_Element before = Get(moved.result);
    ASSERT_TRUE(Run([&] {
        API_Element e = before, mask = {};
        e.object.pos = {40, 2};
        std::memset(static_cast<void*>(&mask.object.pos), 0xFF, sizeof mask.object.pos);
        return ACAPI_Element_Change(&e, &mask, nullptr, 0) == NoError;
    }));
    series.heads.Insert(Get(moved.result).header);
    series.codes.Insert(3);
    series.parents.Insert(before);
    // The mode is the last event's. The deletion is found only through its entry in codes.
    series.mode = ElementChanged;
    // The fill is still there before the update, so its removal below is the update's work.
    ASSERT_TRUE(Alive(broken.fill));
    {
        ElementEvents::ModuleCall call(host->Events());
        UpdateModelSeries(series, FrameworkModelUpdateSteps());
    }
    EXPECT_FALSE(Alive(broken.fill));
    EXPECT_FALSE(Alive(broken.result));
    EXPECT_NEAR(Get(moved.fill).object.pos.x, 40.0, 1e-12);
}

// Cutting one member out of a set leaves its fill and result behind. The pass removes those and
// leaves the complete set whole.
TEST_F(ObjectSetsTest, DeleteBrokenSetsKeepsCompleteSetsAndRemovesTheRestOfBrokenOnes) {
    const API_Guid mesh = PlaceTerrain();
    const PlacedSet whole = PlaceLinkedSet(mesh);
    const PlacedSet broken = PlaceLinkedSet(mesh);
    ASSERT_TRUE(Run([&] { return DeleteElementInPlan(Get(broken.cut).header, false) == NoError; }));
    EXPECT_TRUE(Run([&] { return DeleteBrokenSets(ElemKind_Road); }));
    EXPECT_TRUE(Alive(whole.cut) && Alive(whole.fill) && Alive(whole.result));
    EXPECT_FALSE(Alive(broken.fill));
    EXPECT_FALSE(Alive(broken.result));
    // With no objects of the railway kind, the pass still succeeds.
    EXPECT_TRUE(Run([&] { return DeleteBrokenSets(ElemKind_Railway); }));  // none of that kind
}

// Copies of all three members are made with the module's call open, so the module does not react
// to them, and they are then handed over as one list. The cut and fill copies are deleted. The
// result copy stays, with IDresult set to -1, an empty fill link, and the host observing it.
TEST_F(ObjectSetsTest, CopiesOfCutAndFillGoWhileAResultCopyIsUnlinkedAndObserved) {
    const PlacedSet set = PlaceLinkedSet(PlaceTerrain());
    API_Guid copies[3];
    ASSERT_EQ(Db().FindByName("x", &copies[0]), false);
    // Copies made without the module seeing them (they arrive as one list, as pasted).
    host->Events().BeginModuleCall();
    ASSERT_EQ(host->Events().UserCopy(set.cut, {0, 9, 0}, "c", &copies[0]), NoError);
    ASSERT_EQ(host->Events().UserCopy(set.fill, {0, 9, 0}, "f", &copies[1]), NoError);
    ASSERT_EQ(host->Events().UserCopy(set.result, {0, 9, 0}, "r", &copies[2]), NoError);
    QV_List<API_Elem_Head> heads;
    for (const API_Guid& g : copies) heads.Insert(Get(g).header);
    EXPECT_TRUE(RunWholeCommand([&] { return HandleCopiedObjects(ElemKind_Road, heads); }));
    host->Events().ClearDelivered();
    EXPECT_FALSE(Alive(copies[0]));
    EXPECT_FALSE(Alive(copies[1]));
    ASSERT_TRUE(Alive(copies[2]));
    // -1 in IDresult together with the empty fill link leaves the copy tied to no set.
    EXPECT_EQ(Number(copies[2], "IDresult"), -1.0);
    EXPECT_EQ(Record(copies[2]).FillGuid, Text(APINULLGuid));
    EXPECT_TRUE(host->Events().IsObserved(copies[2]));
    // Objects of another kind are not touched.
    EXPECT_TRUE(RunWholeCommand([&] { return HandleCopiedObjects(ElemKind_Railway, heads); }));
    EXPECT_TRUE(Alive(copies[2]));
    host->Events().EndModuleCall();
}

// The bare mesh and the plateau objects' mesh are both visited, but only the linked mesh's skirt
// moves. It moves only up, and only to a plateau level at or below zero.
TEST_F(ObjectSetsTest, PlateauLevelsRaiseOnlyTheSkirtOfTheirLinkedTerrainAndEveryMeshIsVisited) {
    // Two meshes; the first has no operators (the pass goes on to the second).
    const API_Guid bare = PlaceTerrain();
    // The second mesh gets an empty terrain record so that it is taken as a terrain of the add-on.
    API_Guid mesh = PlaceMesh("terrain2");
    ASSERT_TRUE(Run([&] {
        ElemDescriptor d;
        return ElemUserData_WriteRecord(d, ElemKind_Terrain, Get(mesh).header);
    }));
    const auto setSkirt = [&](double skirt) {
        API_Element e = Get(mesh);
        e.mesh.skirtLevel = skirt;
        API_Element mask = {};
        // The all-bits mask on skirtLevel makes the change touch only that field.
        std::memset(static_cast<void*>(&mask.mesh.skirtLevel), 0xFF, sizeof mask.mesh.skirtLevel);
        ASSERT_TRUE(Run([&] { return ACAPI_Element_Change(&e, &mask, nullptr, 0) == NoError; }));
    };
    setSkirt(-5.0);
    const double level = Get(mesh).mesh.level, bareSkirt = Get(bare).mesh.skirtLevel;
    const PlacedSet set = PlaceLinkedSet(mesh);
    for (const API_Guid& g : {set.cut, set.fill, set.result}) {
        ASSERT_TRUE(WriteLinks(g, set.result, set.cut, set.fill, ElemKind_Plateau));
        // Only the cut's level, -2.5, is at or below zero; the fill and result sit at 1.
        ASSERT_TRUE(SetNumber(g, "livello", g == set.cut ? -2.5 : 1.0));
    }
    QV_List<API_Element> objects;
    for (const API_Guid& g : {set.cut, set.fill, set.result}) objects.Insert(Get(g));
    EXPECT_TRUE(Run([&] { return ResetTerrainLevels(ElemKind_Plateau, objects); }));
    // The skirt rises from -5 to the cut's -2.5, while the mesh's own level stays where it was.
    EXPECT_NEAR(Get(mesh).mesh.skirtLevel, -2.5, 1e-12);
    EXPECT_EQ(Get(mesh).mesh.level, level);
    EXPECT_EQ(Get(bare).mesh.skirtLevel, bareSkirt);
    // A skirt above the plateau is never lowered; without plateaus at or below zero it stays too.
    setSkirt(-1.0);
    EXPECT_TRUE(Run([&] { return ResetTerrainLevels(ElemKind_Plateau, objects); }));
    EXPECT_NEAR(Get(mesh).mesh.skirtLevel, -1.0, 1e-12);
    setSkirt(-5.0);
    ASSERT_TRUE(SetNumber(set.cut, "livello", 4.0));
    // objects holds copies read earlier, so the cut must be read again for the pass to see its new
    // level of 4.
    objects[0] = Get(set.cut);
    EXPECT_TRUE(Run([&] { return ResetTerrainLevels(ElemKind_Plateau, objects); }));
    // All three levels are now above zero, so the skirt stays at -5.
    EXPECT_NEAR(Get(mesh).mesh.skirtLevel, -5.0, 1e-12);
    EXPECT_EQ(Get(mesh).mesh.level, level);
    // Called outside a command and with the road kind, the pass on plateau objects still returns
    // true.
    EXPECT_TRUE(ResetTerrainLevels(ElemKind_Road, objects));
}

// Linking the cut and fill to the terrain a second time succeeds. A failing SolidLink_Create makes
// a new link fail, and the presence write fails on an object lacking the road kind's parameters
// but succeeds for the building kind.
TEST_F(ObjectSetsTest, LinkingTwiceIsFineAndAFailedFirstLinkStops) {
    const API_Guid mesh = PlaceTerrain();
    const PlacedSet set = PlaceLinkedSet(mesh);
    BaseCls terrain;
    // The terrain class only needs the mesh element copied in for linking.
    terrain.element = Get(mesh);
    EXPECT_TRUE(Run([&] { return LinkElements(terrain, set.cut, set.fill); }));
    host->FailCall("SolidLink_Create", -1, APIERR_GENERAL);
    EXPECT_FALSE(Run([&] { return LinkElements(terrain, set.result, set.result); }));
    host->ClearFailures();
    const API_Guid other = PlaceObject(API_ObjectID, libB, "b");  // no presence parameters
    EXPECT_FALSE(
        Run([&] { return WriteLinkPresenceParams(Get(other).header, set.result, set.cut, set.fill, ElemKind_Road); }));
    EXPECT_TRUE(Run(
        [&] { return WriteLinkPresenceParams(Get(other).header, set.result, set.cut, set.fill, ElemKind_Building); }));
}

}  // namespace object_sets_test
