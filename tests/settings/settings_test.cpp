// The settings object: its state right after construction, the accessors by kind and id against a model of
// the field table, the shared empty text, and the default and after-a-load values.
#include "settings/Settings.hpp"
#include "earthworks/Basin.hpp"

#include "SettingsKinds.hpp"
#include "TableFieldIds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace settings_test {

// Which accessor family a step calls or a check reads. Has uses it to pick one id set of a kind,
// and the accessor test queues one step per kind, id and type.
enum class Type { Short, Double, Text };

// The field table of every kind: which ids the accessors reach, by type. Kinds 17, 19 and above 21 have
// none; kinds 13 and 14 share one record.
struct KindFields {
    // These are ids, not storage positions, kept in one set per type so that Has is a lookup. An
    // id that is in none of the three sets is one the kind-and-id accessors must miss, reading 0,
    // 0.0 or empty text.
    std::set<int> shorts, doubles, texts;
};

// A record declared as a table: its rows by type.
template <typename Record>
KindFields FromTable() {
    // FieldIdsByType splits the record's declared rows by the kind of value each carries. Its
    // integer, real and text lists are copied into sets, so an id repeated within one list becomes
    // a single entry here.
    const TableFieldIds ids = FieldIdsByType<Record>(TableRows::All);
    return KindFields{{ids.integers.begin(), ids.integers.end()},
                      {ids.reals.begin(), ids.reals.end()},
                      {ids.texts.begin(), ids.texts.end()}};
}

// A record whose reals the accessors by kind do not reach.
KindFields WithoutReals(KindFields fields) {
    // The record still declares this real, but the accessors by kind are expected to miss it, so
    // the model must expect 0.0 there. The argument is taken by value, so the FromTable result
    // passed in is the copy that gets emptied.
    fields.doubles.clear();
    return fields;
}

// Built on first call and shared by every test. A kind with no entry, such as ElemKind_PointMarker
// before RecordOf folds it, makes Has return false for every id, so every accessor of that kind
// must read zero.
const std::map<int, KindFields>& FieldTable() {
    static const std::map<int, KindFields> table = {
        {GeneralKind, FromTable<MiscSettings>()},
        {ElemKind_Point, FromTable<ImportOptionsRec>()},
        {ElemKind_Constraint, FromTable<ConstraintSettings>()},
        {ElemKind_Outline, FromTable<OutlineSettings>()},
        {ElemKind_Terrain, FromTable<TerrainSettings>()},
        {ElemKind_Contour, FromTable<ContourLineSettings>()},
        {ElemKind_Road, FromTable<RoadData>()},
        {ElemKind_Plateau, FromTable<PlateauSettings>()},
        {ElemKind_ColouredArea, FromTable<PaintSettings>()},
        {ElemKind_Building, FromTable<BuildingSettings>()},
        {ElemKind_Wall, FromTable<WallData>()},
        {ElemKind_Sidewalk, WithoutReals(FromTable<SidewalkSettings>())},  // its one real, the thickness
        {ElemKind_Basin, FromTable<BasinSettings>()},
        {ElemKind_LevelMarker, FromTable<SpotHeightSettings>()},
        {ElemKind_RetainingWall, FromTable<RetainerWallSettings>()},
        {ElemKind_Section, FromTable<SectionData>()},
        {ElemKind_SlopeRange, FromTable<SlopeRangeSettings>()},
        {ElemKind_Bridge, FromTable<BridgeSettings>()},
        {ElemKind_Railway, FromTable<RailwaySettings>()},
    };
    return table;
}

// Folds the point-marker kind onto the level-marker record for both the table and the model keys.
// A set through either kind is therefore expected to show when read through the other.
int RecordOf(int kind) { return kind == ElemKind_PointMarker ? ElemKind_LevelMarker : kind; }

// Returns true only when the kind's record names the id under this type. For the other two types
// the same kind and id must read the zero value, which is how ExpectMatches uses it.
bool Has(int kind, int id, Type type) {
    const auto it = FieldTable().find(RecordOf(kind));
    if (it == FieldTable().end()) return false;
    const std::set<int>& ids = type == Type::Short ? it->second.shorts
        : type == Type::Double                     ? it->second.doubles
                                                   : it->second.texts;
    return ids.count(id) > 0;
}

