/*
 * Gives the railway its own settings dialog and hands every other step to the routines shared with
 * the road (earthworks/RoadTwin), passing itself so they read its record type, "VY_RAILWAY", its
 * kind and its field ids. The dialog opens on a RailwayDialogState seeded from `settings` and the
 * misc record. Only a confirmed answer changes anything: the edited settings and their change
 * flags, the width and the reference line. Builds and edits of placed railways then use those
 * stored values.
 */
#include "earthworks/Railway.hpp"

#include "foundation/DialogEdits.hpp"

#include "earthworks/EarthworkDialogs.hpp"
#include "earthworks/RoadTwin.hpp"

#include <cstring>

// Settings start at their defaults with every change flag clear, so CopyChangedFields copies
// nothing until a dialog is confirmed.
RailwayCls::RailwayCls() {
    settings.SetDefaults();
    std::memset(changed, 0, sizeof changed);
}

RailwaySettings& RailwayCls::Defaults(Settings& store) { return store.railway; }

DialogAnswer RailwayCls::RunSettingsDialog(const MiscSettings& misc, EarthworkDialogs& dialogs, SettingsMode mode,
                                           uint32_t bits) {
    RailwayDialogState state;
    StartDialogState(state, settings);
    state.radiosEnabled = (bits & TwinDialog::PositionChoice) != 0 ? 1 : 0;
    state.valuesEditable = (bits & TwinDialog::DefaultWidth) != 0 ? 1 : 0;
    state.valuesLocked = (bits & TwinDialog::Editing) != 0 ? 1 : 0;
    // The railway takes the general road width from `misc`. For EditOptions (DefaultWidth |
    // Editing) the fields are editable, locked and hold misc.roadWidth; without DefaultWidth the
    // field shows 0.1.
    state.width = state.valuesEditable != 0 ? misc.roadWidth : 0.1;
    state.referenceLine = misc.railwayReferenceLine;
    // The single layout has no other to switch to: anything but OK is a cancel.
    if (TakeConfirmedEdits(dialogs.OpenRailwaySettings(state, mode), state, settings, changed) ==
        DialogAnswer::Cancelled)
        return DialogAnswer::Cancelled;
    stripWidth = state.width;
    // A locked width does not count as chosen: for EditOptions this is false. RoadCls sets its
    // flag from the offer alone.
    stripWidthChosen = state.valuesEditable != 0 && state.valuesLocked == 0;
    referenceLine = state.referenceLine;
    return DialogAnswer::Confirmed;
}

int32_t RailwayCls::EditDefaults(Settings& store, EarthworkDialogs& dialogs) {
    return EditTwinDefaults(*this, store, dialogs);
}

bool RailwayCls::DrapeEdges() { return DrapeEdgeLines(element, chainA, chainB, left3D, right3D); }

bool RailwayCls::WriteNoOriginal(RailwayLP& view) {
    // A local null GUID that the Set exchange writes as the link flag.
    API_Guid original = APINULLGuid;
    return RailwayLP::ExchangeLinkFlag(view, original, LPMode_Set);
}

CommandEnd RailwayCls::BuildObjects() { return BuildTwinObjects(*this); }

int32_t RailwayCls::CreateOnFill(Settings& store, EarthworkDialogs& dialogs, ContourLineRefresh& contours,
                                 const API_Element& fill, const API_Element& terrain) {
    return CreateTwinOnFill(*this, store, dialogs, contours, fill, terrain);
}

int32_t RailwayCls::CreateAlongPolyline(Settings& store, EarthworkDialogs& dialogs, ContourLineRefresh& contours,
                                        const API_Element& polyline, const API_Element& terrain) {
    return CreateTwinAlongPolyline(*this, store, dialogs, contours, polyline, terrain);
}

// `changed` holds RailwayFieldCount flags, filled by TakeConfirmedEdits.
void CopyChangedFields(const uint8_t changed[RailwayFieldCount], RailwaySettings& target,
                       const RailwaySettings& source) {
    CopyChangedParams(changed, target, source);
}

bool RailwayCls::ReadSettingsFromObject(const QV_List<API_Element>& railways) {
    // The listed railway objects' parameters, read through RailwayLP views of the railway kind,
    // into `settings`.
    return ReadSetSettings<RailwayLP>(railways, ElemKind_Railway, settings, true);
}

bool RailwayCls::ApplyToSelected(QV_List<API_Element>& railways) { return ApplyTwinToSelected(*this, railways); }

int32_t RailwayCls::ModifySelected(const Settings& store, EarthworkDialogs& dialogs,
                                   const QV_List<API_Element>& railways) {
    return ModifyTwinSelected(*this, store, dialogs, railways);
}
