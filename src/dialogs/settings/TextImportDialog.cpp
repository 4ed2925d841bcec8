/*
 * Runs the text-file import options dialog in either of two layouts, one choosing by pop-ups and
 * one by radio buttons, both editing the same TextFileCls reader. Each layout's item IDs are
 * gathered in a TextItems record, and ItemsOf picks it by dialog ID, so the same handlers serve
 * both layouts. Init loads the reader's values into the items and fills the raw and parsed
 * previews. Change mostly just refreshes the parsed preview from the items as shown; only the unit
 * code and, in spaces mode, the minimum blank count reach the reader before Store writes every
 * item on OK or on the layout button. AskTextImportOptions alternates the layouts through
 * RunDialogLayouts and carries the saved dialog position across each switch.
 */
#include "dialogs/settings/TextImportDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/AscImportDialog.hpp"
#include "dialogs/settings/ColumnImportItems.hpp"
#include "dialogs/settings/FiveDigitCodeItem.hpp"
#include "dialogs/settings/ReaderOptionItems.hpp"
#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "dialogs/settings/TextImportPreview.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/DialogLayouts.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/ToolLayerCheck.hpp"

#include "DG.hpp"
#include "TE.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Both layouts use items 1 and 2 for OK and Cancel; Click and Close compare against these.
enum : int16_t { ItemOK = 1, ItemCancel = 2 };

// The items of one layout; the first chooses by pop-ups, the second by radio buttons.
struct TextItems {
    // The layout's resource ID, which ItemsOf compares against.
    int16_t dialogId;
    // True for the radio-button layout; the Selected* helpers, Init and Change read radio groups
    // instead of pop-ups when it is set.
    bool twin;
    // Item IDs within the layout; a zero marks an item the layout does not have.
    int16_t raw, data, skip, swap, unit, layout, decimal, delimiter, blanks, other, filter;
    int16_t overwrite, codeLabel, codeText, code, pen, penControl, layer, layoutButton;
};

// The options' items as the reader's table names them (the second layout's radio groups are its own).
using Opt = TextFileCls::Option;
// The option items come from the reader's option table per layout rather than fixed numbers, so
// both records stay in step with that table.
constexpr int16_t In1(int16_t id) { return ReaderOptionItem<TextFileCls>(TextImportDialogId, id); }
constexpr int16_t In2(int16_t id) { return ReaderOptionItem<TextFileCls>(TextImportTwinDialogId, id); }
// clang-format off
const TextItems First = {TextImportDialogId, false, 4, 6, In1(Opt::skipFirstRow), In1(Opt::swapXY),
    In1(Opt::unitCode), In1(Opt::layout), In1(Opt::decimalSeparator), In1(Opt::delimiterMode), In1(Opt::minBlanks),
    In1(Opt::delimiterChar), In1(Opt::tolerance), In1(Opt::overwriteCode), 27, 28, 29, 31, 32, 34, 35};
// Here layout, decimal and delimiter are zero because those choices are radio groups 1, 2 and 3;
// every use of these fields first checks twin.
const TextItems Twin = {TextImportTwinDialogId, true, 40, 7, In2(Opt::skipFirstRow), In2(Opt::swapXY),
    In2(Opt::unitCode), 0, 0, 0, In2(Opt::minBlanks), In2(Opt::delimiterChar), In2(Opt::tolerance),
    In2(Opt::overwriteCode), 31, 32, 33, 35, 36, 38, 48};
// clang-format on

// Layout radios of the second layout and the layout each stands for.
const std::pair<int16_t, int32_t> LayoutRadios[] = {{10, 3}, {11, 1}, {12, 2}, {44, 4}, {45, 5}, {46, 6}, {47, 7}};
// Delimiter radios and their modes.
const std::pair<int16_t, int32_t> DelimiterRadios[] = {{19, 1}, {20, 2}, {21, 3}, {23, 4}};

// Any dialog ID other than the second layout's gets the first layout's items.
const TextItems& ItemsOf(int16_t dialogId) { return dialogId == Twin.dialogId ? Twin : First; }

// Registers the item as a host user control of the given type; Init does this for the pen control
// and the layer item.
void BindControl(int16_t dialogId, int16_t item, uint32_t type) {
    API_UserControlBinding binding = {type, dialogId, item};
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
}

