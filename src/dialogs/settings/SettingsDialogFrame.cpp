/*
 * Shared steps behind the SettingsDialog template: localised labels and the mode header, setup
 * split around showing the values (InitSettingsLayout before them, FinishSettingsLayoutInit
 * after), the client position kept in the block head across a layout switch, and drawing of the
 * picture item. The file also holds the item-table lookups for pen pairs, pen-colour fill controls
 * and colour swatches. Each lookup walks the layout's `items` in order and matches on kind plus
 * item or field id, so an item missing from the table is left alone.
 */
#include "dialogs/settings/SettingsDialogFrame.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/DialogPicture.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"

#include "APIDefs.hpp"
#include "APISelectors.hpp"

namespace {
constexpr int32_t LabelCreation = 18;
constexpr int32_t LabelEditing = 19;
constexpr int32_t LabelEntities = 20;
// LabelEntity is used when exactly one element is edited, LabelEntities for any other count.
constexpr int32_t LabelEntity = 40;
constexpr int16_t ItemLanguageImage = 5;

bool BindUserControl(int16_t dialogId, int16_t item, uint32_t type) {
    API_UserControlBinding binding = {type, dialogId, item};
    // True only when the host answers NoError; the caller gathers the results.
    return ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding) == NoError;
}
}  // namespace

void SetSettingsLabels(int16_t dialogId, const SettingsLabel* labels, size_t count) {
    for (size_t i = 0; i < count; ++i) DGSetItemText(dialogId, labels[i].item, Text(labels[i].table, labels[i].index));
}

// GetResString fills `header` or `part` and returns it, so the pieces join with no separator
// added: editing 3 elements gives the editing label, then "3", then the plural label. Tool
// defaults get the fixed, unlocalised "Default".
QV_String SettingsModeHeader(SettingsMode mode) {
    QV_String header;
    if (mode == SettingsMode::ToolDefaults) return QV_String("Default");
    if (mode == SettingsMode::NewElement) return GetResString(header, ImportTableBase + LanguageIndex, LabelCreation);
    QV_String part;
    GetResString(header, ImportTableBase + LanguageIndex, LabelEditing);
    part.FromLong(mode.editedCount());
    header += part;
    header +=
        GetResString(part, ImportTableBase + LanguageIndex, mode.editedCount() == 1 ? LabelEntity : LabelEntities);
    return header;
}

void InitSettingsLayout(int16_t dialogId, const SettingsLayout& layout, SettingsMode mode) {
    // Only the first layout carries the mode header; the other layout gets the language image
    // instead.
    if (layout.first) {
        const QV_String header = SettingsModeHeader(mode);
        DGSetItemText(dialogId, SettingsItemModeHeader, GS::UniString(header.GetBuffer(), header.GetLength()));
    } else {
        SetLanguageImage(dialogId, ItemLanguageImage);
    }
    DGSetDialogTitle(dialogId, Text(TitleTableBase, layout.titleIndex));
    DGSetItemText(dialogId, SettingsItemOK, Text(CommonTableBase, CommonOK));
    DGSetItemText(dialogId, SettingsItemCancel, Text(CommonTableBase, CommonCancel));
    bool bound = true;
    for (size_t i = 0; i < layout.itemCount; ++i) {
        const FieldItem& f = layout.items[i];
        // The binding call comes before `&& bound`, so every later item is still bound after an
        // earlier failure.
        if (f.kind == FieldItemKind::UserControl) bound = BindUserControl(dialogId, f.item, f.control) && bound;
        if (f.kind == FieldItemKind::PenPair)
            bound = BindUserControl(dialogId, f.pairItem, APIUserControl_Pen) && bound;
    }
    // A chooser the host would not set up stays dead in the dialog: the user is told, once; the rest works.
    if (!bound) ShowAlert(alerts::DialogError());
}

void FinishSettingsLayoutInit(int16_t dialogId, const SettingsLayout& layout, const DialogBlockHead& head) {
    // Runs after the values are shown. The size comes from the layout file alone, then the saved
    // position is applied, then focus goes to the window so no item starts focused.
    SizeFromLayoutFile(dialogId, layout.resourceId);
    RestoreDialogPosition(DialogPosition{uint16_t(dialogId), int16_t(head.savedX), int16_t(head.savedY)});
    DGSetFocus(dialogId, DG_DIALOG_WINDOW);
}

void SaveDialogPosition(int16_t dialogId, DialogBlockHead& head) {
    // The unsigned head fields round-trip through int16_t, so a negative coordinate survives; the
    // position read back replaces what the head held.
    DialogPosition position{uint16_t(dialogId), int16_t(head.savedX), int16_t(head.savedY)};
    SaveDialogPosition(position);
    head.savedX = uint16_t(position.x);
    head.savedY = uint16_t(position.y);
}

void DrawSettingsPicture(DGMessageData update) {
    // The picture's library part is looked up by name at every redraw.
    DrawDialogPicture(reinterpret_cast<const DGUserUpdateData*>(update),
                      FindLibPartIndex(QV_String(DialogPictureName), APILib_PictureID), true);
}

void DrawSettingsPicture(int16_t dialogId, int16_t item) {
    // The update record spans the whole item from 0, 0; when the dialog gives no drawing context,
    // nothing is drawn.
    DGUserUpdateData update{dialogId, item, 0, 0, DGGetItemWidth(dialogId, item), DGGetItemHeight(dialogId, item)};
    update.drawContext = DGGetUserItemUpdateContext(dialogId, item);
    if (update.drawContext != 0) DrawSettingsPicture(reinterpret_cast<DGMessageData>(&update));
}

void SyncPenPair(int16_t dialogId, const SettingsLayout& layout, int16_t item, bool fromControl) {
    for (size_t i = 0; i < layout.itemCount; ++i) {
        const FieldItem& f = layout.items[i];
        if (f.kind != FieldItemKind::PenPair) continue;
        // Every pen pair that uses the item is updated, not only the first.
        if (!fromControl && item == f.item) DGSetItemValLong(dialogId, f.pairItem, DGGetItemValLong(dialogId, f.item));
        if (fromControl && item == f.pairItem)
            DGSetItemValLong(dialogId, f.item, DGGetItemValLong(dialogId, f.pairItem));
    }
}

const FieldItem* FindColourSwatch(const SettingsLayout& layout, int16_t item) {
    for (size_t i = 0; i < layout.itemCount; ++i)
        if (layout.items[i].kind == FieldItemKind::ColourSwatch && layout.items[i].item == item)
            return &layout.items[i];
    return nullptr;
}

void ShowPenColours(int16_t dialogId, const SettingsLayout& layout, int16_t field, int32_t pen) {
    for (size_t i = 0; i < layout.itemCount; ++i) {
        const FieldItem& f = layout.items[i];
        if (f.kind == FieldItemKind::PenColour && f.field == field)
            SetPenColourControl(dialogId, f.item, pen, int32_t(f.control));
    }
}

void FollowPenColours(int16_t dialogId, const SettingsLayout& layout, int16_t item) {
    for (size_t i = 0; i < layout.itemCount; ++i) {
        const FieldItem& f = layout.items[i];
        // Plain long items count as well: any long item that matches refreshes the fill controls
        // of its field.
        const bool showsPen = (f.kind == FieldItemKind::PenPair && (item == f.item || item == f.pairItem)) ||
            (f.kind == FieldItemKind::Long && item == f.item);
        // A pen pair is in step by now, so its edit holds the pen either way.
        if (showsPen) ShowPenColours(dialogId, layout, f.field, DGGetItemValLong(dialogId, f.item));
    }
}
