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
const SettingsLayout FirstLayout = TableLayout<RoadData, 0>(RoadTitle, {630, 450, 44, 41});
const SettingsLayout SecondLayout = TableLayout<RoadData, 1>(RoadTitle, {670, 495, 55, 54});

constexpr int16_t WidthPicture = 7;
constexpr int16_t WidthItem = 8;
constexpr int32_t WidthGreyedImage = 32641;
using Id = RoadData::Id;
constexpr int16_t Show2DCheck = ItemOf<RoadData, 0>(Id::show2D).item;  // the same in both layouts
constexpr int16_t Pen2DItem = ItemOf<RoadData, 0>(Id::pen2D).item;
constexpr int16_t Pen2DControl = ItemOf<RoadData, 0>(Id::pen2D).pairItem;
constexpr int16_t RadioRight = 46;  // first layout: the road right of the line, on it, left of it
constexpr int16_t RadioAxis = 47;
constexpr int16_t RadioLeft = 48;
constexpr int16_t RadioGroup = 1;
// Second layout: obstacle lines, their pen pair and line type.
constexpr int16_t ObstacleCheck = ItemOf<RoadData, 1>(Id::obstacleShow2D).item;
constexpr int16_t ObstaclePen = ItemOf<RoadData, 1>(Id::obstaclePen).item;
constexpr int16_t ObstaclePenControl = ItemOf<RoadData, 1>(Id::obstaclePen).pairItem;
constexpr int16_t ObstacleLineType = ItemOf<RoadData, 1>(Id::obstacleLineType).item;

constexpr MaterialLink FirstMaterials = MaterialLinkOf<RoadData, 0>(33);
constexpr MaterialLink SecondMaterials = MaterialLinkOf<RoadData, 1>(32);

void ShowWidth(int16_t dialogId, const RoadDialogState& state) {
    DGSetItemValDouble(dialogId, WidthItem, state.width);
    const bool editable = state.widthLocked == 0 && state.widthEditable != 0;
    if (!editable) DGSetItemImage(dialogId, WidthPicture, DG::Image(ACAPI_GetOwnResModule(), WidthGreyedImage));
    EnableItems(dialogId, editable, {WidthItem});
}

int16_t CheckedReferenceLine(int16_t dialogId) {
    const int16_t radio = DGGetCheckedRadio(dialogId, RadioGroup);
    return radio == RadioRight ? 1 : radio == RadioAxis ? 2 : 3;
}

template <bool First>
struct RoadHandlers : WrappedLayoutSteps<RoadHandlers<First>, RoadSettingsBlock, RoadData> {
    static const SettingsLayout& Layout() { return First ? FirstLayout : SecondLayout; }

    static void Init(int16_t dialogId, RoadSettingsBlock& block) {
        block.frame.head.dialogId = uint16_t(dialogId);
        InitSettingsLayout(dialogId, Layout(), block.frame.head.mode);
        const RoadData& work = block.frame.work;
        if (First) {
            SetLabel(dialogId, 5, ImportTableBase, 16);  // "Highway"
            SetLabel(dialogId, 12, GeneralTableBase, 63);
            SetLabel(dialogId, 14, ImportTableBase, 17);
            SetLabel(dialogId, 21, GeneralTableBase, 64);
            SetLabel(dialogId, 27, GeneralTableBase, 66);
            DGSetItemText(dialogId, 42, GS::UniString("ID:"));
        } else {
            const int16_t items[] = {6, 9, 10, 15, 20, 25, 33, 42, 49};
            const int32_t entries[] = {71, 63, 74, 75, 64, 65, 66, 67, 39};
            for (size_t i = 0; i < std::size(items); ++i) SetLabel(dialogId, items[i], GeneralTableBase, entries[i]);
            DGSetItemText(dialogId, 50, GS::UniString("ID:"));
        }
        Frame::ShowValues(dialogId, block.frame);
        if (First) {
            const int16_t line = block.state->referenceLine;
            DGSelectRadio(dialogId, line == 1 ? RadioRight : line == 2 ? RadioAxis : RadioLeft);
            EnableItems(dialogId, block.state->radiosEnabled != 0, {RadioRight, RadioAxis, RadioLeft});
        }
        EnableItems(dialogId, work.show2D != 0, {Pen2DItem, Pen2DControl});
        if (!First)
            EnableItems(dialogId, work.obstacleShow2D != 0, {ObstaclePen, ObstaclePenControl, ObstacleLineType});
        ShowWidth(dialogId, *block.state);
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
        if (item == Layout().layoutButton) {
            block.state->width = DGGetItemValDouble(dialogId, WidthItem);
            if (First) block.state->referenceLine = CheckedReferenceLine(dialogId);
        }
        return Frame::Click(dialogId, item, block.frame);
    }

    static void Close(int16_t dialogId, int16_t item, RoadSettingsBlock& block) {
        block.frame.head.dialogId = 0;
        if (item != SettingsItemOK) return;
        RoadDialogState& state = *block.state;
        if (state.widthEditable != 0) state.width = DGGetItemValDouble(dialogId, WidthItem);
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
        if (First) state.referenceLine = CheckedReferenceLine(dialogId);
        Frame::Store(block.frame);
    }
};

}  // namespace

DialogAnswer OpenRoadSettingsLayout(RoadDialogState& state, int32_t layout, SettingsMode mode) {
    return OpenLayoutByNumber<RoadHandlers>(state, layout, mode);
}
