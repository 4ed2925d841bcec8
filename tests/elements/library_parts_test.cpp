// The parameter views over the default parameter lists of the add-on's object library, as the host loads it:
// every name a view can produce must be a parameter of the library part the view is laid over, with a kind
// (number or text, scalar or array) its accessors can use.
#include "elements/ParamIndexes.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/LocalizatorLP.hpp"
#include "elements/ArrayParams.hpp"
#include "elements/GdlParams.hpp"
#include "elements/PrefsParamIndexes.hpp"
#include "settings/PrefsLP.hpp"

#include "library/LibraryStore.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace library_parts_test {

// Built from the LODRAVIX_SOURCE_DIR macro; the shared store and FilesAreDistinctParts both read
// this one folder.
std::string LibraryFolder() { return std::string(LODRAVIX_SOURCE_DIR) + "/library"; }

// Loads the folder once into a function-local static store and hands every caller that same store.
// If loading fails, `loaded` stays false, so each later call loads the same store again and
// records one more failure.
const LibraryStore& Library() {
    static LibraryStore store;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = store.LoadFolder(LibraryFolder(), &error);
        EXPECT_TRUE(loaded) << error;
    }
    return store;
}

// A view laid over a library part's default parameter list, released with the fixture.
class PartParams {
public:
    // Looks the part up as an object by name and lays a fresh copy of its default parameters under
    // the given view. An index of zero or less is reported as a failure and returns early, leaving
    // the view untouched and the handle null.
    PartParams(const char* partName, BaseLP& view) : view(view) {
        const int32_t index = Library().FindByName(partName, LibPartType_Object);
        EXPECT_GT(index, 0) << partName;
        if (index <= 0) return;
        handle = Library().MakeParamHandle(index);
        EXPECT_NE(handle, nullptr);
        view.params = handle;
        // The record count is the handle's byte size divided by the record size: a handle holding
        // three API_AddParType records gives a count of 3.
        view.count = int32_t(BMGetHandleSize(handle) / GSSize(sizeof(API_AddParType)));
        view.caseSensitive = 1;  // as over a placed object: names compare exactly
    }
    // Frees the handle made by the constructor. The view's `params` still points at it afterwards,
    // so the view must not be read once this object is gone.
    ~PartParams() { DisposeParamHandle(&handle); }

    // Goes through the view's own FindParam, so the exact-case comparison set in the constructor
    // applies. A negative index gives null.
    const API_AddParType* Find(const char* name) {
        const int32_t i = view.FindParam(QV_String(name));
        return i < 0 ? nullptr : view.Record(i);
    }

private:
    BaseLP& view;
    GSHandle handle = nullptr;
};

// One row per view: the part it is laid over, a factory for the view, and the last index to probe.
struct ViewCase {
    const char* part;
    std::function<std::unique_ptr<BaseLP>()> make;
    int32_t last;  // last index of the view's own run
};

// The factory captures the constructor arguments by value and builds a new View on each call, so
// every test gets its own object. Make<DiggingLP>(7, uint8_t(0)) yields a function that creates
// DiggingLP(7, 0).
template <typename View, typename... Args>
std::function<std::unique_ptr<BaseLP>()> Make(Args... args) {
    return [=] { return std::unique_ptr<BaseLP>(new View(args...)); };
}

// VY_PREFS ends at PrefsParam::Last rather than End - 1. The two plateau rows share DiggingLP and
// differ only in its second argument.
const ViewCase kViews[] = {
    {"VY3_BasinBuilder", Make<BasinBuilderLP>(12), BasinBuilderParam::End - 1},
    {"VY_BASIN", Make<BasinLP>(12), BasinParam::End - 1},
    {"VY_BRIDGE", Make<BridgeLP>(20), BridgeParam::End - 1},
    {"VY_BUILDING", Make<BuildingLP>(9), BuildingParam::End - 1},
    {"VY_CONTOURLINES", Make<ContourLineLP>(5), ContourLineParam::End - 1},
    {"VY_PLATEAU", Make<DiggingLP>(7, uint8_t(0)), DiggingParam::End - 1},
    {"VY_SLOPED_PLATEAU", Make<DiggingLP>(7, uint8_t(1)), DiggingParam::End - 1},
    {"VY_RETAINING_WALL", Make<ObstacleLP>(15), ObstacleParam::End - 1},
    {"VY_PAINTER", Make<PaintLP>(8), PaintParam::End - 1},
    {"VY_RAILWAY", Make<RailwayLP>(21), RailwayParam::End - 1},
    {"VY_ROAD", Make<RoadLP>(6), RoadParam::End - 1},
    {"VY_SIDEWALK", Make<SideWalkLP>(11), SideWalkParam::End - 1},
    {"VY_WALL", Make<WallLP>(10), WallParam::End - 1},
    {"VY_LEVEL_MARKER", Make<MarkerLP>(), MarkerParam::End - 1},
    {"VY_POINT_MARKER", Make<MarkerPtLP>(), MarkerPtParam::End - 1},
    {"VY_SLOPE_RANGE", Make<SlopeRangeLP>(), SlopeRangeParam::End - 1},
    {"VY_PREFS", Make<PrefsLP>(), PrefsParam::Last},
    {"VY3_Localizator", Make<LocalizatorLP>(), LocalizatorParam::End - 1},
};