// The sweep bounds are inclusive, so each full sweep covers 26 kinds by 42 ids. Id -1 tests a
// negative id, and kinds without a table entry test the miss path.
constexpr int LastKind = 25;
constexpr int FirstId = -1;
constexpr int LastId = 40;

// Converts to std::string so the model's texts compare with == and print in failure messages.
std::string Text(const QV_String& text) { return text.ToStdString(); }

// What every field should read, kept beside the object: shorts as stored (signed), doubles, texts.
struct Model {
    // Each map is keyed by (record kind after RecordOf, id). A missing key reads 0, 0.0 or empty
    // through the getters below, so only values that differ from zero need an entry. Shorts are
    // kept signed as they were written.
    std::map<std::pair<int, int>, int16_t> shorts;
    std::map<std::pair<int, int>, double> doubles;
    std::map<std::pair<int, int>, std::string> texts;

    // A freshly built object: everything 0 or empty but the general choices 12 to 15 and the slope range's
    // 2D switch.
    static Model Fresh() {
        // Only these five shorts start nonzero. Every other field of every type is expected to be
        // 0 or empty, both after construction and after Reset.
        Model m;
        m.shorts[{GeneralKind, MiscSettings::Id::sosiDefaultPen}] = 1;
        m.shorts[{GeneralKind, MiscSettings::Id::sosiDefaultLineType}] = 1;
        m.shorts[{GeneralKind, MiscSettings::Id::roadReferenceLine}] = 2;
        m.shorts[{GeneralKind, MiscSettings::Id::railwayReferenceLine}] = 2;
        m.shorts[{ElemKind_SlopeRange, SlopeRangeSettings::Id::show2D}] = 1;
        return m;
    }
    // Each getter maps the kind through RecordOf before the lookup, so reads through the
    // point-marker kind find the level-marker entry.
    int16_t Short(int kind, int id) const {
        auto it = shorts.find({RecordOf(kind), id});
        return it == shorts.end() ? 0 : it->second;
    }
    double Double(int kind, int id) const {
        auto it = doubles.find({RecordOf(kind), id});
        return it == doubles.end() ? 0.0 : it->second;
    }
    std::string String(int kind, int id) const {
        auto it = texts.find({RecordOf(kind), id});
        return it == texts.end() ? std::string() : it->second;
    }
};

// Every accessor of every kind and id agrees with the model; the first disagreement is reported.
void ExpectMatches(const Settings& settings, const Model& model, const std::string& after) {
    // For every kind and id, all three accessor types are read. Each must give the model's value
    // where Has names the field and the zero value where it does not.
    for (int kind = 0; kind <= LastKind; ++kind) {
        for (int id = FirstId; id <= LastId; ++id) {
            // ReadInt returns the 16-bit value unsigned, so the model's signed short goes through
            // uint16_t first. For example, a stored -1 becomes 65535 and -300 becomes 65236, while
            // 4660 stays 4660.
            const int32_t expectedInt = Has(kind, id, Type::Short) ? uint16_t(model.Short(kind, id)) : 0;
            const double expectedDouble = Has(kind, id, Type::Double) ? model.Double(kind, id) : 0.0;
            const std::string expectedText = Has(kind, id, Type::Text) ? model.String(kind, id) : std::string();
            const int32_t gotInt = ReadInt(settings, uint32_t(kind), int16_t(id));
            const double gotDouble = ReadDouble(settings, uint32_t(kind), int16_t(id));
            const std::string gotText = Text(ReadText(settings, uint32_t(kind), int16_t(id)));
            // Reports only the first mismatch and returns, so one broken field does not produce up
            // to 1092 failures per sweep. The message names the preceding step through after, then
            // the kind, the id and all three readings.
            if (gotInt != expectedInt || gotDouble != expectedDouble || gotText != expectedText) {
                ADD_FAILURE() << "after " << after << ": kind " << kind << " id " << id << " reads " << gotInt << " / "
                              << gotDouble << " / \"" << gotText << "\", expected " << expectedInt << " / "
                              << expectedDouble << " / \"" << expectedText << "\"";
                return;
            }
        }
    }
}

