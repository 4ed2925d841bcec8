/*
 * Shows the counts and extent of a read SOSI file and lets the user adjust the coordinate offset,
 * an import area, an optional locator worksheet offset and, in the full layout, a contour altitude
 * filter. Two layouts share every handler except init: the full one keyed by SOSIResultsDialogId
 * and a twin without the altitude filter. Open points a ResultsBlock at the reader, remembers its
 * offset and runs the dialog. Change and Click edit the reader's origin live and refill the
 * displayed coordinates, which are always shown relative to that origin. Close writes the area
 * back as absolute coordinates and stores the filter, and only does so on OK.
 */
#include "dialogs/settings/SOSIResultsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/PointImportResultsDialog.hpp"
#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"
#include "settings/ProjectOffset.hpp"
#include "sosi/SOSIFileCls.hpp"
#include "sosi/SOSILocatorDatabases.hpp"

#include "DG.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Per-run state: reader is the file being edited in place, and dialogId is nonzero only while the
// dialog is open.
struct ResultsBlock {
    uint16_t dialogId = 0;
    SOSIFileCls* reader = nullptr;
    double savedX = 0.0;  // the offset to go back to when the locator's is switched off
    double savedY = 0.0;
};

enum : int16_t {
    ItemOK = 1,
    ItemCancel = 2,
    ItemPicture = 3,
    ItemIcon = 4,
    ItemLanguageImage = 5,
    ItemHeading = 6,
    ItemReadCount = 8,
    ItemImportedCount = 10,
    ItemSkippedCount = 12,
    ItemImportAgain = 15,
    ItemPreviousOffset = 17,
    ItemMinX = 20,
    ItemMinY = 21,
    ItemMaxX = 24,
    ItemMaxY = 25,
    ItemAreaPictureLeft = 26,
    ItemAreaPictureRight = 27,
    ItemAreaCheck = 29,
    ItemAreaMinX = 31,
    ItemAreaMinY = 33,
    ItemAreaMaxX = 35,
    ItemAreaMaxY = 37,
    ItemLocatorCheck = 38,
    ItemLocatorPopup = 39,
    ItemFilterGroup = 40,
    ItemFilterCheck = 41,
    ItemFirstAltitude = 43,
    ItemFinalAltitude = 45,
    ItemEquidistance = 47,
};

// The four import area edits, enabled and disabled together by ShowAreaState.
constexpr int16_t AreaItems[4] = {ItemAreaMinX, ItemAreaMinY, ItemAreaMaxX, ItemAreaMaxY};

// Tells the full layout from the twin, so that filter items are only read where they exist.
bool Full(int16_t d) { return d == SOSIResultsDialogId; }

// The read box; an empty one (nothing read) shows as a point at the origin.
API_Box DataBox(const SOSIFileCls& r) { return r.BoundsEmpty() ? API_Box{0.0, 0.0, 0.0, 0.0} : r.bounds; }

// The extent and the import area, relative to the offset.
void FillBoundingBoxItems(int16_t d, const SOSIFileCls& r) {
    // For example, box.xMin 1000 with originX 900 shows 100; the area is shifted by the same
    // origin.
    const API_Box box = DataBox(r);
    DGSetItemValDouble(d, ItemMinX, box.xMin - r.originX);
    DGSetItemValDouble(d, ItemMinY, box.yMin - r.originY);
    DGSetItemValDouble(d, ItemMaxX, box.xMax - r.originX);
    DGSetItemValDouble(d, ItemMaxY, box.yMax - r.originY);
    DGSetItemValDouble(d, ItemAreaMinX, r.limitArea.xMin - r.originX);
    DGSetItemValDouble(d, ItemAreaMinY, r.limitArea.yMin - r.originY);
    DGSetItemValDouble(d, ItemAreaMaxX, r.limitArea.xMax - r.originX);
    DGSetItemValDouble(d, ItemAreaMaxY, r.limitArea.yMax - r.originY);
}

void ShowAreaState(int16_t d, bool on) {
    for (int16_t item : AreaItems) DGSetItemEnable(d, item, on);
    // Each picture shows one of two resource images depending on whether the area is on.
    SetItemImageFromResource(d, ItemAreaPictureLeft, on ? 32537 : 32535);
    SetItemImageFromResource(d, ItemAreaPictureRight, on ? 32538 : 32536);
}

void ShowFilterState(int16_t d, const SOSIFileCls& r) {
    // Without contours the whole filter group is greyed, whatever the stored filter flag is.
    const bool contours = r.assembly.contourCount > 0;
    DGSetItemEnable(d, ItemFilterGroup, contours);
    DGSetItemEnable(d, ItemFilterCheck, contours);
    // Items 42 to 47 are the altitude labels and edits; they need both contours and a ticked
    // filter.
    for (int16_t item = 42; item <= 47; ++item) DGSetItemEnable(d, item, contours && r.assembly.altitudeFilter != 0);
}

