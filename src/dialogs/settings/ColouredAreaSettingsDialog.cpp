/*
 * Runs the coloured area settings dialog over two layouts. Each layout has a list with one row per
 * area, whose cells show the material, fill, three pens and a value; the selected row is edited
 * through items placed over its cells. Init copies the state's areas into the block's rows and
 * fills the list, or, when there are no areas, hides the editors and disables the list. Change and
 * Track route edits of those items into the selected row and refresh it, Click toggles a row's
 * marker, and Update draws the owner-drawn cells. ReadItems writes the rows and markers back into
 * the state, and OpenColouredAreaSettingsDialog swaps in a copy of the areas so that only a
 * confirmed run reaches the owner's list.
 */
#include "dialogs/settings/ColouredAreaSettingsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/settings/WrappedSettingsDialog.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/Encoding.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"

#include "APIDefs.hpp"
#include "APISelectors.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<PaintSettings>;
using Block = ColouredAreaSettingsBlock;

const SettingsRecordAccess<PaintSettings>& Access = TableRecordAccess<PaintSettings>;

constexpr int16_t TitleIndex = 12;
const SettingsLayout First = TableLayout<PaintSettings, 0>(TitleIndex, {36, 16});
const SettingsLayout Second = TableLayout<PaintSettings, 1>(TitleIndex, {37, 19});

// The row editors and the list of the first layout; the second layout's are one higher.
enum : int16_t {
    // HideEditors walks from MaterialEditor to ValueEdit, so these editors must stay one unbroken
    // range of item numbers.
    MaterialEditor = 26,
    FillEditor = 27,
    Pen1Edit = 28,
    Pen1Control = 29,
    Pen2Edit = 30,
    Pen2Control = 31,
    Pen3Edit = 32,
    Pen3Control = 33,
    ValueEdit = 34,
    RowList = 35,
};
// Columns are the list's tab fields numbered from 1, and Columns[c] describes field c+1. Each pen
// takes two fields: its edit's field, then its control's field right after it.
constexpr int16_t ColumnNumber = 1, ColumnMaterial = 3, ColumnMaterialEditor = 4, ColumnFillEditor = 6;
constexpr int16_t ColumnPen1 = 8, ColumnPen2 = 11, ColumnPen3 = 14, ColumnValue = 16, ColumnMarker = 17;
// MarkedIcon and UnmarkedIcon show a row's marker state; NoIcon is given at fill time to rows that
// are not marked.
constexpr int32_t MarkedIcon = 32713, UnmarkedIcon = 32714, NoIcon = 65532;
struct Column {
    int32_t begin, end;
    int16_t justification, truncation;
    bool drawn;
};
// For each tab field: its pixel begin and end, its justification and truncation flags, and whether
// it is owner-drawn, in which case its cells reach DrawRowCell. Click also uses the marker field's
// pixel range to tell a click on the marker from a click elsewhere in the row.
constexpr Column Columns[17] = {
    {5, 30, 256, 0, false},   {36, 58, 256, 0, true},   {59, 149, 0, 4096, false}, {165, 185, 256, 0, true},
    {186, 232, 256, 0, true}, {233, 253, 256, 0, true}, {259, 281, 256, 0, true},  {282, 314, 0, 0, false},
    {315, 335, 256, 0, true}, {341, 363, 256, 0, true}, {364, 396, 0, 0, false},   {397, 417, 256, 0, true},
    {423, 445, 256, 0, true}, {446, 478, 0, 0, false},  {479, 499, 256, 0, true},  {504, 569, 0, 0, false},
    {574, 594, 0, 0, false},
};

// Maps a first-layout item number to the current layout: unchanged in the first, one higher in the
// second, so RowList 35 becomes 36.
int16_t At(const Block& b, int16_t firstLayoutItem) {
    return b.frame.layout->first ? firstLayoutItem : int16_t(firstLayoutItem + 1);
}

// Decimal text of n, built through QV_String and converted with Uni.
GS::UniString Number(int32_t n) {
    QV_String s;
    s.FromLong(n);
    return Uni(s);
}

// As the host writes numbers, with the two decimals of the value's edit.
GS::UniString Value(double v) { return DGDoubleToString(v, 2); }

