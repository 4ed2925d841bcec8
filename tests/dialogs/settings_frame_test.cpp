// The settings dialog frame on the road's record, through the headless dialog manager: edits on both layouts
// reach the record with their flags on OK, Cancel after a switch leaves everything as it was, OK waits for a
// usable layer; the five-digit code item and the mode header.
#include "ProjectHost.hpp"
#include "DGDriver.hpp"
#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "settings/RoadData.hpp"
#include "settings/Settings.hpp"

#include "Resources.hpp"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace settings_frame_test {

// The six accessors run in pairs: short get and set, real get and set, string get and set. The
// short setter narrows the int32 value to int16. Only RoadData::Id::name has string access; any
// other id reads as an empty string, and writing it does nothing.
const SettingsRecordAccess<RoadData> kRoadAccess = {
    [](const RoadData& r, int16_t id) { return r.GetShort(id); },
    [](RoadData& r, int16_t id, int32_t v) { r.SetShort(id, int16_t(v)); },
    [](const RoadData& r, int16_t id) { return r.GetReal(id); },
    [](RoadData& r, int16_t id, double v) { r.SetReal(id, v); },
    [](const RoadData& r, int16_t id) { return id == RoadData::Id::name ? r.name : QV_String(); },
    [](RoadData& r, int16_t id, const QV_String& v) {
        if (id == RoadData::Id::name) r.name = v;
    },
};

constexpr FieldItemKind UC = FieldItemKind::UserControl;
constexpr FieldItemKind Angle = FieldItemKind::Angle;
// Each row pairs a dialog item (first column) with a record field (second column). The tests
// confirm this: setting item 11 changes resolution, item 43 changes name and item 15 changes
// leftCutAngle. A PenPair row names its partner item in the fourth column, as with 37 and 38.
const FieldItem kFirstItems[] = {
    {41, 0, UC, 0, 18},
    {15, 1, Angle, 0, 0},
    {17, 2, Angle, 0, 0},
    {18, 3, Angle, 0, 0},
    {20, 4, Angle, 0, 0},
    {43, 5, FieldItemKind::Text, 0, 0},
    {30, 6, UC, 0, 17},
    {32, 7, UC, 0, 17},
    {31, 8, UC, 0, 17},
    {11, 9, FieldItemKind::Long, 0, 0},
    {35, 10, FieldItemKind::Check, 0, 0},
    {37, 11, FieldItemKind::PenPair, 38, 0},
    {24, 16, FieldItemKind::Double, 0, 0},
    {26, 17, FieldItemKind::Double, 0, 0},
};
// The same fields sit at other item numbers here, and fields 12 to 15 appear only in this layout.
// Field 12, at item 40, is the pen, so the pen can only be edited after switching to the second
// layout.
const FieldItem kSecondItems[] = {
    {54, 0, UC, 0, 18},
    {12, 1, Angle, 0, 0},
    {17, 2, Angle, 0, 0},
    {14, 3, Angle, 0, 0},
    {19, 4, Angle, 0, 0},
    {51, 5, FieldItemKind::Text, 0, 0},
    {29, 6, UC, 0, 17},
    {31, 7, UC, 0, 17},
    {30, 8, UC, 0, 17},
    {27, 9, FieldItemKind::Long, 0, 0},
    {35, 10, FieldItemKind::Check, 0, 0},
    {37, 11, FieldItemKind::PenPair, 38, 0},
    {40, 12, FieldItemKind::PenPair, 41, 0},
    {44, 13, FieldItemKind::Check, 0, 0},
    {46, 14, FieldItemKind::PenPair, 47, 0},
    {48, 15, UC, 0, 20},
    {22, 16, FieldItemKind::Double, 0, 0},
    {24, 17, FieldItemKind::Double, 0, 0},
};
// 44 in kFirst and 55 in kSecond are the items the tests click to move to the other layout of
// 32554 and 32504.
const SettingsLayout kFirst = {32554, true, 11, 44, 41, kFirstItems, std::size(kFirstItems)};
const SettingsLayout kSecond = {32504, false, 11, 55, 54, kSecondItems, std::size(kSecondItems)};

