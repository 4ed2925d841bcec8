/*
 * Shows the outcome of a shape file read and lets the user set the import options in one of four
 * layouts: objects or terrain, each plain or twin. Every layout is described by a ResultsLayout
 * row, and ShapeImportResultsCallback finds that row by dialog id, or through the block's recorded
 * main dialog id when the message comes from the tab page. Init copies GISImportOptions into the
 * items, Store and StoreArea copy them back on OK or on a layout switch, and ChangePage edits the
 * offset and import area while the dialog is open. RunLoop reopens dialogs while the layout button
 * is used, keeping one block throughout so the saved position carries over.
 */
#include "dialogs/settings/ShapeImportResultsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"

#include "dialogs/settings/PointImportResultsDialog.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/DialogLayouts.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "settings/ProjectOffset.hpp"

#include "DG.hpp"

#include <algorithm>

namespace {

// The items of one layout; 0 where the layout has none.
struct ResultsLayout {
    // Dialog resource id of the layout; LayoutOf matches incoming dialog ids against it.
    int16_t id;
    // Twin layouts keep bounds and area side by side and only enable or disable the area, instead
    // of swapping the two sets in one place with pictures; they also have a separate limited label
    // and draw item 3 on update.
    bool twin;
    // Terrain layouts have the contour and thinning boxes; the others have the object label and
    // popup instead, and each row sets the items it lacks to 0.
    bool terrain;
    // The tab control whose page 1 holds the counts, bounds and area; that page sends its messages
    // under a dialog id of its own.
    int16_t tabControl;
    int16_t heading, objectLabel, objectPopup, distanceLabel, distance, withContours, thinning, heightCheck,
        heightPopup, layoutButton;
    // the tab page
    int16_t pageTitle, countLabels[4], counts[3], previousOffset, limited, limitedLabel;
    // Only the plain layouts have these two pictures; ShowAreaState switches their images between
    // AreaOnPictures and AreaOffPictures.
    int16_t pictures[2];
    // Shown relative to the offset; only the two min items are editable, and editing them moves
    // the offset.
    int16_t boundLabels[4], bounds[4];  // x min, y min, x max, y max
    // The import area, also relative to the offset; plain layouts show these in the bounds' place
    // while the import is limited.
    int16_t areaLabels[4], area[4];
};

// clang-format off
// id, twin, terrain, tab control, heading .. layout button; the page: title, count labels, counts,
// previous offset, limited, limited label, pictures, bound labels, bounds, area labels, area.
const ResultsLayout Layouts[] = {
    {ShapeResultsObjectsDialogId, false, false, 3, 4, 6, 7, 8, 9, 0, 0, 10, 11, 12,
     1, {3, 5, 7, 9}, {4, 6, 8}, 11, 12, 0, {13, 14}, {15, 18, 21, 24}, {16, 19, 22, 25}, {0, 0, 0, 0}, {17, 20, 23, 26}},
    {ShapeResultsObjectsTwinDialogId, true, false, 6, 7, 8, 9, 10, 11, 0, 0, 12, 13, 14,
     1, {2, 4, 6, 8}, {3, 5, 7}, 9, 21, 20, {0, 0}, {12, 14, 16, 18}, {13, 15, 17, 19}, {22, 24, 26, 28}, {23, 25, 27, 29}},
    {ShapeResultsTerrainDialogId, false, true, 3, 4, 0, 0, 6, 7, 8, 9, 10, 11, 12,
     1, {3, 5, 7, 9}, {4, 6, 8}, 11, 12, 0, {13, 14}, {15, 18, 21, 24}, {16, 19, 22, 25}, {0, 0, 0, 0}, {17, 20, 23, 26}},
    {ShapeResultsTerrainTwinDialogId, true, true, 6, 7, 0, 0, 8, 9, 10, 11, 12, 13, 14,
     1, {2, 4, 6, 8}, {3, 5, 7}, 9, 21, 20, {0, 0}, {12, 14, 16, 18}, {13, 15, 17, 19}, {22, 24, 26, 28}, {23, 25, 27, 29}},
};
// clang-format on

constexpr int32_t AreaOffPictures[2] = {32535, 32536};
constexpr int32_t AreaOnPictures[2] = {32537, 32538};

// Linear search over the four rows; a tab page id or any other id gives nullptr, which the
// callback treats as nothing to handle.
const ResultsLayout* LayoutOf(int16_t id) {
    for (const ResultsLayout& l : Layouts)
        if (l.id == id) return &l;
    return nullptr;
}

// Rebuilds the popup from the names: each new bottom item gets its text at the index equal to the
// current count, because popup items are numbered from 1. The first item is selected only when
// there is one, so no names leave the popup empty.
void FillPopUp(int16_t dialogId, int16_t item, const QV_List<QV_String>& names) {
    DGPopUpDeleteItem(dialogId, item, DG_ALL_ITEMS);
    for (const QV_String& name : names) {
        DGPopUpInsertItem(dialogId, item, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialogId, item, DGPopUpGetItemCount(dialogId, item), Uni(name));
    }
    if (names.GetCount() > 0) DGPopUpSelectItem(dialogId, item, 1);
}

// No shape with a coordinate: no box to show, move or limit.
bool NoDataBox(const GISImportOptions& o) { return !(o.dataMinX <= o.dataMaxX && o.dataMinY <= o.dataMaxY); }

// The data box and the import area, relative to the offset; empty items when there is no box.
void FillBoundItems(int16_t page, const ResultsLayout& l, const GISImportOptions& o) {
    // A box with min above max on either axis, or with a NaN bound, counts as no box because any
    // failed comparison makes NoDataBox true; both item sets are then blanked instead of showing
    // numbers.
    if (NoDataBox(o)) {
        for (int k = 0; k < 4; ++k) {
            DGSetItemText(page, l.bounds[k], GS::UniString());
            DGSetItemText(page, l.area[k], GS::UniString());
        }
        return;
    }
    // Values are shown relative to the offset: with dataMinX 1000 and offsetX 900 the item shows
    // 100, and StoreArea adds the offset back.
    const double bounds[4] = {o.dataMinX - o.offsetX, o.dataMinY - o.offsetY, o.dataMaxX - o.offsetX,
                              o.dataMaxY - o.offsetY};
    const double area[4] = {o.areaMinX - o.offsetX, o.areaMinY - o.offsetY, o.areaMaxX - o.offsetX,
                            o.areaMaxY - o.offsetY};
    for (int k = 0; k < 4; ++k) {
        DGSetItemValDouble(page, l.bounds[k], bounds[k]);
        DGSetItemValDouble(page, l.area[k], area[k]);
    }
}

// With the area on, plain layouts show the area items in the bounds' place and switch both
// pictures; twin layouts keep both sets visible and only enable the area items.
void ShowAreaState(int16_t page, const ResultsLayout& l, bool on) {
    if (!l.twin) {
        for (int16_t item : l.bounds) DGSetItemVisible(page, item, !on);
        for (int16_t item : l.area) DGSetItemVisible(page, item, on);
        DGSetItemEnable(page, l.bounds[2], on);
        DGSetItemEnable(page, l.bounds[3], on);
        for (int k = 0; k < 2; ++k)
            SetItemImageFromResource(page, l.pictures[k], on ? AreaOnPictures[k] : AreaOffPictures[k]);
    } else {
        for (int16_t item : l.area) DGSetItemEnable(page, item, on);
    }
    // Whatever the branch, the max corners end disabled, so only the min items can be edited;
    // ChangePage turns those edits into a new offset.
    DGDisableItem(page, l.bounds[2]);
    DGDisableItem(page, l.bounds[3]);
}

void FillTabPage(int16_t page, const ResultsLayout& l, const GISImportOptions& o) {
    DGSetItemText(page, l.pageTitle, Text(TitleTableBase, 5));
    for (int k = 0; k < 4; ++k) DGSetItemText(page, l.countLabels[k], Text(GeneralTableBase, 174 + k));
    // Negative counts show as 0, because of the clamp before the unsigned conversion.
    const int32_t counts[3] = {o.identified, o.importable, o.toCorrect};
    for (int k = 0; k < 3; ++k)
        DGSetItemText(page, l.counts[k], Uni(ImportCountText(uint32_t(std::max(counts[k], int32_t(0))))));
    DGSetItemText(page, l.previousOffset, Text(GeneralTableBase, 178));
    // Twin layouts put the explanation on a separate label item; plain layouts have none and put
    // their text on the check box itself.
    if (l.twin) {
        DGSetItemText(page, l.limitedLabel, Text(GeneralTableBase, 179));
        DGSetItemText(page, l.limited, Text(GeneralTableBase, 180));
    } else {
        DGSetItemText(page, l.limited, Text(ImportTableBase, 32));
    }
    DGSetCheckBoxState(page, l.limited, o.limited != 0);
    FillBoundItems(page, l, o);
    // The area state follows the stored flag, so the first visibility matches the box that was
    // just set.
    ShowAreaState(page, l, o.limited != 0);
}

void Init(int16_t dialogId, const ResultsLayout& l, ShapeResultsBlock& block) {
    // The block must already point at the options; the callback ignores every message while the
    // pointer is null.
    GISImportOptions& o = *block.options;
    block.head.dialogId = uint16_t(dialogId);
    // The page id is kept so that messages from the page, which arrive under this id rather than
    // the main dialog's, can be told apart; 0 skips filling and storing the page.
    block.tabPageId = DGTabControlGetTabPageId(dialogId, l.tabControl, 1);
    if (l.twin) SetLanguageImage(dialogId, 5);
    DGSetDialogTitle(dialogId, Text(TitleTableBase, 5));
    DGSetItemText(dialogId, 1, Text(CommonTableBase, 64));
    DGSetItemText(dialogId, 2, Text(CommonTableBase, 5));
    DGSetItemText(dialogId, l.heading, Text(GeneralTableBase, l.terrain ? 191 : 170));
    DGSetItemText(dialogId, l.distanceLabel, Text(GeneralTableBase, 172));
    DGSetItemValDouble(dialogId, l.distance, o.nodeDistance);
    if (l.terrain) {
        DGSetItemText(dialogId, l.withContours, Text(GeneralTableBase, 192));
        DGSetItemText(dialogId, l.thinning, Text(GeneralTableBase, 193));
        DGSetCheckBoxState(dialogId, l.withContours, o.withContours != 0);
        DGSetCheckBoxState(dialogId, l.thinning, o.verticalThinning != 0);
    } else {
        DGSetItemText(dialogId, l.objectLabel, Text(GeneralTableBase, 171));
        FillPopUp(dialogId, l.objectPopup, o.matchingObjects);
        // chosenObject counts from 0 while popup items count from 1: with chosenObject 2 and three
        // names, item 3 is selected. A value past the end keeps the first item that FillPopUp
        // selected.
        if (o.chosenObject + 1 <= o.matchingObjects.GetCount())
            DGPopUpSelectItem(dialogId, l.objectPopup, int16_t(o.chosenObject + 1));
    }
    DGSetItemText(dialogId, l.heightCheck, Text(GeneralTableBase, 173));
    DGSetCheckBoxState(dialogId, l.heightCheck, o.heightFromField != 0);
    FillPopUp(dialogId, l.heightPopup, block.heightNames);
    // The height popup is visible only while heights come from a field; Change keeps it in step
    // with the check box.
    DGSetItemVisible(dialogId, l.heightPopup, o.heightFromField != 0);
    if (block.tabPageId != 0) FillTabPage(block.tabPageId, l, o);
    SizeFromLayoutFile(dialogId, l.id);
    // A saved position of 0,0 means none, so the dialog keeps its default place; after a layout
    // switch the next layout opens where the last one stood.
    if (block.head.savedX != 0 || block.head.savedY != 0)
        DGSetDialogClientPosition(dialogId, block.head.savedX, block.head.savedY);
    // Cleared on every open, so only a layout button click during this run asks RunLoop for
    // another layout.
    block.head.layoutSwitch = 0;
}

void StoreArea(const ResultsLayout& l, ShapeResultsBlock& block) {
    GISImportOptions& o = *block.options;
    const int16_t page = block.tabPageId;
    // Without a tab page nothing is read, and the limited flag and area keep their values.
    if (page == 0) return;
    o.limited = DGGetCheckBoxState(page, l.limited) ? 1 : 0;
    // With no data box the area items were blanked by FillBoundItems, so the stored area is left
    // as it was.
    if (NoDataBox(o)) return;
    // Adds the offset back, the inverse of FillBoundItems: an item showing 100 with offsetX 900
    // stores 1000.
    o.areaMinX = DGGetItemValDouble(page, l.area[0]) + o.offsetX;
    o.areaMinY = DGGetItemValDouble(page, l.area[1]) + o.offsetY;
    o.areaMaxX = DGGetItemValDouble(page, l.area[2]) + o.offsetX;
    o.areaMaxY = DGGetItemValDouble(page, l.area[3]) + o.offsetY;
}

void Store(int16_t dialogId, const ResultsLayout& l, ShapeResultsBlock& block) {
    GISImportOptions& o = *block.options;
    o.nodeDistance = DGGetItemValDouble(dialogId, l.distance);
    if (l.terrain) {
        o.withContours = DGGetCheckBoxState(dialogId, l.withContours) ? 1 : 0;
        o.verticalThinning = DGGetCheckBoxState(dialogId, l.thinning) ? 1 : 0;
    } else {
        // Converts the 1-based popup selection to a 0-based index; the max keeps it at 0 when the
        // selection reads as 0.
        o.chosenObject = std::max<int32_t>(0, DGPopUpGetSelected(dialogId, l.objectPopup) - 1);
    }
    o.heightFromField = DGGetCheckBoxState(dialogId, l.heightCheck) ? 1 : 0;
    // -1 means no height field and stays so unless the box is on and the chosen name matches a
    // field.
    o.heightField = -1;
    if (o.heightFromField && o.fields != nullptr) {
        const QV_String chosen =
            FromUni(DGPopUpGetItemText(dialogId, l.heightPopup, DGPopUpGetSelected(dialogId, l.heightPopup)));
        // "----" is the placeholder Open inserts when no field qualifies, so it is skipped; when
        // names repeat, the first matching field wins.
        if (chosen.Compare(QV_String("----")) != 0)
            for (int32_t f = 0; f < o.fields->GetCount(); ++f)
                if ((*o.fields)[f].name.Compare(chosen) == 0) {
                    o.heightField = f;
                    break;
                }
    }
    StoreArea(l, block);
}

void ChangePage(int16_t page, int16_t item, const ResultsLayout& l, ShapeResultsBlock& block) {
    GISImportOptions& o = *block.options;
    // The limited box works even without a data box; every other page edit needs one, since the
    // values are shown relative to it.
    if (item == l.limited) {
        ShowAreaState(page, l, DGGetCheckBoxState(page, l.limited));
    } else if (NoDataBox(o)) {
        return;
    } else if (item == l.bounds[0]) {
        // The user types where the data minimum should appear and the offset is solved from it:
        // dataMinX 1000 typed as 100 gives offsetX 900. Bounds and area are then all redrawn
        // relative to the new offset.
        o.offsetX = o.dataMinX - DGGetItemValDouble(page, l.bounds[0]);
        FillBoundItems(page, l, o);
    } else if (item == l.bounds[1]) {
        o.offsetY = o.dataMinY - DGGetItemValDouble(page, l.bounds[1]);
        FillBoundItems(page, l, o);
    } else if (item == l.area[0] || item == l.area[2]) {
        // An edit at either end of the area on one axis goes to ChangeImportArea with that axis's
        // items, offset and stored limits; x here, y below.
        ChangeImportArea(page, l.area[0], l.area[2], l.bounds[0], l.bounds[2], o.offsetX, o.areaMinX, o.areaMaxX);
    } else if (item == l.area[1] || item == l.area[3]) {
        ChangeImportArea(page, l.area[1], l.area[3], l.bounds[1], l.bounds[3], o.offsetY, o.areaMinY, o.areaMaxY);
    }
}

void Change(int16_t dialogId, int16_t item, const ResultsLayout& l, ShapeResultsBlock&) {
    if (item == l.heightCheck) {
        DGSetItemVisible(dialogId, l.heightPopup, DGGetCheckBoxState(dialogId, l.heightCheck));
    } else if (l.terrain && (item == l.withContours || item == l.thinning)) {
        // The two exclude each other; thinning wins.
        if (DGGetCheckBoxState(dialogId, l.thinning)) DGSetCheckBoxState(dialogId, l.withContours, false);
    }
}

int16_t Click(int16_t dialogId, int16_t item, const ResultsLayout& l, ShapeResultsBlock& block) {
    // OK ends the dialog with 1, and the close message for item 1 then stores the values.
    if (item == 1) return 1;
    if (item == 2) {
        // Cancel also clears the switch flag, so RunLoop does not reopen a layout.
        block.head.layoutSwitch = 0;
        return 2;
    }
    // The layout button closes with 2, as Cancel does, so the close message stores nothing. Values
    // and position are therefore stored here, and layoutSwitch tells RunLoop to open a layout
    // again with them.
    if (item == l.layoutButton) {
        Store(dialogId, l, block);
        SaveDialogPosition(dialogId, block.head);
        block.head.layoutSwitch = 1;
        return 2;
    }
    return 0;
}

bool Open(int16_t id, ShapeResultsBlock& block, GISImportOptions& options) {
    // Resets the ids so that page ids left from an earlier run cannot match before Init records
    // the new ones.
    block.head.dialogId = 0;
    block.tabPageId = 0;
    block.options = &options;
    block.heightNames.Clear();
    // Only fields with a negative kind are offered as height sources; Store later looks the chosen
    // name up in the same fields list.
    if (options.fields != nullptr)
        for (const DBFFieldData& field : *options.fields)
            if (field.kind < 0) block.heightNames.Insert(field.name);
    // Keeps the popup from being empty; Store treats this placeholder as no height field.
    if (block.heightNames.IsEmpty()) block.heightNames.Insert(QV_String("----"));
    // The block's address becomes the user data carried by each callback message; the call reports
    // true only for a dialog ended with 1.
    return RunModalDialogResource(id, ShapeImportResultsCallback, reinterpret_cast<DGUserData>(&block)) == 1;
}

bool RunLoop(GISImportOptions& options, bool terrain) {
    // One block serves every layout opened in the loop, so the saved position and layoutSwitch
    // pass from one layout to the next.
    ShapeResultsBlock block;
    return RunDialogLayouts([&](int32_t layout, bool) {
               // Layout 1 picks the twin dialog and any other number the plain one; terrain
               // chooses between the object and terrain families.
               const bool twin = layout == 1;
               const bool ok = terrain ? (twin ? OpenShapeImportResultsDialog2Twin(block, options)
                                               : OpenShapeImportResultsDialog2(block, options))
                                       : (twin ? OpenShapeImportResultsDialogTwin(block, options)
                                               : OpenShapeImportResultsDialog(block, options));
               // The loop learns whether the dialog was confirmed and whether a layout switch was
               // asked; only a final Confirmed answer counts as true.
               return LayoutClosed(ConfirmedIf(ok), block.head.layoutSwitch != 0);
           }) == DialogAnswer::Confirmed;
}

}  // namespace

