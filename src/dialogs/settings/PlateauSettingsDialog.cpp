/*
 * Runs the two layouts of the plateau settings dialog through one handler template,
 * `PlateauHandlers<First>`. `Parts()` and `Layout()` pick that layout's item ids. Init shows the
 * frame's working copy and enables the pen, obstacle, slope and direction items from their check
 * boxes and from the state's flags. Change keeps those items in step as boxes are toggled. Click
 * and Close take the direction, in degrees, into `PlateauDialogState` beside the frame's record,
 * and Close on OK puts back the record's values under boxes the user left off before the frame
 * stores.
 */
#include "dialogs/settings/PlateauSettingsDialog.hpp"

#include "dialogs/settings/SettingsLabelSteps.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/settings/WrappedSettingsDialog.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"

#include "APIDefs.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<PlateauSettings>;

constexpr int32_t PlateauTitle = 10;
const SettingsLayout FirstLayout = TableLayout<PlateauSettings, 0>(PlateauTitle, {44, 41});
const SettingsLayout SecondLayout = TableLayout<PlateauSettings, 1>(PlateauTitle, {54, 53});

using Id = PlateauSettings::Id;
// The sloped box and the slope item are taken from the first layout's table and used for both
// layouts; the two pictures and the direction item are fixed ids.
constexpr int16_t SlopedCheck = ItemOf<PlateauSettings, 0>(Id::sloped).item;  // the same in both layouts
constexpr int16_t SlopePicture = 10;
constexpr int16_t SlopeItem = ItemOf<PlateauSettings, 0>(Id::slope).item;
constexpr int16_t DirectionPicture = 12;
constexpr int16_t DirectionItem = 13;
constexpr int32_t SlopeImage = 32575;
constexpr int32_t SlopeGreyedImage = 32642;
constexpr int32_t DirectionGreyedImage = 32643;
// Radian and degree factors: a direction of 0.5 rad is shown as about 28.648 degrees, and 90
// entered degrees become about 1.5708 rad.
constexpr double ToDegrees = 57.29577951308232;
constexpr double ToRadians = 0.017453292519943295;

// One layout's items that differ: the 2D view box with its pen pair, the materials and their link box, the
// obstacle box with its pen pair and line type (second layout only). The fields' items are their rows'.
struct LayoutItems {
    int16_t show2D, pen2D, pen2DControl;
    MaterialLink materials;
    int16_t obstacles, obstaclePen, obstaclePenControl, obstacleLineType;
};
// Builds one layout's items from its field table; `link` is the material link item, 33 in the
// first layout and 31 in the second. The obstacle items are computed for both layouts but used
// only when `First` is false.
template <int Layout>
constexpr LayoutItems PartsOf(int16_t link) {
    constexpr auto item = [](int16_t id) { return ItemOf<PlateauSettings, Layout>(id); };
    return {item(Id::show2D).item,          item(Id::pen2D).item,
            item(Id::pen2D).pairItem,       MaterialLinkOf<PlateauSettings, Layout>(link),
            item(Id::obstacleShow2D).item,  item(Id::obstaclePen).item,
            item(Id::obstaclePen).pairItem, item(Id::obstacleLineType).item};
}
constexpr LayoutItems FirstParts = PartsOf<0>(33);
constexpr LayoutItems SecondParts = PartsOf<1>(31);

// Label entries handed to InitLabelledLayout: five for the first layout and eight for the second.
const SettingsLabel FirstLabels[] = {{5, GeneralTableBase, 61},
                                     {9, GeneralTableBase, 62},
                                     {15, GeneralTableBase, 63},
                                     {21, GeneralTableBase, 64},
                                     {27, GeneralTableBase, 66}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 61},  {9, GeneralTableBase, 62},  {14, GeneralTableBase, 63}, {19, GeneralTableBase, 64},
    {24, GeneralTableBase, 65}, {32, GeneralTableBase, 66}, {41, GeneralTableBase, 67}, {48, GeneralTableBase, 39}};

// The direction item is edited only on placed plateaus that are all sloped.
bool DirectionEditable(const PlateauDialogState& state) { return state.kindFixed != 0 && state.slopeEditable != 0; }

// The direction as the item holds it against what it was shown: the degrees round trip alone is no change.
void TakeDirection(int16_t dialogId, PlateauSettingsBlock& block) {
    PlateauDialogState& state = *block.state;
    // The flag is cleared before the editable test, so a disabled direction never keeps a change
    // flag from an earlier call.
    state.directionChanged = 0;
    if (!DirectionEditable(state)) return;
    const double shown = DGGetItemValDouble(dialogId, DirectionItem);
    // The item is compared in degrees with what Init gave it, not with the radians. A direction of
    // 1.0 rad left alone comes back as 57.29577951308232, matches `shownDirection`, and so the
    // stored radians are neither rewritten nor flagged.
    if (shown != block.shownDirection) {
        state.direction = shown * ToRadians;
        block.shownDirection = shown;
        state.directionChanged = 1;
    }
}

template <bool First>
struct PlateauHandlers : WrappedLayoutSteps<PlateauHandlers<First>, PlateauSettingsBlock, PlateauSettings> {
    static const SettingsLayout& Layout() { return First ? FirstLayout : SecondLayout; }
    static const LayoutItems& Parts() { return First ? FirstParts : SecondParts; }