using RoadDialog = SettingsDialog<RoadData>;

// Same setup and teardown as the point dialog tests. Every Run or Open in a test writes into the
// same flag block.
class SettingsFrameTest : public ProjectHostTest {
protected:
    void SetUp() override {
        ProjectHostTest::SetUp();
        DGDriver::Reset();
        LanguageIndex = LanguageEnglish;
        road.SetDefaults();
    }
    void TearDown() override {
        EXPECT_TRUE(DGDriver::Errors().empty()) << DGDriver::LogText();
        EXPECT_TRUE(DGDriver::UnusedActions().empty());
        DGDriver::Reset();
        ProjectHostTest::TearDown();
    }
    int FlagCount() const {
        int n = 0;
        for (uint8_t f : block.changed) n += f;
        return n;
    }
    // Unlike the Item helpers, this returns the first matching record in the log, so it reads the
    // state a dialog had when it was first shown.
    std::string ItemText(int16_t dialog, int16_t item) const {
        for (const DGDriver::LogRecord& r : DGDriver::Log())
            if (r.id == dialog)
                for (const DGDriver::ItemState& s : r.items)
                    if (s.id == item) return s.text;
        return "?";
    }
    RoadData road;
    SettingsDialogBlock<RoadData> block;
};

TEST_F(SettingsFrameTest, EditsOnBothLayoutsAreStoredAndFlaggedOnOK) {
    const RoadData before = road;
    // All three edits in the first layout must still be stored when OK is pressed in the second
    // layout after the switch at item 44.
    DGDriver::QueueSetLong(32554, 11, 12);
    DGDriver::QueueSetText(32554, 43, "Main road");
    DGDriver::QueueSetDouble(32554, 15, 30.0);
    DGDriver::QueueClick(32554, 44);
    DGDriver::QueueSetLong(32504, 40, 7);  // shown only in the second layout
    DGDriver::QueueSetDouble(32504, 22, 2.5);
    DGDriver::QueueClick(32504, 1);
    ASSERT_EQ(RoadDialog::Run(block, road, kFirst, kSecond, kRoadAccess, SettingsMode::Editing(3)),
              DialogAnswer::Confirmed);

    // SettingsMode::Editing(3) puts the plural header into item 3.
    EXPECT_EQ(ItemText(32554, 3), "Editing 3 entities");
    EXPECT_EQ(road.resolution, 12);
    EXPECT_EQ(road.name.ToStdString(Encoding_UTF8), "Main road");
    // Angle items take degrees and store radians: 30 × 0.017453292519943295 ≈ 0.5235987756, which
    // is π/6.
    EXPECT_NEAR(road.leftCutAngle, 30.0 * 0.017453292519943295, 1e-12);
    EXPECT_EQ(road.pen, 7);
    EXPECT_EQ(road.cutExtension, 2.5);
    // The first layout's edits keep their flags although the second layout closed with OK.
    for (int16_t id : {RoadData::Id::leftCutAngle, RoadData::Id::name, RoadData::Id::resolution, RoadData::Id::pen,
                       RoadData::Id::cutExtension})
        EXPECT_EQ(block.changed[id], 1) << id;
    EXPECT_EQ(FlagCount(), 5);
    // A field that was never edited keeps its value, and it adds nothing to the five flags counted
    // above.
    EXPECT_EQ(road.fillMaterial, before.fillMaterial);
}

// The size a layout's file gives it, or 0 x 0 when the file has none.
std::pair<int32_t, int32_t> FileSize(int16_t layout) {
    // A layout without size data in the module's resources reports 0 × 0, so the size checks below
    // fail for it instead of passing silently.
    RSDialogLayout file;
    if (!RSGetDialogLayout(layout, ACAPI_GetOwnResModule(), &file)) return {0, 0};
    return {file.clientWidth, file.clientHeight};
}