// Rebuilds the pop-up from text-table indices in order, a zero inserting a separator instead, so
// {219, 220, 221, 0, 222, 223} gives five texts with a separator after the third. Each text goes
// to the entry just appended, whose index is the current count.
void FillPopUp(int16_t dialogId, int16_t item, std::initializer_list<int32_t> texts) {
    DGPopUpDeleteItem(dialogId, item, DG_ALL_ITEMS);
    for (int32_t index : texts) {
        if (index == 0) {
            DGPopUpInsertSeparator(dialogId, item, DG_POPUP_BOTTOM);
            continue;
        }
        DGPopUpInsertItem(dialogId, item, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, item, DGPopUpGetItemCount(dialogId, item), Text(GeneralTableBase, index));
    }
}

// In the first layout the pop-up index is the mode itself, as Init selects it by delimiterMode; in
// the second, radio group 3's checked item is looked up in DelimiterRadios, e.g. item 21 gives
// mode 3, and no match falls back to DelimiterOther.
int32_t SelectedDelimiter(int16_t dialogId, const TextItems& it) {
    if (!it.twin) return DGPopUpGetSelected(dialogId, it.delimiter);
    const int16_t checked = DGGetCheckedRadio(dialogId, 3);
    for (const auto& [item, mode] : DelimiterRadios)
        if (item == checked) return mode;
    return DelimiterOther;
}

// The first layout's pop-up order is not the layout numbering, so LayoutFromFormatEntry converts
// it; in the second, e.g. radio 44 gives layout 4, and with no match the result is 3, the layout
// of the first radio.
int32_t SelectedLayout(int16_t dialogId, const TextItems& it) {
    if (!it.twin) return LayoutFromFormatEntry(DGPopUpGetSelected(dialogId, it.layout));
    const int16_t checked = DGGetCheckedRadio(dialogId, 1);
    for (const auto& [item, layout] : LayoutRadios)
        if (item == checked) return layout;
    return 3;
}

// Separator 1 for the first pop-up entry or radio 15; any other state, including no selection,
// gives 2.
int32_t SelectedDecimal(int16_t dialogId, const TextItems& it) {
    if (!it.twin) return DGPopUpGetSelected(dialogId, it.decimal) == 1 ? 1 : 2;
    return DGGetCheckedRadio(dialogId, 2) == 15 ? 1 : 2;
}

// Only the first byte of the typed text in the system encoding is kept; empty text gives 0, which
// FillDataPreview takes as no delimiter.
char OtherCharacter(int16_t dialogId, const TextItems& it) {
    const std::string utf8 = DGGetItemText(dialogId, it.other).ToUtf8();
    const std::string text = QV_String(utf8.c_str(), Encoding_UTF8).ToStdString(Encoding_System);
    return text.empty() ? 0 : text[0];
}

// With fromReader the reader's stored mode and character are used; otherwise both come from the
// items as currently shown, so the preview follows edits before OK. Semicolon and Other supply
// their own character and every other mode uses a tab.
void FillDataPreview(int16_t dialogId, const TextItems& it, TextFileCls& r, const std::vector<QV_String>& lines,
                     bool fromReader) {
    int32_t mode = r.delimiterMode;
    char delimiter = r.delimiterChar;
    if (!fromReader) {
        mode = SelectedDelimiter(dialogId, it);
        delimiter = mode == DelimiterSemicolon ? ';' : mode == DelimiterOther ? OtherCharacter(dialogId, it) : '\t';
        // This writes the count into the reader itself, ahead of Store.
        if (mode == DelimiterSpaces) r.minBlanks = DGGetItemValLong(dialogId, it.blanks);
    }
    std::vector<QV_String> rows;
    bool delimited = false;
    for (const QV_String& line : lines) {
        std::string text = line.ToStdString(Encoding_System);
        if (mode == DelimiterSpaces) text = ConvertSpaceRuns(text, r.minBlanks);
        // A single line containing the delimiter is enough to switch the whole list to the
        // five-column form.
        delimited = delimited || (delimiter != 0 && text.find(delimiter) != std::string::npos);
        rows.push_back(QV_String(text.c_str(), Encoding_System));
    }
    const int16_t list = it.data;
    // Drawing is suspended while all rows are replaced and re-enabled at the end.
    DGListDisableDraw(dialogId, list);
    DGListDeleteItem(dialogId, list, DG_ALL_ITEMS);
    // Without any delimiter, one field 30 pixels narrower than the list shows each line whole.
    if (!delimited) {
        DGListSetTabFieldCount(dialogId, list, 1);
        DGListSetTabFieldData(dialogId, list, 1, 0, DGGetItemWidth(dialogId, list) - 30);
    } else {
        // The reader's own conversion, with the layout and the axes as the dialog shows them.
        const FieldConversion convert =
            MakeFieldConversion(SelectedLayout(dialogId, it), DGGetCheckBoxState(dialogId, it.swap), r.unitCode);
        for (QV_String& row : rows) row = FormatPreviewRow(convert, delimiter, row);
        DGListSetTabFieldCount(dialogId, list, 5);
        // Five fields of 80 pixels side by side, e.g. field 2 spans 81 to 160.
        for (int16_t k = 0; k < 5; ++k) DGListSetTabFieldData(dialogId, list, k + 1, 1 + 80 * k, 80 * (k + 1), 0, 4096);
    }
    for (const QV_String& row : rows) {
        DGListInsertItem(dialogId, list, DG_LIST_BOTTOM);
        // Each row is appended at the bottom, so its index is the new item count.
        DGListSetItemText(dialogId, list, DGListGetItemCount(dialogId, list), Uni(row));
    }
    DGListEnableDraw(dialogId, list);
}