TEST(SettingsObject, FreshObjectHoldsZerosButTheFewStartValues) {
    const Settings fresh;
    ExpectMatches(fresh, Model::Fresh(), "construction");
    // The module's global instance is expected to start in the same state as a newly built object.
    ExpectMatches(GlobalSettings, Model::Fresh(), "module load");
    EXPECT_EQ(fresh.firstCount, 0);
    EXPECT_EQ(fresh.editedCount, 0);

    // Spot checks as the tools name them.
    EXPECT_EQ(ReadInt(fresh, GeneralKind, MiscSettings::Id::sosiDefaultPen), 1);
    EXPECT_EQ(ReadInt(fresh, GeneralKind, MiscSettings::Id::railwayReferenceLine), 2);
    EXPECT_EQ(ReadInt(fresh, ElemKind_SlopeRange, SlopeRangeSettings::Id::show2D), 1);
    EXPECT_TRUE(ReadText(fresh, ElemKind_Road, RoadData::Id::name).IsEmpty());
    EXPECT_EQ(ReadDouble(fresh, ElemKind_Bridge, BridgeSettings::Id::roadWidth), 0.0);

    // Reset brings a used object back to the same state.
    Settings used;
    // The used object takes on built-in defaults and a nonzero edited count. Reset must then clear
    // both, dropping sosiDefaultPen from its built-in 10 back to the start value 1 and editedCount
    // to 0.
    used.SetBuiltInDefaults(QV_String("Arial"));
    used.editedCount = 3;
    used.Reset();
    ExpectMatches(used, Model::Fresh(), "Reset");
    EXPECT_EQ(used.editedCount, 0);
}

// Every kind 0..25, every id -1..40, every accessor type, in a shuffled order: a set changes exactly the field
// the table names (kinds 13 and 14 alike), with the 16-bit width rules, and a miss changes nothing.
TEST(SettingsObject, AccessorsFollowTheFieldTableForEveryKindAndId) {
    // One write to perform: which kind, which id, and which setter to call.
    struct Step {
        int kind, id;
        Type type;
    };
    std::vector<Step> steps;
    for (int kind = 0; kind <= LastKind; ++kind)
        for (int id = FirstId; id <= LastId; ++id)
            for (Type type : {Type::Short, Type::Double, Type::Text}) steps.push_back({kind, id, type});
    // The fixed seed makes the shuffled order, and so any failing step it reports, repeat from run
    // to run. Shuffling interleaves kinds, so a write that leaks into another record shows at the
    // next sweep. There are 26 × 42 × 3 = 3276 steps, each followed by a full sweep.
    std::mt19937 random(20240611);
    std::shuffle(steps.begin(), steps.end(), random);

    // These values are cycled by the step counter n. They include -1, both 16-bit extremes and
    // values with a nonzero high byte, so that sign and width are tested when ReadInt returns them
    // unsigned.
    const int16_t shortValues[] = {-1, 32767, -32768, 1, 4660, -300};
    Settings settings;
    Model model = Model::Fresh();
    int n = 0;
    for (const Step& step : steps) {
        const auto kind = uint32_t(step.kind);
        const auto id = int16_t(step.id);
        // The key goes through RecordOf, so a write through the point-marker kind updates the
        // level-marker entry of the model.
        const std::pair<int, int> key{RecordOf(step.kind), step.id};
        std::string what;
        switch (step.type) {
            case Type::Short: {
                const int16_t value = shortValues[n % 6];
                settings.SetShort(kind, id, value);
                // The model changes only when the table names the field. Any other set must be a
                // miss, and the sweep then checks that every reading is unchanged.
                if (Has(step.kind, step.id, Type::Short)) model.shorts[key] = value;
                what = "SetShort";
                break;
            }
            case Type::Double: {
                // Each kind and id gets its own value, for example kind 6, id 3 gives 603.25, so a
                // write landing in the wrong field shows up as a mismatch. The .25 fraction is
                // exact in binary, which keeps the == comparison in ExpectMatches exact.
                const double value = step.kind * 100.0 + step.id + 0.25;
                settings.SetDouble(kind, id, value);
                if (Has(step.kind, step.id, Type::Double)) model.doubles[key] = value;
                what = "SetDouble";
                break;
            }
            case Type::Text: {
                // The text names where it was written; for example kind 6, id 3 writes "k6i3", so
                // a misplaced text identifies its source in the failure message.
                const std::string value = "k" + std::to_string(step.kind) + "i" + std::to_string(step.id);
                WriteText(settings, kind, id, QV_String(value.c_str()));
                if (Has(step.kind, step.id, Type::Text)) model.texts[key] = value;
                what = "SetString";
                break;
            }
        }
        ++n;
        ExpectMatches(settings, model, what + "(" + std::to_string(step.kind) + ", " + std::to_string(step.id) + ")");
        // Stops at the first step that broke the model, rather than repeating the same
        // disagreement in every later sweep.
        if (HasFailure()) return;
    }
}