// Sizes are written once, in the layout files: both layouts open, and are shown through a switch and back, at
// their files' sizes, and every layout a settings record names has one.
TEST_F(SettingsFrameTest, EachLayoutTakesItsLayoutFilesSize) {
    // First layout, switch, second layout, switch back, first layout again, then Cancel: three
    // logged displays, each of which must match its file's client size.
    DGDriver::QueueClick(32554, 44);
    DGDriver::QueueClick(32504, 55);
    DGDriver::QueueClick(32554, 2);
    ASSERT_EQ(RoadDialog::Run(block, road, kFirst, kSecond, kRoadAccess, SettingsMode::Editing(1)),
              DialogAnswer::Cancelled);
    size_t shown = 0;
    for (const DGDriver::LogRecord& r : DGDriver::Log()) {
        if (r.id != 32554 && r.id != 32504) continue;
        EXPECT_EQ(std::make_pair(r.clientWidth, r.clientHeight), FileSize(int16_t(r.id))) << r.id;
        ++shown;
    }
    EXPECT_EQ(shown, 3u);

    const int16_t named[][2] = {
        {BasinSettings::DialogLayouts[0], BasinSettings::DialogLayouts[1]},
        {BridgeSettings::DialogLayouts[0], BridgeSettings::DialogLayouts[1]},
        {BuildingSettings::DialogLayouts[0], BuildingSettings::DialogLayouts[1]},
        {ConstraintSettings::DialogLayouts[0], ConstraintSettings::DialogLayouts[1]},
        {ImportOptionsRec::DialogLayouts[0], ImportOptionsRec::DialogLayouts[1]},
        {OutlineSettings::DialogLayouts[0], OutlineSettings::DialogLayouts[1]},
        {PaintSettings::DialogLayouts[0], PaintSettings::DialogLayouts[1]},
        {PlateauSettings::DialogLayouts[0], PlateauSettings::DialogLayouts[1]},
        {RailwaySettings::DialogLayouts[0], RailwaySettings::DialogLayouts[1]},
        {RetainerWallSettings::DialogLayouts[0], RetainerWallSettings::DialogLayouts[1]},
        {RoadData::DialogLayouts[0], RoadData::DialogLayouts[1]},
        {SectionData::DialogLayouts[0], SectionData::DialogLayouts[1]},
        {SidewalkSettings::DialogLayouts[0], SidewalkSettings::DialogLayouts[1]},
        {SlopeRangeSettings::DialogLayouts[0], SlopeRangeSettings::DialogLayouts[1]},
        {SpotHeightSettings::DialogLayouts[0], SpotHeightSettings::DialogLayouts[1]},
        {TerrainSettings::DialogLayouts[0], TerrainSettings::DialogLayouts[1]},
        {TreeSettings::DialogLayouts[0], TreeSettings::DialogLayouts[1]},
        {WallData::DialogLayouts[0], WallData::DialogLayouts[1]},
    };
    // Every layout id any settings record names, other than the single-layout zero, must have a
    // non-zero size in its layout file.
    for (const auto& layouts : named)
        for (int16_t layout : layouts) {
            if (layout == 0) continue;  // a dialog of one layout
            const auto [width, height] = FileSize(layout);
            EXPECT_GT(width, 0) << layout;
            EXPECT_GT(height, 0) << layout;
        }
}

TEST_F(SettingsFrameTest, CancelInEitherLayoutLeavesTheRecordAndItsFlags) {
    // In both iterations, edits are made in both layouts. Cancel is pressed either straight in the
    // second layout or after switching back. The resolution, the name and the whole flag block
    // must stay untouched either way.
    for (int16_t cancelIn : {32554, 32504}) {
        const RoadData before = road;
        DGDriver::QueueSetLong(32554, 11, 40);
        DGDriver::QueueClick(32554, 44);
        DGDriver::QueueSetText(32504, 51, "Side road");
        if (cancelIn == 32504) {
            DGDriver::QueueClick(32504, 2);
        } else {
            DGDriver::QueueClick(32504, 55);
            DGDriver::QueueClick(32554, 2);
        }
        EXPECT_EQ(RoadDialog::Run(block, road, kFirst, kSecond, kRoadAccess, SettingsMode::ToolDefaults),
                  DialogAnswer::Cancelled);
        EXPECT_EQ(road.resolution, before.resolution);
        EXPECT_EQ(road.name, before.name);
        EXPECT_EQ(FlagCount(), 0);
    }
}

