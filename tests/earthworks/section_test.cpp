// The road cross section on the in-process stand-in host: a road object made the object tool's default with the
// section settings, the placed copy tagged with its road, and section objects told apart from roads.
#include "FakeContourLineRefresh.hpp"
#include "FakeEarthworkDialogs.hpp"
#include "LibraryHost.hpp"
#include "SettingsKinds.hpp"

#include "earthworks/Road.hpp"
#include "earthworks/Section.hpp"
#include "elements/ChangeElementMemo.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/ParamIndexes.hpp"
#include "foundation/GuidText.hpp"
#include "settings/ElementSections.hpp"
#include "settings/Settings.hpp"

#include <random>

namespace section_test {

// Switches that steer FakeSectionDialog. SetUp resets them before each fixture test to: confirm,
// layer 1, no changed flags, flipLeft 0.
bool SectionDialogConfirms = true;
int32_t SectionDialogLayer = 1;
std::vector<int16_t> SectionDialogFlags;
uint16_t SectionDialogFlipLeft = 0;

// On cancel it returns without touching the state. On confirm it writes fixed values (straight pen
// 33, flipRight 1) plus the chosen layer and flipLeft, and marks each id in SectionDialogFlags as
// changed. The tests later look for that 33 in the settings and on placed objects.
DialogAnswer FakeSectionDialog(SectionDialogState& state) {
    if (!SectionDialogConfirms) return DialogAnswer::Cancelled;
    state.record.straightPen = 33;
    state.record.flipRight = 1;
    state.record.layer = uint16_t(SectionDialogLayer);
    state.record.flipLeft = SectionDialogFlipLeft;
    for (int16_t id : SectionDialogFlags) state.changed[id] = 1;
    return DialogAnswer::Confirmed;
}

// Confirms without editing anything, so the road is built from the settings as they stand.
DialogAnswer FakeRoadDialog(RoadDialogState&, int32_t) { return DialogAnswer::Confirmed; }

class SectionTest : public LibraryHostTest {
protected:
    // Builds one road for every fixture test. A sloping terrain and a two-point polyline go in,
    // CreateAlongPolyline must return 0, and exactly three objects must come out. They are kept in
    // roads in element-list order, and roads[0]'s road record gives the result object's GUID.
    void SetUp() override {
        LibraryHostTest::SetUp();
        // Stops if the base setup failed fatally, since nothing below could run meaningfully.
        if (HasFatalFailure()) return;
        // The road width must be in the settings before CreateAlongPolyline reads them.
        GlobalSettings.SetDouble(GeneralKind, MiscSettings::Id::roadWidth, 8.0);
        SectionDialogConfirms = true;
        SectionDialogLayer = 1;
        SectionDialogFlags.clear();
        SectionDialogFlipLeft = 0;
        dialogs.road = FakeRoadDialog;
        dialogs.section = FakeSectionDialog;
        // A 5 by 5 grid: x runs 0 to 160 in steps of 40, y runs 0 to 120 in steps of 30, and z =
        // 100 + i. The terrain rises by 1 per column, and the path from (30,40) to (120,60) lies
        // inside it.
        std::vector<API_Coord3D> points;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) points.push_back({40.0 * i, 30.0 * j, 100.0 + i});
        const API_Element placedTerrain = PlaceTerrain(points);
        const API_Guid g = placedTerrain.header.guid;
        API_Guid path = {};
        ASSERT_EQ(Db().PlacePolygonElement(API_PolyLineID, {{30, 40, 0}, {120, 60, 0}}, false, 1, "path", &path),
                  NoError);
        RoadCls road;
        ASSERT_EQ(road.CreateAlongPolyline(GlobalSettings, dialogs, contours, Get(path), Get(g)), 0);
        GS::Array<API_Guid> objects;
        ASSERT_EQ(ACAPI_Element_GetElemList(API_ObjectID, &objects), NoError);
        // The assertions below index roads[0] to roads[2], so exactly three objects are required.
        ASSERT_EQ(objects.GetSize(), 3u);
        for (uint32_t i = 0; i < objects.GetSize(); ++i) roads.push_back(Get(objects[i]));
        ElemDescriptor record;
        ASSERT_TRUE(ElemUserData_Read(record, ElemKind_Road, roads[0].header));
        // The road record holds the result link as text; result stays APINULLGuid only if parsing
        // leaves it unset.
        StringToGuid(result, record.ResultGuid);
    }
    // The user places the object tool's default; the host then reports the new element.
    API_Element PlaceToolDefault() {
        // Fetching the defaults with a memo gives the new object the tool's library part and
        // parameters. After OnElementEvent must report 1, the element is reread so the tag and
        // parameters that the event wrote are visible.
        API_Element e = {};
        e.header.typeID = API_ObjectID;
        API_ElementMemo memo = {};
        EXPECT_EQ(ACAPI_Element_GetDefaults(&e, &memo), NoError);
        EXPECT_EQ(Command([&] { return ACAPI_Element_Create(&e, &memo); }), NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
        QV_List<API_Elem_Head> heads;
        heads.Insert(e.header);
        EXPECT_EQ(Command([&] { return SectionCls::OnElementEvent(1, heads) == 1 ? NoError : GSErrCode(-1); }),
                  NoError);
        return Get(e.header.guid);
    }
    // Returns -1 when the parameter read fails; the EXPECT records the failure as well. The view
    // is detached before the memo's handles are disposed.
    int16_t ShortParam(const API_Element& e, int32_t index) {
        API_ElementMemo memo = {};
        EXPECT_EQ(ACAPI_Element_GetMemo(e.header.guid, &memo, AttachMemoMask), NoError);
        RoadLP view(ElemKind_Road);
        view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
        int16_t value = -1;
        EXPECT_TRUE(view.GetSetShort(index, value, LPMode_Get));
        view.Detach();
        ACAPI_DisposeElemMemoHdls(&memo);
        return value;
    }
    // One edge of a placed road object, in its own coordinates.
    QV_List<QV_Coord3DLong> Edge(const API_Element& e, bool left) {
        API_ElementMemo memo = {};
        EXPECT_EQ(ACAPI_Element_GetMemo(e.header.guid, &memo, AttachMemoMask), NoError);
        RoadLP view(ElemKind_Road);
        view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
        QV_List<QV_Coord3DLong> edge;
        EXPECT_TRUE(left ? BaseIDLP::ExchangePerimetroBaseSX(view, edge, LPMode_Get)
                         : BaseIDLP::ExchangePerimetroBaseDX(view, edge, LPMode_Get));
        view.Detach();
        ACAPI_DisposeElemMemoHdls(&memo);
        return edge;
    }
    // The user edits one height of a section's edge.
    void SetEdgeHeight(const API_Element& e, bool left, int32_t index, double z) {
        QV_List<QV_Coord3DLong> edge = Edge(e, left);
        // The index must lie inside the edge, or the write below would go past the list.
        ASSERT_LT(index, edge.GetCount());
        edge[index].z = z;
        API_ElementMemo memo = {};
        ASSERT_EQ(ACAPI_Element_GetMemo(e.header.guid, &memo, AttachMemoMask), NoError);
        RoadLP view(ElemKind_Road);
        view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
        ASSERT_TRUE(left ? BaseIDLP::ExchangePerimetroBaseSX(view, edge, LPMode_Set)
                         : BaseIDLP::ExchangePerimetroBaseDX(view, edge, LPMode_Set));
        memo.params = reinterpret_cast<API_AddParType**>(view.params);
        view.Detach();
        API_Element copy = e;
        EXPECT_EQ(Command([&] { return ChangeElementMemo(&copy, &memo); }), NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    // Counts elements of one type across the whole database; the rebuild test uses it to show that
    // no extra mesh is left behind.
    size_t Count(API_ElemTypeID type) {
        size_t n = 0;
        for (const API_Guid& g : Db().AllElements()) n += Db().Find(g)->record.TypeID() == type ? 1 : 0;
        return n;
    }
    FakeEarthworkDialogs dialogs;
    FakeContourLineRefresh contours;
    std::vector<API_Element> roads;
    // GUID of the road's result object, parsed in SetUp; the section tag and the rebuild are
    // checked against it.
    API_Guid result = APINULLGuid;
};

TEST_F(SectionTest, APlacedToolDefaultIsASectionTaggedWithItsRoadAndNeverARoad) {
    SectionCls section(GlobalSettings.section.font);
    // With the dialog confirming, CreateFromRoad copies the dialog's pen into the global section
    // settings. It also makes the road's library part the object tool default, which is why the
    // placed copy's libInd matches.
    ASSERT_EQ(section.CreateFromRoad(GlobalSettings, dialogs, roads[0]), 0);
    EXPECT_EQ(GlobalSettings.section.straightPen, 33);
    // The road object itself is untouched.
    EXPECT_EQ(ShortParam(Get(roads[0].header.guid), RoadParam::Section), 0);

    const API_Element placed = PlaceToolDefault();
    EXPECT_EQ(placed.object.libInd, roads[0].object.libInd);
    EXPECT_EQ(ShortParam(placed, RoadParam::Section), 1);
    // The dialog's 33 reaches the placed copy, while the road object's own Section parameter stays
    // 0.
    EXPECT_EQ(ShortParam(placed, 48), 33);  // penna_rette
    EXPECT_EQ(ShortParam(placed, 62), 1);   // flip_right
    ElemDescriptor tag;
    ASSERT_TRUE(ElemUserData_Read(tag, ElemKind_Section, placed.header));
    QV_String expected;
    GuidToText(expected, result);
    // The section tag stores the result object's GUID as text, so the test compares text forms.
    EXPECT_EQ(tag.OriginalGuid.ToStdString(), expected.ToStdString());
    // The copy carries no road record, and only it passes the section filter.
    ElemDescriptor asRoad;
    EXPECT_FALSE(ElemUserData_Read(asRoad, ElemKind_Road, placed.header));
    QV_List<API_Element> all;
    for (const API_Element& r : roads) all.Insert(r);
    all.Insert(placed);
    // Of the three roads and one copy, only the copy (library part matching and Section set)
    // survives in the list.
    ASSERT_TRUE(FilterRoadsWithSection(all, placed.object.libInd));
    ASSERT_EQ(all.GetCount(), 1);
    EXPECT_TRUE(all[0].header.guid == placed.header.guid);

    // A second placement keeps its own tag; a road object reported as new is not tagged.
    QV_List<API_Elem_Head> heads;
    heads.Insert(roads[1].header);
    // OnElementEvent still reports 1 for the whole batch even though the road object in it gets no
    // section tag.
    EXPECT_EQ(Command([&] { return SectionCls::OnElementEvent(1, heads) == 1 ? NoError : GSErrCode(-1); }), NoError);
    ElemDescriptor none;
    EXPECT_FALSE(ElemUserData_Read(none, ElemKind_Section, roads[1].header));
}

TEST_F(SectionTest, NothingIsPreparedOnCancelOrWithoutAResultObject) {
    // A cancelled dialog still returns 0, but the object tool default keeps its earlier library
    // part.
    SectionDialogConfirms = false;
    SectionCls cancelled(GlobalSettings.section.font);
    EXPECT_EQ(cancelled.CreateFromRoad(GlobalSettings, dialogs, roads[0]), 0);
    API_Element defaults = {};
    defaults.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    EXPECT_NE(defaults.object.libInd, roads[0].object.libInd);

    // A garbled result link would tag sections with the null GUID: refused.
    SectionDialogConfirms = true;
    ElemDescriptor record;
    ASSERT_TRUE(ElemUserData_Read(record, ElemKind_Road, roads[2].header));
    // The road record's OriginalGuid is overwritten with text that does not parse as a GUID, and
    // the record is written back inside a command.
    record.OriginalGuid = QV_String("not a guid");
    ASSERT_EQ(Command([&] {
                  return ElemUserData_WriteRecord(record, ElemKind_Road, roads[2].header) ? NoError : GSErrCode(-1);
              }),
              NoError);
    SectionCls garbled(GlobalSettings.section.font);
    // The refusal returns 43, the same code Rebuild returns when a section's road is gone, and
    // again leaves the tool default unchanged.
    EXPECT_EQ(garbled.CreateFromRoad(GlobalSettings, dialogs, roads[2]), 43);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    EXPECT_NE(defaults.object.libInd, roads[2].object.libInd);
}

TEST_F(SectionTest, AnEditOfPlacedSectionsChangesOnlyTheFlaggedFields) {
    SectionCls prepare(GlobalSettings.section.font);
    ASSERT_EQ(prepare.CreateFromRoad(GlobalSettings, dialogs, roads[0]), 0);
    const API_Element first = PlaceToolDefault();
    QV_List<API_Element> sections;
    sections.Insert(first);
    // Only the layer flagged: the drawing settings stay as the object holds them.
    GlobalSettings.section.straightPen = 7;
    // Puts the object on a layer other than 1, so the second edit can show that an unflagged layer
    // is not reset.
    SectionDialogLayer = Layer("sections", 0);
    SectionDialogFlags = {SectionSettings::Id::layer};
    SectionCls edit(GlobalSettings.section.font);
    ASSERT_EQ(edit.ModifySelected(dialogs, sections), 0);
    API_Element after = Get(first.header.guid);
    EXPECT_EQ(after.header.layer, SectionDialogLayer);
    EXPECT_EQ(ShortParam(after, 48), 33);
    EXPECT_EQ(ShortParam(after, 61), 0);
    // A flagged field reaches the object; the layer stays when its flag is clear.
    SectionDialogLayer = 1;
    // Only flipLeft is flagged. The layer from the dialog (1) must not be applied, and the
    // object's Section parameter must stay 1.
    SectionDialogFlags = {SectionSettings::Id::flipLeft};
    SectionDialogFlipLeft = 1;
    sections.Clear();
    sections.Insert(after);
    ASSERT_EQ(edit.ModifySelected(dialogs, sections), 0);
    after = Get(first.header.guid);
    EXPECT_NE(after.header.layer, 1);
    EXPECT_EQ(ShortParam(after, 61), 1);
    EXPECT_EQ(ShortParam(after, RoadParam::Section), 1);
}

// Runs 200 random flag patterns from a fixed seed, so any failure repeats. Each integer field gets
// 100 plus its id, so a copied value is recognisable. The layer flag may be set in a round, and
// the layer must still keep its old value.
TEST(SectionSettingsTest, CopyChangedFieldsTakesExactlyTheFlaggedFieldsButNeverTheLayer) {
    // Every integer field but the layer.
    const int16_t shortIds[] = {
        SectionSettings::Id::straightPen,     SectionSettings::Id::curvePen,   SectionSettings::Id::terrainPen,
        SectionSettings::Id::dividerLineType, SectionSettings::Id::dividerPen, SectionSettings::Id::straightLineType,
        SectionSettings::Id::linePen,         SectionSettings::Id::textPen,    SectionSettings::Id::showPlan,
        SectionSettings::Id::showLeft,        SectionSettings::Id::showRight,  SectionSettings::Id::flipLeft,
        SectionSettings::Id::flipRight};
    std::mt19937 rng(16);
    for (int round = 0; round < 200; ++round) {
        SectionSettings source, target;
        source.SetDefaults(QV_String("Source"));
        target.SetDefaults(QV_String("Target"));
        source.layer = 9;
        source.bottomLevel = 3.5;
        source.textSize = 7.0;
        for (int16_t id : shortIds) source.SetShort(id, int16_t(100 + id));
        // The flags are indexed by field id, so every id used here must be below
        // SectionFieldCount.
        uint8_t flags[SectionFieldCount];
        for (uint8_t& f : flags) f = uint8_t(rng() % 2);
        // A snapshot of target before the copy, so each field can be compared with either the
        // source or its old value.
        const SectionSettings before = target;
        CopyChangedFields(flags, target, source);
        EXPECT_EQ(target.layer, before.layer);
        EXPECT_EQ(target.bottomLevel,
                  flags[SectionSettings::Id::bottomLevel] ? source.bottomLevel : before.bottomLevel);
        EXPECT_EQ(target.font.ToStdString(),
                  (flags[SectionSettings::Id::font] ? source.font : before.font).ToStdString());
        EXPECT_EQ(target.textSize, flags[SectionSettings::Id::textSize] ? source.textSize : before.textSize);
        for (int16_t id : shortIds)
            EXPECT_EQ(target.GetShort(id), flags[id] ? source.GetShort(id) : before.GetShort(id)) << id;
    }
}

// Edits the section's left vertex 1 and right vertex 0, then rebuilds. It runs twice: first from
// the floor plan with z = 123.25, then from the 3D window with z = 91.5. Each rebuild must leave
// both the front window and the current database as it found them.
TEST_F(SectionTest, ARebuildCarriesTheSectionsEdgeHeightsIntoItsRoadFromAnyWindow) {
    SectionCls section(GlobalSettings.section.font);
    ASSERT_EQ(section.CreateFromRoad(GlobalSettings, dialogs, roads[0]), 0);
    const API_Element placed = PlaceToolDefault();
    // Counted after placement, so a terrain copy left behind by a rebuild would raise the count by
    // one.
    const size_t meshes = Count(API_MeshID);
    for (const bool from3D : {false, true}) {
        const double z = from3D ? 91.5 : 123.25;
        SetEdgeHeight(placed, true, 1, z);
        SetEdgeHeight(placed, false, 0, z + 1.0);
        // The result object's left edge before this pass's rebuild; its x values and vertex 0's z
        // must come through unchanged.
        const QV_List<QV_Coord3DLong> before = Edge(Get(result), true);
        if (from3D) {
            API_WindowInfo w = {};
            w.typeID = APIWind_3DModelID;
            ASSERT_EQ(Db().ChangeWindow(w), NoError);
        }
        ASSERT_EQ(section.Rebuild(dialogs, contours, Get(placed.header.guid)), 0) << from3D;
        EXPECT_EQ(Db().FrontWindowType(), from3D ? APIWind_3DModelID : APIWind_FloorPlanID);
        EXPECT_EQ(Db().CurrentDatabaseType(), from3D ? APIWind_3DModelID : APIWind_FloorPlanID);
        if (from3D) {
            // Returning to the floor plan restores the window every other step expects.
            API_WindowInfo w = {};
            w.typeID = APIWind_FloorPlanID;
            ASSERT_EQ(Db().ChangeWindow(w), NoError);
        }
        // The heights arrive on the result object and its partners; x, y stay the road's.
        for (const API_Element& road : roads) {
            const QV_List<QV_Coord3DLong> left = Edge(Get(road.header.guid), true);
            ASSERT_EQ(left.GetCount(), before.GetCount());
            // Every one of the three road objects takes the edited heights, not only the result
            // object.
            EXPECT_DOUBLE_EQ(left[1].z, z);
            EXPECT_DOUBLE_EQ(left[1].x, before[1].x);
            EXPECT_DOUBLE_EQ(left[0].z, before[0].z);
            EXPECT_DOUBLE_EQ(Edge(Get(road.header.guid), false)[0].z, z + 1.0);
        }
        // The rebuild's terrain copy is gone again.
        EXPECT_EQ(Count(API_MeshID), meshes);
    }
    EXPECT_EQ(dialogs.sectionWindowNotices, 0);  // the palette is told only of a section window rebuilt
}

TEST_F(SectionTest, ASectionNamingNoRoadIsDeletedAndOneWhoseRoadIsGoneStays) {
    SectionCls section(GlobalSettings.section.font);
    ASSERT_EQ(section.CreateFromRoad(GlobalSettings, dialogs, roads[0]), 0);
    const API_Element orphan = PlaceToolDefault();
    const API_Element kept = PlaceToolDefault();
    ElemDescriptor none;
    // Rewriting the section record with an empty descriptor leaves the first copy naming no road.
    ASSERT_EQ(Command([&] {
                  return ElemUserData_RewriteRecord(none, ElemKind_Section, orphan.header) ? NoError : GSErrCode(-1);
              }),
              NoError);
    // Rebuild returns 0 for such a section and deletes it from the database.
    EXPECT_EQ(section.Rebuild(dialogs, contours, Get(orphan.header.guid)), 0);
    EXPECT_EQ(Db().Find(orphan.header.guid), nullptr);

    GS::Array<API_Guid> all;
    for (const API_Element& r : roads) all.Push(r.header.guid);
    ASSERT_EQ(Command([&] { return ACAPI_Element_Delete(all); }), NoError);
    // With all three roads deleted, Rebuild returns 43 and leaves the second copy in place.
    EXPECT_EQ(section.Rebuild(dialogs, contours, Get(kept.header.guid)), 43);
    EXPECT_NE(Db().Find(kept.header.guid), nullptr);
}

TEST_F(SectionTest, AnObjectTheHostWillNotTellApartIsNeitherSectionNorRoad) {
    SectionCls section(GlobalSettings.section.font);
    ASSERT_EQ(section.CreateFromRoad(GlobalSettings, dialogs, roads[0]), 0);
    const API_Element placed = PlaceToolDefault();
    const int32_t part = placed.object.libInd;
    QV_List<API_Element> objects;
    for (const API_Element& r : roads) objects.Insert(r);
    objects.Insert(placed);
    QV_List<API_Element> kept = objects;
    // The baseline: with no failures the filter answers and keeps only the placed copy.
    ASSERT_TRUE(FilterRoadsWithSection(kept, part));
    ASSERT_EQ(kept.GetCount(), 1);
    EXPECT_TRUE(kept[0].header.guid == placed.header.guid);
    // The part or an object's parameters refused, on any of the reads: no answer, never "no section".
    for (const char* function : {"LibPart_Get", "Element_GetMemo"})
        for (int32_t passes = 0; passes < objects.GetCount(); ++passes) {
            kept = objects;
            // Each pass lets the injected error land on a later call of the named function, up to
            // one per listed object. Every read the filter makes is therefore failed at least
            // once.
            ASSERT_TRUE(host->FailCallAfter(function, -1, APIERR_GENERAL, passes));
            const bool answered = FilterRoadsWithSection(kept, part);
            // Failures are cleared before checking, so the next pass and teardown run against a
            // working host.
            host->ClearFailures();
            EXPECT_FALSE(answered) << function << " " << passes;
        }
}

TEST(SectionHeightsTest, OnlyTheCommonVertexIndicesTakeTheSectionsHeights) {
    std::mt19937 rng(7);
    for (int round = 0; round < 100; ++round) {
        QV_List<QV_Coord3DLong> section, road;
        // Lengths of 0 to 11 cover empty lists and both cases of which list is longer.
        const int32_t ns = int32_t(rng() % 12), nr = int32_t(rng() % 12);
        for (int32_t i = 0; i < ns; ++i) section.Insert(QV_Coord3DLong{100.0 + i, 1.0, 50.0 + i, 2});
        // Road vertices all have z -1 and carry x = i and code i % 3, so any change other than a
        // height shows up.
        for (int32_t i = 0; i < nr; ++i) road.Insert(QV_Coord3DLong{double(i), 2.0, -1.0, int32_t(i % 3)});
        CopyCommonHeights(section, road);
        ASSERT_EQ(road.GetCount(), nr);
        for (int32_t i = 0; i < nr; ++i) {
            // Only indices below both counts take the section's z. For example, ns = 3 and nr = 5
            // give road heights 50, 51, 52, -1, -1, while x, code and the count stay as they were.
            EXPECT_EQ(road[i].z, i < ns ? 50.0 + i : -1.0);
            EXPECT_EQ(road[i].x, double(i));
            EXPECT_EQ(road[i].code, i % 3);
        }
    }
}

}  // namespace section_test