TEST(SettingsObject, WidthRulesOfTheIntegerFields) {
    Settings settings;
    settings.SetShort(ElemKind_Constraint, ConstraintSettings::Id::pen, -1);
    // SetShort takes an int16_t, but pen is wider, so the stored field keeps -1. ReadInt still
    // returns only the low 16 bits, unsigned, as 65535.
    EXPECT_EQ(settings.constraint.pen, -1);  // sign-extended into the 32-bit field
    EXPECT_EQ(ReadInt(settings, ElemKind_Constraint, ConstraintSettings::Id::pen), 65535);
    // Written directly on the record, bypassing SetShort, so that a value wider than 16 bits can
    // be stored.
    settings.constraint.lineType = 0x12345;  // a wide value reads as its low 16 bits
    EXPECT_EQ(ReadInt(settings, ElemKind_Constraint, ConstraintSettings::Id::lineType), 0x2345);
    settings.SetShort(GeneralKind, MiscSettings::Id::deleteFlag, -1);
    EXPECT_EQ(ReadInt(settings, GeneralKind, MiscSettings::Id::deleteFlag), 65535);
    // Narrowing ReadInt's result back to int16_t recovers the sign, so a caller that needs a
    // signed value must do this itself.
    EXPECT_EQ(int16_t(ReadInt(settings, GeneralKind, MiscSettings::Id::deleteFlag)), -1);
    settings.SetShort(ElemKind_Basin, BasinSettings::Id::layer, -2);  // the basin's 32-bit layer
    EXPECT_EQ(settings.basin.layer, -2);
    // -2 held in 32 bits reads as its low 16 bits, 0x10000 − 2 = 65534.
    EXPECT_EQ(ReadInt(settings, ElemKind_Basin, BasinSettings::Id::layer), 65534);
}

TEST(SettingsObject, FieldsTheAccessorsDoNotReach) {
    Settings settings;
    // Set directly on the record. The kind accessor must neither read this value nor overwrite it;
    // the value stays 0.15 after the 0.3 write.
    settings.sidewalk.thickness = 0.15;
    EXPECT_EQ(ReadDouble(settings, ElemKind_Sidewalk, SidewalkSettings::Id::thickness), 0.0);
    settings.SetDouble(ElemKind_Sidewalk, SidewalkSettings::Id::thickness, 0.3);
    EXPECT_EQ(settings.sidewalk.thickness, 0.15);

    // MainStepId is not in the contour's table, so the kind accessors read it as 0 and ignore the
    // write of 9.
    settings.contour.mainStep = 5;
    EXPECT_EQ(ReadInt(settings, ElemKind_Contour, ContourLineSettings::MainStepId), 0);
    settings.SetShort(ElemKind_Contour, ContourLineSettings::MainStepId, 9);
    EXPECT_EQ(settings.contour.mainStep, 5);

    // sidewalkWidth is a real of the general record, so the record's short getter gives 0 for it
    // after SetDouble stores 3.0.
    settings.SetDouble(GeneralKind, MiscSettings::Id::sidewalkWidth, 3.0);
    EXPECT_EQ(settings.misc.GetShort(MiscSettings::Id::sidewalkWidth), 0);  // a real, not served by the short getter
    // lift and size are reals, so text writes to them are misses and lift stays 0.0. font is a
    // text field, so the same kind of write lands there.
    WriteText(settings, ElemKind_SlopeRange, SlopeRangeSettings::Id::lift, QV_String("x"));
    WriteText(settings, ElemKind_SlopeRange, SlopeRangeSettings::Id::size, QV_String("x"));
    EXPECT_EQ(settings.slopeRange.lift, 0.0);
    WriteText(settings, ElemKind_SlopeRange, SlopeRangeSettings::Id::font, QV_String("Arial"));
    EXPECT_EQ(Text(ReadText(settings, ElemKind_SlopeRange, SlopeRangeSettings::Id::font)), "Arial");
}

