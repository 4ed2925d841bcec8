// The plan items of library descriptions: read, written back the same, refused with the line at fault; and the
// add-on's own library names parameters of the right shape in each.
#include "AddOnParts.hpp"
#include "library/LibraryDescription.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace library_plan_test {

const std::string kHead =
    "name = PLAN_TEST\nguid = {33333333-3333-3333-3333-333333333333}-{00000000-0000-0000-0000-000000000000}\n"
    "type = object\nparam A length = 1\nparam B length = 1\nparam edge real[2][3] = 0\n"
    "param rows real[2][4] = 0\nparam counts integer[1] = 0\nparam depth length = 2\nparam slope angle = 0.5\n"
    "param step length = 1\nparam lo length = 0\nparam hi length = 30\n";

TEST(LibraryPlan, ItemsReadAndWriteBackTheSame) {
    // The sixth item's extra spaces are ignored and it keeps all 5 names (step lo hi A B). The
    // last item's "as railway" fills `what` and is left out of `params`.
    const std::string text = kHead +
        "plan line edge\nplan outline rows\nplan outlines counts rows\nplan foot edge right depth slope\n"
        "plan contours step lo hi\nplan   contours  step lo hi A B\nplan below depth\nplan line edge as railway\n";
    LibPartDef part;
    std::string error;
    ASSERT_TRUE(ParseLibraryPart(text, &part, &error)) << error;
    ASSERT_EQ(part.plan.size(), 8u);
    // An item with no "as" leaves `what` empty.
    EXPECT_EQ(part.plan[0].what, "");
    EXPECT_EQ(part.plan[7].params, (std::vector<std::string>{"edge"}));
    EXPECT_EQ(part.plan[7].what, "railway");
    EXPECT_EQ(part.plan[0].kind, LibPlanItem::Kind::Line);
    EXPECT_EQ(part.plan[2].kind, LibPlanItem::Kind::Outlines);
    EXPECT_EQ(part.plan[2].params, (std::vector<std::string>{"counts", "rows"}));
    EXPECT_EQ(part.plan[3].kind, LibPlanItem::Kind::Foot);
    // The side word "right" sets `left` to false and is left out of `params`, but it is written
    // back in its place (see the check below).
    EXPECT_FALSE(part.plan[3].left);
    EXPECT_EQ(part.plan[3].params, (std::vector<std::string>{"edge", "depth", "slope"}));
    EXPECT_EQ(part.plan[5].params.size(), 5u);
    EXPECT_EQ(part.plan[6].kind, LibPlanItem::Kind::Below);
    EXPECT_EQ(part.plan[6].params, (std::vector<std::string>{"depth"}));
    // Writing the part and reading it again must give the same text, so the written form is a
    // fixed point of read-then-write.
    const std::string written = DescribeLibraryPart(part);
    EXPECT_NE(written.find("plan foot edge right depth slope\n"), std::string::npos) << written;
    EXPECT_NE(written.find("plan line edge as railway\n"), std::string::npos) << written;
    LibPartDef again;
    ASSERT_TRUE(ParseLibraryPart(written, &again, &error)) << error;
    EXPECT_EQ(DescribeLibraryPart(again), written);
}

TEST(LibraryPlan, FaultyItemsAreRefusedWithTheirLine) {
    const int line = 14;  // the first line after the head
    // Each case pairs one item with the exact reason it is refused. Too few or too many names give
    // the same message, and "as" with no kind after it counts as a missing name.
    const std::pair<std::string, std::string> cases[] = {
        {"plan circle edge", "unknown plan item 'circle' (line, outline, outlines, foot, contours, below or daylight)"},
        {"plan line", "plan line names 1 parameters"},
        {"plan line edge rows", "plan line names 1 parameters"},
        {"plan outlines counts", "plan outlines names 2 parameters"},
        {"plan foot edge up depth slope", "a foot names its side, left or right, after the line"},
        {"plan foot edge left depth", "plan foot names 3 parameters"},
        {"plan contours step lo", "plan contours names 3 to 5 parameters"},
        {"plan below", "plan below names 1 parameters"},
        {"plan line 9edge", "'9edge' is not a parameter name"},
        {"plan line missing", "plan item names 'missing', not a parameter given above"},
        {"plan line edge as tramway",
         "unknown kind of line 'tramway' after 'as' (road, railway, sidewalk, bridge, wall, retaining_wall or gis)"},
        {"plan line edge as", "plan line names 1 parameters"},
    };
    for (const auto& [item, why] : cases) {
        LibPartDef part;
        std::string error;
        EXPECT_FALSE(ParseLibraryPart(kHead + item + "\n", &part, &error)) << item;
        EXPECT_EQ(error, "line " + std::to_string(line) + ": " + why) << item;
    }
    // Named before its parameter is given: refused too.
    LibPartDef part;
    std::string error;
    // Names are checked only against parameters already declared, so a later `param` does not save
    // the item.
    EXPECT_FALSE(ParseLibraryPart(kHead + "plan line later\nparam later real[2][2] = 0\n", &part, &error));
}

// Every plan item in the add-on's own parts must name declared, non-text parameters, and arrays
// only where the item's kind takes them.
TEST(LibraryPlan, TheAddOnsPartsNameArraysForLinesAndNumbersForTheRest) {
    int items = 0;
    for (const LibPartDef& part : AddOnLibraryParts()) {
        const auto param = [&](const std::string& name) -> const LibParamDef* {
            for (const LibParamDef& p : part.params)
                if (p.name == name) return &p;
            return nullptr;
        };
        for (const LibPlanItem& item : part.plan) {
            ++items;
            for (size_t k = 0; k < item.params.size(); ++k) {
                const LibParamDef* p = param(item.params[k]);
                ASSERT_NE(p, nullptr) << part.name << ": " << item.params[k] << " (letter case as given)";
                // Contours and below take only numbers. Outlines takes arrays in every place.
                // Line, outline and foot take an array first and numbers after it: e.g. "foot edge
                // right depth slope" gives edge an array, depth and slope numbers.
                const bool array = item.kind != LibPlanItem::Kind::Contours && item.kind != LibPlanItem::Kind::Below &&
                    (k == 0 || item.kind == LibPlanItem::Kind::Outlines);
                EXPECT_EQ(p->IsArray(), array) << part.name << ": " << item.params[k];
                EXPECT_NE(p->typeID, LibParType::Text) << part.name << ": " << item.params[k];
                if (array && item.kind != LibPlanItem::Kind::Outlines) {
                    // An array that a line-like item names needs a second dimension of at least 2.
                    EXPECT_GE(p->dim2, 2) << part.name;
                }
            }
        }
    }
    // At least 10 items are required, so the checks above cannot pass on an empty list.
    EXPECT_GE(items, 10);
}

}  // namespace library_plan_test
