// The order in which each record's element section exchanges its rows is the order its table lists them, and
// begins with the order placed objects were written with (a kept list; a new row comes after them): the first
// failure ends a section, so a row moved in its table changes what an object keeps after a failure.
#include "settings/ObjectRows.hpp"
#include "settings/Settings.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace element_section_order_test {

using Order = std::map<std::string, std::vector<std::string>>;

Order ReadKeptOrder() {
    Order kept;
    std::ifstream in(std::string(LODRAVIX_TEST_DATA_DIR) + "/element_section_order.txt");
    EXPECT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string record, member;
        if (line.empty() || line[0] == '#' || !(words >> record >> member)) continue;
        kept[record].push_back(member);
    }
    return kept;
}

// The rows that take a place, in their places' order; each row's place is its position among them.
template <typename Record>
void AddOrder(Order& into, const char* name) {
    std::vector<std::string>& members = into[name];
    for (const FieldRow& row : Record::Rows) {
        if (!row.object.Placed()) {
            EXPECT_EQ(RankOf<Record>(row.id), -1) << name << " " << row.member;
            continue;
        }
        EXPECT_EQ(RankOf<Record>(row.id), int16_t(members.size())) << name << " " << row.member;
        members.push_back(row.member);
    }
    if (members.empty()) into.erase(name);
}

TEST(ElementSectionOrder, EveryRecordKeepsTheOrderObjectsWereWrittenWith) {
    Order order;
    AddOrder<BasinSettings>(order, "BasinSettings");
    AddOrder<BridgeSettings>(order, "BridgeSettings");
    AddOrder<BuildingSettings>(order, "BuildingSettings");
    AddOrder<ContourLineSettings>(order, "ContourLineSettings");
    AddOrder<PaintSettings>(order, "PaintSettings");
    AddOrder<PlateauSettings>(order, "PlateauSettings");
    AddOrder<RailwaySettings>(order, "RailwaySettings");
    AddOrder<RetainerWallSettings>(order, "RetainerWallSettings");
    AddOrder<RoadData>(order, "RoadData");
    AddOrder<SectionData>(order, "SectionData");
    AddOrder<SidewalkSettings>(order, "SidewalkSettings");
    AddOrder<SlopeRangeSettings>(order, "SlopeRangeSettings");
    AddOrder<WallData>(order, "WallData");
    const Order kept = ReadKeptOrder();
    EXPECT_EQ(order.size(), kept.size());
    for (const auto& [record, members] : kept) {
        const std::vector<std::string>& now = order[record];
        ASSERT_GE(now.size(), members.size()) << record;
        EXPECT_EQ(std::vector<std::string>(now.begin(), now.begin() + std::ptrdiff_t(members.size())), members)
            << record;
    }
}

}  // namespace element_section_order_test
