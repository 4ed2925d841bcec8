// The tool palette and its base in an in-process host: a window that cannot be built, host palette messages,
// the project offset kept with the project, and the font attribute cache.
#include "InProcessHost.hpp"
#include "DGDriver.hpp"
#include "ScriptRunFixture.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/QV_ToolsPlt.hpp"
#include "shell/AttributeCache.hpp"
#include "shell/Notifications.hpp"
#include "shell/ProjectOffset.hpp"
#include "shell/ShellState.hpp"
#include "shell/SubPaletteButtons.hpp"
#include "shell/SubPalettes.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace palette_test {

class PaletteTest : public InProcessHostTest {
protected:
    void SetUp() override {
        InProcessHostTest::SetUp();
        ASSERT_TRUE(host->Load());
    }
};

struct TestPalette : QV_ToolsPlt {
    int clicks = 0;
    int menuUpdates = 0;
    int32_t OnClick(int16_t, DGMessageData) override { return ++clicks == 1 ? 0x10007 : 0; }
    void UpdateMenu() override { ++menuUpdates; }
};

TEST_F(PaletteTest, AWindowThatCannotBeBuiltLeavesThePaletteClosedAndOpenable) {
    TestPalette palette;
    palette.resourceId = 31999;  // no such layout
    EXPECT_EQ(palette.Open(), 0);
    EXPECT_EQ(palette.closed, 1);
    EXPECT_FALSE(palette.IsOpen());
    palette.resourceId = 32400;
    palette.width = 64;
    palette.height = 395;
    palette.controlFlags = APIPalette_Close | APIPalette_Hide;
    palette.handleDisable = 0;
    EXPECT_EQ(palette.Open(), 32400);
    EXPECT_EQ(palette.closed, 0);
    EXPECT_EQ(QV_ToolsPlt::Current(), &palette);
    EXPECT_EQ(DGGetDialogClientHeight(32400), 395);

    // Clicks answer the low 16 bits; item 65535 never reaches the palette.
    EXPECT_EQ(QV_ToolsPlt::DialogCallback(DG_MSG_CLICK, 32400, 3, DGUserData(&palette), 0), 7);
    EXPECT_EQ(QV_ToolsPlt::DialogCallback(DG_MSG_CLICK, 32400, -1, DGUserData(&palette), 0), -1);
    EXPECT_EQ(palette.clicks, 1);

    // Host messages: another reference id and a switched-off kind change nothing; hide twice updates the menu once.
    QV_ToolsPlt::PaletteControlCallback(32401, APIPaletteMessage_Hide, 0);
    EXPECT_TRUE(palette.IsVisible());
    const int before = palette.menuUpdates;
    QV_ToolsPlt::PaletteControlCallback(32400, APIPaletteMessage_Hide, 0);
    QV_ToolsPlt::PaletteControlCallback(32400, APIPaletteMessage_Hide, 0);
    EXPECT_FALSE(palette.IsVisible());
    EXPECT_EQ(palette.menuUpdates, before + 1);
    QV_ToolsPlt::PaletteControlCallback(32400, APIPaletteMessage_Disable, 0);
    EXPECT_TRUE(DGIsItemEnabled(32400, 1));

    QV_ToolsPlt::PaletteControlCallback(32400, APIPaletteMessage_Close, 0);
    EXPECT_FALSE(DGIsDialogOpen(32400));
    EXPECT_EQ(palette.closed, 1);
    EXPECT_EQ(palette.resourceId, 0);
    EXPECT_EQ(palette.controlFlags, 0u);
    EXPECT_EQ(QV_ToolsPlt::Current(), nullptr);
}

class PaletteScriptTest : public ScriptRunFixture {};

// A window brought to the front while the host will not tell which: the palette stays as it was (shown, its
// sub-palette open) and the user learns that a read failed; told the window again, it follows it.
TEST_F(PaletteScriptTest, AWindowTheHostWillNotNameLeavesThePaletteAsItWasAndIsTold) {
    const std::string refused = std::to_string(int32_t(APIERR_GENERAL));
    EXPECT_TRUE(Run("library load \"@module/library\"\nload\nmenu 32501 1\ndialog 32400 click 3\n"
                    "expect dialog 32402 visible\n"
                    "fail Database " +
                    refused +
                    "\nworksheet new \"Notes\" \"W-01\"\nfail clear\n"
                    "expect dialog 32400 visible\nexpect dialog 32402 visible\n"
                    "expect alert \"Error while finding data.\"\nexpect alerts 1\n"
                    "window floorplan\nworksheet new \"More notes\" \"W-02\"\nexpect dialog 32400 hidden\n"
                    "expect alerts 1\n"))
        << output;
}

