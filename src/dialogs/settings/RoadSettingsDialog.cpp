/*
 * Runs the road settings dialog in one of two layouts. RoadHandlers<First> supplies the Init,
 * Change, Click and Close steps for each layout over the WrappedLayoutSteps base.
 * OpenRoadSettingsLayout hands the layout number and the caller's state to OpenLayoutByNumber. The
 * width and the reference line live in the state, not in the road record. The layout button saves
 * them to the state before the frame switches layouts, and OK writes them back. Items a cleared
 * check box disables keep the record's values on OK.
 */
#include "dialogs/settings/RoadSettingsDialog.hpp"

#include "dialogs/settings/SettingsLabelSteps.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/settings/WrappedSettingsDialog.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "settings/Settings.hpp"

#include "APIDefs.hpp"

#include <cstring>
#include <iterator>

namespace {

using Frame = SettingsDialog<RoadData>;

constexpr int32_t RoadTitle = 11;
const SettingsLayout FirstLayout = TableLayout<RoadData, 0>(RoadTitle, {44, 41});
const SettingsLayout SecondLayout = TableLayout<RoadData, 1>(RoadTitle, {55, 54});

// ShowWidth uses these items in Init; Click and Close read the width from its edit item.
constexpr WidthItems Width = {7, 8, 32641};
using Id = RoadData::Id;
constexpr int16_t Show2DCheck = ItemOf<RoadData, 0>(Id::show2D).item;  // the same in both layouts
constexpr int16_t Pen2DItem = ItemOf<RoadData, 0>(Id::pen2D).item;
constexpr int16_t Pen2DControl = ItemOf<RoadData, 0>(Id::pen2D).pairItem;
constexpr ReferenceLineRadios Radios = {1, 46, 47, 48};  // first layout
// Second layout: obstacle lines, their pen pair and line type.
constexpr int16_t ObstacleCheck = ItemOf<RoadData, 1>(Id::obstacleShow2D).item;
constexpr int16_t ObstaclePen = ItemOf<RoadData, 1>(Id::obstaclePen).item;
constexpr int16_t ObstaclePenControl = ItemOf<RoadData, 1>(Id::obstaclePen).pairItem;
constexpr int16_t ObstacleLineType = ItemOf<RoadData, 1>(Id::obstacleLineType).item;

// Each layout has its own material links; Change picks them by First.
constexpr MaterialLink FirstMaterials = MaterialLinkOf<RoadData, 0>(33);
constexpr MaterialLink SecondMaterials = MaterialLinkOf<RoadData, 1>(32);

// The first layout's first label is "Highway".
const SettingsLabel FirstLabels[] = {{5, ImportTableBase, 16},
                                     {12, GeneralTableBase, 63},
                                     {14, ImportTableBase, 17},
                                     {21, GeneralTableBase, 64},
                                     {27, GeneralTableBase, 66}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 71},  {9, GeneralTableBase, 63},  {10, GeneralTableBase, 74},
    {15, GeneralTableBase, 75}, {20, GeneralTableBase, 64}, {25, GeneralTableBase, 65},
    {33, GeneralTableBase, 66}, {42, GeneralTableBase, 67}, {49, GeneralTableBase, 39}};

// First is a compile-time flag, so each instantiation keeps only its own branches. The base builds
// the remaining handlers from these static steps.
template <bool First>
struct RoadHandlers : WrappedLayoutSteps<RoadHandlers<First>, RoadSettingsBlock, RoadData> {
    static const SettingsLayout& Layout() { return First ? FirstLayout : SecondLayout; }

    static void Init(int16_t dialogId, RoadSettingsBlock& block) {
        InitLabelledLayout(dialogId, Layout(), block.frame.head, FirstLabels, SecondLabels);
        DGSetItemText(dialogId, First ? 42 : 50, GS::UniString("ID:"));
        const RoadData& work = block.frame.work;
        Frame::ShowValues(dialogId, block.frame);
        // Only the first layout has the radios, so the reference line is shown and read only
        // there.
        if (First) ShowReferenceLine(dialogId, Radios, block.state->referenceLine, block.state->radiosEnabled != 0);
        // The pen items are enabled by the working copy's flags, so a box cleared before a switch
        // still disables them in the other layout.
        EnableItems(dialogId, work.show2D != 0, {Pen2DItem, Pen2DControl});
        if (!First)
            EnableItems(dialogId, work.obstacleShow2D != 0, {ObstaclePen, ObstaclePenControl, ObstacleLineType});
        const RoadDialogState& state = *block.state;
        // The width can be edited only when it is editable and not locked.
        ShowWidth(dialogId, Width, state.width, state.widthLocked == 0 && state.widthEditable != 0);
        FinishSettingsLayoutInit(dialogId, Layout(), block.frame.head);
    }

    static void Change(int16_t dialogId, int16_t item, RoadSettingsBlock& block) {
        FollowMaterials(dialogId, item, First ? FirstMaterials : SecondMaterials);
        if (item == Show2DCheck)
            EnableItems(dialogId, DGGetCheckBoxState(dialogId, Show2DCheck), {Pen2DItem, Pen2DControl});
        if (!First && item == ObstacleCheck)
            EnableItems(dialogId, DGGetCheckBoxState(dialogId, ObstacleCheck),
                        {ObstaclePen, ObstaclePenControl, ObstacleLineType});
        Frame::Change(dialogId, item, block.frame);
    }

    static int16_t Click(int16_t dialogId, int16_t item, RoadSettingsBlock& block) {
        // The width and the radios are saved before the frame switches layouts, because the items
        // of this layout are gone once it closes.
        if (item == Layout().layoutButton) {
            block.state->width = DGGetItemValDouble(dialogId, Width.edit);
            if (First) block.state->referenceLine = CheckedReferenceLine(dialogId, Radios);
        }
        return Frame::Click(dialogId, item, block.frame);
    }

    // dialogId is cleared on every close. Cancel returns before the state or the record is
    // touched.
    static void Close(int16_t dialogId, int16_t item, RoadSettingsBlock& block) {
        block.frame.head.dialogId = 0;
        if (item != SettingsItemOK) return;
        RoadDialogState& state = *block.state;
        // The width is read back whenever the state marks it editable.
        if (state.widthEditable != 0) state.width = DGGetItemValDouble(dialogId, Width.edit);
        RoadData& work = block.frame.work;
        const RoadData& record = *block.frame.record;
        Frame::ReadValues(dialogId, block.frame);
        // A pen edited under a box the user then cleared is no wish: those fields stay as the record has them,
        // also when the edit came across a layout switch.
        if (work.show2D == 0) work.pen2D = record.pen2D;
        if (!First && work.obstacleShow2D == 0) {
            work.obstaclePen = record.obstaclePen;
            work.obstacleLineType = record.obstacleLineType;
        }
        // The second layout has no radios: it writes the choice the first layout left in the state, so a line
        // chosen there and confirmed here is not lost.
        if (First) state.referenceLine = CheckedReferenceLine(dialogId, Radios);
        Frame::Store(block.frame);
    }
};

}  // namespace

// Layout 0 gives RoadHandlers<true>, as the first layout; the switch flag and the working copy in
// the state carry edits to the next call.
DialogAnswer OpenRoadSettingsLayout(RoadDialogState& state, int32_t layout, SettingsMode mode) {
    return OpenLayoutByNumber<RoadHandlers>(state, layout, mode);
}