bool OpenShapeImportResultsDialog(ShapeResultsBlock& block, GISImportOptions& options) {
    return Open(ShapeResultsObjectsDialogId, block, options);
}
bool OpenShapeImportResultsDialogTwin(ShapeResultsBlock& block, GISImportOptions& options) {
    return Open(ShapeResultsObjectsTwinDialogId, block, options);
}
bool OpenShapeImportResultsDialog2(ShapeResultsBlock& block, GISImportOptions& options) {
    return Open(ShapeResultsTerrainDialogId, block, options);
}
bool OpenShapeImportResultsDialog2Twin(ShapeResultsBlock& block, GISImportOptions& options) {
    return Open(ShapeResultsTerrainTwinDialogId, block, options);
}

bool RunImportResultsDialogs(ShapeImportData& data) { return RunLoop(data.options, false); }
bool RunTerrainResultsDialogs(ShapeImportData& data) { return RunLoop(data.options, true); }

// One callback for the four layouts and their tab pages, which have dialog ids of their own.
int16_t ShapeImportResultsCallback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData,
                                   intptr_t messageData) {
    // Messages without a block, or before Open has set the options, are ignored with 0.
    if (userData == 0) return 0;
    ShapeResultsBlock& block = *reinterpret_cast<ShapeResultsBlock*>(userData);
    if (block.options == nullptr) return 0;
    // The tab page sends messages under its own id, so it is checked first, and its layout is
    // found through the main dialog id kept in the block.
    if (block.tabPageId != 0 && dialogId == block.tabPageId) {
        const ResultsLayout* l = LayoutOf(int16_t(block.head.dialogId));
        if (l == nullptr) return 0;
        if (message == DG_MSG_CHANGE) ChangePage(dialogId, item, *l, block);
        // The previous-offset button loads the project offset and redraws the bounds and area
        // relative to it.
        if (message == DG_MSG_CLICK && item == l->previousOffset) {
            block.options->offsetX = ProjectOffset.x;
            block.options->offsetY = ProjectOffset.y;
            FillBoundItems(dialogId, *l, *block.options);
        }
        return 0;
    }
    const ResultsLayout* l = LayoutOf(dialogId);
    if (l == nullptr) return 0;
    switch (message) {
        case DG_MSG_INIT: Init(dialogId, *l, block); return 0;
        case DG_MSG_CHANGE: Change(dialogId, item, *l, block); return 0;
        case DG_MSG_CLICK: return Click(dialogId, item, *l, block);
        case DG_MSG_CLOSE:
            // Only an OK close copies the items back; Cancel and the layout button, which already
            // stored, skip it. Both ids are cleared so that later page messages cannot match a
            // closed dialog.
            if (item == 1) Store(dialogId, *l, block);
            block.head.dialogId = 0;
            block.tabPageId = 0;
            return item;
        case DG_MSG_UPDATE:
            // Item 3 of a twin layout is a user-drawn picture, painted from the update message's
            // data.
            if (l->twin && item == 3) DrawSettingsPicture(messageData);
            return 0;
        default: return 0;
    }
}