void FillPreviews(int16_t dialogId, const TextItems& it, TextFileCls& r, bool fromReader, bool withRaw) {
    // The lines are read again on every refresh, skipping the first row when that box is ticked.
    // Only Init passes withRaw, so later changes leave the raw text as first shown.
    const std::vector<QV_String> lines = ReadPreviewLines(r, DGGetCheckBoxState(dialogId, it.skip));
    if (withRaw) DGRichEditSetText(dialogId, it.raw, Uni(RawPreviewText(lines)));
    FillDataPreview(dialogId, it, r, lines, fromReader);
}

// Passed as the first handler; every other handler dereferences block.reader.
bool HasReader(const TextImportBlock& block) { return block.reader != nullptr; }

void SetLabels(int16_t dialogId, std::initializer_list<std::pair<int16_t, int32_t>> labels) {
    for (const auto& [item, index] : labels) DGSetItemText(dialogId, item, Text(GeneralTableBase, index));
}

void EnableCodeItems(int16_t dialogId, const TextItems& it, bool on) {
    for (int16_t item : {it.codeLabel, it.codeText, it.code}) DGSetItemEnable(dialogId, item, on);
}

void Init(int16_t dialogId, TextImportBlock& block) {
    const TextItems& it = ItemsOf(dialogId);
    TextFileCls& r = *block.reader;
    // Set while the dialog is open; Close resets it to 0.
    block.head.dialogId = uint16_t(dialogId);
    if (it.twin) SetLanguageImage(dialogId, 5);
    DGSetDialogTitle(dialogId, Text(TitleTableBase, 1));
    DGSetItemText(dialogId, ItemOK, Text(CommonTableBase, 64));
    DGSetItemText(dialogId, ItemCancel, Text(CommonTableBase, 5));
    if (!it.twin)
        SetLabels(dialogId,
                  {{3, 5},
                   {5, 208},
                   {7, 6},
                   {9, 20},
                   {10, 11},
                   {11, 218},
                   {13, 7},
                   {15, 12},
                   {17, 15},
                   {21, 21},
                   {23, 25},
                   {26, 23},
                   {27, 24}});
    else
        SetLabels(dialogId,
                  {{6, 208},  {8, 6},   {9, 7},   {10, 10}, {11, 8},  {12, 9},  {44, 204}, {45, 205}, {46, 206},
                   {47, 209}, {13, 11}, {14, 12}, {15, 13}, {16, 14}, {18, 15}, {19, 16},  {20, 17},  {21, 18},
                   {23, 19},  {25, 20}, {26, 21}, {28, 25}, {30, 23}, {31, 24}, {39, 5},   {42, 218}});
    BindControl(dialogId, it.penControl, APIUserControl_Pen);
    BindControl(dialogId, it.layer, APIUserControl_Layer);
    DGRichEditSetFont(dialogId, it.raw, TE::Font(TE::FontFamily(GS::UniString("Courier New")), 12));
    DGListSetItemHeight(dialogId, it.data, 15);
    FillPopUp(dialogId, it.unit, {219, 220, 221, 0, 222, 223});
    // Both N and the other character hold the reader's values, so a refresh never takes an item never set.
    const char other[2] = {r.delimiterMode == DelimiterOther ? r.delimiterChar : char(0), 0};
    DGSetItemText(dialogId, it.other, Uni(QV_String(other, Encoding_System)));
    if (!it.twin) {
        FillPopUp(dialogId, it.layout, {10, 8, 9, 204, 205, 206, 209});
        // A layout outside 1 to 7 leaves the pop-up's default selection; the delimiter below is
        // treated the same way.
        if (r.layout >= 1 && r.layout <= 7) DGPopUpSelectItem(dialogId, it.layout, FormatEntryFromLayout(r.layout));
        FillPopUp(dialogId, it.decimal, {13, 14});
        FillPopUp(dialogId, it.delimiter, {16, 17, 18, 19});
        if (r.delimiterMode >= DelimiterTab && r.delimiterMode <= DelimiterOther)
            DGPopUpSelectItem(dialogId, it.delimiter, r.delimiterMode);
        // The first layout hides the blank count and the other character unless their mode is
        // chosen; the second only disables them.
        DGSetItemVisible(dialogId, it.blanks, r.delimiterMode == DelimiterSpaces);
        DGSetItemVisible(dialogId, it.other, r.delimiterMode == DelimiterOther);
    } else {
        for (const auto& [item, layout] : LayoutRadios)
            if (layout == r.layout) DGSelectRadio(dialogId, item);
        if (r.decimalSeparator == 1 || r.decimalSeparator == 2)
            DGSelectRadio(dialogId, r.decimalSeparator == 1 ? 15 : 16);
        for (const auto& [item, mode] : DelimiterRadios)
            if (mode == r.delimiterMode) DGSelectRadio(dialogId, item);
        DGSetItemEnable(dialogId, it.blanks, r.delimiterMode == DelimiterSpaces);
        DGSetItemEnable(dialogId, it.other, r.delimiterMode == DelimiterOther);
    }
    ShowReaderOptions(dialogId, r);
    DGSetItemText(dialogId, it.codeText, Uni(r.options.code));
    DGSetItemValLong(dialogId, it.pen, r.options.pen);
    DGSetItemValLong(dialogId, it.penControl, r.options.pen);
    DGSetItemValLong(dialogId, it.layer, r.options.layer);
    PointCodeRecord code;
    code.description = r.options.code;
    // A negative code number is shown as 0.
    code.code = uint32_t(r.options.codeNumber < 0 ? 0 : r.options.codeNumber);
    FiveDigitCodeItem(dialogId, it.code, 0, FiveDigitShow, code);
    // The code items are usable only while overwriting the code is on; Change keeps this in step
    // with the check box.
    EnableCodeItems(dialogId, it, r.overwriteCode != 0);
    FillPreviews(dialogId, it, r, true, true);
    // The dialog is sized from its layout file first, then moved to the saved position; (0, 0)
    // counts as no saved position.
    SizeFromLayoutFile(dialogId, it.dialogId);
    if (block.head.savedX != 0 || block.head.savedY != 0)
        DGSetDialogClientPosition(dialogId, block.head.savedX, block.head.savedY);
    DGSetFocus(dialogId, -1);
}