TEST(SettingsObject, RecordAccessorsOutsideTheKindAndIdFamily) {
    ContourLineSettings contour;
    // SetPoint is applied to every id from -1 to 40. Only the four ids starting at DepthColourId
    // keep the point; every other id must read back an x of 0.
    for (int16_t id = FirstId; id <= LastId; ++id) contour.SetPoint(id, API_Coord3D{id * 1.0, 2.0, 3.0});
    for (int16_t id = FirstId; id <= LastId; ++id) {
        const API_Coord3D point = contour.GetPoint(id);
        const bool colour = id >= ContourLineSettings::DepthColourId && id < ContourLineSettings::DepthColourId + 4;
        EXPECT_EQ(point.x, colour ? id * 1.0 : 0.0) << "id " << id;
    }
    EXPECT_EQ(contour.firstAltitude, 0.0);  // the colours sit apart from the other fields

    BasinSettings basin;
    // SetLong keeps the full 32-bit layer, 0x10002, while GetShort reports only its low 16 bits,
    // 2. name is not an integer field, so SetLong and GetShort both miss it.
    basin.SetLong(BasinSettings::Id::layer, 0x10002);
    basin.SetLong(BasinSettings::Id::name, 5);
    EXPECT_EQ(basin.layer, 0x10002);
    EXPECT_EQ(basin.GetShort(BasinSettings::Id::layer), 2);
    EXPECT_EQ(basin.GetShort(BasinSettings::Id::name), 0);

    SectionData section;
    // textSize is a real, so SetShort leaves it at 0.0. curvePen is read back with the record's
    // signed getter as -5, where ReadInt would return 65531.
    section.SetShort(SectionData::Id::textSize, 3);
    EXPECT_EQ(section.textSize, 0.0);
    section.SetShort(SectionData::Id::curvePen, -5);
    EXPECT_EQ(section.GetShort(SectionData::Id::curvePen), -5);  // the record's own getter keeps the sign
}

TEST(SettingsObject, BuiltInDefaultsThroughTheAccessors) {
    Settings settings;
    // The font name passed here is what the three font texts below read back.
    settings.SetBuiltInDefaults(QV_String("Arial"));
    struct Expected {
        uint32_t kind;
        int16_t id;
        int32_t value;
    };
    // Fields whose id order differs from storage order, or that are easy to confuse.
    for (const Expected& e : {Expected{ElemKind_Contour, ContourLineSettings::Id::colour2, 19},
                              {ElemKind_Contour, ContourLineSettings::Id::colour4, 121},
                              {ElemKind_Contour, ContourLineSettings::Id::colour3, 144},
                              {ElemKind_Contour, ContourLineSettings::Id::colour1, 104},
                              {ElemKind_Terrain, TerrainSettings::Id::planTriangles, 1},
                              {ElemKind_Terrain, TerrainSettings::Id::modelTriangles, 1},
                              {ElemKind_Basin, BasinSettings::Id::pen2D, 6},
                              {ElemKind_Basin, BasinSettings::Id::attribute, 1},
                              {ElemKind_Basin, BasinSettings::Id::fillBackgroundPen, 105},
                              {ElemKind_Basin, BasinSettings::Id::showFill, 1},
                              {GeneralKind, MiscSettings::Id::obstaclePen, 10},
                              {GeneralKind, MiscSettings::Id::sosiDefaultPen, 10},
                              {ElemKind_LevelMarker, SpotHeightSettings::Id::active, 1},
                              {ElemKind_SlopeRange, SlopeRangeSettings::Id::colour6, 3},
                              {ElemKind_Bridge, BridgeSettings::Id::twoTracks, 0},
                              {ElemKind_Railway, RailwaySettings::Id::tieMaterial, 3},
                              {ElemKind_Railway, RailwaySettings::Id::firstTrack, 1},
                              {ElemKind_Road, RoadData::Id::obstaclePen, 3},
                              {ElemKind_Plateau, PlateauSettings::Id::obstacleLineType, 5}}) {
        // Every expected value is between 0 and 32767, so ReadInt's unsigned 16-bit reading equals
        // the stored default.
        EXPECT_EQ(ReadInt(settings, e.kind, e.id), e.value) << "kind " << e.kind << " id " << e.id;
    }
    // Angles are in radians: π/36 is 5°, and the roof's 25° is 25π/180. EXPECT_DOUBLE_EQ allows
    // for rounding in these products, while the plain decimals below are compared exactly.
    EXPECT_DOUBLE_EQ(ReadDouble(settings, ElemKind_Plateau, PlateauSettings::Id::slope), M_PI / 36.0);
    EXPECT_DOUBLE_EQ(ReadDouble(settings, ElemKind_Building, BuildingSettings::Id::roofAngle), 25.0 * M_PI / 180.0);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Railway, RailwaySettings::Id::gauge), 1.435);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Railway, RailwaySettings::Id::tieSpacing), 0.6);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Bridge, BridgeSettings::Id::tieSpacing), 0.9);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Basin, BasinSettings::Id::level), 1.0);
    EXPECT_EQ(Text(ReadText(settings, ElemKind_Point, ImportOptionsRec::Id::code)), "Point");
    EXPECT_EQ(Text(ReadText(settings, ElemKind_ColouredArea, PaintSettings::Id::name)), "COLOURED AREA");
    EXPECT_EQ(Text(ReadText(settings, ElemKind_PointMarker, SpotHeightSettings::Id::font)), "Arial");
    EXPECT_EQ(Text(ReadText(settings, ElemKind_Section, SectionData::Id::font)), "Arial");
    EXPECT_EQ(Text(ReadText(settings, ElemKind_SlopeRange, SlopeRangeSettings::Id::font)), "Arial");
    EXPECT_TRUE(ReadText(settings, ElemKind_SlopeRange, SlopeRangeSettings::Id::text1).IsEmpty());
    // These fields are outside the kind accessors, so they are checked on the records directly.
    // The sidewalk thickness is 0.15 here even though the accessor reads 0.0 for it.
    EXPECT_EQ(settings.points.codeNumber, 1);
    EXPECT_EQ(settings.sidewalk.thickness, 0.15);
    EXPECT_NEAR(settings.contour.depthColours[3].y, 240 / 255.0, 1e-15);
    EXPECT_EQ(settings.contour.altitude.constraintPen, 64);
}

