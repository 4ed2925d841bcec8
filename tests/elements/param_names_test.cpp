#include "elements/CoordinateLocatorLP.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/ParamNames.hpp"
#include "elements/PrefsParamIndexes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace param_names_test {

// One pointer type lets the plain name functions and the two plateau wrappers share a column of
// kTables.
typedef const char* (*NameFunction)(int32_t);

// One row per view; first is 39 for views whose own run follows the BaseIDLP run 3..38, and 3 for
// views that sit directly on the BaseLP names 0..2.
struct Table {
    const char* view;
    NameFunction name;
    int32_t first;  // first index of its own run
    int32_t last;   // last index of its own run
    const char* firstName;
    const char* lastName;
};

// The flag picks the sloped or plain plateau; the wrappers fix it so both forms fit a NameFunction
// column.
const char* DiggingSloped(int32_t index) { return DiggingLP_ParamName(index, true); }
const char* DiggingPlain(int32_t index) { return DiggingLP_ParamName(index, false); }

// A view's last name, where a new parameter of the view goes.
template <size_t N>
constexpr const char* LastName(const char* const (&names)[N]) {
    // Indexing at N-1 from the array's own size keeps the expected last name in step with the
    // Names array as parameters are appended, with no count to update by hand.
    return names[N - 1];
}

// Most rows take lastName from the same Names array as the End constant, so a name function that
// stops short of or runs past the header fails the bound check; the PrefsLP row spells out both
// end names.
const Table kTables[] = {
    {"BasinBuilderLP", BasinBuilderLP_ParamName, 39, BasinBuilderParam::End - 1, "livello",
     LastName(BasinBuilderParam::Names)},
    {"BasinLP", BasinLP_ParamName, 39, BasinParam::End - 1, "perimetro_base", LastName(BasinParam::Names)},
    {"BridgeLP", BridgeLP_ParamName, 39, BridgeParam::End - 1, "BridgeSurface", LastName(BridgeParam::Names)},
    {"BuildingLP", BuildingLP_ParamName, 39, BuildingParam::End - 1, "mat_oggetto", LastName(BuildingParam::Names)},
    {"ContourLineLP", ContourLineLP_ParamName, 39, ContourLineParam::End - 1, "passo",
     LastName(ContourLineParam::Names)},
    {"DiggingLP sloped", DiggingSloped, 39, DiggingParam::End - 1, "slope_angle_cut", LastName(DiggingParam::Names)},
    {"DiggingLP", DiggingPlain, 39, DiggingParam::End - 1, "slope_angle_cut", LastName(DiggingParam::Names)},
    {"ObstacleLP", ObstacleLP_ParamName, 39, ObstacleParam::End - 1, "slope_SX_fill", LastName(ObstacleParam::Names)},
    {"PaintLP", PaintLP_ParamName, 39, PaintParam::End - 1, "nodes", LastName(PaintParam::Names)},
    {"RailwayLP", RailwayLP_ParamName, 39, RailwayParam::End - 1, "slope_SX_cut", LastName(RailwayParam::Names)},
    {"RoadLP", RoadLP_ParamName, 39, RoadParam::End - 1, "slope_SX_cut", LastName(RoadParam::Names)},
    {"SideWalkLP", SideWalkLP_ParamName, 39, SideWalkParam::End - 1, "thck", LastName(SideWalkParam::Names)},
    {"WallLP", WallLP_ParamName, 39, WallParam::End - 1, "mat", LastName(WallParam::Names)},
    {"LocalizatorLP", LocalizatorLP_ParamName, 3, LocalizatorParam::End - 1, "language",
     LastName(LocalizatorParam::Names)},
    {"MarkerLP", MarkerLP_ParamName, 3, MarkerParam::End - 1, "tipo", LastName(MarkerParam::Names)},
    {"MarkerPtLP", MarkerPtLP_ParamName, 3, MarkerPtParam::End - 1, "tipo", LastName(MarkerPtParam::Names)},
    {"PrefsLP", PrefsLP_ParamName, PrefsParam::First, PrefsParam::Last, "punti_2D_pen", "Quorra30_camera"},
    {"SlopeRangeLP", SlopeRangeLP_ParamName, 3, SlopeRangeParam::End - 1, "XYZ_mask", LastName(SlopeRangeParam::Names)},
};

// Wrapping the returned pointer in std::string makes EXPECT_EQ compare text rather than addresses.
std::string N(const char* s) { return s; }

