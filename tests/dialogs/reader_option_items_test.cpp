// Every reader's option table (fileio/ReaderOptions.hpp) against the layouts the module ships and against the
// reader itself: each item a row names stands in its layout, of a kind that holds the option, every value the item
// lets a user type is one the row's bounds hold, a new reader holds every default; and an options dialog confirmed
// as it opened hands every option back as it was, for random options.
#include "InProcessHost.hpp"
#include "LayoutSizes.hpp"

#include "dialogs/settings/AscImportDialog.hpp"
#include "dialogs/settings/TextImportDialog.hpp"
#include "fileio/ASCFileCls.hpp"
#include "fileio/DXFFileCls.hpp"
#include "fileio/TextFileCls.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace reader_option_items_test {

namespace fs = std::filesystem;

struct LayoutItem {
    std::string kind;
    bool ranged = false;
    double low = 0.0, high = 0.0;
};

// A layout's items by id: their kind word and the range the layout gives them.
std::map<int, LayoutItem> ReadLayout(int id) {
    std::map<int, LayoutItem> items;
    std::ifstream in(fs::path(LODRAVIX_SOURCE_DIR) / "resources" / "DLOG" / (std::to_string(id) + ".txt"));
    EXPECT_TRUE(in.good()) << "no layout " << id;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        int item = 0;
        words >> word;
        if (word == "item" && (words >> item)) words >> items[item].kind;
        if (word == "range" && (words >> item)) {
            items[item].ranged = true;
            words >> items[item].low >> items[item].high;
        }
    }
    return items;
}

const char* KindWord(OptionItemKind kind) {
    switch (kind) {
        case OptionItemKind::Check: return "check";
        case OptionItemKind::Long:
        case OptionItemKind::PenPair: return "intedit";
        case OptionItemKind::Real: return "realedit";
        case OptionItemKind::PopUp: return "popup";
        case OptionItemKind::Chooser: return "usercontrol";
        case OptionItemKind::None:
        case OptionItemKind::Own: return "";
    }
    return "";
}

template <typename Reader>
int CheckTable(const char* name) {
    SCOPED_TRACE(name);
    int items = 0;
    const Reader fresh;
    Reader::EachOption(fresh, [&](const auto& field, const ReaderOptionRow& row) {
        SCOPED_TRACE(row.member);
        EXPECT_LE(row.low, row.value);
        EXPECT_GE(row.high, row.value);
        EXPECT_EQ(double(field), double(std::decay_t<decltype(field)>(row.value))) << "a new reader's value";
        for (const OptionItem& item : row.items) {
            if (item.item == 0) continue;
            ++items;
            SCOPED_TRACE("item " + std::to_string(item.item) + " of layout " + std::to_string(item.layout));
            const std::map<int, LayoutItem> layout = ReadLayout(item.layout);
            const auto found = layout.find(item.item);
            ASSERT_NE(found, layout.end()) << "not in the layout";
            if (item.kind != OptionItemKind::Own) {
                EXPECT_EQ(found->second.kind, KindWord(item.kind));
            }
            if (found->second.ranged) {
                EXPECT_GE(found->second.low, row.low) << "the item takes values the reader does not hold";
                EXPECT_LE(found->second.high, row.high) << "the item takes values the reader does not hold";
            }
            if (item.kind == OptionItemKind::PenPair) {
                const auto pair = layout.find(item.pair);
                ASSERT_NE(pair, layout.end());
                EXPECT_EQ(pair->second.kind, "usercontrol");
            }
            if (item.kind == OptionItemKind::PopUp && item.entries != nullptr) {
                EXPECT_EQ(item.entryCount, int(row.high - row.low + 1)) << "an entry for every value";
            }
            // Only one row names an item of a layout.
            int named = 0;
            for (const ReaderOptionRow& other : Reader::OptionRows)
                for (const OptionItem& o : other.items) named += o.layout == item.layout && o.item == item.item ? 1 : 0;
            EXPECT_EQ(named, 1);
        }
    });
    return items;
}

TEST(ReaderOptionItems, EveryRowStandsInItsLayoutAndEveryReaderStartsAtItsDefaults) {
    EXPECT_GE(CheckTable<ASCFile::ASCFileCls>("ASC"), 8);
    EXPECT_GE(CheckTable<TextFileCls>("text"), 18);
    EXPECT_GE(CheckTable<DXFFileCls>("DXF"), 14);
}

class ReaderOptionDialogTest : public InProcessHostTest {
protected:
    void TearDown() override {
        TestSupport::ExpectLayoutFileSizes();
        InProcessHostTest::TearDown();
    }
};

// Random values within the rows' bounds (and the items' ranges) for the options the dialog shows itself.
template <typename Reader>
void Randomize(Reader& reader, int16_t layout, std::mt19937& random) {
    const std::map<int, LayoutItem> items = ReadLayout(layout);
    Reader::EachOption(reader, [&](auto& field, const ReaderOptionRow& row) {
        const OptionItem* item = row.ItemIn(layout);
        if (item == nullptr || item->kind == OptionItemKind::Own) return;
        double low = row.low, high = row.high;
        const auto found = items.find(item->item);
        if (found != items.end() && found->second.ranged) low = found->second.low, high = found->second.high;
        const double value = item->kind == OptionItemKind::Real
            ? low + std::uniform_int_distribution<int>(0, 800)(random) * (std::min(high, low + 100.0) - low) / 800.0
            : std::uniform_int_distribution<int>(int(low), int(std::min(high, low + 300.0)))(random);
        field = std::decay_t<decltype(field)>(value);
    });
}

// The options the table shows and stores in `layout` (those of the dialog's own code aside).
template <typename Reader>
std::vector<double> Values(const Reader& reader, int16_t layout) {
    std::vector<double> out;
    Reader::EachOption(reader, [&](const auto& field, const ReaderOptionRow& row) {
        const OptionItem* item = row.ItemIn(layout);
        if (item != nullptr && item->kind != OptionItemKind::Own) out.push_back(double(field));
    });
    return out;
}

// A reader of `path` with random options in `layout`, asked by `ask`: every option the table shows there as it was.
template <typename Reader, typename Ask>
void ExpectHandedBack(const std::string& path, int16_t layout, Ask ask, std::mt19937& random) {
    Reader reader;
    reader.path = QV_String(path.c_str(), Encoding_UTF8);
    reader.options.SetDefaults();
    ASSERT_TRUE(reader.Detect());
    Randomize(reader, layout, random);
    const std::vector<double> before = Values(reader, layout);
    ASSERT_TRUE(ask(reader));
    reader.CloseReaderFile();
    EXPECT_EQ(Values(reader, layout), before);
}

TEST_F(ReaderOptionDialogTest, AConfirmedDialogHandsEveryOptionBackAsItWas) {
    ASSERT_TRUE(host->Load());
    const std::string grid = UserFile("options.asc"), points = UserFile("options.txt");
    std::ofstream(grid, std::ios::binary) << "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n";
    std::ofstream(points, std::ios::binary) << "1\t2\t3\n4\t5\t6\n";
    std::mt19937 random(20261212);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ExpectHandedBack<ASCFile::ASCFileCls>(
            grid, AscImportDialogId, [](ASCFile::ASCFileCls& r) { return AskAscImportOptions(r); }, random);
        ExpectHandedBack<TextFileCls>(
            points, TextImportDialogId, [](TextFileCls& r) { return AskTextImportOptions(r); }, random);
    }
}

}  // namespace reader_option_items_test