// Every name a view gives for an index must resolve in its part. The unknown name must instead
// give -1 and leave the view's status at LPStatus_NameNotFound.
TEST(LibraryParts, EveryNameOfAViewIsAParameterOfItsPart) {
    for (const ViewCase& v : kViews) {
        SCOPED_TRACE(v.part);
        std::unique_ptr<BaseLP> view = v.make();
        PartParams params(v.part, *view);
        int32_t names = 0;
        // The probe runs from -2 to last + 2, so indexes on both sides of the view's run are
        // checked as well: they must give the unknown name or a real parameter.
        for (int32_t i = -2; i <= v.last + 2; ++i) {
            const std::string name = view->GetParamName(i);
            if (name == UnknownParamName) {
                EXPECT_EQ(view->FindParam(QV_String(name.c_str())), -1);
                EXPECT_EQ(view->status, LPStatus_NameNotFound);
                continue;
            }
            ++names;
            EXPECT_GE(view->FindParam(QV_String(name.c_str())), 0) << "index " << i << " \"" << name << "\"";
        }
        // The index just past the run must be unknown, which pins `last` to the true end of the
        // view's names.
        EXPECT_EQ(std::string(view->GetParamName(v.last + 1)), UnknownParamName);
        // More than three real names are required, so a view that names almost nothing still
        // fails.
        EXPECT_GT(names, 3);
    }
}

// The preferences part lists its parameters in the order of PrefsParam, so that the indexes are their places.
TEST(LibraryParts, PreferencesFollowTheirList) {
    PrefsLP view;
    PartParams params("VY_PREFS", view);
    // There must be exactly End records, and record i must carry Names[i - First]. That makes a
    // parameter's index its place in the list.
    ASSERT_EQ(view.count, PrefsParam::End);
    for (int32_t i = PrefsParam::First; i < PrefsParam::End; ++i)
        EXPECT_EQ(std::string(view.Record(i)->name), PrefsParam::Names[i - PrefsParam::First]) << i;
}

TEST(LibraryParts, PlainPlateauHasNoSlopeParameters) {
    // A second argument of 0 makes the plain variant, matching the VY_PLATEAU row of kViews.
    DiggingLP plain(7, 0);
    PartParams params("VY_PLATEAU", plain);
    // Indexes 42 to 45 must give names the plain part does not have.
    for (int32_t i = 42; i <= 45; ++i) EXPECT_EQ(plain.FindParam(QV_String(plain.GetParamName(i))), -1);
    EXPECT_EQ(params.Find("slope"), nullptr);
    // Setting the flag on the view changes nothing here: lookups still run against the part's
    // records, so name 43 is still missing.
    plain.sloped = 1;  // the sloped names do not exist on a plain plateau either
    EXPECT_EQ(plain.FindParam(QV_String(plain.GetParamName(43))), -1);
    EXPECT_EQ(plain.status, LPStatus_NameNotFound);
}

// Each .lpd file must be an object and each .jpg a picture part. Each is found under its file
// stem, carries that name and has a guid no other file shares.
TEST(LibraryParts, FilesAreDistinctParts) {
    std::set<std::string> guids;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LibraryFolder())) {
        // Descriptions are objects; the picture files are parts of their own type.
        const bool picture = entry.path().extension() == ".jpg";
        if (entry.path().extension() != ".lpd" && !picture) continue;
        ++files;
        const int32_t index =
            Library().FindByName(entry.path().stem().string(), picture ? LibPartType_Picture : LibPartType_Object);
        ASSERT_GT(index, 0) << entry.path();
        EXPECT_EQ(Library().Part(index)->name, entry.path().stem().string());
        EXPECT_TRUE(guids.insert(Library().Part(index)->guid).second) << entry.path();
    }
    // A part in the store with no file of its own would make this count differ.
    EXPECT_EQ(Library().PartCount(), files);
    EXPECT_GE(files, 18);
}

