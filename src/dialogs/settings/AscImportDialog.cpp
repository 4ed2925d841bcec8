/*
 * Runs the modal options dialog for an ASC point file, reading from and writing back to the
 * ASCFileCls reader that OpenAscImportDialog stores in the block before the ModalDialog run, whose
 * presence HasReader tests. Init fills the labels, pop-ups and column items from the reader, then
 * shows a raw text preview and a data preview of up to five non-empty lines. Change refreshes the
 * data preview from the dialog's current delimiter, swap and unit choices, while Track and Change
 * keep the pen number field and the pen control equal. Click accepts OK only for a layer
 * CheckToolLayer approves, and Close stores all options into the reader on OK only.
 */
#include "dialogs/settings/AscImportDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/ColumnImportItems.hpp"
#include "dialogs/settings/FiveDigitCodeItem.hpp"
#include "dialogs/settings/ReaderOptionItems.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/ToolLayerCheck.hpp"

#include "DG.hpp"
#include "TE.hpp"

#include <string>

namespace {

using Opt = ASCFile::ASCFileCls::Option;
// The options' items, as the reader's table names them.
constexpr int16_t ItemOfOption(int16_t id) { return ReaderOptionItem<ASCFile::ASCFileCls>(AscImportDialogId, id); }
// Change compares the incoming item against these ids to tell which reader option was edited.
constexpr int16_t ItemSwap = ItemOfOption(Opt::swapXY);
constexpr int16_t ItemUnit = ItemOfOption(Opt::unitCode);
constexpr int16_t ItemDecimal = ItemOfOption(Opt::decimalSeparator);
constexpr int16_t ItemDelimiter = ItemOfOption(Opt::delimiterMode);
constexpr int16_t ItemBlanks = ItemOfOption(Opt::minBlanks);
constexpr int16_t ItemOther = ItemOfOption(Opt::delimiterChar);
constexpr int16_t ItemOverwrite = ItemOfOption(Opt::overwriteCode);

// Fixed item numbers of the layout. ItemOK and ItemCancel double as the values Click returns, and
// ItemOK is what OpenAscImportDialog compares Run's result with.
enum : int16_t {
    ItemOK = 1,
    ItemCancel = 2,
    ItemRawLabel = 3,
    ItemRaw = 4,
    ItemDataLabel = 5,
    ItemData = 6,
    ItemOptionsLabel = 7,
    ItemUnitLabel = 10,
    ItemDecimalLabel = 12,
    ItemDelimiterLabel = 14,
    ItemFilterLabel = 18,
    ItemPointsLabel = 20,
    ItemCodeLabel = 24,
    ItemCodeText = 25,
    ItemCode = 26,
    ItemPen = 28,
    ItemPenControl = 29,
    ItemLayer = 31,
};

// Goes through UTF-8 so no character of the dialog text is lost between the two string types.
QV_String FromUni(const GS::UniString& text) {
    const std::string utf8 = text.ToUtf8();
    return QV_String(utf8.c_str(), Encoding_UTF8);
}

// Tells the host which kind of user control (pen or layer) the item is.
void BindControl(int16_t dialogId, int16_t item, uint32_t type) {
    API_UserControlBinding binding = {type, dialogId, item};
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
}

// The first character of the "other:" item (of at most its first three), 0 when it is empty.
char OtherCharacter(int16_t dialogId) {
    // Converting to the system encoding yields the same single-byte char the reader keeps in
    // delimiterChar.
    const std::string text = FromUni(DGGetItemText(dialogId, ItemOther)).ToStdString(Encoding_System);
    return text.empty() ? 0 : text[0];
}

// Spaces mode shows only the blank-count field and Other mode only the character field; Tab and
// Semicolon hide both.
void ShowDelimiterItems(int16_t dialogId) {
    const int32_t mode = DGPopUpGetSelected(dialogId, ItemDelimiter);
    DGSetItemVisible(dialogId, ItemBlanks, mode == DelimiterSpaces);
    DGSetItemVisible(dialogId, ItemOther, mode == DelimiterOther);
}

QV_String General(double value) {
    QV_String text;
    text.FromDouble(value, 0, 0);
    return text;
}

// With fromReader true, the reader's stored delimiter is used. Otherwise the pop-up decides, and
// in Spaces mode the blank count is written into r.minBlanks before reading, so the preview
// follows unsaved edits.
void FillDataPreview(int16_t dialogId, ASCFile::ASCFileCls& r, bool fromReader) {
    char delimiter = r.delimiterChar;
    int32_t mode = r.delimiterMode;
    if (!fromReader) {
        mode = DGPopUpGetSelected(dialogId, ItemDelimiter);
        switch (mode) {
            case DelimiterTab: delimiter = '\t'; break;
            case DelimiterSemicolon: delimiter = ';'; break;
            case DelimiterSpaces:
                delimiter = ' ';
                r.minBlanks = DGGetItemValLong(dialogId, ItemBlanks);
                break;
            default: delimiter = OtherCharacter(dialogId); break;
        }
    }
    const std::vector<QV_String> lines = ReadAscPreviewLines(r);
    std::vector<std::string> texts;
    bool delimited = false;
    for (const QV_String& line : lines) {
        texts.push_back(line.ToStdString(Encoding_System));
        // Delimiter 0 (an empty Other field) never matches, so the preview then stays one column.
        // If any single line contains the delimiter, the three-column layout is chosen.
        delimited = delimited || (delimiter != 0 && texts.back().find(delimiter) != std::string::npos);
    }
    DGListDisableDraw(dialogId, ItemData);
    // The list is emptied before refilling so repeated Change calls do not stack rows. Drawing
    // stays off until 498 so it repaints once.
    DGListDeleteItem(dialogId, ItemData, DG_ALL_ITEMS);
    if (!delimited) {
        DGListSetTabFieldCount(dialogId, ItemData, 1);
        DGListSetTabFieldData(dialogId, ItemData, 1, 0, DGGetItemWidth(dialogId, ItemData) - 30);
        for (const QV_String& line : lines) {
            DGListInsertItem(dialogId, ItemData, DG_LIST_BOTTOM);
            // The row was just inserted at the bottom, so the item count is its index.
            DGListSetItemText(dialogId, ItemData, DGListGetItemCount(dialogId, ItemData), Uni(line));
        }
    } else {
        DGListSetTabFieldCount(dialogId, ItemData, 3);
        // Three columns for x, y and height, given as pixel ranges.
        DGListSetTabFieldData(dialogId, ItemData, 1, 1, 130);
        DGListSetTabFieldData(dialogId, ItemData, 2, 131, 260);
        DGListSetTabFieldData(dialogId, ItemData, 3, 261, 400);
        // The reader's own conversion, with the swap as the dialog shows it.
        ASCFile::CellConversion cell = r.Conversion();
        cell.swapXY = DGGetCheckBoxState(dialogId, ItemSwap);
        // Each line shows its first cell where the reader puts it, the cells read as one stream whatever the line
        // breaks (a row wrapped over lines, or all on one); a cell that makes no point shows its text.
        const size_t ncols = r.header.ncols > 0 ? size_t(r.header.ncols) : 1;
        size_t before = 0;  // cells on the lines above
        for (const std::string& text : texts) {
            std::string_view firstCell;
            const size_t cells = ASCFile::CountCells(text, delimiter, &firstCell);
            const std::string first(firstCell);
            // x and y are taken before `before` grows, so they belong to this line's first cell.
            double x = cell.X(before % ncols), y = cell.Y(before / ncols), z = 0.0;
            before += cells;
            cell.Place(x, y);
            // When the first cell does not read as a height, the third column shows the cell's
            // text instead of z.
            const bool height = cell.Height(first, z) == ASCFile::CellValue::Height;
            DGListInsertItem(dialogId, ItemData, DG_LIST_BOTTOM);
            DGListSetItemText(dialogId, ItemData, DGListGetItemCount(dialogId, ItemData),
                              Uni(General(x) + "\t" + General(y) + "\t" +
                                  (height ? General(z) : QV_String(first.c_str(), Encoding_System))));
        }
    }
    DGListEnableDraw(dialogId, ItemData);
}

// Only Init passes withText true. Change refreshes the data list alone and leaves the raw text as
// it is.
void FillPreviews(int16_t dialogId, ASCFile::ASCFileCls& r, bool withText, bool fromReader) {
    if (withText) DGRichEditSetText(dialogId, ItemRaw, Uni(RawPreviewText(ReadAscPreviewLines(r))));
    FillDataPreview(dialogId, r, fromReader);
}

bool HasReader(const AscImportBlock& block) { return block.reader != nullptr; }

void Init(int16_t dialogId, AscImportBlock& block) {
    ASCFile::ASCFileCls& r = *block.reader;
    DGSetDialogTitle(dialogId, Text(ImportTableBase + 10, 1));
    DGSetItemText(dialogId, ItemOK, Text(CommonTableBase, 64));
    DGSetItemText(dialogId, ItemCancel, Text(CommonTableBase, 5));
    // Each pair maps an item to its text index in the general table.
    const std::pair<int16_t, int32_t> labels[] = {
        {ItemRawLabel, 5},     {ItemDataLabel, 208},   {ItemOptionsLabel, 6},    {ItemSwap, 11},
        {ItemUnitLabel, 218},  {ItemDecimalLabel, 12}, {ItemDelimiterLabel, 15}, {ItemFilterLabel, 21},
        {ItemPointsLabel, 25}, {ItemOverwrite, 23},    {ItemCodeLabel, 24}};
    for (const auto& [item, index] : labels) DGSetItemText(dialogId, item, Text(GeneralTableBase, index));
    BindControl(dialogId, ItemPenControl, APIUserControl_Pen);
    BindControl(dialogId, ItemLayer, APIUserControl_Layer);
    DGRichEditSetFont(dialogId, ItemRaw, TE::Font(TE::FontFamily(GS::UniString("Courier New")), 12));
    DGListSetItemHeight(dialogId, ItemData, 15);

    DGPopUpDeleteItem(dialogId, ItemUnit, DG_ALL_ITEMS);
    // The 0 in this list is not a text index; it marks where the separator goes.
    for (int32_t index : {219, 220, 221, 0, 222, 223}) {
        if (index == 0) {
            DGPopUpInsertSeparator(dialogId, ItemUnit, DG_POPUP_BOTTOM);
            continue;
        }
        DGPopUpInsertItem(dialogId, ItemUnit, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, ItemUnit, DGPopUpGetItemCount(dialogId, ItemUnit), Text(GeneralTableBase, index));
    }
    DGPopUpDeleteItem(dialogId, ItemDecimal, DG_ALL_ITEMS);
    for (int32_t index : {13, 14}) {
        DGPopUpInsertItem(dialogId, ItemDecimal, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, ItemDecimal, DGPopUpGetItemCount(dialogId, ItemDecimal),
                           Text(GeneralTableBase, index));
    }

    // Both are hidden first, and only the one the reader's mode needs is shown again below.
    DGHideItem(dialogId, ItemBlanks);
    DGHideItem(dialogId, ItemOther);
    DGPopUpDeleteItem(dialogId, ItemDelimiter, DG_ALL_ITEMS);
    for (int32_t index : {16, 17, 18, 19}) {
        DGPopUpInsertItem(dialogId, ItemDelimiter, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, ItemDelimiter, DGPopUpGetItemCount(dialogId, ItemDelimiter),
                           Text(GeneralTableBase, index));
    }
    // A mode outside Tab to Other leaves the pop-up's selection as it is.
    if (r.delimiterMode >= DelimiterTab && r.delimiterMode <= DelimiterOther)
        DGPopUpSelectItem(dialogId, ItemDelimiter, r.delimiterMode);
    ShowReaderOptions(dialogId, r);
    if (r.delimiterMode == DelimiterSpaces) {
        DGShowItem(dialogId, ItemBlanks);
    } else if (r.delimiterMode == DelimiterOther) {
        // A one-character, NUL-terminated string holding the stored delimiter.
        const char other[2] = {r.delimiterChar, 0};
        DGSetItemText(dialogId, ItemOther, Uni(QV_String(other, Encoding_System)));
        DGShowItem(dialogId, ItemOther);
    }

    DGSetItemText(dialogId, ItemCodeText, Uni(r.options.code));
    DGSetItemValLong(dialogId, ItemPen, r.options.pen);
    DGSetItemValLong(dialogId, ItemPenControl, r.options.pen);
    DGSetItemValLong(dialogId, ItemLayer, r.options.layer);
    PointCodeRecord code;
    code.description = r.options.code;
    // A negative code number is shown as 0.
    code.code = uint32_t(r.options.codeNumber < 0 ? 0 : r.options.codeNumber);
    FiveDigitCodeItem(dialogId, ItemCode, 0, FiveDigitShow, code);
    // The code items are usable only while overwriting is on; Change's ItemOverwrite case keeps
    // them in step with the checkbox.
    for (int16_t item : {ItemCodeLabel, ItemCodeText, ItemCode}) DGSetItemEnable(dialogId, item, r.overwriteCode != 0);
    FillPreviews(dialogId, r, true, true);
    SizeFromLayoutFile(dialogId, AscImportDialogId);
}

// Only the unit option is stored into the reader at once. The swap, delimiter and blank count are
// read straight from the items by FillDataPreview, and everything else waits for Close.
void Change(int16_t dialogId, int16_t item, AscImportBlock& block) {
    ASCFile::ASCFileCls& r = *block.reader;
    PointCodeRecord code;
    switch (item) {
        case ItemSwap:
            FillDataPreview(dialogId, r, false);
            DGSetFocus(dialogId, -1);
            break;
        case ItemUnit:
            StoreReaderOptions(dialogId, r, Opt::unitCode);
            FillDataPreview(dialogId, r, false);
            break;
        case ItemDelimiter:
            ShowDelimiterItems(dialogId);
            FillDataPreview(dialogId, r, false);
            break;
        case ItemBlanks:
        case ItemOther: FillDataPreview(dialogId, r, false); break;
        case ItemOverwrite: {
            const bool on = DGGetCheckBoxState(dialogId, ItemOverwrite);
            for (int16_t i : {ItemCodeLabel, ItemCodeText, ItemCode}) DGSetItemEnable(dialogId, i, on);
            break;
        }
        // Passes a fresh, empty record each time; nothing from it is kept afterwards.
        case ItemCode: FiveDigitCodeItem(dialogId, ItemCode, 0, FiveDigitFilter, code); break;
        // The pen number field and the pen control mirror each other: here the field is copied to
        // the control, and Track copies the other way.
        case ItemPen: DGSetItemValLong(dialogId, ItemPenControl, DGGetItemValLong(dialogId, ItemPen)); break;
        default: break;
    }
}

void Track(int16_t dialogId, int16_t item, AscImportBlock&) {
    if (item == ItemPenControl) DGSetItemValLong(dialogId, ItemPen, DGGetItemValLong(dialogId, ItemPenControl));
}

int16_t Click(int16_t dialogId, int16_t item, AscImportBlock&) {
    // OK is returned only when CheckToolLayer accepts the chosen layer. Otherwise the result is 0,
    // the same as for the clicks below.
    if (item == ItemOK) return CheckToolLayer(int16_t(DGGetItemValLong(dialogId, ItemLayer))) ? ItemOK : 0;
    if (item == ItemCancel) return ItemCancel;
    if (item == ItemData) {
        // The preview is for reading only.
        DGListDeselectItem(dialogId, ItemData, DGListGetSelected(dialogId, ItemData));
        DGRedrawItem(dialogId, ItemData);
        DGSetFocus(dialogId, -1);
    }
    return 0;
}

// Layer, pen, code and code-text items, in the order StoreColumnImportItems expects.
const ColumnImportItems ColumnItems = {ItemLayer, ItemPen, ItemCode, ItemCodeText};

void Close(int16_t dialogId, int16_t item, AscImportBlock& block) {
    // Cancel stores nothing here, though Change may already have written unitCode and minBlanks
    // into the reader.
    if (item != ItemOK) return;
    ASCFile::ASCFileCls& r = *block.reader;
    StoreReaderOptions(dialogId, r);
    const int32_t delimiter = DGPopUpGetSelected(dialogId, ItemDelimiter);
    // Only Other mode passes a character; every listed mode passes 0.
    const char other = delimiter == DelimiterTab || delimiter == DelimiterSemicolon || delimiter == DelimiterSpaces
        ? 0
        : OtherCharacter(dialogId);
    StoreColumnImportItems(dialogId, ColumnItems, delimiter, other, r);
}

using AscDialog = ModalDialog<AscImportBlock>;
// Handler slots in the order ModalDialog::Handlers defines; the last one is left null.
const AscDialog::Handlers Handlers = {HasReader, Init, Click, Change, Close, Track, nullptr};

}  // namespace