// If the attribute lookup fails, the name is empty and the cell stays blank.
GS::UniString MaterialName(int32_t index) {
    API_Attribute a = {};
    a.header.typeID = API_MaterialID;
    a.header.index = index;
    if (ACAPI_Attribute_Get(&a) != NoError) return GS::UniString();
    return GS::UniString(a.header.name);
}

// List mode means the state carries areas; without them, the dialog edits only the frame's
// settings.
bool ListMode(const Block& b) { return b.state->areas != nullptr; }

// Rows above the limit are the new ones: they carry no marker.
bool AboveLimit(const Block& b, int32_t row) {
    // Example: with earlierCount 3, rows 4 onward are new. With no count, no row is above the
    // limit.
    return b.state->earlierCount != nullptr && row > *b.state->earlierCount;
}

void SetRowIcon(int16_t dialogId, const Block& b, int32_t row, int32_t icon) {
    DGListSetTabItemIcon(dialogId, At(b, RowList), row, ColumnMarker, DG::Icon(ACAPI_GetOwnResModule(), icon));
}

// Rows are 1-based in the list and 0-based in b.rows. A new row gets a "*" after its number, so
// row 5 above a limit of 3 reads "5*".
void RefreshRow(int16_t dialogId, const Block& b, int32_t row) {
    const int16_t list = At(b, RowList);
    const PaintAttrs& r = b.rows[row - 1];
    GS::UniString number = Number(row);
    if (AboveLimit(b, row)) number += GS::UniString("*");
    DGListSetTabItemText(dialogId, list, row, ColumnNumber, number);
    DGListSetTabItemText(dialogId, list, row, ColumnMaterial, MaterialName(r.material));
    DGListSetTabItemText(dialogId, list, row, ColumnPen1, Number(r.pen1));
    DGListSetTabItemText(dialogId, list, row, ColumnPen2, Number(r.pen2));
    DGListSetTabItemText(dialogId, list, row, ColumnPen3, Number(r.pen3));
    DGListSetTabItemText(dialogId, list, row, ColumnValue, Value(r.value));
}

// The editors are shown only by being placed over a selected row's cells, so they start out
// hidden.
void HideEditors(int16_t dialogId, const Block& b) {
    for (int16_t item = MaterialEditor; item <= ValueEdit; ++item) DGHideItem(dialogId, At(b, item));
}

// Binds each editor to its host control type; the third pen's control accepts pen 0.
void BindEditors(int16_t dialogId, const Block& b) {
    const std::pair<int16_t, uint32_t> bindings[] = {{MaterialEditor, APIUserControl_Material},
                                                     {FillEditor, APIUserControl_Fill},
                                                     {Pen1Control, APIUserControl_Pen},
                                                     {Pen2Control, APIUserControl_Pen},
                                                     {Pen3Control, APIUserControl_PenWithZero}};
    for (const auto& [item, type] : bindings) {
        API_UserControlBinding binding = {type, dialogId, At(b, item)};
        ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
    }
}

// The list is set up in this order: editors hidden and bound, 17 tab fields, a row height of 22,
// then one inserted row per area. A row beyond the end of the markers counts as not marked, and
// rows above the limit get no marker icon at all.
void FillRowList(int16_t dialogId, Block& b) {
    const int16_t list = At(b, RowList);
    HideEditors(dialogId, b);
    BindEditors(dialogId, b);
    DGListSetTabFieldCount(dialogId, list, 17);
    for (int16_t c = 0; c < 17; ++c) {
        const Column& col = Columns[c];
        DGListSetTabFieldData(dialogId, list, int16_t(c + 1), col.begin, col.end, col.justification, col.truncation,
                              false, true);
        if (col.drawn) DGListSetTabFieldOwnerDrawFlag(dialogId, list, int16_t(c + 1), true);
    }
    DGListSetItemHeight(dialogId, list, 22);
    for (int32_t n = 1; n <= b.rows.GetCount(); ++n) {
        DGListInsertItem(dialogId, list, DG_LIST_BOTTOM);
        RefreshRow(dialogId, b, n);
        if (!AboveLimit(b, n)) {
            const bool marked = n - 1 < b.state->markers.GetCount() && b.state->markers[n - 1] != 0;
            SetRowIcon(dialogId, b, n, marked ? MarkedIcon : NoIcon);
            // After a layout switch a row the user unmarked stays unmarked.
            if (b.carried != 0 && !marked) {
                DGListViewSetItemUserData(dialogId, list, n, 2);
                SetRowIcon(dialogId, b, n, UnmarkedIcon);
            }
        }
    }
    if (b.state->earlierCount != nullptr) {
        DGListSelectItem(dialogId, list, *b.state->earlierCount + 1);
        DGListDeselectItem(dialogId, list, *b.state->earlierCount + 1);
    }
}