// On a worksheet the palette shows no coordinates: a command run from its sub-palette, which disables the palette
// while it runs, gives back its buttons and leaves the coordinate display disabled.
TEST_F(PaletteScriptTest, ACommandsEndLeavesTheCoordinateDisplayAsTheWindowWantsIt) {
    const std::string refused = std::to_string(int32_t(APIERR_GENERAL));
    EXPECT_TRUE(Run("language NOR\nlibrary load \"@module/library\"\nload\nmenu 32501 1\n"
                    "worksheet new \"Kartunderlag\" \"VY-01\"\nexpect dialog 32400 item 8 disabled\n"
                    "dialog 32400 click 2\nfail LibPart_Search " +
                    refused +
                    "\ndialog 32406 click 1\nfail clear\n"
                    "expect alert \"The libraries could not be searched for SOSI_COORDINATE_LOCATOR.\"\n"
                    "expect dialog 32400 item 8 disabled\nexpect dialog 32400 item 10 disabled\n"
                    "expect dialog 32400 item 2 enabled\n"))
        << output;
}

// The add-on's libraries the host will not load: the palette's preferences part is told as the library not
// loaded, not as a search that failed.
TEST_F(PaletteScriptTest, ALibraryTheHostWillNotLoadIsToldAsNotLoaded) {
    const std::string refused = std::to_string(int32_t(APIERR_GENERAL));
    EXPECT_TRUE(Run("load\nfail Environment " + std::to_string(int32_t(API_Selector("ALIB"))) + " " + refused +
                    "\nmenu 32501 1\nfail clear\nexpect alert \"Attention: Library not loaded.\"\n"))
        << output;
    EXPECT_EQ(output.find("could not be searched"), std::string::npos) << output;
}

TEST_F(PaletteTest, ProjectOffsetRoundTripsAndOddTextsStayReadable) {
    const double values[][3] = {{0, 0, 12.5}, {-6543210.125, 1234567.5, ShapeHeightUnset}, {0.001, -0.002, -3}};
    for (const auto& v : values) {
        ProjectOffsetX = v[0];
        ProjectOffsetY = v[1];
        ShapeHeight = v[2];
        StoreProjectOffset();
        ProjectOffsetX = ProjectOffsetY = 99;
        EXPECT_EQ(ReadProjectOffset(), 1);
        EXPECT_NEAR(ProjectOffsetX, v[0], 1e-9);
        EXPECT_NEAR(ProjectOffsetY, v[1], 1e-9);
        EXPECT_EQ(ShapeHeight, v[2]);
    }
    // Nothing set: the entry goes.
    ProjectOffsetX = ProjectOffsetY = 0;
    ShapeHeight = ShapeHeightUnset;
    StoreProjectOffset();
    EXPECT_EQ(ReadProjectOffset(), 0);

    struct Case {
        const char* text;
        double x, y, h;
    } cases[] = {
        {"OFFSET DATA   X: -12,5 Y: 7   SHAPE HEIGHT    H: *****", -12.5, 7, ShapeHeightUnset},
        {"OFFSET DATA   X: 1,234,567.891 Y: 1 234.5   SHAPE HEIGHT    H: 2'000.25", 1234567.891, 1234.5, 2000.25},
        {"OFFSET DATA   X: 5 Y: 6   SHAPE HEIGHT   ", 0, 0, ShapeHeightUnset},
        {"OFFSET DATA   X: abc Y: 1e999   SHAPE HEIGHT    H: 4", 0, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ParseProjectOffsetText(QV_String(c.text)) ==
                    (std::string(c.text).find(" H: ") != std::string::npos))
            << c.text;
        EXPECT_NEAR(ProjectOffsetX, c.x, 1e-9) << c.text;
        EXPECT_NEAR(ProjectOffsetY, c.y, 1e-9) << c.text;
        EXPECT_EQ(ShapeHeight, c.h) << c.text;
    }
}