// The offset of the locator on the worksheet chosen in the pop-up.
void TakeLocatorOffset(int16_t d, SOSIFileCls& r) {
    // Pop-up entries are 1-based, so entry 1 asks for locator index 0.
    const int32_t chosen = DGPopUpGetSelected(d, ItemLocatorPopup);
    double x = 0.0, y = 0.0;
    // If the lookup fails the origin keeps its previous value, but the box is refilled anyway.
    if (GetCoordinateLocatorOrigin(r, chosen - 1, &x, &y)) {
        r.originX = x;
        r.originY = y;
    }
    FillBoundingBoxItems(d, r);
}

// While a locator supplies the offset, the min X/Y edits and the previous-offset button, which
// also set the offset, are disabled.
void ShowLocatorState(int16_t d, bool on) {
    DGSetItemEnable(d, ItemPreviousOffset, !on);
    DGSetItemEnable(d, ItemMinX, !on);
    DGSetItemEnable(d, ItemMinY, !on);
    DGSetItemEnable(d, ItemLocatorPopup, on);
}

// A host text field, up to its terminator or its end.
template <size_t N>
std::u16string Field(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::u16string(field, n);
}

GS::UniString WorksheetLabel(const API_DatabaseInfo& sheet) {
    // Shows the worksheet's reference and name joined by " - ".
    return GS::UniString(Field(sheet.ref) + u" - " + Field(sheet.name));
}

void InitLocatorItems(int16_t d, SOSIFileCls& r) {
    // Worksheet imports hide the locator controls altogether.
    if (r.importMode == SOSIModeWorksheet) {
        DGHideItem(d, ItemLocatorCheck);
        DGHideItem(d, ItemLocatorPopup);
        return;
    }
    DGSetCheckBoxState(d, ItemLocatorCheck, false);
    DGDisableItem(d, ItemLocatorPopup);
    // With no locator worksheets the check box stays unticked and disabled.
    if (r.output.locatorDatabases.IsEmpty()) {
        DGDisableItem(d, ItemLocatorCheck);
        return;
    }
    // Otherwise the pop-up is rebuilt with one entry per worksheet, and the locator starts ticked
    // on the first one, whose offset replaces the origin.
    DGPopUpDeleteItem(d, ItemLocatorPopup, DG_ALL_ITEMS);
    for (const API_DatabaseInfo& sheet : r.output.locatorDatabases) {
        DGPopUpInsertItem(d, ItemLocatorPopup, DG_POPUP_BOTTOM);
        // Each new entry is the last, so the current item count is its index.
        DGPopUpSetItemText(d, ItemLocatorPopup, DGPopUpGetItemCount(d, ItemLocatorPopup), WorksheetLabel(sheet));
    }
    DGPopUpSelectItem(d, ItemLocatorPopup, 1);
    DGEnableItem(d, ItemLocatorCheck);
    DGSetCheckBoxState(d, ItemLocatorCheck, true);
    ShowLocatorState(d, true);
    TakeLocatorOffset(d, r);
}

void SetCount(int16_t d, int16_t item, uint32_t count) {
    const QV_String text = ImportCountText(count);
    DGSetItemText(d, item, GS::UniString(text.GetBuffer(), text.GetLength()));
}

