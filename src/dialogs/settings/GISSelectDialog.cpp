/*
 * Lets the user decide how a shapefile's attribute fields reach a GIS object: as a new object
 * built from the ticked fields, as an existing object whose parameters are listed against the
 * fields, or as an existing object whose parameters are each mapped to a field. The block's data
 * holds the fields and the import options. The shared GISParamTable holds the parameters of the
 * object chosen in a pop-up and is refilled whenever that choice changes. ModalDialog routes the
 * host's messages to Init, Click, Change and Close through the Handlers table. Field ticks, field
 * order and mappings are written into the data as they are made; the mode and the chosen object
 * are written only on OK.
 */
#include "dialogs/settings/GISSelectDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/SettingsDialogFrame.hpp"

#include "fileio/GISObjects.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"

#include "DG.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Item ids of the dialog's layout. ShowChoice relies on SortSelected through SelectAll being one
// consecutive run, and that run takes in FieldList too.
enum : int16_t {
    NewRadio = 3,
    SortSelected = 4,
    SortName = 5,
    SortType = 6,
    FieldList = 7,
    SelectAll = 8,
    ExistingRadio = 9,
    ExistingPopup = 10,
    ParamList = 11,
    MappingRadio = 12,
    RealPopup = 13,
    IntegerPopup = 14,
    TextPopup = 15,
    MappingPopup = 16,
    MappingList = 17,
};

constexpr int32_t IconChecked = 32713;
constexpr int32_t IconUnchecked = 32714;
constexpr int32_t IconText = 32698;
constexpr int32_t IconInteger = 32699;
constexpr int32_t IconDecimals = 32700;
constexpr int32_t IconLength = 32701;
constexpr int32_t IconAngle = 32702;
constexpr int32_t IconOther = 32697;

// Icons are loaded by id from the add-on's own resource module.
DG::Icon Icon(int32_t id) { return DG::Icon(ACAPI_GetOwnResModule(), id); }

// Field kinds: 1 is text and 0 is integer; any other value, negative or above 1, shows the
// decimals icon.
int32_t FieldIcon(int16_t kind) { return kind == 1 ? IconText : kind == 0 ? IconInteger : IconDecimals; }
// Length and angle have icons of their own. Any type outside the five known ones gets IconOther,
// which ColourParamRow and the mapping list treat as a type no field can feed.
int32_t ParamIcon(int32_t type) {
    switch (type) {
        case GISParamString: return IconText;
        case GISParamInteger: return IconInteger;
        case GISParamReal: return IconDecimals;
        case GISParamLength: return IconLength;
        case GISParamAngle: return IconAngle;
        default: return IconOther;
    }
}

QV_List<DBFFieldData>& Fields(GISSelectBlock& block) { return block.data->fields; }

// Rows are rebuilt from scratch in the fields' current order, so list row r (counted from 1)
// always shows field r-1. Click, SelectAllFields and SortFieldList depend on that match.
void FillFieldRows(int16_t dialogId, GISSelectBlock& block) {
    DGListDeleteItem(dialogId, FieldList, DG_ALL_ITEMS);
    for (const DBFFieldData& field : Fields(block)) {
        DGListInsertItem(dialogId, FieldList, DG_LIST_BOTTOM);
        // After an insert at the bottom, the count is the new row's index counted from 1.
        const int32_t row = DGListGetItemCount(dialogId, FieldList);
        DGListSetTabItemIcon(dialogId, FieldList, row, 1, Icon(field.selected ? IconChecked : IconUnchecked));
        DGListSetTabItemText(dialogId, FieldList, row, 2, Uni(field.name));
        DGListSetTabItemIcon(dialogId, FieldList, row, 3, Icon(FieldIcon(field.kind)));
    }
}

// Three columns, each given by its begin and end in pixels: the tick icon, the name and the kind
// icon. Click reads column 1's bounds back to tell a tick from a plain row click.
void InitFieldList(int16_t dialogId, GISSelectBlock& block) {
    DGListSetItemHeight(dialogId, FieldList, 21);
    DGListSetTabFieldCount(dialogId, FieldList, 3);
    DGListSetTabFieldData(dialogId, FieldList, 1, 1, 20);
    DGListSetTabFieldData(dialogId, FieldList, 2, 71, 190);
    DGListSetTabFieldData(dialogId, FieldList, 3, 201, 230);
    FillFieldRows(dialogId, block);
}