TEST(SettingsObject, LayerOfEveryKind) {
    Settings settings;
    // SetLayerFields(7) is expected to set 7 in the layer of each listed kind and in the contour's
    // nested altitude layer. The point-marker and level-marker kinds both use the level-marker
    // layer id.
    settings.SetLayerFields(7);
    const std::map<uint32_t, int16_t> layerIds = {{ElemKind_Point, ImportOptionsRec::Id::layer},
                                                  {ElemKind_Constraint, ConstraintSettings::Id::layer},
                                                  {ElemKind_Outline, OutlineSettings::Id::layer},
                                                  {ElemKind_Terrain, TerrainSettings::Id::layer},
                                                  {ElemKind_Contour, ContourLineSettings::Id::layer},
                                                  {ElemKind_Road, RoadData::Id::layer},
                                                  {ElemKind_Plateau, PlateauSettings::Id::layer},
                                                  {ElemKind_ColouredArea, PaintSettings::Id::layer},
                                                  {ElemKind_Building, BuildingSettings::Id::layer},
                                                  {ElemKind_Wall, WallData::Id::layer},
                                                  {ElemKind_Sidewalk, SidewalkSettings::Id::layer},
                                                  {ElemKind_Basin, BasinSettings::Id::layer},
                                                  {ElemKind_LevelMarker, SpotHeightSettings::Id::layer},
                                                  {ElemKind_PointMarker, SpotHeightSettings::Id::layer},
                                                  {ElemKind_RetainingWall, RetainerWallSettings::Id::layer},
                                                  {ElemKind_Section, SectionData::Id::layer},
                                                  {ElemKind_SlopeRange, SlopeRangeSettings::Id::layer},
                                                  {ElemKind_Bridge, BridgeSettings::Id::layer},
                                                  {ElemKind_Railway, RailwaySettings::Id::layer}};
    for (const auto& [kind, id] : layerIds) EXPECT_EQ(ReadInt(settings, kind, id), 7) << "kind " << kind;
    EXPECT_EQ(settings.contour.altitude.layer, 7);
}