// The rows back into the owner's areas, and the last row's material and value as the next area's defaults.
void StoreRows(Block& b) {
    // Only rows present in both lists are written, so StoreRows never grows or shrinks the areas;
    // the casts narrow to the PaintInfo field types.
    QV_List<PaintInfo>& areas = *b.state->areas;
    for (int32_t i = 0; i < b.rows.GetCount() && i < areas.GetCount(); ++i) {
        const PaintAttrs& r = b.rows[i];
        areas[i].mat = uint16_t(r.material);
        areas[i].retino = r.fill;
        areas[i].penna = r.pen1;
        areas[i].penna_retino = r.pen2;
        areas[i].sfondo_retino = r.pen3;
        areas[i].dislivello = r.value;
    }
    // The defaults are taken from the last area after the write, so an edit to the last row
    // becomes the next area's default. With no areas, the defaults keep their earlier values.
    if (!areas.IsEmpty()) {
        b.state->lastMaterial = areas[areas.GetCount() - 1].mat;
        b.state->lastValue = areas[areas.GetCount() - 1].dislivello;
    }
}

// Every row is marked but one whose marker the user turned off.
void StoreMarkers(int16_t dialogId, Block& b) {
    // Markers are rebuilt for every row from the list's user data: 0 and 1 both count as marked, 2
    // as unmarked. Rows above the limit are never set to 2, so they are always stored as marked.
    const int16_t list = At(b, RowList);
    b.state->markers.Clear();
    for (int32_t n = 1; n <= b.rows.GetCount(); ++n)
        b.state->markers.Insert(uint8_t(DGListViewGetItemUserData(dialogId, list, n) == 2 ? 0 : 1));
}

// Only list mode writes the rows and markers back.
void ReadItems(int16_t dialogId, Block& b) {
    Frame::ReadValues(dialogId, b.frame);
    if (!ListMode(b)) return;
    StoreRows(b);
    StoreMarkers(dialogId, b);
}

bool Usable(const Block& b) { return b.state != nullptr && Frame::Usable(b.frame); }

// The rows are rebuilt from the state's areas at every Init, each carrying its 1-based number as
// the first field.
void Init(int16_t dialogId, Block& b) {
    b.frame.head.dialogId = uint16_t(dialogId);
    const SettingsLayout& layout = *b.frame.layout;
    InitSettingsLayout(dialogId, layout, b.frame.head.mode);
    // The ID text goes to item 17 in the first layout and item 16 in the second.
    DGSetItemText(dialogId, layout.first ? 17 : 16, GS::UniString("ID:"));
    Frame::ShowValues(dialogId, b.frame);
    b.rows.Clear();
    if (ListMode(b)) {
        const QV_List<PaintInfo>& areas = *b.state->areas;
        for (int32_t i = 0; i < areas.GetCount(); ++i)
            b.rows.Insert(PaintAttrs{i + 1, areas[i].mat, areas[i].retino, areas[i].penna, areas[i].penna_retino,
                                     areas[i].sfondo_retino, areas[i].dislivello});
        FillRowList(dialogId, b);
    } else {
        HideEditors(dialogId, b);
        DGDisableItem(dialogId, At(b, RowList));
    }
    FinishSettingsLayoutInit(dialogId, layout, b.frame.head);
}