TEST_F(SettingsFrameTest, OKWaitsForALayerTheToolMayUse) {
    // A hidden and locked layer makes OK ask first. Answer 2 keeps the dialog open, which is why a
    // second OK is queued; answer 1 then shows and unlocks the layer, clearing both layer flags.
    road.layer = int16_t(Layer("Roads", APILay_Hidden | APILay_Locked));
    DGDriver::QueueClick(32554, 1);
    DGDriver::QueueAlertAnswer(2);  // Cancel: the dialog stays open
    DGDriver::QueueClick(32554, 1);
    DGDriver::QueueAlertAnswer(1);  // Show/Unlock
    ASSERT_EQ(RoadDialog::Run(block, road, kFirst, kSecond, kRoadAccess, SettingsMode::ToolDefaults),
              DialogAnswer::Confirmed);
    EXPECT_EQ(LayerFlagsOf(road.layer), 0u);
    EXPECT_EQ(ItemText(32554, 3), "Default");
    EXPECT_EQ(FlagCount(), 0);
    // "Editing 1 entity" is the only singular header; zero and every other count take "entities".
    EXPECT_EQ(SettingsModeHeader(SettingsMode::NewElement).ToStdString(Encoding_UTF8), "Creation");
    EXPECT_EQ(SettingsModeHeader(SettingsMode::Editing(1)).ToStdString(Encoding_UTF8), "Editing 1 entity");
    for (const int count : {0, 2, 3, 11, 21, 101})
        EXPECT_EQ(SettingsModeHeader(SettingsMode::Editing(count)).ToStdString(Encoding_UTF8),
                  "Editing " + std::to_string(count) + " entities");
}

TEST_F(SettingsFrameTest, TheSecondLayoutDrawsTheDialogPictureOverItsPictureItem) {
    std::string why;
    // The dialog picture is loaded from the library folder added here, so the folder must be
    // registered before the dialog runs.
    ASSERT_TRUE(host->AddLibraryFolder(TestSupport::BinDir() + "/library", &why)) << why;
    DGDriver::QueueClick(32554, 44);
    DGDriver::QueueClick(32504, 2);
    EXPECT_EQ(RoadDialog::Run(block, road, kFirst, kSecond, kRoadAccess, SettingsMode::ToolDefaults),
              DialogAnswer::Cancelled);
    // The last logged display of 32504 supplies item 3's drawing commands. Exactly one command is
    // expected: the bitmap stretched from 48 × 32 over 150 × 300.
    std::vector<std::string> drawing;
    for (const DGDriver::LogRecord& r : DGDriver::Log())
        if (r.id == 32504)
            for (const DGDriver::ItemState& s : r.items)
                if (s.id == 3) drawing = s.drawing;
    // The shipped JPEG (48 x 32) as the host's bitmap, stretched over the whole 150 x 300 item.
    EXPECT_THAT(drawing,
                ::testing::ElementsAre(
                    ::testing::StartsWith("dib 48 32 bits 24 colours 0 from 0 0 48 32 to 0 0 150 300 mode 3 crc ")));
}

TEST_F(SettingsFrameTest, ADialogThatNamesOnlyItsItemDrawsThePictureThroughTheRunningUpdate) {
    std::string why;
    ASSERT_TRUE(host->AddLibraryFolder(TestSupport::BinDir() + "/library", &why)) << why;
    auto callback = [](int16_t message, int16_t dialogId, int16_t item, DGUserData, DGMessageData) -> int16_t {
        // The picture is drawn only when the update message for the picture item arrives, so the
        // dialog manager's update pass has to run for the drawing to land.
        if (message == DG_MSG_UPDATE && item == SettingsItemPicture) DrawSettingsPicture(dialogId, item);
        return message == DG_MSG_CLICK ? item : 0;
    };
    DrawSettingsPicture(32504, SettingsItemPicture);  // no update runs: nothing is drawn
    DGModalDialog(ACAPI_GetOwnResModule(), 32504, ACAPI_GetOwnResModule(), callback, 0);
    std::vector<std::string> drawing;
    // Only the final log record, the display of this modal run, is inspected.
    for (const DGDriver::ItemState& s : DGDriver::Log().back().items)
        if (s.id == 3) drawing = s.drawing;
    EXPECT_THAT(
        drawing,
        ::testing::ElementsAre(::testing::StartsWith("dib 48 32 bits 24 colours 0 from 0 0 48 32 to 0 0 150 300 ")));
}

