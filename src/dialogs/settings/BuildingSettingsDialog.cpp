/*
 * Runs the building settings dialog over two layouts that share one handler table and the
 * wrapped-dialog helpers. A BuildingDialogState supplies the base level, the minimum height and
 * the editing flags. Init shows the frame's values, sets the roof icons and enabling from the roof
 * check, and then sets the height item through InitHeight. Change raises a typed height to the
 * minimum, and both Click and Change redraw the roof when its check box flips. ReadItems, handed
 * to the wrapped click and close, reads every item and converts the height item back into a top
 * level plus a height above the base; fields whose items were disabled keep the record's values.
 */
#include "dialogs/settings/BuildingSettingsDialog.hpp"

#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/settings/WrappedSettingsDialog.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"

#include "APIDefs.hpp"
#include "APISelectors.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using Frame = SettingsDialog<BuildingSettings>;
using Block = BuildingSettingsBlock;

const SettingsRecordAccess<BuildingSettings>& Access = TableRecordAccess<BuildingSettings>;

// The fill control shows the colours of the three pens beside its pattern.
constexpr auto FirstItems = TableFieldItems<BuildingSettings, 0>(FillPenColours<BuildingSettings>(30));
constexpr auto SecondItems = TableFieldItems<BuildingSettings, 1>(FillPenColours<BuildingSettings>(29));

constexpr int16_t TitleIndex = 14;
const SettingsLayout First = TableLayout<BuildingSettings, 0>(TitleIndex, {36, 33}, FirstItems);
const SettingsLayout Second = TableLayout<BuildingSettings, 1>(TitleIndex, {42, 41}, SecondItems);

// What differs between the layouts beyond the frame's items.
struct LayoutItems {
    int16_t roofCheck;
    int16_t roofAngle;
    int16_t roofMaterial;
    int16_t roofIcons[3];
    int16_t backgroundPenControl;  // 0: not shown
};
// The layouts place the roof check, angle and icons differently. The roof material is item 20 in
// both, and only the second layout has a background pen control.
constexpr LayoutItems FirstLayout = {16, 18, 20, {15, 17, 19}, 0};
constexpr LayoutItems SecondLayout = {12, 14, 20, {11, 13, 19}, 32};
// Icon resources for the roof's on and off states, in the same order as roofIcons.
constexpr int32_t RoofOnIcons[3] = {32591, 32592, 32594};
constexpr int32_t RoofOffIcons[3] = {32638, 32640, 32639};

constexpr int16_t HeightItem = 8;
constexpr int16_t RadioTopographical = 9;
constexpr int16_t RadioRelative = 10;
constexpr int16_t HeightRadioGroup = 1;
// MinimumHeight adds this margin to the state's minimum: with minHeight 2.5, the lowest height
// accepted is 2.501.
constexpr double HeightMargin = 0.001;

// The frame layout's `first` flag chooses which item set applies.
const LayoutItems& ItemsOf(const Block& block) { return block.frame.layout->first ? FirstLayout : SecondLayout; }

void Enable(int16_t dialogId, int16_t item, bool on) {
    on ? DGEnableItem(dialogId, item) : DGDisableItem(dialogId, item);
}

// The icons follow the check box, and the angle and material can be edited only while a roof is
// shown.
void ShowRoof(int16_t dialogId, const LayoutItems& items, bool on) {
    for (int k = 0; k < 3; ++k)
        SetItemImageFromResource(dialogId, items.roofIcons[k], on ? RoofOnIcons[k] : RoofOffIcons[k]);
    Enable(dialogId, items.roofAngle, on);
    Enable(dialogId, items.roofMaterial, on);
}

double MinimumHeight(const BuildingDialogState& state) { return state.minHeight + HeightMargin; }

// The height is locked in default mode, and also when editing with `several` or `unlinked` set.
// When locked, keptHeight becomes 0, that 0 is written to the item only in default mode, and the
// item (plus the second layout's radios) is disabled.
void InitHeight(int16_t dialogId, Block& block) {
    const BuildingDialogState& s = *block.state;
    const bool second = !block.frame.layout->first;
    const bool heightLocked = s.defaultMode != 0 || (s.editing != 0 && (s.several != 0 || s.unlinked != 0));
    if (second) DGSelectRadio(dialogId, RadioRelative);
    if (heightLocked) {
        block.keptHeight = 0.0;
        if (s.defaultMode != 0) DGSetItemValDouble(dialogId, HeightItem, block.keptHeight);
        DGDisableItem(dialogId, HeightItem);
        if (second) {
            DGDisableItem(dialogId, RadioTopographical);
            DGDisableItem(dialogId, RadioRelative);
        }
        return;
    }
    // Editing, or a layout switch that carries the user's height: the top level the record holds, but never
    // below the outline's highest point.
    const double minimumTop = s.baseLevel + MinimumHeight(s);
    // Example: with base 100, minHeight 3 and a record top level of 101, the minimum top is
    // 103.001 and the shown height is 3.001. A first opening without editing always shows the
    // minimum above the base.
    if (s.editing != 0 || block.carried != 0)
        block.keptHeight = std::max(block.frame.work.topLevel, minimumTop) - s.baseLevel;
    else
        block.keptHeight = minimumTop - s.baseLevel;
    DGSetItemValDouble(dialogId, HeightItem, block.keptHeight);
    // The second layout stays on the relative radio selected above, and its topographical radio is
    // disabled.
    if (second) DGDisableItem(dialogId, RadioTopographical);
}

