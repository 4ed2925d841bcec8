/*
 * Runs the DXF import dialog in two layouts with its own handlers, editing a DXFFileCls reader
 * that the block points to. Init fills the layer list from the reader's layers, binds the pen and
 * line-type controls, and shows the reader options, the code, the pen and the unit radio. Clicks
 * on the list's first two columns flip each layer's import and constraint flags in place. OK is
 * refused while the unit is not positive; Close then stores the items into the reader. The layout
 * button stores the items too and closes as Cancel with layoutSwitch set.
 */
#include "dialogs/settings/DxfImportDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/ReaderOptionItems.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/DialogLayouts.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"

#include "DG.hpp"

namespace {

constexpr int16_t ItemOK = 1;
constexpr int16_t ItemCancel = 2;
constexpr int32_t TitleEntry = 2;  // "DXF File import"
// Pixel height of each layer row in the list.
constexpr int32_t RowHeight = 15;

// Where one layout has each item.
struct DxfLayout {
    // Title index and layout button only. There is no layer item and no field table, because these
    // items are handled by hand.
    SettingsLayout frame;
    int16_t layersLabel;
    int16_t pointsHead[2];
    int16_t constraintsHead[2];
    int16_t grouping, groupingPicture, list;
    int16_t unitLabel, unit, mm, inches;
    int16_t filterLabel, pointFilter, lineFilter;
    int16_t pointsLabel, codeLabel, codeText, code, pen, penControl;
    int16_t constraintsLabel, constraintPen, constraintPenControl, lineType;
};

// The options' items as the reader's table names them.
using Opt = DXFFileCls::Option;
// In1 and In2 turn a reader option id into its item in the first and the twin layout.
constexpr int16_t In1(int16_t id) { return ReaderOptionItem<DXFFileCls>(DxfImportDialogId, id); }
constexpr int16_t In2(int16_t id) { return ReaderOptionItem<DXFFileCls>(DxfImportTwinDialogId, id); }
// The item paired with the option in the given layout, here the pen control beside the constraint
// pen's number.
constexpr int16_t Pair(int16_t layout, int16_t id) {
    return DXFFileCls::OptionRows[id].items[DXFFileCls::OptionRows[id].PlaceIn(layout)].pair;
}

// clang-format off
// The frame, then the items in the order of the record.
const DxfLayout First = {{DxfImportDialogId, true, int16_t(TitleEntry), 36, 0, nullptr, 0},
    3, {4, 5}, {6, 7}, In1(Opt::grouping), 9, 10, 12, In1(Opt::unitFactor), In1(Opt::metric), 15, 16,
    In1(Opt::tolerance), In1(Opt::constraintFilter), 22, 24, 25, 26, 28, 29, 30, In1(Opt::constraintPen),
    Pair(DxfImportDialogId, Opt::constraintPen), In1(Opt::constraintLineType)};
// Built like the first, with the twin's own item numbers and its own layout button, 35.
const DxfLayout Twin = {{DxfImportTwinDialogId, false, int16_t(TitleEntry), 35, 0, nullptr, 0},
    6, {7, 8}, {9, 10}, In2(Opt::grouping), 12, 13, 14, In2(Opt::unitFactor), In2(Opt::metric), 17, 18,
    In2(Opt::tolerance), In2(Opt::constraintFilter), 23, 24, 25, 26, 28, 29, 30, In2(Opt::constraintPen),
    Pair(DxfImportTwinDialogId, Opt::constraintPen), In2(Opt::constraintLineType)};
// clang-format on

const DxfLayout& LayoutOf(int16_t dialogId) { return dialogId == DxfImportTwinDialogId ? Twin : First; }

// Tells the host which user control to draw in the item: a pen picker or a line type picker.
void BindControl(int16_t dialogId, int16_t item, uint32_t type) {
    API_UserControlBinding binding = {type, dialogId, item};
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
}

void SetRowIcons(int16_t dialogId, const DxfLayout& l, const DXFFileLayer& layer, int32_t row) {
    DGListSetTabItemIcon(dialogId, l.list, row, 1,
                         DG::Icon(ACAPI_GetOwnResModule(), layer.import != 0 ? DxfIconOn : DxfIconOff));
    // The constraint column shows not-available while the layer is not imported, whatever its
    // constraint flag holds.
    const int32_t second = layer.import == 0 ? DxfIconNotAvailable : layer.constraint != 0 ? DxfIconOn : DxfIconOff;
    DGListSetTabItemIcon(dialogId, l.list, row, 2, DG::Icon(ACAPI_GetOwnResModule(), second));
}

void FillLayerList(int16_t dialogId, const DxfLayout& l, const DXFFileCls& reader) {
    // Drawing is paused while the whole list is rebuilt, and resumed at the end.
    DGListDisableDraw(dialogId, l.list);
    DGListDeleteItem(dialogId, l.list, DG_ALL_ITEMS);
    DGListSetItemHeight(dialogId, l.list, RowHeight);
    DGListSetTabFieldCount(dialogId, l.list, 3);
    // The pixel spans are 1 to 31 for the import icon, 32 to 62 for the constraint icon and 63 to
    // 230 for the name. ClickRow tests the mouse against the first two.
    DGListSetTabFieldData(dialogId, l.list, 1, 1, 31);
    DGListSetTabFieldData(dialogId, l.list, 2, 32, 62);
    DGListSetTabFieldData(dialogId, l.list, 3, 63, 230);
    for (size_t i = 0; i < reader.layers.size(); ++i) {
        // List rows are 1-based, so layer i sits at row i + 1.
        const int32_t row = int32_t(i + 1);
        DGListInsertItem(dialogId, l.list, DG_LIST_BOTTOM);
        SetRowIcons(dialogId, l, reader.layers[i], row);
        DGListSetTabItemText(dialogId, l.list, row, 3, Uni(reader.layers[i].name));
    }
    DGListEnableDraw(dialogId, l.list);
}

// Without a reader the dialog is not usable.
bool HasReader(const DxfImportBlock& block) { return block.reader != nullptr; }

void Init(int16_t dialogId, DxfImportBlock& block) {
    const DxfLayout& l = LayoutOf(dialogId);
    DXFFileCls& r = *block.reader;
    // Kept while the dialog is open; Close sets it back to 0.
    block.head.dialogId = uint16_t(dialogId);
    InitSettingsLayout(dialogId, l.frame, block.head.mode);
    const SettingsLabel labels[] = {{l.layersLabel, GeneralTableBase, 48},     {l.unitLabel, GeneralTableBase, 49},
                                    {l.inches, GeneralTableBase, 50},          {l.filterLabel, GeneralTableBase, 21},
                                    {l.pointsLabel, GeneralTableBase, 22},     {l.codeLabel, GeneralTableBase, 24},
                                    {l.constraintsLabel, GeneralTableBase, 53}};
    SetSettingsLabels(dialogId, labels);
    BindControl(dialogId, l.penControl, APIUserControl_Pen);
    BindControl(dialogId, l.lineType, APIUserControl_LineTypeAlt);
    BindControl(dialogId, l.constraintPenControl, APIUserControl_Pen);
    FillLayerList(dialogId, l, r);
    DGSelectRadio(dialogId, r.metric != 0 ? l.mm : l.inches);
    ShowReaderOptions(dialogId, r);
    DGSetItemText(dialogId, l.codeText, Uni(r.options.code));
    PointCodeRecord code;
    // A negative code number is shown as 0.
    code.code = uint32_t(r.options.codeNumber < 0 ? 0 : r.options.codeNumber);
    FiveDigitCodeItem(dialogId, l.code, 0, FiveDigitShow, code);
    DGSetItemValLong(dialogId, l.pen, r.options.pen);
    DGSetItemValLong(dialogId, l.penControl, r.options.pen);
    FinishSettingsLayoutInit(dialogId, l.frame, block.head);
}

void Store(int16_t dialogId, DxfImportBlock& block) {
    const DxfLayout& l = LayoutOf(dialogId);
    DXFFileCls& r = *block.reader;
    // The reader's own options are stored first; the items the option table does not cover follow.
    StoreReaderOptions(dialogId, r);
    // The unit radio is read as group 1. The reader is metric only when millimetres is checked.
    r.metric = DGGetCheckedRadio(dialogId, 1) == l.mm ? 1 : 0;
    PointCodeRecord code;
    FiveDigitCodeItem(dialogId, l.code, l.codeText, FiveDigitRead, code);
    r.options.code = code.description;
    r.options.codeNumber = int32_t(code.code);
    r.options.pen = int16_t(DGGetItemValLong(dialogId, l.pen));
}

// A head click sets the whole column to the toggle, which then flips: all on, then all off.
void ClickColumnHead(int16_t dialogId, DxfImportBlock& block, bool points) {
    const DxfLayout& l = LayoutOf(dialogId);
    // The toggles start at 1 from the run, so the first head click turns every row on.
    uint8_t& toggle = points ? block.pointsToggle : block.constraintsToggle;
    for (DXFFileLayer& layer : block.reader->layers) (points ? layer.import : layer.constraint) = toggle;
    FillLayerList(dialogId, l, *block.reader);
    // Flipped after use, so the next click on the same head sets the opposite value.
    toggle = toggle != 0 ? 0 : 1;
}

// A click turns the row's flag, which its icon shows; an icon the host could not draw (its resources not to be
// had) decides nothing.
void ClickRow(int16_t dialogId, DxfImportBlock& block) {
    const DxfLayout& l = LayoutOf(dialogId);
    const int32_t row = DGListGetSelected(dialogId, l.list);
    // No selection, or a row past the layers, does nothing.
    if (row < 1 || size_t(row) > block.reader->layers.size()) return;
    DXFFileLayer& layer = block.reader->layers[size_t(row - 1)];
    DGMousePosData mouse = {};
    DGGetMousePosition(dialogId, &mouse);
    int32_t begin = 0, end = 0;
    // Import flips when the mouse is in column 1. Constraint flips only in column 2 and only while
    // the layer is imported, matching its not-available icon.
    if (DGListGetTabFieldData(dialogId, l.list, 1, &begin, &end) && mouse.h >= begin && mouse.h <= end) {
        layer.import = layer.import != 0 ? 0 : 1;
    } else if (layer.import != 0 && DGListGetTabFieldData(dialogId, l.list, 2, &begin, &end) && mouse.h >= begin &&
               mouse.h <= end) {
        layer.constraint = layer.constraint != 0 ? 0 : 1;
    }
    SetRowIcons(dialogId, l, layer, row);
    // The selection is dropped so the icons alone show the state.
    DGListDeselectItem(dialogId, l.list, row);
    DGRedrawItem(dialogId, l.list);
    DGSetFocus(dialogId, DG_DIALOG_WINDOW);
}

int16_t Click(int16_t dialogId, int16_t item, DxfImportBlock& block) {
    const DxfLayout& l = LayoutOf(dialogId);
    if (item == ItemOK) {
        // Every coordinate would collapse onto the origin.
        if (!(DGGetItemValDouble(dialogId, l.unit) > 0.0)) {
            ShowAlert(alerts::ZeroDxfUnit());
            return 0;
        }
        return ItemOK;
    }
    if (item == ItemCancel) {
        // Cleared so a plain Cancel ends the run instead of switching layouts.
        block.head.layoutSwitch = 0;
        return ItemCancel;
    }
    if (item == l.frame.layoutButton) {
        // The edits are stored into the reader before the switch, so the other layout shows them
        // even though this one closes as Cancel.
        Store(dialogId, block);
        SaveDialogPosition(dialogId, block.head);
        block.head.layoutSwitch = 1;
        return ItemCancel;
    }
    if (item == l.pointsHead[0] || item == l.pointsHead[1])
        ClickColumnHead(dialogId, block, true);
    else if (item == l.constraintsHead[0] || item == l.constraintsHead[1])
        ClickColumnHead(dialogId, block, false);
    else if (item == l.groupingPicture)
        DGSetCheckBoxState(dialogId, l.grouping, !DGGetCheckBoxState(dialogId, l.grouping));
    else if (item == l.list)
        ClickRow(dialogId, block);
    return 0;
}

void Change(int16_t dialogId, int16_t item, DxfImportBlock&) {
    const DxfLayout& l = LayoutOf(dialogId);
    PointCodeRecord code;
    if (item == l.code)
        FiveDigitCodeItem(dialogId, l.code, 0, FiveDigitFilter, code);
    else if (item == l.pen)
        DGSetItemValLong(dialogId, l.penControl, DGGetItemValLong(dialogId, l.pen));
    else if (item == l.constraintPen)
        DGSetItemValLong(dialogId, l.constraintPenControl, DGGetItemValLong(dialogId, l.constraintPen));
}

void Track(int16_t dialogId, int16_t item, DxfImportBlock&) {
    const DxfLayout& l = LayoutOf(dialogId);
    if (item == l.penControl)
        DGSetItemValLong(dialogId, l.pen, DGGetItemValLong(dialogId, l.penControl));
    else if (item == l.constraintPenControl)
        DGSetItemValLong(dialogId, l.constraintPen, DGGetItemValLong(dialogId, l.constraintPenControl));
}

void Close(int16_t dialogId, int16_t item, DxfImportBlock& block) {
    // Only OK stores here. A layout switch has already stored in Click, and a plain Cancel leaves
    // the reader as it was.
    if (item == ItemOK) Store(dialogId, block);
    block.head.dialogId = 0;
}

void Update(int16_t dialogId, int16_t item, DxfImportBlock&, DGMessageData update) {
    // Only the twin layout draws the settings picture.
    if (dialogId == DxfImportTwinDialogId && item == SettingsItemPicture) DrawSettingsPicture(update);
}

using DxfDialog = ModalDialog<DxfImportBlock>;
const DxfDialog::Handlers Handlers = {HasReader, Init, Click, Change, Close, Track, Update};

}  // namespace

bool RunDxfImportDialogs(DXFFileCls& reader) {
    DxfImportBlock block;
    return RunModalLayouts<DxfImportDialogId, DxfImportTwinDialogId, Handlers>(block, [&] {
        // Points the block at the reader, sets both column toggles back to 1 and clears the layout
        // switch.
        block.reader = &reader;
        block.pointsToggle = block.constraintsToggle = 1;
        block.head.layoutSwitch = 0;
    });
}
