#pragma once
// A switch of the host the module turns for its work (parts created may overwrite, the 3D projection a save needs,
// every camera of a new path shown, grouping suspended), turned back as the hold ends, whichever way the work left,
// unless the work that needs it stays (Kept, as ChangeHold). The host may refuse the put-back: the switch then stays
// as the host keeps it, which no take-back mends. The user is told once, until a put-back of that switch is taken
// again, and a step still inside a command takes that command back (NoteStrandedChange).
#include "elements/MemoryHold.hpp"

#include <functional>

enum class HostSwitch {
    OverwriteLibParts,  // 'OWLP'
    Projection3D,       // 'CP3D'
    CameraDisplay,      // 'CDOP'
    GroupsSuspended,    // Database 'SUSP'
};

class HostSwitchHold : public ChangeHold {
public:
    // `putBack` turns the switch back as it was found; false when the host refused.
    HostSwitchHold(HostSwitch which, std::function<bool()> putBack);
};

// Forgets which switches the user was told are left turned (the module's life ends).
void ForgetSwitchesLeft();