// A record with one colour (fields 0-2) and one pen (field 3), shown on the terrain dialog's compact layout:
// swatch 28, pen pair 11/12 and control 20 showing the pen as its foreground colour.
struct ColourRecord {
    double rgb[3] = {0.5, 0.5, 0.5};
    int32_t pen = 0;
};
// Field 3 is the pen, and fields 0 to 2 are the red, green and blue reals. Any other id reads 0,
// and writes to it are ignored; the record has no strings.
const SettingsRecordAccess<ColourRecord> kColourAccess = {
    [](const ColourRecord& r, int16_t id) { return id == 3 ? r.pen : 0; },
    [](ColourRecord& r, int16_t id, int32_t v) {
        if (id == 3) r.pen = v;
    },
    [](const ColourRecord& r, int16_t id) { return id >= 0 && id < 3 ? r.rgb[id] : 0.0; },
    [](ColourRecord& r, int16_t id, double v) {
        if (id >= 0 && id < 3) r.rgb[id] = v;
    },
    [](const ColourRecord&, int16_t) { return QV_String(); },
    [](ColourRecord&, int16_t, const QV_String&) {},
};
// Field 3 is bound twice: to the pen pair 11/12 and to fill control 20. An edit in either pair
// item must therefore show up in control 20's colour.
const FieldItem kColourItems[] = {
    {28, 0, FieldItemKind::ColourSwatch, 0, 0},
    {11, 3, FieldItemKind::PenPair, 12, 0},
    {20, 3, FieldItemKind::PenColour, 0, 1},
};
// The zeros stand where the road layouts name their switch items; this is a single-layout dialog.
const SettingsLayout kColourLayout = {32547, true, 11, 0, 0, kColourItems, std::size(kColourItems)};

class SettingsFrameColourTest : public SettingsFrameTest {
protected:
    const DGDriver::ItemState* Item(int16_t item) const {
        const DGDriver::ItemState* found = nullptr;
        for (const DGDriver::LogRecord& r : DGDriver::Log())
            if (r.id == 32547)
                for (const DGDriver::ItemState& s : r.items)
                    if (s.id == item) found = &s;
        return found;
    }
    // How the fill control shows a pen of the project as its foreground colour.
    static std::string Shown(int32_t pen) {
        API_Attribute a = {};
        a.header.typeID = API_PenID;
        a.header.index = pen;
        EXPECT_EQ(ACAPI_Attribute_Get(&a), NoError);
        std::string text = "0:";
        for (double c : {a.pen.red, a.pen.green, a.pen.blue}) text += " " + std::to_string(PenComponent(c) * 257);
        return text;
    }
    ColourRecord record;
    SettingsDialogBlock<ColourRecord> colourBlock;
};