void Change(int16_t dialogId, int16_t item, TextImportBlock& block) {
    const TextItems& it = ItemsOf(dialogId);
    TextFileCls& r = *block.reader;
    PointCodeRecord code;
    // In the second layout the layout and delimiter choices arrive as single radio items, so the
    // item is tested against the tables.
    const bool layoutRadio = it.twin &&
        std::any_of(std::begin(LayoutRadios), std::end(LayoutRadios),
                    [&](const auto& radio) { return radio.first == item; });
    const bool delimiterRadio = it.twin &&
        std::any_of(std::begin(DelimiterRadios), std::end(DelimiterRadios),
                    [&](const auto& radio) { return radio.first == item; });
    if (item == it.skip || (item == it.layout && !it.twin) || layoutRadio || item == it.blanks || item == it.other) {
        FillPreviews(dialogId, it, r, false, false);
    } else if (item == it.swap) {
        FillPreviews(dialogId, it, r, false, false);
        DGSetFocus(dialogId, -1);
    } else if (item == it.unit) {
        // The unit is stored before the refresh because the preview's conversion reads r.unitCode.
        StoreReaderOptions(dialogId, r, Opt::unitCode);
        FillPreviews(dialogId, it, r, false, false);
    } else if ((item == it.delimiter && !it.twin) || delimiterRadio) {
        const int32_t mode = SelectedDelimiter(dialogId, it);
        if (!it.twin) {
            DGSetItemVisible(dialogId, it.blanks, mode == DelimiterSpaces);
            DGSetItemVisible(dialogId, it.other, mode == DelimiterOther);
        } else {
            DGSetItemEnable(dialogId, it.blanks, mode == DelimiterSpaces);
            DGSetItemEnable(dialogId, it.other, mode == DelimiterOther);
        }
        FillPreviews(dialogId, it, r, false, false);
    } else if (item == it.overwrite) {
        EnableCodeItems(dialogId, it, DGGetCheckBoxState(dialogId, it.overwrite));
    } else if (item == it.code) {
        FiveDigitCodeItem(dialogId, it.code, 0, FiveDigitFilter, code);
    } else if (item == it.pen) {
        // The pen number and the pen control mirror each other: here the field is copied to the
        // control, and Track copies the other way.
        DGSetItemValLong(dialogId, it.penControl, DGGetItemValLong(dialogId, it.pen));
    }
}