TEST(ParamNames, BaseTables) {
    EXPECT_EQ(N(BaseLP_ParamName(0)), "A");
    EXPECT_EQ(N(BaseLP_ParamName(1)), "B");
    EXPECT_EQ(N(BaseLP_ParamName(2)), "ZZYZX");
    for (int32_t i : {-1, 3, 39, INT32_MIN, INT32_MAX}) EXPECT_EQ(N(BaseLP_ParamName(i)), "???") << i;
    EXPECT_EQ(N(BaseIDLP_ParamName(2)), "ZZYZX");
    EXPECT_EQ(N(BaseIDLP_ParamName(3)), "IDresult");
    EXPECT_EQ(N(BaseIDLP_ParamName(7)), "operatore");
    EXPECT_EQ(N(BaseIDLP_ParamName(30)), "macro_name");
    EXPECT_EQ(N(BaseIDLP_ParamName(38)), "original_mesh_level");
    EXPECT_EQ(N(BaseIDLP_ParamName(39)), "???");
}

TEST(ParamNames, EveryViewAtItsBounds) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.view);
        EXPECT_EQ(N(t.name(t.first)), t.firstName);
        EXPECT_EQ(N(t.name(t.last)), t.lastName);
        // One past the last index must already be unnamed, so a name added without its header
        // constant fails here.
        EXPECT_EQ(N(t.name(t.last + 1)), "???");
        EXPECT_EQ(N(t.name(-1)), "???");
        EXPECT_EQ(N(t.name(INT32_MIN)), "???");
        EXPECT_EQ(N(t.name(INT32_MAX)), "???");
        // The parent answers below the own run.
        EXPECT_EQ(N(t.name(0)), "A");
        EXPECT_EQ(N(t.name(2)), "ZZYZX");
        // Only the views over BaseIDLP inherit its run; for the others, 3 is the start of their
        // own run.
        if (t.first == 39) {
            EXPECT_EQ(N(t.name(3)), "IDresult");
            EXPECT_EQ(N(t.name(38)), "original_mesh_level");
        }
        // Every name is plain ASCII of at most 31 bytes, and never null.
        for (int32_t i = -2; i <= t.last + 2; ++i) {
            const char* name = t.name(i);
            ASSERT_NE(name, nullptr);
            EXPECT_GT(std::strlen(name), 0u);
            EXPECT_LE(std::strlen(name), 31u) << name;
            // Rejects spaces, control bytes, DEL and, where char is signed, any byte above 127.
            for (const char* p = name; *p; ++p) EXPECT_TRUE(*p > ' ' && *p < 127) << name;
        }
    }
}

TEST(ParamNames, NamesOfTheRunsAreDistinctWithinAView) {
    for (const Table& t : kTables) {
        std::set<std::string> seen;
        for (int32_t i = t.first; i <= t.last; ++i) {
            const std::string name = t.name(i);
            // Unnamed gaps are skipped, since a view may leave holes, as the plain plateau does at
            // 42..45.
            if (name == "???") continue;
            EXPECT_TRUE(seen.insert(name).second) << t.view << " repeats " << name;
        }
    }
}

TEST(ParamNames, KnownIndices) {
    EXPECT_EQ(N(RoadLP_ParamName(67)), "slope_depth_cut");
    EXPECT_EQ(N(RoadLP_ParamName(68)), "???");
    EXPECT_EQ(N(RailwayLP_ParamName(68)), "et_num_track");
    EXPECT_EQ(N(RailwayLP_ParamName(45)), "IDoriginal");
    EXPECT_EQ(N(RailwayLP_ParamName(64)), "language");
    // Railway repeats every Road name over 39..67 and adds its own from 68 on.
    for (int32_t i = 39; i <= 67; ++i) EXPECT_EQ(N(RoadLP_ParamName(i)), N(RailwayLP_ParamName(i))) << i;
    EXPECT_EQ(N(MarkerPtLP_ParamName(2)), "ZZYZX");
    EXPECT_EQ(N(MarkerPtLP_ParamName(20)), "???");
    EXPECT_EQ(N(MarkerPtLP_ParamName(7)), "coordinates");
    EXPECT_EQ(N(MarkerLP_ParamName(25)), "Marker_Active");
    EXPECT_EQ(N(MarkerLP_ParamName(8)), "livello");
    EXPECT_EQ(N(MarkerLP_ParamName(21)), "point_ref");
    EXPECT_EQ(N(LocalizatorLP_ParamName(4)), "???");
    EXPECT_EQ(N(ContourLineLP_ParamName(51)), "rgb_colore");
    EXPECT_EQ(N(ContourLineLP_ParamName(60)), "BB_coor");
    EXPECT_EQ(N(ContourLineLP_ParamName(64)), "quantita");
    EXPECT_EQ(N(ContourLineLP_ParamName(65)), "identificatori");
    EXPECT_EQ(N(PaintLP_ParamName(47)), "origine");
    EXPECT_EQ(N(ObstacleLP_ParamName(43)), "originale");
    EXPECT_EQ(N(SlopeRangeLP_ParamName(5)), "slopes");
    EXPECT_EQ(N(BridgeLP_ParamName(55)), "num_track");
    EXPECT_EQ(N(BasinLP_ParamName(27)), "perimetro_base");
    // The same name at 27 and 39 does not trip the distinctness test, which looks only at each
    // view's own run from 39 upward.
    EXPECT_EQ(N(BasinLP_ParamName(39)), "perimetro_base");
}