// A save whose offset the host would not store, or whose old entry it would not remove, tells the user; the offset
// stays in memory for the next save.
TEST_F(PaletteTest, AnOffsetTheHostWouldNotKeepIsToldAtTheSave) {
    const auto warnings = [] {
        size_t n = 0;
        for (const DGDriver::LogRecord& r : DGDriver::Log())
            n += r.kind == "alert" && !r.texts.empty() &&
                r.texts[0].find("offset could not be stored") != std::string::npos;
        return n;
    };
    for (const char* function : {"ModulData_Store", "ModulData_Delete"})
        for (const bool set : {true, false}) {
            ProjectOffsetX = set ? 12.5 : 0.0;
            ProjectOffsetY = set ? -3.0 : 0.0;
            ShapeHeight = ShapeHeightUnset;
            const size_t before = warnings();
            ASSERT_TRUE(host->FailCall(function, -1, APIERR_GENERAL));
            const bool stored = StoreProjectOffset();
            ProjectEventHandler(8, 0);
            host->ClearFailures();
            // Nothing set needs no store: only a refused removal counts then.
            const bool refused = set || std::string(function) == "ModulData_Delete";
            EXPECT_EQ(stored, !refused) << function << " " << set;
            EXPECT_EQ(warnings(), before + (refused ? 1 : 0)) << function << " " << set;
            EXPECT_EQ(ProjectOffsetX, set ? 12.5 : 0.0);
            ProjectEventHandler(8, 0);
            EXPECT_EQ(warnings(), before + (refused ? 1 : 0));
            EXPECT_EQ(ReadProjectOffset(), set ? 1 : 0);
            EXPECT_EQ(ProjectOffsetX, set ? 12.5 : 0.0);
        }
}

TEST_F(PaletteTest, ModuleDataLongerThanTheReadBufferIsCut) {
    std::string big = "OFFSET DATA   X: 1.000 Y: 2.000   SHAPE HEIGHT    H: 3.000";
    big.append(3 * ModuleDataTextMax, '7');  // no NUL anywhere
    API_ModulData info = {};
    info.dataVersion = 1;
    info.platformSign = 0x5757;
    info.dataHdl = BMAllocateHandle(GSSize(big.size()), 0, 0);
    ASSERT_NE(info.dataHdl, nullptr);
    std::memcpy(*info.dataHdl, big.data(), big.size());
    ASSERT_EQ(ACAPI_ModulData_Store(&info, ""), NoError);
    BMKillHandle(&info.dataHdl);
    QV_String text;
    ASSERT_TRUE(ReadModuleDataText(text));
    EXPECT_EQ(text.GetLength(), uint32_t(ModuleDataTextMax - 1));
    EXPECT_EQ(ReadProjectOffset(), 1);
    EXPECT_EQ(ProjectOffsetX, 1.0);
    EXPECT_EQ(ProjectOffsetY, 2.0);
}