void Track(int16_t dialogId, int16_t item, TextImportBlock&) {
    const TextItems& it = ItemsOf(dialogId);
    if (item == it.penControl) DGSetItemValLong(dialogId, it.pen, DGGetItemValLong(dialogId, it.penControl));
}

// Every item into the reader, as OK and the layout button store them.
void Store(int16_t dialogId, const TextItems& it, TextFileCls& r) {
    StoreReaderOptions(dialogId, r);
    r.layout = SelectedLayout(dialogId, it);
    r.decimalSeparator = SelectedDecimal(dialogId, it);
    const int32_t delimiter = SelectedDelimiter(dialogId, it);
    // Tab, semicolon and spaces need no stored character, so 0 is passed; any other mode takes the
    // typed character.
    const char other = delimiter == DelimiterTab || delimiter == DelimiterSemicolon || delimiter == DelimiterSpaces
        ? 0
        : OtherCharacter(dialogId, it);
    StoreColumnImportItems(dialogId, {it.layer, it.pen, it.code, it.codeText}, delimiter, other, r);
}

int16_t Click(int16_t dialogId, int16_t item, TextImportBlock& block) {
    const TextItems& it = ItemsOf(dialogId);
    // OK closes only when CheckToolLayer accepts the chosen layer; returning 0 keeps the dialog
    // open.
    if (item == ItemOK) return CheckToolLayer(int16_t(DGGetItemValLong(dialogId, it.layer))) ? ItemOK : 0;
    if (item == ItemCancel) {
        // Clearing the flag makes the runner treat this close as a plain cancel.
        block.head.layoutSwitch = 0;
        return ItemCancel;
    }
    // A click in the data list only drops the selection and clears focus.
    if (item == it.data) {
        DGListDeselectItem(dialogId, it.data, DGListGetSelected(dialogId, it.data));
        DGRedrawItem(dialogId, it.data);
        DGSetFocus(dialogId, -1);
    }
    // The layout button stores everything and the position here, then closes as Cancel so Close
    // does not store a second time; the set layoutSwitch tells AskTextImportOptions to open the
    // other layout.
    if (item == it.layoutButton) {
        Store(dialogId, it, *block.reader);
        SaveDialogPosition(dialogId, block.head);
        block.head.layoutSwitch = 1;
        return ItemCancel;
    }
    return 0;
}

void Close(int16_t dialogId, int16_t item, TextImportBlock& block) {
    block.head.dialogId = 0;
    // Only OK stores here; the layout button has already stored in Click.
    if (item == ItemOK) Store(dialogId, ItemsOf(dialogId), *block.reader);
}

void Update(int16_t dialogId, int16_t item, TextImportBlock&, DGMessageData update) {
    // Item 3 of the second layout gets the settings picture drawn on each update.
    if (dialogId == Twin.dialogId && item == 3) DrawSettingsPicture(update);
}

using TextDialog = ModalDialog<TextImportBlock>;
const TextDialog::Handlers Handlers = {HasReader, Init, Click, Change, Close, Track, Update};

}  // namespace

// Returns true only when one of the layouts closes with OK. Layout 1 is the radio-button layout.
// Both blocks live across every switch, and each pass points its block at the same reader, so
// edits stored before a switch appear in the other layout. On a switch the flag is cleared and the
// saved position is copied to the other block, which Init then uses to place that dialog.
bool AskTextImportOptions(TextFileCls& reader) {
    // The two layouts take turns while the user switches; the position goes along.
    TextImportBlock first, twin;
    return RunDialogLayouts([&](int32_t layout, bool) {
               const bool inTwin = layout == 1;
               TextImportBlock& block = inTwin ? twin : first;
               block.reader = &reader;
               const DGDialCallBack callback = inTwin ? TextDialog::ResourceCallback<TextImportTwinDialogId, Handlers>
                                                      : TextDialog::ResourceCallback<TextImportDialogId, Handlers>;
               if (TextDialog::Run(inTwin ? TextImportTwinDialogId : TextImportDialogId, callback, block) == ItemOK)
                   return LayoutClose::Confirmed;
               if (!block.head.layoutSwitch) return LayoutClose::Cancelled;
               block.head.layoutSwitch = 0;
               TextImportBlock& other = inTwin ? first : twin;
               other.head.savedX = block.head.savedX;
               other.head.savedY = block.head.savedY;
               return LayoutClose::OtherLayout;
           }) == DialogAnswer::Confirmed;
}
