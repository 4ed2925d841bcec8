// The body items of library descriptions: read, written back the same, refused with the line at fault; and the
// add-on's own library names parameters of the right shape in each.
#include "AddOnParts.hpp"
#include "library/LibraryBody.hpp"
#include "library/LibraryDescription.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace library_body_test {

const std::string kBodyHead =
    "name = BODY_TEST\nguid = {44444444-4444-4444-4444-444444444444}-{00000000-0000-0000-0000-000000000000}\n"
    "type = object\nparam role string = \"cut\"\nparam outline real[3][4] = 0\nparam level length = 1\n"
    "param up angle = 0.5\nparam down angle = 0.5\n";

// The table's words as an unknown word's refusal lists them: "role, platform, ... or rails".
std::string WordList() {
    // Joins the rows' words with ", " but " or " before the last and nothing before the first:
    // three rows a, b, c give "a, b or c", and a single row gives its word alone.
    std::string words;
    for (size_t i = 0; i < std::size(BodyWordRows); ++i)
        words += std::string(i == 0 ? "" : i + 1 == std::size(BodyWordRows) ? " or " : ", ") + BodyWordRows[i].word;
    return words;
}

TEST(LibraryBody, ItemsReadAndWriteBackTheSameAndFaultyOnesAreRefusedWithTheirLine) {
    // The words the add-on's parts use are among the table's, wherever a new row stands.
    std::string listed = ", " + WordList() + ",";
    listed.replace(listed.rfind(" or "), 4, ", ");
    for (const char* word : {"role", "platform", "incline", "strip", "walk", "obstacle", "wall", "faces", "block",
                             "deck", "roof", "railings", "rails"})
        EXPECT_NE(listed.find(std::string(", ") + word + ","), std::string::npos) << word << " in " << WordList();
    LibPartDef part;
    std::string error;
    // The double space after the second "body" checks that extra spaces between words are read.
    // The written form below has a single space.
    ASSERT_TRUE(ParseLibraryPart(kBodyHead + "body role role\nbody  platform outline level up down\n", &part, &error))
        << error;
    ASSERT_EQ(part.body.size(), 2u);
    EXPECT_EQ(part.body[1].kind, LibBodyItem::Kind::Platform);
    EXPECT_EQ(part.body[1].params, (std::vector<std::string>{"outline", "level", "up", "down"}));
    // Written, read again and written again must match, so describing and parsing agree on every
    // item.
    const std::string written = DescribeLibraryPart(part);
    EXPECT_NE(written.find("body platform outline level up down\n"), std::string::npos) << written;
    LibPartDef again;
    ASSERT_TRUE(ParseLibraryPart(written, &again, &error)) << error;
    EXPECT_EQ(DescribeLibraryPart(again), written);
    // Each wrong count is checked against the word's own count: block and platform take four
    // names, roof and railings two, rails four, strip six.
    const std::pair<std::string, std::string> cases[] = {
        {"body cone outline", "unknown body item 'cone' (" + WordList() + ")"},
        {"body block outline level", "body block names 4 parameters"},
        {"body platform outline level up", "body platform names 4 parameters"},
        {"body roof up", "body roof names 2 parameters"},
        {"body railings up down level", "body railings names 2 parameters"},
        {"body rails up down", "body rails names 4 parameters"},
        {"body strip outline outline up down up", "body strip names 6 parameters"},
        {"body role 9role", "'9role' is not a parameter name"},
        {"body role missing", "body item names 'missing', not a parameter given above"},
    };
    for (const auto& [item, why] : cases) {
        EXPECT_FALSE(ParseLibraryPart(kBodyHead + item + "\n", &part, &error)) << item;
        EXPECT_EQ(error, "line 9: " + why) << item;
    }
}