// Loads the row into the editors, putting each pen into both its edit and its control, then places
// each editor over its cell; a control always sits one field after its edit.
void ShowRowEditors(int16_t dialogId, Block& b, int32_t row) {
    const int16_t list = At(b, RowList);
    const PaintAttrs& r = b.rows[row - 1];
    DGSetItemValLong(dialogId, At(b, MaterialEditor), r.material);
    DGSetItemValLong(dialogId, At(b, FillEditor), r.fill);
    DGSetItemValLong(dialogId, At(b, Pen1Edit), r.pen1);
    DGSetItemValLong(dialogId, At(b, Pen1Control), r.pen1);
    DGSetItemValLong(dialogId, At(b, Pen2Edit), r.pen2);
    DGSetItemValLong(dialogId, At(b, Pen2Control), r.pen2);
    DGSetItemValLong(dialogId, At(b, Pen3Edit), r.pen3);
    DGSetItemValLong(dialogId, At(b, Pen3Control), r.pen3);
    DGSetItemValDouble(dialogId, At(b, ValueEdit), r.value);
    const std::pair<int16_t, int16_t> places[] = {{MaterialEditor, ColumnMaterialEditor},
                                                  {FillEditor, ColumnFillEditor},
                                                  {Pen1Edit, ColumnPen1},
                                                  {Pen1Control, ColumnPen1 + 1},
                                                  {Pen2Edit, ColumnPen2},
                                                  {Pen2Control, ColumnPen2 + 1},
                                                  {Pen3Edit, ColumnPen3},
                                                  {Pen3Control, ColumnPen3 + 1},
                                                  {ValueEdit, ColumnValue}};
    for (const auto& [item, column] : places) DGListSetDialItemOnTabField(dialogId, list, column, At(b, item));
}

// A pen edit or control of the selected row: both show the pen, the row takes it.
void PenChanged(int16_t dialogId, Block& b, int16_t edit, int16_t control, bool fromControl, int32_t row) {
    // Whichever side changed supplies the pen, and the other side is set to match. With no row
    // selected, row is 0 or less and only the two items are synced.
    const int32_t pen = DGGetItemValLong(dialogId, At(b, fromControl ? control : edit));
    DGSetItemValLong(dialogId, At(b, fromControl ? edit : control), pen);
    if (row <= 0) return;
    PaintAttrs& r = b.rows[row - 1];
    if (edit == Pen1Edit) r.pen1 = uint16_t(pen);
    if (edit == Pen2Edit) r.pen2 = uint16_t(pen);
    if (edit == Pen3Edit) r.pen3 = uint16_t(pen);
    RefreshRow(dialogId, b, row);
}

// Works in first-layout numbers: `own` undoes the second layout's shift, so item 36 there is
// RowList. Selecting a row loads the editors; a pen item goes to PenChanged even when no row is
// selected; the other editors write into a selected row only.
void RowEdit(int16_t dialogId, int16_t item, Block& b) {
    if (!ListMode(b)) return;
    const int16_t list = At(b, RowList);
    const int32_t row = DGListGetSelected(dialogId, list);
    const int16_t own = b.frame.layout->first ? item : int16_t(item - 1);
    if (own == RowList) {
        if (row > 0) ShowRowEditors(dialogId, b, row);
        return;
    }
    for (const auto& [edit, control] : {std::make_pair(Pen1Edit, Pen1Control), std::make_pair(Pen2Edit, Pen2Control),
                                        std::make_pair(Pen3Edit, Pen3Control)})
        if (own == edit || own == control) return PenChanged(dialogId, b, edit, control, own == control, row);
    if (row <= 0) return;
    PaintAttrs& r = b.rows[row - 1];
    // The value is read through `item` rather than `own`, because the dialog knows only the
    // current layout's numbers.
    if (own == MaterialEditor) r.material = DGGetItemValLong(dialogId, item);
    if (own == FillEditor) r.fill = int16_t(DGGetItemValLong(dialogId, item));
    if (own == ValueEdit) r.value = DGGetItemValDouble(dialogId, item);
    RefreshRow(dialogId, b, row);
}

void Change(int16_t dialogId, int16_t item, Block& b) {
    // The row is updated first, then the frame; Track follows the same order.
    RowEdit(dialogId, item, b);
    Frame::Change(dialogId, item, b.frame);
}

void Track(int16_t dialogId, int16_t item, Block& b) {
    RowEdit(dialogId, item, b);
    Frame::Track(dialogId, item, b.frame);
}