TEST_F(PaletteTest, AttributeCacheIsSortedWithoutDuplicatesAndForgetsAStalePosition) {
    ASSERT_TRUE(RebuildAttributeCache());
    ASSERT_GT(AttributeCache.GetCount(), 0);
    for (int32_t i = 1; i < AttributeCache.GetCount(); ++i)
        EXPECT_TRUE(CompareAttributeNames(AttributeCache[i - 1], AttributeCache[i]));
    const auto cached = [](const char* name) {
        for (int32_t i = 0; i < AttributeCache.GetCount(); ++i)
            if (std::strcmp(AttributeCache[i].head.name, name) == 0) return true;
        return false;
    };
    // A deleted font leaves a hole in the indices: the fonts after it are still offered.
    const auto font = [&](const char* name) {
        API_Attribute a = {};
        a.header.typeID = API_FontID;
        std::strcpy(a.header.name, name);
        EXPECT_EQ(host->Database().CreateAttribute(&a), NoError);
        return a.header;
    };
    font("Courier Zed");
    const API_Attr_Head gone = font("Gone Sans");
    font("Verdana Zed");
    ASSERT_EQ(host->Database().DeleteAttribute(gone), NoError);
    ASSERT_TRUE(RebuildAttributeCache());
    EXPECT_TRUE(cached("Courier Zed"));
    EXPECT_TRUE(cached("Verdana Zed"));
    EXPECT_FALSE(cached("Gone Sans"));

    // No font readable: the default text's font cannot be told either.
    DefaultTextAttribute = 5;
    ASSERT_TRUE(host->FailCall("Attribute_Get", -1, APIERR_GENERAL));
    EXPECT_FALSE(RebuildAttributeCache());
    EXPECT_EQ(AttributeCache.GetCount(), 0);
    EXPECT_EQ(DefaultTextAttribute, -1);
    // No count from the host: an empty cache, and no position left pointing into it.
    DefaultTextAttribute = 5;
    ASSERT_TRUE(host->FailCall("Attribute_GetNum", -1, APIERR_GENERAL));
    EXPECT_TRUE(RebuildAttributeCache());
    EXPECT_EQ(AttributeCache.GetCount(), 0);
    EXPECT_EQ(DefaultTextAttribute, -1);
}

// Every command of the palette, its sub-palettes and the add-on menu is performed by an example (so the fault sweep
// fails each host call of it): tests/data/example_coverage.tsv names, for each, a button or menu item that runs it
// and the example that performs it. A command the input layouts share is one command, whichever layout runs it.
// The palettes' dialog ids: the palette and its sub-palettes.
std::set<int32_t> PaletteDialogs() {
    std::set<int32_t> ids{32400};
    for (int32_t index = 0; index < SubPaletteCount; ++index) ids.insert(SubPaletteLayoutOf(index).resourceId);
    return ids;
}

// The dialog a listed action clicks in ("dialog <id> click <item>"), 0 for a menu item.
int32_t DialogOf(const std::string& action) {
    int32_t id = 0;
    return std::sscanf(action.c_str(), "dialog %d click", &id) == 1 ? id : 0;
}

// tests/data/example_coverage.tsv: each action with its example; false on a malformed or repeated line, or one that
// names no example, named in `why`.
bool ListedActions(std::map<std::string, std::string>* listed, std::string* why) {
    std::ifstream list(std::string(LODRAVIX_SOURCE_DIR) + "/tests/data/example_coverage.tsv");
    if (!list.good()) return *why = "tests/data/example_coverage.tsv cannot be read", false;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) return *why = "no tab in: " + line, false;
        if (line.substr(tab + 1) == "-") return *why = "an item no example clicks is not listed: " + line, false;
        if (!listed->emplace(line.substr(0, tab), line.substr(tab + 1)).second)
            return *why = "listed twice: " + line, false;
    }
    return true;
}

// Whether the example has the action as one of its lines (with words after it, such as a list row).
bool Performs(const std::string& example, const std::string& action) {
    std::ifstream script(std::string(LODRAVIX_SOURCE_DIR) + "/examples/" + example + ".script");
    for (std::string line; std::getline(script, line);)
        if (line == action || line.rfind(action + " ", 0) == 0) return true;
    return false;
}

