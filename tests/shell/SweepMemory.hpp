#pragma once
// What the module keeps in memory as the fault sweep compares it after each run: the module's own values, as it
// reads them out (ModuleMemoryLines), and the host's switches the module flips, a line each.
#include "SweepDump.hpp"
#include "SweepHostDump.hpp"

#include "StandinHost.hpp"
#include "library/LibraryStore.hpp"
#include "project/ProjectRecords.hpp"
#include "shell/ModuleMemoryView.hpp"
#include "view3d/View3DState.hpp"

#include <string>

namespace Sweep {

// The module's lines, then the host's: the library-part overwrite switch, the groups suspended, the cameras' display
// and the 3D view's projection (a key of its record).
inline Signature MemoryDump(StandinHost& host) {
    Signature out = ModuleMemoryLines();
    out.push_back("host overwriteLibParts " + std::to_string(host.Libraries().Overwrite() ? 1 : 0));
    out.push_back("host groupsSuspended " + std::to_string(host.Records().groupsSuspended ? 1 : 0));
    out.push_back("host cameraDisplay " + std::to_string(int64_t(host.Records().cameraDisplay)));
    ContentKey projection;
    projection.Add(&host.View3D().projection, sizeof host.View3D().projection);
    out.push_back("host projection " + std::to_string(projection.Value()));
    return out;
}

}  // namespace Sweep