// Both layouts; `full` adds the altitude filter.
void InitResults(int16_t d, ResultsBlock& block, bool full) {
    SOSIFileCls& r = *block.reader;
    block.dialogId = uint16_t(d);
    DGSetDialogTitle(d, Text(SOSITableBase, 1));
    DGSetItemText(d, ItemOK, Text(CommonTableBase, 64));
    DGSetItemText(d, ItemCancel, Text(CommonTableBase, 5));
    DGSetItemIcon(d, ItemIcon, DG::Icon(ACAPI_GetOwnResModule(), 32429));
    SetLanguageImage(d, ItemLanguageImage);
    DGSetItemText(d, ItemHeading, Text(TitleTableBase, 5));
    // Labels sit at items 7, 9 and 11, each next to its count at 8, 10 and 12.
    for (int16_t k = 0; k < 3; ++k) DGSetItemText(d, int16_t(7 + 2 * k), Text(GeneralTableBase, 26 + k));
    SetItemImageFromResource(d, 13, 32539);
    SetItemImageFromResource(d, 14, 32540);
    DGSetItemText(d, ItemImportAgain, Text(GeneralTableBase, 29));
    DGSetItemText(d, 16, Text(GeneralTableBase, 30));
    DGSetItemText(d, ItemPreviousOffset, Text(GeneralTableBase, 178));
    DGSetItemText(d, 28, Text(GeneralTableBase, 32));
    DGSetItemText(d, ItemAreaCheck, Text(GeneralTableBase, 33));
    DGSetItemText(d, ItemLocatorCheck, Text(SOSITableBase, 13));
    // The flag is cleared on each open, so only a press of ItemImportAgain in this run sets it.
    r.importAgain = 0;

    SetCount(d, ItemReadCount, r.pointsRead);
    SetCount(d, ItemImportedCount, r.pointsKept);
    // Skipped is read minus kept, clamped to 0 when more were kept than read, so the unsigned
    // subtraction cannot wrap.
    SetCount(d, ItemSkippedCount, r.pointsRead >= r.pointsKept ? r.pointsRead - r.pointsKept : 0);

    DGSetCheckBoxState(d, ItemAreaCheck, r.limitToArea != 0);
    FillBoundingBoxItems(d, r);
    if (full) {
        DGSetItemText(d, ItemFilterCheck, Text(SOSITableBase, 33));
        for (int16_t k = 0; k < 3; ++k) DGSetItemText(d, int16_t(42 + 2 * k), Text(SOSITableBase, 34 + k));
        DGSetItemValDouble(d, ItemFirstAltitude, r.assembly.firstAltitude);
        DGSetItemValDouble(d, ItemFinalAltitude, r.assembly.finalAltitude);
        DGSetItemValDouble(d, ItemEquidistance, r.assembly.equidistance);
        DGSetCheckBoxState(d, ItemFilterCheck, r.assembly.altitudeFilter != 0);
        ShowFilterState(d, r);
    }
    // Max X/Y are display only; the offset is set through the min edits.
    DGDisableItem(d, ItemMaxX);
    DGDisableItem(d, ItemMaxY);
    // The area edits follow their check box, also when an earlier pass left it ticked.
    ShowAreaState(d, r.limitToArea != 0);
    InitLocatorItems(d, r);
    // Each layout sizes itself from its own layout entry.
    SizeFromLayoutFile(d, full ? SOSIResultsDialogId : SOSIResultsTwinDialogId);
}

void InitSOSIImportResultsDialog(int16_t d, ResultsBlock& block) { InitResults(d, block, true); }
void InitSOSIImportResultsDialogTwin(int16_t d, ResultsBlock& block) { InitResults(d, block, false); }
// For min X/Y the user types where the data's min should appear, and the origin is solved from it:
// box.xMin 1000 typed as 50 gives originX 950.
void Change(int16_t d, int16_t item, ResultsBlock& block) {
    SOSIFileCls& r = *block.reader;
    const API_Box box = DataBox(r);
    switch (item) {
        case ItemMinX:
            r.originX = box.xMin - DGGetItemValDouble(d, ItemMinX);
            FillBoundingBoxItems(d, r);
            break;
        case ItemMinY:
            r.originY = box.yMin - DGGetItemValDouble(d, ItemMinY);
            FillBoundingBoxItems(d, r);
            break;
        case ItemAreaCheck: ShowAreaState(d, DGGetCheckBoxState(d, ItemAreaCheck)); break;
        case ItemAreaMinX:
        case ItemAreaMaxX:
            // Both area edits of an axis are handed to ChangeImportArea together with the extent
            // items and the reader's origin and limits for that axis.
            ChangeImportArea(d, ItemAreaMinX, ItemAreaMaxX, ItemMinX, ItemMaxX, r.originX, r.limitArea.xMin,
                             r.limitArea.xMax);
            break;
        case ItemAreaMinY:
        case ItemAreaMaxY:
            ChangeImportArea(d, ItemAreaMinY, ItemAreaMaxY, ItemMinY, ItemMaxY, r.originY, r.limitArea.yMin,
                             r.limitArea.yMax);
            break;
        case ItemLocatorCheck: {
            const bool on = DGGetCheckBoxState(d, ItemLocatorCheck);
            ShowLocatorState(d, on);
            if (on) {
                // Switching the locator on always starts from the first worksheet.
                DGPopUpSelectItem(d, ItemLocatorPopup, 1);
                TakeLocatorOffset(d, r);
            } else {
                // Switching it off restores the offset saved at open or by the previous-offset
                // button.
                r.originX = block.savedX;
                r.originY = block.savedY;
                FillBoundingBoxItems(d, r);
            }
            break;
        }
        case ItemLocatorPopup: TakeLocatorOffset(d, r); break;
        case ItemFilterCheck:
            // The twin layout has no filter items, so the flag is only read in the full one.
            if (Full(d)) {
                r.assembly.altitudeFilter = DGGetCheckBoxState(d, ItemFilterCheck) ? 1 : 0;
                ShowFilterState(d, r);
            }
            break;
        default: break;
    }
}

