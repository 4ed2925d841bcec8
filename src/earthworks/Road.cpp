/*
 * Builds the road settings dialog, which shares its other steps with the railway. The bit-set
 * overload splits the TwinDialog bits into three flags and calls the flag overload. That overload
 * seeds a RoadDialogState from `settings` and `misc` and runs it through its layouts with
 * RunStateLayouts. A confirmed answer takes over the edits, their flags, the width and the
 * reference line. The answer always goes back to the caller unchanged, cancelled or not.
 */
#include "earthworks/Road.hpp"

#include "earthworks/EarthworkDialogs.hpp"
#include "earthworks/RoadTwin.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/DialogLayouts.hpp"
#include "settings/Settings.hpp"

#include <cstring>

RoadCls::RoadCls() {
    settings.SetDefaults();
    std::memset(changed, 0, sizeof changed);
}

RoadSettings& RoadCls::Defaults(Settings& store) { return store.road; }

int32_t RoadCls::EditDefaults(Settings& store, EarthworkDialogs& dialogs) {
    return EditTwinDefaults(*this, store, dialogs);
}

DialogAnswer RoadCls::RunSettingsDialog(const MiscSettings& misc, EarthworkDialogs& dialogs, SettingsMode mode,
                                        uint32_t options) {
    return RunSettingsDialog(misc, dialogs, mode, (options & TwinDialog::PositionChoice) != 0,
                             (options & TwinDialog::DefaultWidth) != 0, (options & TwinDialog::Editing) != 0);
}

DialogAnswer RoadCls::RunSettingsDialog(const MiscSettings& misc, EarthworkDialogs& dialogs, SettingsMode mode,
                                        bool enablePosition, bool useDefaultWidth, bool editing) {
    RoadDialogState state;
    StartDialogState(state, settings);
    // The layouts work on `state.work`, which starts from the current settings.
    state.work = settings;
    // Without the general width the field shows 0.1 and cannot be edited.
    state.width = useDefaultWidth ? misc.roadWidth : 0.1;
    state.widthEditable = useDefaultWidth ? 1 : 0;
    state.widthLocked = editing ? 1 : 0;
    state.radiosEnabled = enablePosition ? 1 : 0;
    state.referenceLine = misc.roadReferenceLine;
    const DialogAnswer answer =
        RunStateLayouts(state, [&](int32_t layout) { return dialogs.OpenRoadSettings(state, layout, mode); });
    // Only a confirmed answer changes anything: a cancel leaves the settings, the flags and the
    // width as they were.
    if (TakeConfirmedEdits(answer, state, settings, changed) == DialogAnswer::Confirmed) {
        stripWidth = state.width;
        // Chosen whenever the width was offered, even when `editing` locks it.
        stripWidthChosen = state.widthEditable != 0;
        referenceLine = state.referenceLine;
    }
    return answer;
}
