// Every settings table row's dialog items against the layouts the module ships (resources/DLOG): each item a row
// names stands in its layout, of a kind that holds the row's value, and a pen's pair is the chooser beside it.
#include "settings/Settings.hpp"
#include "settings/TreeSettings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace dialog_layout_items_test {

namespace fs = std::filesystem;

// A layout's items, by id, with their kind word ("check", "intedit" ...).
std::map<int, std::string> ReadLayout(int id) {
    // Reads resources/DLOG/<id>.txt under the source directory. Each "item <id> <kind>" line
    // outside a page block adds an entry, and a repeated id keeps the last kind. A missing file
    // fails the expectation and gives an empty map, so every item looked up in it fails too.
    std::map<int, std::string> items;
    std::ifstream in(fs::path(LODRAVIX_SOURCE_DIR) / "resources" / "DLOG" / (std::to_string(id) + ".txt"));
    EXPECT_TRUE(in.good()) << "no layout " << id;
    bool onPage = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        // page and endpage only switch a flag, so nested blocks are not tracked: the first endpage
        // ends the skipping.
        if (word == "page") onPage = true;
        if (word == "endpage") onPage = false;
        int item = 0;
        std::string kind;
        // An item line without both an id and a kind word is ignored.
        if (word == "item" && !onPage && (words >> item >> kind)) items[item] = kind;
    }
    return items;
}

// The kinds of layout item that hold a value of the row's item kind.
std::set<std::string> KindsFor(FieldItemKind kind) {
    // Any kind not listed falls through to the empty set, so its items fail the kind check.
    switch (kind) {
        case FieldItemKind::Long: return {"intedit", "popup", "slider"};
        case FieldItemKind::Check: return {"check"};
        // A field kept in degrees (the tree's angle) shows in an angle edit as it is.
        case FieldItemKind::Double: return {"realedit", "lengthedit", "angleedit"};
        case FieldItemKind::Angle: return {"angleedit"};
        case FieldItemKind::Text: return {"edit"};
        // A pen pair's own item is the number edit; its chooser, pairItem, is checked separately
        // in CheckItem.
        case FieldItemKind::PenPair: return {"intedit"};
        case FieldItemKind::UserControl: return {"usercontrol"};
        case FieldItemKind::ColourSwatch: return {"user"};
        case FieldItemKind::PenColour: return {"user", "usercontrol"};
    }
    return {};
}

void CheckItem(const std::map<int, std::string>& layout, const LayoutItem& item, const char* member, int layoutId) {
    // Item 0 means the row has no item in this layout.
    if (item.item == 0) return;
    SCOPED_TRACE(std::string(member) + " in layout " + std::to_string(layoutId));
    const auto found = layout.find(item.item);
    // ASSERT here leaves only CheckItem, so the remaining rows are still checked.
    ASSERT_NE(found, layout.end()) << "item " << item.item << " is not in the layout";
    EXPECT_EQ(KindsFor(item.kind).count(found->second), 1u) << "item " << item.item << " is a " << found->second;
    if (item.kind == FieldItemKind::PenPair) {
        const auto pair = layout.find(item.pairItem);
        ASSERT_NE(pair, layout.end()) << "pen control " << item.pairItem << " is not in the layout";
        EXPECT_EQ(pair->second, "usercontrol");
    }
}

template <typename Record>
int CheckRecord(const char* name) {
    SCOPED_TRACE(name);
    int checked = 0;
    // DialogLayouts holds two layout ids; each row's first item belongs to layout 0 and its second
    // to layout 1.
    for (int layout = 0; layout < 2; ++layout) {
        const int id = Record::DialogLayouts[layout];
        bool any = false;
        // Computed before reading the file: an id of 0 means there is no such layout, and then no
        // row may name an item in it.
        for (const FieldRow& row : Record::Rows) any = any || (layout == 0 ? row.first : row.second).item != 0;
        if (id == 0) {
            EXPECT_FALSE(any) << "rows name items of a layout the dialog does not have";
            continue;
        }
        const std::map<int, std::string> items = ReadLayout(id);
        for (const FieldRow& row : Record::Rows) {
            const LayoutItem& item = layout == 0 ? row.first : row.second;
            CheckItem(items, item, row.member, id);
            // Counts every named item, whether or not its checks passed.
            checked += item.item != 0 ? 1 : 0;
        }
    }
    return checked;
}

TEST(DialogLayoutItems, EveryRowsItemStandsInItsLayout) {
    int checked = 0;
    checked += CheckRecord<BasinSettings>("basin");
    checked += CheckRecord<BridgeSettings>("bridge");
    checked += CheckRecord<BuildingSettings>("building");
    checked += CheckRecord<ConstraintSettings>("constraint");
    checked += CheckRecord<OutlineSettings>("outline");
    checked += CheckRecord<PaintSettings>("coloured area");
    checked += CheckRecord<PlateauSettings>("plateau");
    checked += CheckRecord<ImportOptionsRec>("point");
    checked += CheckRecord<RailwaySettings>("railway");
    checked += CheckRecord<RetainerWallSettings>("retaining wall");
    checked += CheckRecord<RoadData>("road");
    checked += CheckRecord<SectionData>("section");
    checked += CheckRecord<SidewalkSettings>("sidewalk");
    checked += CheckRecord<SlopeRangeSettings>("slope range");
    checked += CheckRecord<SpotHeightSettings>("marker");
    checked += CheckRecord<TerrainSettings>("terrain");
    checked += CheckRecord<TreeSettings>("tree");
    checked += CheckRecord<WallData>("wall");
    // Each check passes vacuously when a row names no item, so the total has to exceed 300; a
    // record whose rows all lost their items would otherwise go unnoticed.
    EXPECT_GT(checked, 300);
}

}  // namespace dialog_layout_items_test