int16_t Click(int16_t d, int16_t item, ResultsBlock& block) {
    SOSIFileCls& r = *block.reader;
    switch (item) {
        case ItemOK: return ItemOK;
        case ItemCancel: return ItemCancel;
        // Import again closes the dialog like Cancel, with the reader's importAgain flag set.
        case ItemImportAgain: r.importAgain = 1; return ItemCancel;
        case ItemPreviousOffset:
            // The project offset also becomes the saved value, so switching the locator off later
            // returns to it.
            r.originX = block.savedX = ProjectOffset.x;
            r.originY = block.savedY = ProjectOffset.y;
            FillBoundingBoxItems(d, r);
            return 0;
        default: return 0;
    }
}

// With the filter unticked, the stored altitudes and step keep their old values.
void StoreAltitudeFilter(int16_t d, SOSIFileCls& r) {
    r.assembly.altitudeFilter = DGGetCheckBoxState(d, ItemFilterCheck) ? 1 : 0;
    if (r.assembly.altitudeFilter == 0) return;
    double first = DGGetItemValDouble(d, ItemFirstAltitude);
    double final = DGGetItemValDouble(d, ItemFinalAltitude);
    // A range typed downwards means the same altitudes; a negative step is taken as its size, and a step of 0
    // keeps the contours between the two altitudes.
    if (first > final) std::swap(first, final);
    r.assembly.firstAltitude = first;
    r.assembly.finalAltitude = final;
    r.assembly.equidistance = std::fabs(DGGetItemValDouble(d, ItemEquidistance));
}

// The edits show values relative to the origin, so the origin is added back: an area min of 100
// with originX 900 stores 1000.
void Close(int16_t d, int16_t item, ResultsBlock& block) {
    SOSIFileCls& r = *block.reader;
    if (item == ItemOK) {
        r.limitToArea = DGGetCheckBoxState(d, ItemAreaCheck) ? 1 : 0;
        r.limitArea.xMin = DGGetItemValDouble(d, ItemAreaMinX) + r.originX;
        r.limitArea.yMin = DGGetItemValDouble(d, ItemAreaMinY) + r.originY;
        r.limitArea.xMax = DGGetItemValDouble(d, ItemAreaMaxX) + r.originX;
        r.limitArea.yMax = DGGetItemValDouble(d, ItemAreaMaxY) + r.originY;
        if (Full(d)) StoreAltitudeFilter(d, r);
    }
    block.dialogId = 0;
}

// Only the picture item is drawn by the code.
void Update(int16_t, int16_t item, ResultsBlock&, DGMessageData update) {
    if (item == ItemPicture) DrawSettingsPicture(update);
}

bool HasReader(const ResultsBlock& block) { return block.reader != nullptr; }

using ResultsDialog = ModalDialog<ResultsBlock>;
// The two tables differ only in the init handler, which picks the layout.
constexpr ResultsDialog::Handlers Handlers = {HasReader, InitSOSIImportResultsDialog, Click, Change, Close, nullptr,
                                              Update};
constexpr ResultsDialog::Handlers TwinHandlers = {
    HasReader, InitSOSIImportResultsDialogTwin, Click, Change, Close, nullptr, Update};

bool Open(int16_t dialogId, DGDialCallBack callback, SOSIFileCls& reader) {
    ResultsBlock block;
    block.reader = &reader;
    // The offset on entry is what switching the locator off goes back to, unless the
    // previous-offset button replaces it.
    block.savedX = reader.originX;
    block.savedY = reader.originY;
    // Without a limit of its own the area starts as the data's box, so ticking it shows the whole extent.
    if (reader.limitToArea == 0) reader.limitArea = DataBox(reader);
    // Any ending other than ItemOK, including import again, reports false.
    return ResultsDialog::Run(dialogId, callback, block) == ItemOK;
}

}  // namespace

int16_t SOSIResultsProc(int16_t message, int16_t dialogId, int16_t item, intptr_t userData, intptr_t messageData) {
    return ResultsDialog::Dispatch(SOSIResultsDialogId, Handlers, message, dialogId, item, userData, messageData);
}

int16_t SOSIResultsTwinProc(int16_t message, int16_t dialogId, int16_t item, intptr_t userData, intptr_t messageData) {
    return ResultsDialog::Dispatch(SOSIResultsTwinDialogId, TwinHandlers, message, dialogId, item, userData,
                                   messageData);
}

bool OpenSOSIImportResultsDialog(SOSIFileCls& reader) { return Open(SOSIResultsDialogId, SOSIResultsProc, reader); }

bool OpenSOSIImportResultsDialogTwin(SOSIFileCls& reader) {
    return Open(SOSIResultsTwinDialogId, SOSIResultsTwinProc, reader);
}