// Collects up to five non-empty lines, each read with the SampleCharacters limit, stopping early
// at the end of the file. Empty lines are skipped and not counted, and reading advances
// reader.readPosition.
std::vector<QV_String> ReadAscPreviewLines(ASCFile::ASCFileCls& reader) {
    ReadAscHeaderValues(reader);
    std::vector<QV_String> lines;
    QV_String line;
    while (lines.size() < 5 && reader.readPosition < reader.fileLength) {
        reader.ReadLine(line, SampleCharacters);
        if (!line.IsEmpty()) lines.push_back(line);
    }
    return lines;
}

QV_String RawPreviewText(const std::vector<QV_String>& lines) {
    // Grows with the lines: no fixed room that a long first row would overrun.
    QV_String text;
    // Spaces become the dot mark and tabs the tab mark followed by three spaces, with each line
    // ending in CRLF.
    const QV_String blank(" "), tab("\t"), crlf("\r\n");
    const QV_String dot("\xE2\x80\xA2", Encoding_UTF8), tabMark("\xC2\xBB   ", Encoding_UTF8);
    for (const QV_String& line : lines) {
        QV_String dotted, marked;
        // Blanks are replaced before tabs; done the other way round, the spaces inside tabMark
        // would turn into dots as well.
        line.Replace(dotted, blank, dot);
        dotted.Replace(marked, tab, tabMark);
        text += marked;
        text += crlf;
    }
    return text;
}

// The reader is set before Run, since HasReader checks for it. Returns true only when the dialog
// ended with ItemOK.
bool OpenAscImportDialog(AscImportBlock& block, ASCFile::ASCFileCls& reader) {
    block.reader = &reader;
    return AscDialog::Run(AscImportDialogId, AscImportDialogCallback, block) == ItemOK;
}

// Each call uses a fresh block, so nothing carries over between runs.
bool AskAscImportOptions(ASCFile::ASCFileCls& reader) {
    AscImportBlock block;
    return OpenAscImportDialog(block, reader);
}

int16_t AscImportDialogCallback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData,
                                intptr_t messageData) {
    // Every dialog message is routed through Dispatch to the Handlers table above.
    return AscDialog::Dispatch(AscImportDialogId, Handlers, message, dialogId, item, userData, messageData);
}
