/*
 * Runs the contour line settings dialog in two layouts on the settings frame, replacing the
 * frame's Init and Change with its own. Before the run, the terrain range is put in a file-level
 * variable that Init reads to bound and show the altitudes. When more than one object is edited, a
 * reduced field table leaves out the altitudes, interval, second class and main step, and Init
 * disables their items. OpenLayout picks the table, opens it through the frame and copies the
 * changed flags on confirmation. RunDialogLayouts calls it again at each layout switch.
 */
#include "dialogs/settings/ContourLineSettingsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "foundation/Language.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
using Frame = SettingsDialog<ContourLineSettings>;
using Block = Frame::Block;
constexpr FieldItemKind UC = FieldItemKind::UserControl;
constexpr FieldItemKind Dbl = FieldItemKind::Double;
constexpr FieldItemKind Chk = FieldItemKind::Check;
constexpr FieldItemKind Lng = FieldItemKind::Long;
constexpr FieldItemKind Pen = FieldItemKind::PenPair;
constexpr uint32_t LayerControl = 18;
constexpr uint32_t LineTypeControl = 21;
constexpr int16_t TitleIndex = 8;
constexpr int16_t LayoutButton = 36;
constexpr int16_t LayerItem = 35;

using Id = ContourLineSettings::Id;
constexpr int16_t MainStep = ContourLineSettings::MainStepId;

// The main step is a 32-bit field of its own. Every other long id is read through the record's
// short getter and written through SetLong.
const SettingsRecordAccess<ContourLineSettings> Access = {
    [](const ContourLineSettings& r, int16_t id) { return id == MainStep ? r.mainStep : r.GetShort(id); },
    [](ContourLineSettings& r, int16_t id, int32_t v) {
        if (id == MainStep)
            r.mainStep = v;
        else
            r.SetLong(id, v);
    },
    [](const ContourLineSettings& r, int16_t id) { return r.GetReal(id); },
    [](ContourLineSettings& r, int16_t id, double v) { r.SetReal(id, v); },
    [](const ContourLineSettings&, int16_t) { return QV_String(); },
    [](ContourLineSettings&, int16_t, const QV_String&) {},
};

// Each layout twice: every item, and without the items that stay disabled while several objects are edited (so
// that what they show never reaches the store).
#define FIRST_SHARED                                                                                                   \
    {35, Id::layer, UC, 0, LayerControl}, {20, Id::show2D, Chk, 0, 0}, {22, Id::show3D, Chk, 0, 0},                    \
        {15, Id::lineType, UC, 0, LineTypeControl}, {17, Id::secondPen, Pen, 18, 0}, {                                 \
        29, Id::firstPen, Pen, 30, 0                                                                                   \
    }
// The rows before the shared block exist only for a single object: the altitudes, the interval,
// the second-class check and the main step.
const FieldItem FirstItems[] = {{10, Id::firstAltitude, Dbl, 0, 0}, {12, Id::lastAltitude, Dbl, 0, 0},
                                {14, Id::interval, Dbl, 0, 0},      {32, Id::mainSecondary, Chk, 0, 0},
                                {26, MainStep, Lng, 0, 0},          FIRST_SHARED};
const FieldItem FirstItemsMulti[] = {FIRST_SHARED};
#define SECOND_SHARED                                                                                                  \
    {35, Id::layer, UC, 0, LayerControl}, {24, Id::show2D, Chk, 0, 0}, {28, Id::show3D, Chk, 0, 0},                    \
        {26, Id::showSection, Chk, 0, 0}, {32, Id::lineType, UC, 0, LineTypeControl}, {30, Id::secondPen, Pen, 31, 0}, \
    {                                                                                                                  \
        17, Id::firstPen, Pen, 18, 0                                                                                   \
    }
const FieldItem SecondItems[] = {{8, Id::firstAltitude, Dbl, 0, 0}, {10, Id::lastAltitude, Dbl, 0, 0},
                                 {12, Id::interval, Dbl, 0, 0},     {15, Id::mainSecondary, Chk, 0, 0},
                                 {20, MainStep, Lng, 0, 0},         SECOND_SHARED};