// A parameter counts as covered when some field has exactly its description as name and a kind
// that FieldFitsParam accepts for its type; a name match alone is not enough.
bool Covered(const SHPParamData& row, const QV_List<DBFFieldData>& fields) {
    for (const DBFFieldData& f : fields)
        if (f.name.Compare(row.description) == 0 && FieldFitsParam(f.kind, row.type)) return true;
    return false;
}

// Rows of a type no field can feed are red in the host's list style 20, the others black in style 4; in the
// parameter list a parameter that a field of the shapefile fills by name is blue.
void ColourParamRow(int16_t dialogId, int16_t list, int32_t n, const SHPParamData& row, bool covered) {
    constexpr int16_t StyleOther = 20, StylePlain = 4;
    const bool other = ParamIcon(row.type) == IconOther;
    // Components run from 0 to 65535, so {65535, 0, 0} is full red. A row of unknown type stays
    // red even when it is covered.
    const DGColorRec colour = other ? DGColorRec{65535, 0, 0} : covered ? DGColorRec{0, 0, 65535} : DGColorRec{0, 0, 0};
    DGListSetItemColor(dialogId, list, n, colour);
    DGListSetItemStyle(dialogId, list, n, other ? StyleOther : StylePlain);
}

// A list of the parameter table's rows, emptied and laid out in columns from `tabs` (begin and end of each): each
// row's description and type icon, coloured as `covered` tells; `more` adds the row's further columns.
template <size_t Columns, typename Covered, typename More>
void FillParamRows(int16_t dialogId, int16_t list, const int32_t (&tabs)[Columns][2], Covered covered, More more) {
    // Deleting the rows and resetting the columns first lets the same list be refilled after each
    // change of object without rows or columns piling up.
    DGListDeleteItem(dialogId, list, DG_ALL_ITEMS);
    DGListSetItemHeight(dialogId, list, 21);
    DGListSetTabFieldCount(dialogId, list, int16_t(Columns));
    for (size_t k = 0; k < Columns; ++k) DGListSetTabFieldData(dialogId, list, int16_t(k + 1), tabs[k][0], tabs[k][1]);
    // There is one row per entry of GISParamTable, in table order, so row n is entry n-1;
    // EditMappingRow and MapField rely on that.
    for (const SHPParamData& row : GISParamTable) {
        DGListInsertItem(dialogId, list, DG_LIST_BOTTOM);
        const int32_t n = DGListGetItemCount(dialogId, list);
        DGListSetTabItemText(dialogId, list, n, 1, Uni(row.description));
        DGListSetTabItemIcon(dialogId, list, n, 2, Icon(ParamIcon(row.type)));
        ColourParamRow(dialogId, list, n, row, covered(row));
        more(n, row);
    }
}

// Only the parameter list shows coverage: its rows turn blue when a field of the shapefile would
// fill them.
void FillParamList(int16_t dialogId, GISSelectBlock& block) {
    const int32_t tabs[2][2] = {{5, 240}, {241, 280}};
    FillParamRows(
        dialogId, ParamList, tabs, [&](const SHPParamData& row) { return Covered(row, Fields(block)); },
        [](int32_t, const SHPParamData&) {});
}

// The mapping list never marks rows blue. Its third column shows the mapped field, or "----" when
// none is set, and it stays empty for rows of unknown type.
void FillMappingList(int16_t dialogId) {
    const int32_t tabs[3][2] = {{5, 220}, {221, 260}, {261, 410}};
    FillParamRows(
        dialogId, MappingList, tabs, [](const SHPParamData&) { return false; },
        [&](int32_t n, const SHPParamData& row) {
            if (ParamIcon(row.type) != IconOther)
                DGListSetTabItemText(dialogId, MappingList, n, 3,
                                     row.field.IsEmpty() ? GS::UniString("----") : Uni(row.field));
        });
}

void FillForObject(int16_t dialogId, GISSelectBlock& block, int16_t popup) {
    // Pop-up entries count from 1 and follow allObjects in order, so entry 3 is allObjects[2];
    // with nothing selected the index is -1.
    const int32_t chosen = DGPopUpGetSelected(dialogId, popup) - 1;
    const QV_List<QV_String>& all = block.data->options.allObjects;
    // Any index outside allObjects empties the parameter table instead of leaving the previous
    // object's parameters in it.
    if (chosen >= 0 && chosen < all.GetCount())
        FillGISParamTable(all[chosen]);
    else
        GISParamTable.Clear();
}

