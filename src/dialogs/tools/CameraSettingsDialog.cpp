/*
 * Asks for a camera distance in two layouts whose edit field and layout button sit at different
 * items; the first adds the mode header, title and label, the second a language picture.
 * CameraLayout gives ModalDialog the handlers of one layout, and CameraDialogState carries the
 * distance, limit, saved position and switch flag across layouts. AskCameraDistance runs
 * RunDialogLayouts over that state and writes the distance back to the caller only on a confirmed
 * answer.
 */
#include "dialogs/tools/CameraSettingsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"

namespace {

struct LayoutItems {
    int16_t resourceId;
    int16_t edit;
    int16_t layoutButton;
};
constexpr LayoutItems First = {32558, 8, 9};
constexpr LayoutItems Second = {32522, 6, 7};
constexpr int16_t DistanceLabelFirst = 6;
constexpr int16_t DistanceLabelSecond = 5;
constexpr int16_t PictureSecond = 3;
constexpr int32_t DistanceText = 111;  // "Distance:"
constexpr int32_t TitleEntry = 21;     // "Camera Settings"

template <const LayoutItems& L>
struct CameraLayout {
    static void Init(int16_t dialogId, CameraDialogState& state) {
        state.head.dialogId = uint16_t(dialogId);
        // The first layout is told apart by the address of its item record.
        if (&L == &First) {
            const QV_String header = SettingsModeHeader(state.head.mode);
            DGSetItemText(dialogId, SettingsItemModeHeader, GS::UniString(header.GetBuffer(), header.GetLength()));
            DGSetDialogTitle(dialogId, Text(ImportTableBase, TitleEntry));
            DGSetItemText(dialogId, DistanceLabelFirst, Text(GeneralTableBase, DistanceText));
        } else {
            SetLanguageImage(dialogId, PictureSecond);
            DGSetItemText(dialogId, DistanceLabelSecond, Text(GeneralTableBase, DistanceText));
        }
        DGSetItemText(dialogId, SettingsItemOK, Text(CommonTableBase, 64));
        DGSetItemText(dialogId, SettingsItemCancel, Text(CommonTableBase, 5));
        // The limit caps the edit; Open has already lowered the distance to it, so a distance of
        // 12 with a limit of 10 shows 10.
        DGSetItemMaxDouble(dialogId, L.edit, state.limit);
        DGSetItemValDouble(dialogId, L.edit, state.distance);
        SizeFromLayoutFile(dialogId, L.resourceId);
        // Puts the dialog where the previous layout was when a switch saved a position.
        RestoreDialogPosition(
            DialogPosition{uint16_t(dialogId), int16_t(state.head.savedX), int16_t(state.head.savedY)});
        DGSetFocus(dialogId, L.edit);
    }
    static int16_t Click(int16_t dialogId, int16_t item, CameraDialogState& state) {
        if (item == SettingsItemOK) return SettingsItemOK;
        // Cancel clears the switch flag so the loop ends rather than opening the other layout.
        if (item == SettingsItemCancel) {
            state.head.layoutSwitch = 0;
            return SettingsItemCancel;
        }
        if (item == L.layoutButton) {
            // The typed value goes into the state before the dialog closes, so the other layout
            // opens showing it, and at the same position.
            state.distance = DGGetItemValDouble(dialogId, L.edit);
            SaveDialogPosition(dialogId, state.head);
            state.head.layoutSwitch = 1;
            return SettingsItemCancel;
        }
        return 0;
    }
    static void Close(int16_t dialogId, int16_t item, CameraDialogState& state) {
        // Only OK reads the edit; Cancel leaves state.distance as it stood.
        if (item == SettingsItemOK) state.distance = DGGetItemValDouble(dialogId, L.edit);
        state.head.dialogId = 0;
    }
    static constexpr ModalDialog<CameraDialogState>::Handlers table = {nullptr, Init,    Click,  nullptr,
                                                                       Close,   nullptr, nullptr};
    static int16_t Callback(int16_t message, int16_t dialogId, int16_t item, DGUserData userData, DGMessageData data) {
        return ModalDialog<CameraDialogState>::Dispatch(L.resourceId, table, message, dialogId, item, userData, data);
    }
    static DialogAnswer Open(CameraDialogState& state, double limit) {
        state.limit = limit;
        // Only an upper bound is applied here; a distance at or below the limit is kept.
        if (state.distance > limit) state.distance = limit;
        // OK does not touch the flag, so it is cleared before each opening to keep a previous
        // switch from repeating.
        state.head.layoutSwitch = 0;
        return ConfirmedIf(ModalDialog<CameraDialogState>::Run(L.resourceId, Callback, state) == SettingsItemOK);
    }
};

}  // namespace

DialogAnswer OpenCameraSettingsDialog(CameraDialogState& state, double limit) {
    return CameraLayout<First>::Open(state, limit);
}
DialogAnswer OpenCameraDistanceDialog(CameraDialogState& state, double limit) {
    return CameraLayout<Second>::Open(state, limit);
}

DialogAnswer AskCameraDistance(double& distance, double limit, SettingsMode mode) {
    CameraDialogState state;
    state.head.mode = mode;
    state.distance = distance;
    const DialogAnswer answer = RunDialogLayouts([&](int32_t layout, bool) {
        const DialogAnswer shown =
            layout == 0 ? OpenCameraSettingsDialog(state, limit) : OpenCameraDistanceDialog(state, limit);
        return LayoutClosed(shown, state.head.layoutSwitch != 0);
    });
    // Cancel in either layout leaves the caller's distance as it was, even when the state holds a
    // value carried across a switch.
    if (answer == DialogAnswer::Confirmed) distance = state.distance;
    return answer;
}