// Every item into the working copy; what the user cannot see or edit keeps the record's value.
void ReadItems(int16_t dialogId, Block& block) {
    Frame::ReadValues(dialogId, block.frame);
    BuildingSettings& work = block.frame.work;
    const BuildingSettings& record = *block.frame.record;
    if (work.showRoof == 0) {
        work.roofAngle = record.roofAngle;
        work.roofMaterial = record.roofMaterial;
    }
    // A disabled height item means InitHeight locked it, so the top level and the height keep the
    // record's values.
    if (!DGIsItemEnabled(dialogId, HeightItem)) {
        work.topLevel = record.topLevel;
        work.height = record.height;
        return;
    }
    const double base = block.state->baseLevel;
    // Only the second layout offers the radios, so the first layout always reads the height as
    // relative to the base.
    block.topographical =
        !block.frame.layout->first && DGGetCheckedRadio(dialogId, HeightRadioGroup) == RadioTopographical ? 1 : 0;
    double kept = DGGetItemValDouble(dialogId, HeightItem);
    // A relative height is turned into a level. With base 100, a relative value of 3 gives top
    // level 103 and height 3; a topographical value of 103 gives the same result.
    if (block.topographical == 0) kept += base;
    block.keptHeight = kept;
    work.topLevel = kept;
    work.height = kept - base;
}

bool Usable(const Block& block) { return block.state != nullptr && Frame::Usable(block.frame); }

void Init(int16_t dialogId, Block& block) {
    block.frame.head.dialogId = uint16_t(dialogId);
    const SettingsLayout& layout = *block.frame.layout;
    const LayoutItems& items = ItemsOf(block);
    InitSettingsLayout(dialogId, layout, block.frame.head.mode);
    // Only the second layout has this control, bound so that it accepts pen 0.
    if (items.backgroundPenControl != 0) {
        // A fill's background may be pen 0.
        API_UserControlBinding binding = {APIUserControl_PenWithZero, dialogId, items.backgroundPenControl};
        ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
    }
    // The labels and the item that takes the ID text (34 or 37) differ by layout.
    if (layout.first) {
        SetSettingsLabels(dialogId,
                          {SettingsLabel{5, ImportTableBase, 22}, SettingsLabel{13, ImportTableBase, 23},
                           SettingsLabel{21, GeneralTableBase, 66}});
        DGSetItemText(dialogId, 34, GS::UniString("ID:"));
    } else {
        SetSettingsLabels(dialogId,
                          {SettingsLabel{6, GeneralTableBase, 70}, SettingsLabel{9, GeneralTableBase, 54},
                           SettingsLabel{10, GeneralTableBase, 55}, SettingsLabel{21, GeneralTableBase, 66},
                           SettingsLabel{36, GeneralTableBase, 39}});
        DGSetItemText(dialogId, 37, GS::UniString("ID:"));
    }
    Frame::ShowValues(dialogId, block.frame);
    ShowRoof(dialogId, items, block.frame.work.showRoof != 0);
    // InitHeight runs after ShowValues, so it has the last word on the height item and its radios.
    InitHeight(dialogId, block);
    FinishSettingsLayoutInit(dialogId, layout, block.frame.head);
}

void Change(int16_t dialogId, int16_t item, Block& block) {
    const LayoutItems& items = ItemsOf(block);
    // A typed height at or below the minimum is replaced by the minimum: with minHeight 2.5, a
    // value of 2.0 becomes 2.501. Focus then moves to the dialog window.
    if (item == HeightItem) {
        block.keptHeight = DGGetItemValDouble(dialogId, HeightItem);
        const double minimum = MinimumHeight(*block.state);
        // A building reaches above the highest point of its outline.
        if (minimum >= block.keptHeight) {
            block.keptHeight = minimum;
            DGSetItemValDouble(dialogId, HeightItem, minimum);
        }
        DGSetFocus(dialogId, DG_DIALOG_WINDOW);
    }
    if (item == items.roofCheck) ShowRoof(dialogId, items, DGGetCheckBoxState(dialogId, items.roofCheck));
    // The frame also sees every change, after the building's own handling.
    Frame::Change(dialogId, item, block.frame);
}

int16_t Click(int16_t dialogId, int16_t item, Block& block) {
    const LayoutItems& items = ItemsOf(block);
    // The roof is refreshed before the wrapped click handles the item using ReadItems.
    if (item == items.roofCheck) ShowRoof(dialogId, items, DGGetCheckBoxState(dialogId, items.roofCheck));
    return ClickWrapped<Block, ReadItems>(dialogId, item, block);
}

constexpr ModalDialog<Block>::Handlers Table = {
    Usable, Init, Click, Change, CloseWrappedBy<Block, ReadItems>, TrackWrapped<Block>, UpdateWrapped<Block>};

}  // namespace

DialogAnswer OpenBuildingSettingsDialog(BuildingDialogState& state, SettingsMode mode) {
    Block block;
    // The runner gets the address of block.carried, the flag InitHeight reads to tell a reopening
    // after a layout switch from the first opening.
    return RunWrappedLayouts<First, Second, Table>(block, state, Access, mode, &block.carried);
}