// Every word of the table: a line naming its parameters reads back the same, one naming one fewer or one more is
// refused with its count, and an unknown word's refusal lists every word.
TEST(LibraryBody, EveryWordOfTheTableReadsItsCountOfNamesAndNoOther) {
    std::string head = "name = BODY_WORDS\nguid = {55555555-5555-5555-5555-555555555555}-"
                       "{00000000-0000-0000-0000-000000000000}\ntype = object\n";
    for (int k = 0; k < 12; ++k) head += "param p" + std::to_string(k) + " real = 1\n";
    for (const BodyWordRow& row : BodyWordRows) {
        const size_t n = BodyWordNames(row);
        ASSERT_EQ(BodyWordParams(row).size(), n) << row.word;
        // The bounds keep the tried counts in range. n of at least 1 keeps n - 1 from wrapping
        // below zero. n of at most 11 keeps n + 1 names within p0 to p11.
        ASSERT_GE(n, 1u) << row.word;
        ASSERT_LE(n, 11u) << row.word;
        for (size_t count : {n - 1, n, n + 1}) {
            std::string line = std::string("body ") + row.word;
            for (size_t k = 0; k < count; ++k) line += " p" + std::to_string(k);
            LibPartDef part;
            std::string error;
            if (count == n) {
                ASSERT_TRUE(ParseLibraryPart(head + line + "\n", &part, &error)) << line << ": " << error;
                ASSERT_EQ(part.body.size(), 1u);
                EXPECT_EQ(part.body[0].kind, row.kind) << line;
                // DescribeBodyItem gives the item without its leading "body ", so the test adds it
                // before comparing with the line it read.
                EXPECT_EQ("body " + DescribeBodyItem(part.body[0]), line);
            } else {
                EXPECT_FALSE(ParseLibraryPart(head + line + "\n", &part, &error)) << line;
                // With no names at all the refusal has its own wording, so only the refusal itself
                // is checked.
                if (count == 0) continue;  // a line without names is refused as such
                // A search rather than equality, since the message starts with the line number.
                EXPECT_NE(error.find(std::string("body ") + row.word + " names " + std::to_string(n) + " parameters"),
                          std::string::npos)
                    << line << ": " << error;
            }
        }
    }
    LibPartDef part;
    std::string error;
    EXPECT_FALSE(ParseLibraryPart(head + "body nosuchword p0\n", &part, &error));
    EXPECT_NE(error.find("unknown body item 'nosuchword' (" + WordList() + ")"), std::string::npos) << error;
}

TEST(LibraryBody, TheAddOnsPartsNameARoleTextAndNumbersOrArraysAsEachItemTakes) {
    int items = 0;
    for (const LibPartDef& part : AddOnLibraryParts()) {
        for (const LibBodyItem& item : part.body) {
            ++items;
            const BodyWordRow* row = nullptr;
            // Finds the row for the item's kind. If two rows shared a kind, the later one would be
            // used.
            for (const BodyWordRow& r : BodyWordRows)
                if (r.kind == item.kind) row = &r;
            ASSERT_NE(row, nullptr);
            const std::vector<BodyWordParam> shapes = BodyWordParams(*row);
            ASSERT_EQ(shapes.size(), item.params.size()) << part.name << ": " << row->word;
            for (size_t k = 0; k < item.params.size(); ++k) {
                const auto p = std::find_if(part.params.begin(), part.params.end(),
                                            [&](const LibParamDef& q) { return q.name == item.params[k]; });
                ASSERT_NE(p, part.params.end()) << part.name << ": " << item.params[k];
                // A Text slot must name a text parameter and a Rows slot an array parameter. Every
                // other slot must name a plain number.
                const bool text = shapes[k].shape == BodyParamShape::Text;
                const bool array = shapes[k].shape == BodyParamShape::Rows;
                EXPECT_EQ(p->typeID == LibParType::Text, text) << part.name << ": " << item.params[k];
                EXPECT_EQ(p->IsArray(), array) << part.name << ": " << item.params[k];
            }
        }
    }
    // A floor on the items seen, so the loops cannot pass by finding no body items at all.
    EXPECT_GE(items, 14);
}

}  // namespace library_body_test
