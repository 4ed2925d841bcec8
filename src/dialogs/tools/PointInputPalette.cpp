/*
 * Keeps a modeless point-input palette whose items edit an ImportOptionsRec: a height value, a
 * five-digit point code, a layer, a pen and a comment. OpenPointInputPalette builds the dialog.
 * The dialog's INIT message registers it with the host as a modeless window, records its id in the
 * state and fills the items from the state's values. While it is open, InitPointInputPalette
 * pushes values into the items and StorePointInputPaletteValues reads them out. The dialog's close
 * message reads the items back, unregisters the window and resets the id, flags and layer
 * fallback, but keeps the values. Everything works on one PointInputPaletteState, which is passed
 * as the dialog's user data; the host callback reaches it through the global.
 */
#include "dialogs/tools/PointInputPalette.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/FiveDigitCodeItem.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ToolLayerCheck.hpp"

#include "APISelectors.hpp"

// The host callback gets no user data, so it reaches the palette only through this global. It
// starts with no dialog (id 0) and layer 1 as the layer fallback, matching what ResetState sets.
PointInputPaletteState PointInputPaletteGlobalState = {0, 0, 1, {}};

namespace {
// Dialog item ids. ItemCount is the highest id, and SetHelpIndices walks every id from 1 up to it.
enum : int16_t {
    ItemCodeLabel = 1,
    ItemCode = 2,
    ItemCodeNumber = 3,
    ItemZeroLabel = 5,
    ItemHeight = 6,
    ItemLayer = 8,
    ItemPen = 10,
    ItemPenControl = 11,
    ItemDone = 12,
    ItemCommentLabel = 13,
    ItemComment = 14,
    ItemCount = 14,
};

// The palette's own identity in the host's registration of modeless windows.
const API_Guid PaletteGuid = {0x5c1e3a97u, 0x2b6d, 0x4f08, {0x9a, 0x41}, {0x7e, 0x03, 0xd5, 0x62, 0xb8, 0x1f}};

GS::UniString ToUni(const QV_String& text) { return GS::UniString(text.GetBuffer(), text.GetLength()); }

// The resource is GeneralTableBase offset by LanguageIndex, so each language reads its own table;
// index picks the string within it.
void SetLabel(int16_t dialogId, int16_t item, int32_t index) {
    QV_String text;
    DGSetItemText(dialogId, item, ToUni(GetResString(text, GeneralTableBase + LanguageIndex, index)));
}

// Binds the item to a host user control of the given type (pen or layer here) through
// ACAPI_Interface.
void BindUserControl(int16_t dialogId, int16_t item, uint32_t type) {
    API_UserControlBinding binding = {type, dialogId, item};
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
}

// Leaves values untouched, so the values last read survive a close and are shown again on the next
// open.
void ResetState(PointInputPaletteState& state) {
    state.dialogId = 0;
    state.flags = 0;
    state.lastValidLayer = 1;
}

// The values as the items hold them, read whether the palette closes or the tool asks before a point.
void ReadItems(int16_t dialogId, ImportOptionsRec& points) {
    points.value = DGGetItemValDouble(dialogId, ItemHeight);
    PointCodeRecord code;
    // The five-digit code item pair is read into a PointCodeRecord; its description becomes the
    // code text and its number the code number.
    FiveDigitCodeItem(dialogId, ItemCodeNumber, ItemCode, FiveDigitRead, code);
    points.code = code.description;
    points.codeNumber = int32_t(code.code);
    points.layer = int16_t(DGGetItemValLong(dialogId, ItemLayer));
    points.pen = int16_t(DGGetItemValLong(dialogId, ItemPen));
    points.text = FromUni(DGGetItemText(dialogId, ItemComment));
}

// A layer is accepted only when CheckToolLayer allows it; otherwise the item goes back to the last
// accepted layer. For example, with 3 accepted, choosing a rejected 7 shows 3 again.
void ChangeLayer(int16_t dialogId, PointInputPaletteState& state) {
    const int16_t layer = int16_t(DGGetItemValLong(dialogId, ItemLayer));
    if (CheckToolLayer(layer)) {
        state.lastValidLayer = layer;
        state.values.layer = layer;
        DGRedrawItem(dialogId, ItemLayer);
    } else {
        DGSetItemValLong(dialogId, ItemLayer, state.lastValidLayer);
    }
}

// Reads the items before unregistering so the values outlive the window; ResetState then marks the
// palette as closed.
void Close(int16_t dialogId, PointInputPaletteState& state) {
    ReadItems(dialogId, state.values);
    PointInputPalette::SetHelpIndices(dialogId);
    ACAPI_UnregisterModelessWindow(dialogId);
    ResetState(state);
}

// Fills every item from state.values. lastValidLayer starts as the shown layer, so a rejected
// first layer change returns to it. The pen goes to both pen items so they start equal, and focus
// lands on the height.
void ShowItems(PointInputPaletteState& state) {
    const int16_t dialogId = int16_t(state.dialogId);
    const ImportOptionsRec& points = state.values;
    state.lastValidLayer = points.layer;
    BindUserControl(dialogId, ItemPenControl, APIUserControl_Pen);
    BindUserControl(dialogId, ItemLayer, APIUserControl_Layer);
    DGSetItemValDouble(dialogId, ItemHeight, points.value);
    DGSetItemText(dialogId, ItemCode, ToUni(points.code));
    DGSetItemValLong(dialogId, ItemPen, points.pen);
    DGSetItemValLong(dialogId, ItemPenControl, points.pen);
    DGSetItemValLong(dialogId, ItemLayer, points.layer);
    DGSetItemText(dialogId, ItemComment, ToUni(points.text));
    PointCodeRecord code;
    code.code = uint32_t(points.codeNumber);
    FiveDigitCodeItem(dialogId, ItemCodeNumber, ItemCode, FiveDigitShow, code);
    DGSetFocus(dialogId, ItemHeight);
}
}  // namespace