// Selections in all three lists are cleared first. Each mode then enables only its own controls:
// the sort buttons, field list and select-all box for a new object, the existing-object pop-up and
// parameter list for the second mode, and the mapping pop-up and list for the third.
void ShowChoice(int16_t dialogId, int16_t radio) {
    for (int16_t item : {ParamList, FieldList, MappingList}) DGListDeselectItem(dialogId, item, 0);
    for (int16_t item = SortSelected; item <= SelectAll; ++item) DGSetItemEnable(dialogId, item, radio == NewRadio);
    for (int16_t item : {ExistingPopup, ParamList}) DGSetItemEnable(dialogId, item, radio == ExistingRadio);
    for (int16_t item : {MappingPopup, MappingList}) DGSetItemEnable(dialogId, item, radio == MappingRadio);
}

// Mode 1 ticked first, mode 2 by name, mode 3 text, integer, decimals; each group keeps its order.
void SortFieldList(int16_t dialogId, GISSelectBlock& block, int mode) {
    // Sorting goes through a std::vector copy so that std::stable_sort can be used. The result is
    // written back over the same count of entries and the rows are redrawn.
    QV_List<DBFFieldData>& fields = Fields(block);
    std::vector<DBFFieldData> copy(fields.begin(), fields.end());
    // Mode 3 ranks text 0, integer 1 and anything else 2. Example for mode 1: fields A unticked, B
    // ticked, C ticked become B, C, A, with B still before C because the sort is stable.
    auto rank = [mode](const DBFFieldData& f) {
        if (mode == 1) return f.selected ? 0 : 1;
        if (mode == 3) return f.kind == 1 ? 0 : f.kind == 0 ? 1 : 2;
        return 0;
    };
    std::stable_sort(copy.begin(), copy.end(), [&](const DBFFieldData& a, const DBFFieldData& b) {
        // Mode 2 orders by the names' Compare alone; equal names keep their earlier order.
        if (mode == 2) return a.name.Compare(b.name) < 0;
        return rank(a) < rank(b);
    });
    for (int32_t i = 0; i < fields.GetCount(); ++i) fields[i] = copy[size_t(i)];
    FillFieldRows(dialogId, block);
}

void SelectAllFields(int16_t dialogId, GISSelectBlock& block) {
    // The box is cleared at once, so it acts as a one-shot action and ticking it later fires it
    // again.
    DGSetCheckBoxState(dialogId, SelectAll, false);
    QV_List<DBFFieldData>& fields = Fields(block);
    for (int32_t i = 0; i < fields.GetCount(); ++i) {
        fields[i].selected = 1;
        // The row is i+1 because list rows count from 1 and row i+1 shows field i.
        DGListSetTabItemIcon(dialogId, FieldList, i + 1, 1, Icon(IconChecked));
    }
}

// The mapping pop-up of the selected row's type over its third column, showing the row's field.
void EditMappingRow(int16_t dialogId) {
    // With no selected row, row - 1 yields no parameter and the function returns.
    const int32_t row = DGListGetSelected(dialogId, MappingList);
    const SHPParamData* param = GISParamTable.Get(row - 1);
    if (param == nullptr) return;
    const int32_t icon = ParamIcon(param->type);
    // Only text, integer and decimal parameters get a pop-up. Length, angle and others get 0,
    // which leaves no pop-up on the column.
    const int16_t popup = icon == IconText ? TextPopup
        : icon == IconInteger              ? IntegerPopup
        : icon == IconDecimals             ? RealPopup
                                           : 0;
    DGListSetDialItemOnTabField(dialogId, MappingList, 3, popup);
    if (popup == 0) return;
    // The count is capped at INT16_MAX because pop-up entries are addressed as int16_t.
    const int32_t entries = std::min<int32_t>(DGPopUpGetItemCount(dialogId, popup), INT16_MAX);
    // The entry whose text equals the row's field, or "----" when the field is empty, is selected,
    // so the pop-up opens on the current mapping.
    for (int32_t i = 1; i <= entries; ++i)
        if (FromUni(DGPopUpGetItemText(dialogId, popup, int16_t(i)))
                .Compare(param->field.IsEmpty() ? QV_String("----") : param->field) == 0)
            DGPopUpSelectItem(dialogId, popup, int16_t(i));
}