// A load from the preferences starts from whatever the object holds; on a first load that is zero.
TEST(SettingsObject, AfterALoadNoFieldIsLeftAtAMeaninglessZero) {
    Settings settings;
    // Every field starts at zero here, so any nonzero value read below must come from this call.
    settings.SetAfterLoadValues();
    EXPECT_EQ(ReadDouble(settings, ElemKind_Railway, RailwaySettings::Id::gauge), 1.435);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Railway, RailwaySettings::Id::tieSpacing), 0.6);
    EXPECT_EQ(ReadInt(settings, ElemKind_Railway, RailwaySettings::Id::railMaterial), 99);
    EXPECT_EQ(ReadInt(settings, ElemKind_Railway, RailwaySettings::Id::tieMaterial), 3);
    EXPECT_EQ(ReadInt(settings, ElemKind_Railway, RailwaySettings::Id::firstTrack), 1);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Bridge, BridgeSettings::Id::tieSpacing), 0.9);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Bridge, BridgeSettings::Id::gauge), 1.435);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Basin, BasinSettings::Id::level), 1.0);
    // The columns of fixed after-a-load values.
    EXPECT_EQ(ReadInt(settings, GeneralKind, MiscSettings::Id::sosiDefaultPen), 10);
    EXPECT_EQ(ReadDouble(settings, GeneralKind, MiscSettings::Id::paintValue), 0.01);
    EXPECT_EQ(ReadInt(settings, ElemKind_Road, RoadData::Id::obstaclePen), 3);
    EXPECT_EQ(ReadInt(settings, ElemKind_Sidewalk, SidewalkSettings::Id::fillMaterial), 7);
    EXPECT_EQ(ReadInt(settings, ElemKind_Basin, BasinSettings::Id::levelMaterial), 28);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Building, BuildingSettings::Id::topLevel), 9.0);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Contour, ContourLineSettings::Id::lastAltitude), 30.0);
    EXPECT_EQ(Text(ReadText(settings, ElemKind_Wall, WallData::Id::side)), "left");
    EXPECT_EQ(Text(ReadText(settings, ElemKind_Bridge, BridgeSettings::Id::side)), "left");

    // What a dialog set in this session stays over a later load; a double track keeps no first track.
    settings.SetDouble(ElemKind_Railway, RailwaySettings::Id::gauge, 1.0);
    settings.SetShort(ElemKind_Railway, RailwaySettings::Id::firstTrack, 0);
    settings.SetShort(ElemKind_Railway, RailwaySettings::Id::secondTrack, 1);
    settings.SetDouble(ElemKind_Basin, BasinSettings::Id::level, -2.0);
    settings.SetAfterLoadValues();
    EXPECT_EQ(ReadDouble(settings, ElemKind_Railway, RailwaySettings::Id::gauge), 1.0);
    EXPECT_EQ(ReadInt(settings, ElemKind_Railway, RailwaySettings::Id::firstTrack), 0);
    EXPECT_EQ(ReadDouble(settings, ElemKind_Basin, BasinSettings::Id::level), -2.0);
}

TEST(SettingsObject, SurfaceAttributesReachFourRecords) {
    Settings settings;
    // The three values are expected in three consecutive ids starting at obstacleShow2D in each of
    // the four records. That is why first + 1 and first + 2 are the ids read below.
    SetSurfaceAttributes(settings, 1, 7, 2);
    for (const auto& [kind, first] :
         std::vector<std::pair<uint32_t, int16_t>>{{ElemKind_Road, RoadData::Id::obstacleShow2D},
                                                   {ElemKind_Railway, RailwaySettings::Id::obstacleShow2D},
                                                   {GeneralKind, MiscSettings::Id::obstacleShow2D},
                                                   {ElemKind_Plateau, PlateauSettings::Id::obstacleShow2D}}) {
        EXPECT_EQ(ReadInt(settings, kind, first), 1) << "kind " << kind;
        EXPECT_EQ(ReadInt(settings, kind, int16_t(first + 1)), 7) << "kind " << kind;
        EXPECT_EQ(ReadInt(settings, kind, int16_t(first + 2)), 2) << "kind " << kind;
    }
}

TEST(SettingsObject, BasinStartsAtTheToolDefaults) {
    // A newly built basin tool is expected to carry the tool's defaults, such as the name "BASIN",
    // level 1.0 and fill background pen 105. Its builderIndex and picked point start at zero.
    const Basin::BasinCls basin;
    EXPECT_EQ(Text(basin.settings.name), "BASIN");
    EXPECT_EQ(basin.settings.level, 1.0);
    EXPECT_EQ(basin.settings.fillBackgroundPen, 105);
    EXPECT_EQ(basin.builderIndex, 0);
    EXPECT_EQ(basin.picked.x, 0.0);
}

}  // namespace settings_test