TEST(ParamNames, PlateauSlopeNamesOnlyWhenSloped) {
    const char* const slopedOnly[] = {"slope_direction", "slope", "X_origo", "Y_origo"};
    for (int32_t i = 42; i <= 45; ++i) {
        // The plain plateau leaves the four sloped indices unnamed, while the neighbours 41 and 46
        // stay the same in both forms.
        EXPECT_EQ(N(DiggingLP_ParamName(i, true)), slopedOnly[i - 42]);
        EXPECT_EQ(N(DiggingLP_ParamName(i, false)), "???");
    }
    for (bool sloped : {false, true}) {
        EXPECT_EQ(N(DiggingLP_ParamName(41, sloped)), "livello");
        EXPECT_EQ(N(DiggingLP_ParamName(46, sloped)), "language");
        EXPECT_EQ(N(DiggingLP_ParamName(47, sloped)), "???");
        EXPECT_EQ(N(DiggingLP_ParamName(20, sloped)), "cancella_obs");
    }
}

TEST(ParamNames, PreferenceNamesByPlace) {
    // Every parameter at its place in the list, counted from 3; outside it the base names or none.
    int32_t index = PrefsParam::First;
    for (const ParamIndexEntry& entry : PrefsParam::Entries) {
        // Entries must be listed in index order with no gap; with, say, 10 entries starting at 3,
        // the last is 12 and End must be 13.
        EXPECT_EQ(entry.index, index) << entry.constant;
        EXPECT_EQ(N(PrefsLP_ParamName(index)), entry.name) << index;
        ++index;
    }
    EXPECT_EQ(index, PrefsParam::End);
    EXPECT_EQ(N(PrefsLP_ParamName(PrefsParam::First - 1)), "ZZYZX");
    EXPECT_EQ(N(PrefsLP_ParamName(PrefsParam::End)), "???");
    EXPECT_EQ(N(PrefsLP_ParamName(-1)), "???");
}

// The kept list: what every view answered and every constant stood for when placed objects were made with them.
struct KeptList {
    // Every listed index of every view, with its expected name.
    std::map<std::pair<std::string, int32_t>, std::string> names;      // (view, index) -> name
    // Every constant the code used, with the index and name it stood for.
    std::map<std::string, std::pair<int32_t, std::string>> constants;  // space::constant -> (index, name)
};

// Each line is read as four words: kind, key, index, name. Lines that fail to parse or have
// another kind are skipped, and a repeated key keeps the last value read.
KeptList ReadKeptList() {
    KeptList kept;
    std::ifstream in(std::string(LODRAVIX_TEST_DATA_DIR) + "/param_names_golden.txt");
    // A missing file fails here but still yields an empty list, which the size check in the test
    // then stops.
    EXPECT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, key, name;
        int32_t index = 0;
        if (!(words >> kind >> key >> index >> name)) continue;
        if (kind == "name") kept.names[{key, index}] = name;
        if (kind == "const") kept.constants[key] = {index, name};
    }
    return kept;
}

template <size_t N>
void AddConstants(std::map<std::string, std::pair<int32_t, std::string>>& into, const char* space,
                  const ParamIndexEntry (&entries)[N]) {
    // The key is built as space::constant, the same form the list uses; a repeated key is
    // overwritten by the later entry.
    for (const ParamIndexEntry& e : entries) into[std::string(space) + "::" + e.constant] = {e.index, e.name};
}