int16_t Click(int16_t dialogId, int16_t item, Block& b) {
    const int16_t list = At(b, RowList);
    if (item == list && ListMode(b)) {
        DGMousePosData mouse = {};
        DGGetMousePosition(dialogId, &mouse);
        // The marker toggles only when the click's horizontal position falls inside the marker
        // field's pixel range, on a selected row that is within the limit.
        const int32_t row = DGListGetSelected(dialogId, list);
        const Column& marker = Columns[ColumnMarker - 1];
        if (row > 0 && mouse.h >= marker.begin && mouse.h <= marker.end && !AboveLimit(b, row)) {
            // 0: never clicked (marked), 1: marked by a click, 2: unmarked.
            const intptr_t state = DGListViewGetItemUserData(dialogId, list, row) == 1 ? 2 : 1;
            DGListViewSetItemUserData(dialogId, list, row, state);
            SetRowIcon(dialogId, b, row, state == 1 ? MarkedIcon : UnmarkedIcon);
            DGListRedrawTabItem(dialogId, list, row, ColumnMarker);
        }
        // In list mode, list clicks return 0 here and never go through ClickWrapped.
        return 0;
    }
    return ClickWrapped<Block, ReadItems>(dialogId, item, b);
}

void Close(int16_t dialogId, int16_t item, Block& b) { CloseWrapped(dialogId, item, b, ReadItems); }

// A cell's rectangle of `width` x `height` in the middle of the cell.
DG::Rect Centred(const DGUserUpdateData& u, int32_t width, int32_t height) {
    // Integer halving: for a cell from 100 to 141 and a width of 16, the left edge is
    // (100+141-16)/2 = 112 and the right edge 128.
    const int32_t left = (u.left + u.right - width) / 2, top = (u.top + u.bottom - height) / 2;
    return DG::Rect{left, top, left + width, top + height};
}

// The owner-drawn cells: the material's colour (black while the host tells none), the fill's sample and the
// pens' colours; a row without a background pen shows an empty cell there.
void DrawRowCell(const DGUserUpdateData& u, const Block& b) {
    // An update for a row outside 1 to the row count draws nothing.
    if (u.listRow < 1 || u.listRow > b.rows.GetCount()) return;
    const PaintAttrs& r = b.rows[u.listRow - 1];
    UserItemDrawing drawing{&u, DrawingKindListView};
    switch (u.listTabField) {
        case 2: {
            DG::Rect rect = Centred(u, 16, 16);
            DrawColourSwatchListCell(drawing, RGBColour{0.0, 0.0, 0.0}, &rect);
            break;
        }
        case 5: {
            const DG::Rect rect = Centred(u, 40, 16);
            DrawAttributeSampleItem(drawing, r.fill, API_FilltypeID, &rect);
            break;
        }
        case 7:
        case 10:
        case 13: {
            // Fields 7, 10 and 13 are the cells just before each pen's edit, and they show pens 1,
            // 2 and 3.
            const int32_t pen = u.listTabField == 7 ? r.pen1 : u.listTabField == 10 ? r.pen2 : r.pen3;
            const DG::Rect rect = Centred(u, 16, 16);
            // A pen of 0 or less draws nothing, which leaves the cell empty.
            if (pen > 0) DrawAttributeSampleItem(drawing, pen, API_PenID, &rect);
            break;
        }
        default: break;
    }
}

void Update(int16_t dialogId, int16_t item, Block& b, DGMessageData data) {
    // Only the list's updates that carry data are drawn here, with the data read as a
    // DGUserUpdateData pointer; everything else goes to the frame.
    if (item == At(b, RowList) && data != 0) {
        DrawRowCell(*reinterpret_cast<const DGUserUpdateData*>(data), b);
        return;
    }
    Frame::Update(dialogId, item, b.frame, data);
}

constexpr ModalDialog<Block>::Handlers Table = {Usable, Init, Click, Change, Close, Track, Update};

}  // namespace

DialogAnswer OpenColouredAreaSettingsDialog(PaintDialogState& state, SettingsMode mode) {
    // The rows are edited on a copy: Cancel, in either layout, hands back the owner's rows untouched.
    QV_List<PaintInfo>* owners = state.areas;
    QV_List<PaintInfo> copy;
    if (owners != nullptr) {
        copy = *owners;
        state.areas = &copy;
    }
    // The markers are kept aside as well, because ReadItems writes them into the state; Cancel
    // puts them back.
    const QV_List<uint8_t> markers = state.markers;
    Block block;
    const DialogAnswer answer = RunWrappedLayouts<First, Second, Table>(block, state, Access, mode, &block.carried);
    const bool ok = answer == DialogAnswer::Confirmed;
    // The owner's pointer is restored whatever the answer; only a confirmed run copies the edited
    // areas into it.
    state.areas = owners;
    if (ok && owners != nullptr) *owners = copy;
    if (!ok) state.markers = markers;
    return answer;
}