void ResetPointInputPaletteState() { ResetState(PointInputPaletteGlobalState); }

// Flags are stored before the dialog is created because the INIT message passes them to the host's
// registration. A dialog is built only when no id is recorded or the recorded one is no longer
// open, so a second call reuses the open palette.
void OpenPointInputPalette(PointInputPaletteState& state, int32_t flags) {
    state.flags = flags;
    if (state.dialogId == 0 || !DGIsDialogOpen(int16_t(state.dialogId))) {
        const GSResModule module = ACAPI_GetOwnResModule();
        const int16_t id = DGModelessInit(module, PointInputPaletteId, module, PointInputPalette::Callback,
                                          reinterpret_cast<DGUserData>(&state));
        // INIT has kept the id; a palette that could not be built leaves the state closed.
        state.dialogId = uint16_t(id > 0 ? id : 0);
    }
    if (state.dialogId != 0) PointInputPalette::SetHelpIndices(int16_t(state.dialogId));
}

// Closes the dialog only while it is open, but resets the state either way, so a stale id is
// cleared too.
void ClosePointInputPalette(PointInputPaletteState& state) {
    if (state.dialogId != 0 && DGIsDialogOpen(int16_t(state.dialogId))) DGModelessClose(int16_t(state.dialogId));
    ResetState(state);
}

// While the palette is open the items are read fresh; otherwise the values kept from the last
// close or init are handed out.
void StorePointInputPaletteValues(PointInputPaletteState& state, ImportOptionsRec& into) {
    if (state.dialogId != 0 && DGIsDialogOpen(int16_t(state.dialogId)))
        ReadItems(int16_t(state.dialogId), state.values);
    into = state.values;
}

// The values are always stored. They reach the items now only if the palette is open, and
// otherwise at the next INIT through ShowItems.
void InitPointInputPalette(PointInputPaletteState& state, const ImportOptionsRec& shown) {
    state.values = shown;
    if (state.dialogId != 0 && DGIsDialogOpen(int16_t(state.dialogId))) ShowItems(state);
}

namespace PointInputPalette {

void SetTexts(int16_t dialogId) {
    SetLabel(dialogId, ItemZeroLabel, 47);
    SetLabel(dialogId, ItemCodeLabel, 24);
    SetLabel(dialogId, ItemDone, 232);
    SetLabel(dialogId, ItemCommentLabel, 210);
}

// Every item id from 1 to ItemCount gets the same help index, one past the language index.
void SetHelpIndices(int16_t dialogId) {
    for (int16_t item = 1; item <= ItemCount; ++item) DGSetItemHelpIndex(dialogId, item, LanguageIndex + 1);
}

// Ignores messages that carry no user data or come from another dialog; the user data is the state
// given to DGModelessInit.
int16_t Callback(int16_t message, int16_t dialogId, int16_t item, DGUserData userData, DGMessageData) {
    if (userData == 0 || dialogId != PointInputPaletteId) return 0;
    PointInputPaletteState& state = *reinterpret_cast<PointInputPaletteState*>(userData);
    switch (message) {
        case DG_MSG_INIT:
            // Registers with the flags stored by OpenPointInputPalette, then records the id so the
            // other functions see the palette as open.
            ACAPI_RegisterModelessWindow(dialogId, HostPaletteCallback, state.flags, PaletteGuid);
            state.dialogId = uint16_t(dialogId);
            SizeFromLayoutFile(dialogId, PointInputPaletteId);
            SetTexts(dialogId);
            ShowItems(state);
            return 0;
        case DG_MSG_CHANGE:
            // Filters what is typed into the code number through the five-digit code item; the
            // record it fills is discarded.
            if (item == ItemCodeNumber) {
                PointCodeRecord unused;
                FiveDigitCodeItem(dialogId, ItemCodeNumber, ItemCode, FiveDigitFilter, unused);
            } else if (item == ItemLayer) {
                ChangeLayer(dialogId, state);
            } else if (item == ItemPen) {
                // Keeps the pen number and the pen control showing the same pen; the TRACK case
                // below copies in the other direction.
                DGSetItemValLong(dialogId, ItemPenControl, DGGetItemValLong(dialogId, ItemPen));
            }
            return 0;
        case DG_MSG_TRACK:
            if (item == ItemPenControl) DGSetItemValLong(dialogId, ItemPen, DGGetItemValLong(dialogId, ItemPenControl));
            return 0;
        case DG_MSG_CLICK:
            // Done cancels the host's current input. Only the close box returns a nonzero value,
            // which closes the palette.
            if (item == ItemDone) ACAPI_Interface(APIIo_CancelInputID);
            return item == DG_CLOSEBOX ? DG_CLOSEBOX : 0;
        // Values are saved and the window unregistered before the close goes ahead.
        case DG_MSG_CLOSE: Close(dialogId, state); return item;
        default: return 0;
    }
}

// Closes the global palette only when the host's close message is for its own id. Other messages
// are ignored, and every call reports NoError.
GSErrCode HostPaletteCallback(int32_t referenceID, int32_t messageID, intptr_t) {
    PointInputPaletteState& state = PointInputPaletteGlobalState;
    if (state.dialogId != 0 && referenceID == state.dialogId && messageID == APIPaletteMessage_Close)
        ClosePointInputPalette(state);
    return NoError;
}

}  // namespace PointInputPalette