TEST(ExampleCoverage, EveryCommandIsPerformedByTheExampleTheListNames) {
    std::map<std::string, std::string> listed;  // "dialog <id> click <item>" or "menu <id> <item>" -> example
    std::string why;
    ASSERT_TRUE(ListedActions(&listed, &why)) << why;
    // The other dialogs' items are EveryDialogItemAScriptCanClickIsListed's.
    const std::set<int32_t> palettes = PaletteDialogs();
    for (auto it = listed.begin(); it != listed.end();)
        it = DialogOf(it->first) != 0 && palettes.count(DialogOf(it->first)) == 0 ? listed.erase(it) : std::next(it);
    // The commands, each with the buttons that run it.
    std::map<std::string, std::set<std::string>> commands;
    for (int16_t item = 1; item <= 6; ++item) {
        const std::string action = "dialog 32400 click " + std::to_string(item);
        commands[action].insert(action);
    }
    for (int16_t item = 1; item <= 3; ++item) {
        const std::string action = "menu 32501 " + std::to_string(item);
        commands[action].insert(action);
    }
    const uint8_t xyz = XYZButtonState;
    for (const uint8_t state : {uint8_t(0), uint8_t(1)}) {
        XYZButtonState = state;
        for (int32_t index = 0; index < SubPaletteCount; ++index)
            for (int16_t item = 1; const SubPaletteButton* button = FindSubPaletteButton(index, item); ++item) {
                char key[64];
                std::snprintf(key, sizeof key, "%s %p", button->image, reinterpret_cast<void*>(button->command));
                commands[key].insert("dialog " + std::to_string(SubPaletteLayoutOf(index).resourceId) + " click " +
                                     std::to_string(item));
            }
    }
    XYZButtonState = xyz;
    for (const auto& [command, buttons] : commands) {
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&buttons](const auto& entry) { return buttons.count(entry.first) != 0; });
        if (found == listed.end()) {
            ADD_FAILURE() << "no example listed for " << *buttons.begin() << " (" << command << ")";
            continue;
        }
        std::ifstream script(std::string(LODRAVIX_SOURCE_DIR) + "/examples/" + found->second + ".script");
        ASSERT_TRUE(script.good()) << found->second;
        bool performed = false;
        for (std::string line; std::getline(script, line) && !performed;)
            performed = line == found->first || line.rfind(found->first + " ", 0) == 0;
        EXPECT_TRUE(performed) << found->second << " does not perform " << found->first;
    }
    for (const auto& [action, example] : listed)
        EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                                [&action](const auto& c) { return c.second.count(action) != 0; }))
            << "listed, but the module has no " << action;
}

// Every item of the module's other dialogs that a script can click (a button, a check box, a radio button) and an
// example clicks is listed in tests/data/example_coverage.tsv with that example, so that the fault sweep fails each
// host call of what the click does; an item no example clicks yet is not listed, so a new item needs no line until
// an example clicks it, and one an example clicks but the list leaves out is named.
TEST(ExampleCoverage, EveryDialogItemAScriptCanClickIsListed) {
    std::map<std::string, std::string> listed;
    std::string why;
    ASSERT_TRUE(ListedActions(&listed, &why)) << why;
    const std::set<int32_t> palettes = PaletteDialogs();
    std::set<std::string> clickable;
    const std::filesystem::path layouts = std::filesystem::path(LODRAVIX_SOURCE_DIR) / "resources" / "DLOG";
    for (const auto& entry : std::filesystem::directory_iterator(layouts)) {
        const int32_t id = std::atoi(entry.path().stem().string().c_str());
        if (entry.path().extension() != ".txt" || id <= 0 || palettes.count(id) != 0) continue;
        std::ifstream layout(entry.path());
        for (std::string line; std::getline(layout, line);) {
            int item = 0;
            char kind[32] = {};
            if (std::sscanf(line.c_str(), "item %d %31s", &item, kind) != 2) continue;
            const std::string k = kind;
            if (k == "button" || k == "check" || k == "radio")
                clickable.insert("dialog " + std::to_string(id) + " click " + std::to_string(item));
        }
    }
    ASSERT_FALSE(clickable.empty());
    std::vector<std::string> examples;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LODRAVIX_SOURCE_DIR) + "/examples"))
        if (entry.path().extension() == ".script") examples.push_back(entry.path().stem().string());
    std::sort(examples.begin(), examples.end());
    size_t clicked = 0;
    for (const std::string& action : clickable) {
        const auto found = listed.find(action);
        if (found != listed.end()) {
            ++clicked;
            EXPECT_TRUE(Performs(found->second, action)) << found->second << " does not perform " << action;
            continue;
        }
        for (const std::string& example : examples)
            EXPECT_FALSE(Performs(example, action))
                << example << " performs " << action << ": name it in example_coverage.tsv";
    }
    for (const auto& [action, example] : listed) {
        if (DialogOf(action) == 0 || palettes.count(DialogOf(action)) != 0) continue;
        EXPECT_TRUE(clickable.count(action) != 0) << "listed, but no module dialog has such an item: " << action;
    }
    RecordProperty("clickable", int(clickable.size()));
    RecordProperty("clicked", int(clicked));
}

}  // namespace palette_test