    static void Init(int16_t dialogId, PlateauSettingsBlock& block) {
        InitLabelledLayout(dialogId, Layout(), block.frame.head, FirstLabels, SecondLabels);
        // The ID label is item 42 in the first layout and 49 in the second.
        DGSetItemText(dialogId, First ? 42 : 49, GS::UniString("ID:"));
        const PlateauDialogState& state = *block.state;
        const PlateauSettings& work = block.frame.work;
        Frame::ShowValues(dialogId, block.frame);
        const LayoutItems& parts = Parts();
        EnableItems(dialogId, work.show2D != 0, {parts.pen2D, parts.pen2DControl});
        if (!First) {
            EnableItems(dialogId, work.obstacleShow2D != 0,
                        {parts.obstaclePen, parts.obstaclePenControl, parts.obstacleLineType});
            // Saved so TakeDirection can tell a real edit from the unchanged value.
            block.shownDirection = state.direction * ToDegrees;
            DGSetItemValDouble(dialogId, DirectionItem, block.shownDirection);
        }
        // On a placed plateau the box is locked and the state's flag decides; otherwise the
        // record's own sloped value does.
        const bool slopeEnabled = state.kindFixed != 0 ? state.slopeEditable != 0 : work.sloped != 0;
        if (state.kindFixed != 0) DGDisableItem(dialogId, SlopedCheck);
        // Only the greyed picture is set here; an enabled slope keeps the picture the layout
        // already has.
        if (!slopeEnabled) SetItemImageFromResource(dialogId, SlopePicture, SlopeGreyedImage);
        EnableItems(dialogId, slopeEnabled, {SlopeItem});
        if (!First) {
            if (!DirectionEditable(state)) SetItemImageFromResource(dialogId, DirectionPicture, DirectionGreyedImage);
            EnableItems(dialogId, DirectionEditable(state), {DirectionItem});
        }
        // Runs after every enable step, so the layout is finished with the final item states.
        FinishSettingsLayoutInit(dialogId, Layout(), block.frame.head);
    }

    static void Change(int16_t dialogId, int16_t item, PlateauSettingsBlock& block) {
        const LayoutItems& parts = Parts();
        if (item == SlopedCheck) {
            const bool on = DGGetCheckBoxState(dialogId, SlopedCheck);
            // The picture follows the box at once, so the slope item and its image always agree
            // while the dialog is open.
            SetItemImageFromResource(dialogId, SlopePicture, on ? SlopeImage : SlopeGreyedImage);
            EnableItems(dialogId, on, {SlopeItem});
        }
        FollowMaterials(dialogId, item, parts.materials);
        if (item == parts.show2D)
            EnableItems(dialogId, DGGetCheckBoxState(dialogId, parts.show2D), {parts.pen2D, parts.pen2DControl});
        if (!First && item == parts.obstacles)
            EnableItems(dialogId, DGGetCheckBoxState(dialogId, parts.obstacles),
                        {parts.obstaclePen, parts.obstaclePenControl, parts.obstacleLineType});
        // Runs after the dialog-specific steps, so the frame sees the items already enabled or
        // disabled.
        Frame::Change(dialogId, item, block.frame);
    }

    static int16_t Click(int16_t dialogId, int16_t item, PlateauSettingsBlock& block) {
        // The direction is taken before the frame handles the switch, so an edit survives the move
        // to the other layout. Only the second layout has a direction item.
        if (!First && item == Layout().layoutButton) TakeDirection(dialogId, block);
        return Frame::Click(dialogId, item, block.frame);
    }

    static void Close(int16_t dialogId, int16_t item, PlateauSettingsBlock& block) {
        // Cleared on every close, Cancel included, before the OK-only work below.
        block.frame.head.dialogId = 0;
        if (item != SettingsItemOK) return;
        PlateauSettings& work = block.frame.work;
        const PlateauSettings& record = *block.frame.record;
        const LayoutItems& parts = Parts();
        Frame::ReadValues(dialogId, block.frame);
        // Read after the frame's values, so the direction and its flag sit beside the stored
        // record.
        if (!First) TakeDirection(dialogId, block);
        // Values under a box the user left off are no wish: those fields stay as the record has them.
        if (!DGGetCheckBoxState(dialogId, SlopedCheck)) work.slope = record.slope;
        if (!DGGetCheckBoxState(dialogId, parts.show2D)) work.pen2D = record.pen2D;
        if (!First && !DGGetCheckBoxState(dialogId, parts.obstacles)) {
            work.obstaclePen = record.obstaclePen;
            work.obstacleLineType = record.obstacleLineType;
        }
        // Store runs last, after the restores, so fields under unchecked boxes leave with the
        // record's values.
        Frame::Store(block.frame);
    }
};

}  // namespace

// Passes the state, layout number and mode to OpenLayoutByNumber together with the handler
// template.
DialogAnswer OpenPlateauSettingsLayout(PlateauDialogState& state, int32_t layout, SettingsMode mode) {
    return OpenLayoutByNumber<PlateauHandlers>(state, layout, mode);
}