TEST_F(SettingsFrameColourTest, APickedColourIsDrawnAndStoredOnOKOnly) {
    // A cancelled picker changes nothing; a chosen colour is redrawn at once and waits for OK.
    DGDriver::QueueClick(32547, 28);
    // The first picker is cancelled, so nothing is stored or flagged. The second answers 16-bit
    // channels: 65535, 0 and 13107 become 1.0, 0.0 and 0.2 (13107 / 65535 = 0.2), drawn as
    // rgb(255,0,51) because 0.2 × 255 = 51.
    DGDriver::QueueColourCancel();
    DGDriver::QueueClick(32547, 28);
    DGDriver::QueueColourAnswer(65535, 0, 13107);
    DGDriver::QueueClick(32547, 1);
    ASSERT_EQ(SettingsDialog<ColourRecord>::Open(colourBlock, record, kColourLayout, kColourAccess, false),
              DialogAnswer::Confirmed);
    EXPECT_EQ(record.rgb[0], 1.0);
    EXPECT_EQ(record.rgb[1], 0.0);
    EXPECT_DOUBLE_EQ(record.rgb[2], 0.2);
    // All three colour fields are flagged, and the pen is not, since only the swatch changed.
    EXPECT_EQ(colourBlock.changed[0] + colourBlock.changed[1] + colourBlock.changed[2], 3);
    EXPECT_EQ(colourBlock.changed[3], 0);
    ASSERT_NE(Item(28), nullptr);
    EXPECT_THAT(Item(28)->drawing,
                ::testing::ElementsAre("list view: fill 0 0 40 22 rgb(255,0,51)",
                                       "list view: frame 0 0 40 22 rgb(0,0,0) width 1"));

    // A colour picked and then cancelled is redrawn in the swatch, green here, but the record
    // keeps the red stored by the earlier OK.
    DGDriver::Reset();
    DGDriver::QueueClick(32547, 28);
    DGDriver::QueueColourAnswer(0, 65535, 0);
    DGDriver::QueueClick(32547, 2);
    EXPECT_EQ(SettingsDialog<ColourRecord>::Open(colourBlock, record, kColourLayout, kColourAccess, false),
              DialogAnswer::Cancelled);
    EXPECT_EQ(record.rgb[0], 1.0);
    EXPECT_EQ(record.rgb[1], 0.0);
    EXPECT_THAT(Item(28)->drawing, ::testing::Contains("list view: fill 0 0 40 22 rgb(0,255,0)"));
}

TEST_F(SettingsFrameColourTest, TheFillControlFollowsItsPenFromTheStartAndThroughBothItemsOfThePair) {
    struct Step {
        int16_t item;  // 0: as opened
        int32_t pen;
    } steps[] = {{0, 20}, {11, 5}, {12, 91}};
    // The three pens differ in colour, so a control that failed to follow its pen would fail the
    // comparison.
    EXPECT_NE(Shown(5), Shown(20));
    EXPECT_NE(Shown(91), Shown(20));
    for (const Step& step : steps) {
        DGDriver::Reset();
        record.pen = 20;
        if (step.item != 0) DGDriver::QueueSetLong(32547, step.item, step.pen);
        DGDriver::QueueClick(32547, 1);
        ASSERT_EQ(SettingsDialog<ColourRecord>::Open(colourBlock, record, kColourLayout, kColourAccess, false),
                  DialogAnswer::Confirmed);
        EXPECT_EQ(record.pen, step.pen);
        ASSERT_NE(Item(20), nullptr);
        EXPECT_THAT(Item(20)->colours, ::testing::ElementsAre(Shown(step.pen))) << "item " << step.item;
    }
}

TEST(FiveDigitCodeItemTest, CodesShowAsFiveDigitsAndReadBack) {
    // Every 37th code from 0 to 99999 must format to exactly five characters and parse back
    // unchanged.
    for (uint32_t code = 0; code < 100000; code += 37) {
        const QV_String text = FormatFiveDigitCode(code);
        ASSERT_EQ(text.GetLength(), 5u);
        ASSERT_EQ(ParseFiveDigitCode(text), code);
    }
    // A code above five digits is formatted in full, without being cut.
    EXPECT_EQ(FormatFiveDigitCode(123456).ToStdString(Encoding_UTF8), "123456");
    QV_String filtered;
    // Filtering turns the letter into 0 and accepts the text. Six digits are rejected by the
    // filter, while parsing reads only the first five, giving 12345. Empty text parses as 0.
    EXPECT_TRUE(FilterFiveDigitCode(QV_String("12a4"), filtered));
    EXPECT_EQ(filtered.ToStdString(Encoding_UTF8), "1204");
    EXPECT_FALSE(FilterFiveDigitCode(QV_String("123456"), filtered));
    EXPECT_EQ(ParseFiveDigitCode(QV_String("123456")), 12345u);
    EXPECT_EQ(ParseFiveDigitCode(QV_String()), 0u);
}

}  // namespace settings_frame_test