// Each view's table, index by index, and each constant the code uses, as placed objects keep them. A new
// parameter comes after its view's last: every index the kept list names answers the same, and every other one
// up to the list's last answers none.
TEST(ParamNames, EqualTheKeptList) {
    const KeptList kept = ReadKeptList();
    // The floor keeps an empty or truncated list from passing vacuously.
    ASSERT_GT(kept.names.size(), 1000u);
    // This view's names come from an instance; the lambda captures it by reference, so it must
    // outlive the views vector.
    const CoordinateLocatorLP locator;
    const std::vector<std::pair<std::string, std::function<const char*(int32_t)>>> views = {
        {"BaseLP", BaseLP_ParamName},
        {"BaseIDLP", BaseIDLP_ParamName},
        {"BasinBuilderLP", BasinBuilderLP_ParamName},
        {"BasinLP", BasinLP_ParamName},
        {"BridgeLP", BridgeLP_ParamName},
        {"BuildingLP", BuildingLP_ParamName},
        {"ContourLineLP", ContourLineLP_ParamName},
        {"DiggingLP", DiggingPlain},
        {"SlopedDiggingLP", DiggingSloped},
        {"ObstacleLP", ObstacleLP_ParamName},
        {"PaintLP", PaintLP_ParamName},
        {"RailwayLP", RailwayLP_ParamName},
        {"RoadLP", RoadLP_ParamName},
        {"SideWalkLP", SideWalkLP_ParamName},
        {"WallLP", WallLP_ParamName},
        {"LocalizatorLP", LocalizatorLP_ParamName},
        {"MarkerLP", MarkerLP_ParamName},
        {"MarkerPtLP", MarkerPtLP_ParamName},
        {"PrefsLP", PrefsLP_ParamName},
        {"SlopeRangeLP", SlopeRangeLP_ParamName},
        {"CoordinateLocatorLP", [&](int32_t index) { return locator.GetParamName(index); }},
    };
    std::map<std::string, int32_t> last;
    // Gives each view its highest listed index; the first lookup inserts 0, which the max then
    // replaces.
    for (const auto& [key, name] : kept.names) last[key.first] = std::max(last[key.first], key.second);
    size_t answered = 0;
    for (const auto& [view, name] : views) {
        // A view missing from the list would have no range to check, so its absence is an error.
        ASSERT_EQ(last.count(view), 1u) << view << " is not in the kept list";
        for (int32_t index = -1; index <= last[view]; ++index) {
            const auto found = kept.names.find({view, index});
            const std::string expected = found != kept.names.end() ? found->second : "???";
            EXPECT_EQ(N(name(index)), expected) << view << " " << index;
            answered += found != kept.names.end() ? 1 : 0;
        }
    }
    // The count matches only if every listed view has a function here; names of a listed view
    // absent from views stay uncounted and fail this check.
    EXPECT_EQ(answered, kept.names.size());

    std::map<std::string, std::pair<int32_t, std::string>> constants;
    AddConstants(constants, "BaseParam", BaseParam::Entries);
    AddConstants(constants, "BaseIDParam", BaseIDParam::Entries);
    AddConstants(constants, "BasinBuilderParam", BasinBuilderParam::Entries);
    AddConstants(constants, "BasinParam", BasinParam::Entries);
    AddConstants(constants, "BridgeParam", BridgeParam::Entries);
    AddConstants(constants, "BuildingParam", BuildingParam::Entries);
    AddConstants(constants, "ContourLineParam", ContourLineParam::Entries);
    AddConstants(constants, "DiggingParam", DiggingParam::Entries);
    AddConstants(constants, "SlopedDiggingParam", SlopedDiggingParam::Entries);
    AddConstants(constants, "ObstacleParam", ObstacleParam::Entries);
    AddConstants(constants, "PaintParam", PaintParam::Entries);
    AddConstants(constants, "RoadParam", RoadParam::Entries);
    AddConstants(constants, "RailwayParam", RailwayParam::Entries);
    AddConstants(constants, "SideWalkParam", SideWalkParam::Entries);
    AddConstants(constants, "WallParam", WallParam::Entries);
    AddConstants(constants, "LocalizatorParam", LocalizatorParam::Entries);
    AddConstants(constants, "MarkerParam", MarkerParam::Entries);
    AddConstants(constants, "MarkerPtParam", MarkerPtParam::Entries);
    AddConstants(constants, "SlopeRangeParam", SlopeRangeParam::Entries);
    AddConstants(constants, "CoordinateLocatorParam", CoordinateLocatorParam::Entries);
    AddConstants(constants, "PrefsParam", PrefsParam::Entries);
    // Only listed constants are checked: one added since passes freely, while a removed or
    // renumbered one fails.
    for (const auto& [constant, value] : kept.constants) {
        const auto found = constants.find(constant);
        ASSERT_NE(found, constants.end()) << constant << " is gone";
        EXPECT_EQ(found->second, value) << constant;
    }
}

}  // namespace param_names_test