void MapField(int16_t dialogId, int16_t popup) {
    const int32_t row = DGListGetSelected(dialogId, MappingList);
    SHPParamData* param = GISParamTable.Get(row - 1);
    if (param == nullptr) return;
    // The row's field takes the text of the chosen pop-up entry. "----" stands for no field and is
    // stored as an empty string, while the list cell keeps showing "----".
    const GS::UniString text = DGPopUpGetItemText(dialogId, popup, DGPopUpGetSelected(dialogId, popup));
    param->field = FromUni(text);
    if (param->field.Compare(QV_String("----")) == 0) param->field = QV_String();
    DGListSetTabItemText(dialogId, MappingList, row, 3, text);
}

// The dialog id is kept in the block while the dialog is open; Close resets it to 0.
void Init(int16_t dialogId, GISSelectBlock& block) {
    block.dialogId = dialogId;
    GISImportOptions& o = block.data->options;
    DGSetDialogTitle(dialogId, Text(TitleTableBase, 28));
    const SettingsLabel labels[] = {{1, CommonTableBase, CommonOK},       {2, CommonTableBase, CommonCancel},
                                    {NewRadio, GeneralTableBase, 188},    {SortSelected, GeneralTableBase, 184},
                                    {SortName, GeneralTableBase, 185},    {SortType, GeneralTableBase, 186},
                                    {SelectAll, GeneralTableBase, 187},   {ExistingRadio, GeneralTableBase, 189},
                                    {MappingRadio, GeneralTableBase, 190}};
    SetSettingsLabels(dialogId, labels);
    // The three type pop-ups are hidden as items; EditMappingRow places one at a time over the
    // mapping list's third column.
    for (int16_t item : {RealPopup, IntegerPopup, TextPopup}) DGHideItem(dialogId, item);
    // objectMode 1 selects a new object and 2 an existing one; any other value selects the mapping
    // mode.
    const int16_t radio = o.objectMode == 1 ? NewRadio : o.objectMode == 2 ? ExistingRadio : MappingRadio;
    DGSelectRadio(dialogId, radio);
    // The parameter table starts with the first object's parameters, or empty when there are no
    // objects.
    if (o.allObjects.IsEmpty())
        GISParamTable.Clear();
    else
        FillGISParamTable(o.allObjects[0]);
    // Both object pop-ups list every object name in allObjects order, which FillForObject and
    // Close rely on when they turn an entry into an index.
    for (int16_t popup : {ExistingPopup, MappingPopup}) {
        DGPopUpDeleteItem(dialogId, popup, DG_ALL_ITEMS);
        for (const QV_String& name : o.allObjects) {
            DGPopUpInsertItem(dialogId, popup, DG_POPUP_BOTTOM);
            DGPopUpSetItemText(dialogId, popup, DGPopUpGetItemCount(dialogId, popup), Uni(name));
        }
    }
    // Each type pop-up starts with "----" as entry 1, the choice that clears a mapping.
    for (int16_t popup : {RealPopup, IntegerPopup, TextPopup}) {
        DGPopUpDeleteItem(dialogId, popup, DG_ALL_ITEMS);
        DGPopUpInsertItem(dialogId, popup, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, popup, 1, GS::UniString("----"));
    }
    // Each field goes to the pop-up of its kind: negative kinds to decimals, 0 to integers and 1
    // to text. Other kinds are offered in no pop-up.
    for (const DBFFieldData& field : Fields(block)) {
        const int16_t popup = field.kind < 0 ? RealPopup
            : field.kind == 0                ? IntegerPopup
            : field.kind == 1                ? TextPopup
                                             : 0;
        if (popup == 0) continue;
        DGPopUpInsertItem(dialogId, popup, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, popup, DGPopUpGetItemCount(dialogId, popup), Uni(field.name));
    }
    InitFieldList(dialogId, block);
    FillParamList(dialogId, block);
    FillMappingList(dialogId);
    ShowChoice(dialogId, radio);
    SizeFromLayoutFile(dialogId, GISSelectDialogId);
}

