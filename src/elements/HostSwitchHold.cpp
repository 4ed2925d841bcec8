/*
 * Turns each host switch back through its put-back when the ChangeHold ends. Every refusal is
 * noted as a stranded change. The user is alerted only on the first refusal since that switch's
 * last taken put-back, or since ForgetSwitchesLeft.
 */
#include "elements/HostSwitchHold.hpp"

#include "elements/LeftoverElements.hpp"
#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"

#include <utility>

namespace {
// The switches left turned that the user has been told of: one put-back refused again tells nothing new.
bool toldLeft[4] = {};

Alert LeftTurned(HostSwitch which) {
    switch (which) {
        case HostSwitch::OverwriteLibParts: return alerts::OverwriteLeftOn();
        case HostSwitch::Projection3D: return alerts::ProjectionLeftChanged();
        case HostSwitch::CameraDisplay: return alerts::CameraDisplayLeftChanged();
        case HostSwitch::GroupsSuspended: break;
    }
    // GroupsSuspended breaks out of the switch to reach the groups alert here.
    return alerts::GroupsLeftSuspended();
}

void PutBack(HostSwitch which, const std::function<bool()>& putBack) {
    bool& told = toldLeft[static_cast<int>(which)];
    // A taken put-back clears the flag, so a later refusal of the same switch alerts again.
    if (putBack()) {
        told = false;
        return;
    }
    NoteStrandedChange();
    if (told) return;
    told = true;
    ShowAlert(LeftTurned(which));
}
}  // namespace

void ForgetSwitchesLeft() {
    for (bool& told : toldLeft) told = false;
}

HostSwitchHold::HostSwitchHold(HostSwitch which, std::function<bool()> putBack)
    : ChangeHold([which, putBack = std::move(putBack)] { PutBack(which, putBack); }) {}