const FieldItem SecondItemsMulti[] = {SECOND_SHARED};

// N is the chosen table's row count, so a multi table's layout holds only the shared rows.
template <size_t N>
SettingsLayout Layout(int16_t id, bool first, const FieldItem (&items)[N]) {
    return SettingsLayout{id, first, TitleIndex, LayoutButton, LayerItem, items, N};
}
const SettingsLayout First = Layout(32549, true, FirstItems);
const SettingsLayout FirstMulti = Layout(32549, true, FirstItemsMulti);
const SettingsLayout Second = Layout(32506, false, SecondItems);
const SettingsLayout SecondMulti = Layout(32506, false, SecondItemsMulti);

// The items a layout names for the altitudes and the second class.
struct LayoutItems {
    int16_t firstAltitude, lastAltitude, interval, secondClass, stepLabel, step, stepSpin, firstClassItem,
        lastClassItem;
};
// The second-class items are the contiguous run from firstClassItem to lastClassItem, for example
// 25 to 30 in the first layout, and they are enabled together.
const LayoutItems FirstNames = {10, 12, 14, 32, 25, 26, 27, 25, 30};
const LayoutItems SecondNames = {8, 10, 12, 15, 19, 20, 21, 16, 21};

// The terrain's range, for the one dialog open at a time.
struct Range {
    // Written by RunContourLineSettingsDialog before any layout opens. When use is set, lowest and
    // highest are shown in place of the record's altitudes.
    double lowest = 0.0;
    double highest = 0.0;
    bool use = false;
} TerrainRange;

const SettingsLabel FirstLabels[] = {{7, ImportTableBase, 11},   {9, GeneralTableBase, 41}, {11, GeneralTableBase, 42},
                                     {13, GeneralTableBase, 44}, {23, ImportTableBase, 12}, {25, GeneralTableBase, 46}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 40},  {7, GeneralTableBase, 41},  {9, GeneralTableBase, 42}, {11, GeneralTableBase, 44},
    {13, GeneralTableBase, 45}, {19, GeneralTableBase, 46}, {22, GeneralTableBase, 56}};

bool Several(SettingsMode mode) { return mode.editedCount() > 1; }
const LayoutItems& NamesOf(const Block& block) { return block.layout->first ? FirstNames : SecondNames; }