// The typed accessors refuse a number from a text parameter and a text from a numeric one, and the array
// exchanges need arrays: the parts declare each parameter the way the views use it.
TEST(LibraryParts, ParameterKindsMatchTheirUse) {
    // Each row names a part, one of its parameters and the kind the views expect of that
    // parameter.
    const struct {
        const char* part;
        const char* name;
        const char* kind;  // "text", "number", "text array", "number array"
    } uses[] = {
        {"VY_ROAD", "operatore", "text"},
        {"VY_ROAD", "macro_name", "text"},
        {"VY_ROAD", "IDresult", "number"},
        {"VY_ROAD", "IDoriginal", "number"},
        {"VY_ROAD", "sezione", "number"},
        {"VY_ROAD", "font", "text"},
        {"VY_ROAD", "mesh_skirt_material", "number"},
        {"VY_ROAD", "perimetro_base_SX", "number array"},
        {"VY_ROAD", "road_SX", "number array"},
        {"VY_ROAD", "nodi_ostacoli", "number array"},
        {"VY_ROAD", "ostacolo", "number array"},
        {"VY_ROAD", "cuts_enne", "number array"},
        {"VY_ROAD", "cuts_node", "number array"},
        {"VY_RAILWAY", "et_num_track", "number"},
        {"VY_PLATEAU", "livello", "number"},
        {"VY_PLATEAU", "perimetro_base", "number array"},
        {"VY_BASIN", "perimetro_base", "number array"},
        {"VY_WALL", "posizione", "text"},
        {"VY_LEVEL_MARKER", "font", "text"},
        {"VY_LEVEL_MARKER", "livello", "number array"},
        {"VY_LEVEL_MARKER", "point_ref", "number array"},
        {"VY_POINT_MARKER", "codice", "text array"},
        {"VY_POINT_MARKER", "commenti", "text array"},
        {"VY_POINT_MARKER", "coordinates", "number array"},
        {"VY_CONTOURLINES", "rgb_colore", "number array"},
        {"VY_CONTOURLINES", "BB_coor", "number array"},
        {"VY_CONTOURLINES", "quantita", "number array"},
        {"VY_CONTOURLINES", "identificatori", "text array"},
        {"VY_PAINTER", "origine", "number array"},
        {"VY_PAINTER", "mat", "number array"},
        {"VY_PAINTER", "retino", "number array"},
        {"VY_PAINTER", "dislivello", "number array"},
        {"VY_RETAINING_WALL", "originale", "number array"},
        {"VY_SLOPE_RANGE", "XYZ_mask", "number array"},
        {"VY_SLOPE_RANGE", "indici", "number array"},
        {"VY_SLOPE_RANGE", "text_A", "text"},
        {"VY_SLOPE_RANGE", "font_family", "text"},
        {"VY_PREFS", "show_depth_RGB", "number array"},
        {"VY3_Localizator", "language", "number"},
    };
    for (const auto& u : uses) {
        BaseLP view;
        PartParams params(u.part, view);
        const API_AddParType* record = params.Find(u.name);
        ASSERT_NE(record, nullptr) << u.part << " " << u.name;
        const bool text = record->typeID == APIParT_Text;
        // Only a parameter with both dimensions non-zero counts as an array here; a record with
        // dim1 = 4 and dim2 = 0 would be classed as a scalar.
        const bool array = record->dim1 != 0 && record->dim2 != 0;
        // Composes the same wording as the table, for example "number" + " array" for a numeric
        // array.
        const std::string kind = std::string(text ? "text" : "number") + (array ? " array" : "");
        EXPECT_EQ(kind, u.kind) << u.part << " " << u.name;
    }
}

// The two corners are read back from BB_coor as a 2 by 2 array holding x and y of each: 1.5, -2.0,
// then 30.25, 40.0. The z values 9.0 and -9.0 are not in it.
TEST(LibraryParts, BoundsOfTheContourLinesGoToParameter60) {
    ContourLineLP view(5);
    PartParams params("VY_CONTOURLINES", view);
    ASSERT_TRUE(WriteDoubleArrayParam60(view, API_Coord3D{1.5, -2.0, 9.0}, API_Coord3D{30.25, 40.0, -9.0}));
    QV_List<double> cells;
    int32_t dim1 = 0;
    int32_t dim2 = 0;
    ASSERT_TRUE(ExchangeDoubleArrayParam(view, cells, dim1, dim2, QV_String("BB_coor"), 0));
    EXPECT_EQ(dim1, 2);
    EXPECT_EQ(dim2, 2);
    ASSERT_EQ(cells.GetCount(), 4);
    EXPECT_EQ(cells[0], 1.5);
    EXPECT_EQ(cells[1], -2.0);
    EXPECT_EQ(cells[2], 30.25);
    EXPECT_EQ(cells[3], 40.0);

    // A view whose index 60 is no array, or no parameter at all, refuses.
    RoadLP road(6);
    PartParams roadParams("VY_ROAD", road);
    EXPECT_FALSE(WriteDoubleArrayParam60(road, API_Coord3D{}, API_Coord3D{}));
    EXPECT_EQ(road.status, LPStatus_WrongKind);
    BaseLP plain;
    PartParams plainParams("VY_CONTOURLINES", plain);
    EXPECT_FALSE(WriteDoubleArrayParam60(plain, API_Coord3D{}, API_Coord3D{}));
    EXPECT_EQ(plain.status, LPStatus_NameNotFound);
}

}  // namespace library_parts_test
