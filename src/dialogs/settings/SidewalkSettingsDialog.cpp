/*
 * Edits sidewalk settings in two layouts served by one SidewalkHandlers template: the First
 * instance uses the compact layout built from table 0, the other the fuller table-1 layout with a
 * 2D box and pen, material items and a strip width. Init shows the frame block's values, Change
 * and Click run their layout's own steps before handing over to the SettingsDialog frame, and
 * Close reads the items back only on OK and then calls Frame::Store. The width is kept in the
 * SidewalkDialogState the block points to, apart from the settings values, and
 * OpenSidewalkSettingsLayout picks the instance by layout number.
 */
#include "dialogs/settings/SidewalkSettingsDialog.hpp"

#include "dialogs/settings/SettingsLabelSteps.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/settings/WrappedSettingsDialog.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "settings/Settings.hpp"

#include "APIDefs.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<SidewalkSettings>;
using Block = SettingsDialogBlock<SidewalkSettings>;

constexpr int32_t SidewalkTitle = 16;
const SettingsLayout FirstLayout = TableLayout<SidewalkSettings, 0>(SidewalkTitle, {28, 25});
const SettingsLayout SecondLayout = TableLayout<SidewalkSettings, 1>(SidewalkTitle, {34, 33});

// Picture item 7 and edit item 8 of the second layout; the greyed image is shown when the width
// cannot be edited.
constexpr WidthItems Width = {7, 8, 32637};
// The second layout's items of fields, as the rows give them.
constexpr LayoutItem SecondItem(int16_t id) { return ItemOf<SidewalkSettings, 1>(id); }
constexpr int16_t Show2DCheck = SecondItem(SidewalkSettings::Id::show2D).item;
constexpr int16_t Pen2DItem = SecondItem(SidewalkSettings::Id::pen2D).item;
constexpr int16_t Pen2DControl = SecondItem(SidewalkSettings::Id::pen2D).pairItem;
// Material items of the second layout, kept in step by FollowMaterials on every change.
constexpr MaterialLink Materials = MaterialLinkOf<SidewalkSettings, 1>(18);  // second layout

const SettingsLabel FirstLabels[] = {{5, ImportTableBase, 15}, {15, GeneralTableBase, 66}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 76}, {11, GeneralTableBase, 65}, {19, GeneralTableBase, 66}, {28, GeneralTableBase, 39}};

// The compact layout shows one side material and always draws in 2D.
void ReadFirst(int16_t dialogId, Block& block) {
    Frame::ReadValues(dialogId, block);
    block.work.cutMaterial = block.work.fillMaterial;
    block.work.show2D = 1;
}

template <bool First>
struct SidewalkHandlers : WrappedLayoutSteps<SidewalkHandlers<First>, SidewalkSettingsBlock, SidewalkSettings> {
    static const SettingsLayout& Layout() { return First ? FirstLayout : SecondLayout; }

    static void Init(int16_t dialogId, SidewalkSettingsBlock& block) {
        InitLabelledLayout(dialogId, Layout(), block.frame.head, FirstLabels, SecondLabels);
        DGSetItemText(dialogId, First ? 26 : 29, GS::UniString("ID:"));
        const SidewalkDialogState& state = *block.state;
        Frame::ShowValues(dialogId, block.frame);
        if (!First) {
            EnableItems(dialogId, block.frame.work.show2D != 0, {Pen2DItem, Pen2DControl});
            // The width is editable only when it is unlocked and the state allows editing;
            // otherwise the picture is greyed and the edit disabled.
            ShowWidth(dialogId, Width, state.width, state.widthLocked == 0 && state.widthEditable != 0);
        }
        FinishSettingsLayoutInit(dialogId, Layout(), block.frame.head);
    }

    static void Change(int16_t dialogId, int16_t item, SidewalkSettingsBlock& block) {
        if (!First) {
            FollowMaterials(dialogId, item, Materials);
            if (item == Show2DCheck)
                EnableItems(dialogId, DGGetCheckBoxState(dialogId, Show2DCheck), {Pen2DItem, Pen2DControl});
        }
        Frame::Change(dialogId, item, block.frame);
    }

    static int16_t Click(int16_t dialogId, int16_t item, SidewalkSettingsBlock& block) {
        if (First) return Frame::ClickReading<ReadFirst>(dialogId, item, block.frame);
        // The layout button puts the typed width into the shared state, so the width entered here
        // is what the next layout shows.
        if (item == Layout().layoutButton) block.state->width = DGGetItemValDouble(dialogId, Width.edit);
        return Frame::Click(dialogId, item, block.frame);
    }

    static void Close(int16_t dialogId, int16_t item, SidewalkSettingsBlock& block) {
        block.frame.head.dialogId = 0;
        // Only OK reads and stores the items; any other close returns before Frame::Store.
        if (item != SettingsItemOK) return;
        if (First) {
            ReadFirst(dialogId, block.frame);
        } else {
            SidewalkDialogState& state = *block.state;
            // A locked or uneditable width keeps the state's value rather than the edit's.
            if (state.widthEditable != 0 && state.widthLocked == 0)
                state.width = DGGetItemValDouble(dialogId, Width.edit);
            Frame::ReadValues(dialogId, block.frame);
            // A pen edited under the 2D box the user then cleared is no wish.
            if (!DGGetCheckBoxState(dialogId, Show2DCheck)) block.frame.work.pen2D = block.frame.record->pen2D;
        }
        Frame::Store(block.frame);
    }
};

}  // namespace

DialogAnswer OpenSidewalkSettingsLayout(SidewalkDialogState& state, int32_t layout, SettingsMode mode) {
    return OpenLayoutByNumber<SidewalkHandlers>(state, layout, mode);
}