// %g keeps up to six significant digits and drops trailing zeros, so 12.50 prints as 12.5 and
// 1234567 as 1.23457e+06.
std::string Shortest(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

void EnableSecondClass(int16_t dialogId, const LayoutItems& n, bool on) {
    for (int16_t item = n.firstClassItem; item <= n.lastClassItem; ++item) DGSetItemEnable(dialogId, item, on);
}

void Init(int16_t dialogId, Block& block) {
    const LayoutItems& n = NamesOf(block);
    InitLabelledLayout(dialogId, *block.layout, block.head, FirstLabels, SecondLabels);
    Frame::ShowValues(dialogId, block);
    // With the range in use, the terrain's extremes replace the record's altitudes as the shown
    // values.
    const double shownFirst = TerrainRange.use ? TerrainRange.lowest : block.work.firstAltitude;
    const double shownLast = TerrainRange.use ? TerrainRange.highest : block.work.lastAltitude;
    if (block.layout->first) {
        QV_String terrain;
        // Item 6 of the first layout gets the translated terrain label followed by, for example, "
        // min: 120     max: 245.5".
        GetResString(terrain, ImportTableBase + LanguageIndex, 13);
        const std::string line = " min: " + Shortest(shownFirst) + "     max: " + Shortest(shownLast);
        QV_String text = terrain;
        text += QV_String(line.c_str());
        DGSetItemText(dialogId, 6, Uni(text));
    }
    // Both altitude fields are bounded by the range even when use is false, in which case the
    // bounds are whatever was passed in.
    for (int16_t item : {n.firstAltitude, n.lastAltitude}) {
        DGSetItemMinDouble(dialogId, item, TerrainRange.lowest);
        DGSetItemMaxDouble(dialogId, item, TerrainRange.highest);
    }
    // Shown whether or not they can be edited; the multi-object layout table does not read them back.
    DGSetItemValDouble(dialogId, n.firstAltitude, shownFirst);
    DGSetItemValDouble(dialogId, n.lastAltitude, shownLast);
    DGSetItemValDouble(dialogId, n.interval, block.work.interval);
    DGSetCheckBoxState(dialogId, n.secondClass, block.work.mainSecondary != 0);
    DGSetItemValLong(dialogId, n.step, block.work.mainStep);
    // The main step is limited to 1 through 100.
    DGSetItemMinLong(dialogId, n.step, 1);
    DGSetItemMaxLong(dialogId, n.step, 100);
    // The second-class items follow the stored check state from the start.
    EnableSecondClass(dialogId, n, block.work.mainSecondary != 0);
    // These items have no rows in the multi tables, so they are disabled rather than stored.
    if (Several(block.head.mode)) {
        for (int16_t item :
             {n.firstAltitude, n.lastAltitude, n.interval, n.secondClass, n.stepLabel, n.step, n.stepSpin})
            DGDisableItem(dialogId, item);
    }
    // Runs last, after every value and enable state is set.
    FinishSettingsLayoutInit(dialogId, *block.layout, block.head);
}

void Change(int16_t dialogId, int16_t item, Block& block) {
    const LayoutItems& n = NamesOf(block);
    // Keeps first below last by swapping. Typing 300 as first while last is 200 leaves first 200
    // and last 300.
    if (item == n.firstAltitude || item == n.lastAltitude) {
        const double a = DGGetItemValDouble(dialogId, n.firstAltitude);
        const double b = DGGetItemValDouble(dialogId, n.lastAltitude);
        if (a > b) {
            DGSetItemValDouble(dialogId, n.firstAltitude, b);
            DGSetItemValDouble(dialogId, n.lastAltitude, a);
        }
    } else if (item == n.secondClass) {
        // The class items are enabled or disabled with the check box as it is clicked.
        EnableSecondClass(dialogId, n, DGGetCheckBoxState(dialogId, n.secondClass));
    }
    // The frame's own change handling still runs after the local adjustments.
    Frame::Change(dialogId, item, block);
}

constexpr ModalDialog<Block>::Handlers Handlers = {Frame::Usable, Init,         Frame::Click, Change,
                                                   Frame::Close,  Frame::Track, Frame::Update};

constexpr DGDialCallBack Callback = Frame::CallbackWith<Handlers>;

DialogAnswer OpenLayout(Block& block, ContourLineSettings& record, bool first,
                        uint8_t changed[ContourLineSettings::FieldCount], bool carry, bool* switched,
                        SettingsMode mode) {
    // Set before Open because Init reads the mode to decide what to disable.
    block.head.mode = mode;
    const SettingsLayout& layout =
        first ? (Several(mode) ? FirstMulti : First) : (Several(mode) ? SecondMulti : Second);
    const DialogAnswer answer = Frame::Open(block, record, layout, Access, carry, Callback);
    if (switched != nullptr) *switched = block.head.layoutSwitch != 0;
    // The frame's flags are copied only on Confirmed, so a cancelled layout leaves changed as it
    // was.
    if (answer == DialogAnswer::Confirmed) std::memcpy(changed, block.changed, 27);
    return answer;
}

}  // namespace

DialogAnswer RunContourLineSettingsDialog(ContourLineSettings& record, uint8_t changed[ContourLineSettings::FieldCount],
                                          double lowest, double highest, bool useRange, SettingsMode mode) {
    // Must be set before the first layout opens, because Init reads it.
    TerrainRange = {lowest, highest, useRange};
    // Cleared once for the whole run, so a run ending in Cancel reports no changes.
    std::memset(changed, 0, 27);
    Block block;
    return RunDialogLayouts([&](int32_t layout, bool switched) {
        // Layout 0 is the first. The switch flag is passed as carry, so the next layout takes over
        // the unconfirmed edits. The switched out-parameter is not asked for.
        return Frame::Closed(block, OpenLayout(block, record, layout == 0, changed, switched, nullptr, mode));
    });
}