int16_t Click(int16_t dialogId, int16_t item, GISSelectBlock& block) {
    switch (item) {
        case 1: {
            // An existing object must be there to be chosen: no index -1 leaves the dialog.
            const int16_t checked = DGGetCheckedRadio(dialogId, 1);
            const int16_t popup = checked == ExistingRadio ? ExistingPopup : checked == MappingRadio ? MappingPopup : 0;
            // Returning 1 closes the dialog with OK and 0 keeps it open. It stays open when the
            // existing or mapping mode has no object selected in its pop-up.
            return popup == 0 || DGPopUpGetSelected(dialogId, popup) >= 1 ? 1 : 0;
        }
        case 2: return 2;
        case SortSelected: SortFieldList(dialogId, block, 1); return 0;
        case SortName: SortFieldList(dialogId, block, 2); return 0;
        case SortType: SortFieldList(dialogId, block, 3); return 0;
        case SelectAll: SelectAllFields(dialogId, block); return 0;
        case NewRadio:
        case ExistingRadio:
        case MappingRadio: ShowChoice(dialogId, item); return 0;
        // A click toggles a field only when it lands inside column 1, the tick icon. Clicks on the
        // name or kind column, or on no row, change nothing.
        case FieldList: {
            const int32_t row = DGListGetSelected(dialogId, FieldList);
            DBFFieldData* field = Fields(block).Get(row - 1);
            DGMousePosData mouse = {};
            DGGetMousePosition(dialogId, &mouse);
            int32_t begin = 0, end = 0;
            if (field == nullptr || !DGListGetTabFieldData(dialogId, FieldList, 1, &begin, &end) || mouse.h < begin ||
                mouse.h > end)
                return 0;
            // The field's flag, which its icon shows, turns (an icon the host could not draw decides nothing).
            const bool wasOn = field->selected != 0;
            field->selected = wasOn ? 0 : 1;
            DGListSetTabItemIcon(dialogId, FieldList, row, 1, Icon(wasOn ? IconUnchecked : IconChecked));
            // Deselecting keeps a tick click from leaving the row highlighted, and redrawing
            // column 1 shows the new icon at once.
            DGListDeselectItem(dialogId, FieldList, row);
            DGListRedrawTabItem(dialogId, FieldList, row, 1);
            return 0;
        }
        default: return 0;
    }
}

// Radios are acted on only when the item is now the checked one, so a button being switched off
// does nothing.
void Change(int16_t dialogId, int16_t item, GISSelectBlock& block) {
    switch (item) {
        case SelectAll:
            if (DGGetCheckBoxState(dialogId, SelectAll)) SelectAllFields(dialogId, block);
            break;
        case NewRadio:
        case ExistingRadio:
        case MappingRadio:
            if (DGGetCheckedRadio(dialogId, 1) == item) ShowChoice(dialogId, item);
            break;
        // The parameter table is refilled before the list, because the lists are drawn from
        // GISParamTable.
        case ExistingPopup:
            FillForObject(dialogId, block, ExistingPopup);
            FillParamList(dialogId, block);
            break;
        case MappingPopup:
            FillForObject(dialogId, block, MappingPopup);
            FillMappingList(dialogId);
            break;
        case MappingList: EditMappingRow(dialogId); break;
        case RealPopup:
        case IntegerPopup:
        case TextPopup: MapField(dialogId, item); break;
        default: break;
    }
}

// Only OK writes the mode and the object: a new object stores 0, and the other modes store the
// selected pop-up entry counted from 0. Ticks and mappings made before a cancel stay in the data.
void Close(int16_t dialogId, int16_t item, GISSelectBlock& block) {
    if (item == 1) {
        GISImportOptions& o = block.data->options;
        const int16_t checked = DGGetCheckedRadio(dialogId, 1);
        if (checked == NewRadio) {
            o.objectMode = 1;
            o.chosenObject = 0;
        } else if (checked == ExistingRadio) {
            o.objectMode = 2;
            o.chosenObject = DGPopUpGetSelected(dialogId, ExistingPopup) - 1;
        } else {
            o.objectMode = 3;
            o.chosenObject = DGPopUpGetSelected(dialogId, MappingPopup) - 1;
        }
    }
    block.dialogId = 0;
}

// The dialog needs the import data that OpenGisObjectSelectionDialog attaches to the block.
bool Usable(const GISSelectBlock& block) { return block.data != nullptr; }

using SelectDialog = ModalDialog<GISSelectBlock>;
const SelectDialog::Handlers Handlers = {Usable, Init, Click, Change, Close, nullptr, nullptr};

}  // namespace

// Returns true only when the dialog closed with item 1, OK.
bool OpenGisObjectSelectionDialog(GISSelectBlock& block, ShapeImportData& data) {
    block.data = &data;
    block.dialogId = 0;
    return SelectDialog::Run(GISSelectDialogId, GISSelectCallback, block) == 1;
}

int16_t GISSelectCallback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData, intptr_t messageData) {
    return SelectDialog::Dispatch(GISSelectDialogId, Handlers, message, dialogId, item, userData, messageData);
}
