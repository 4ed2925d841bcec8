/*
 * Host side of the module's progress-window calls. Each selector checks its parameter record, then
 * reads or changes the session's single ProgressWindow state. Open resets the phase, maximum and
 * value and counts the opening; Phase and Value are refused unless a window is open; Close counts
 * closings. A scripted cancel works through breakAfter: Cancelled reports APIERR_CANCEL while a
 * window is open and breakAfter is 0, and Close then sets it to -1 so the cancel ends with that
 * operation.
 */
#include "ui/ProgressCalls.hpp"

#include "HostCalls.hpp"
#include "UniString.hpp"

namespace {
ModuleSession::ProgressWindow& Window(HostCalls& host) { return host.Session().progress; }

GSErrCode Open(HostCalls& host, const API_SelectorCall* call) {
    if (!host.CheckSelectorRecord("Interface", call, sizeof(GS::UniString), sizeof(int16_t))) return APIERR_BADPARS;
    ModuleSession::ProgressWindow& w = Window(host);
    // Opening again while a window is open is only logged, not refused; the new title and phase
    // count replace the old ones.
    if (w.open) host.Log("  host: 'IPWD' opens the progress window again before it was closed");
    w.open = true;
    w.title = static_cast<const GS::UniString*>(call->par1)->ToUtf8();
    w.phases = *static_cast<const int16_t*>(call->par2);
    w.phaseText.clear();
    w.maximum = 0;
    w.value = 0;
    ++w.opened;
    return NoError;
}

GSErrCode Phase(HostCalls& host, const API_SelectorCall* call) {
    if (!host.CheckSelectorRecord("Interface", call, sizeof(GS::UniString), sizeof(int32_t))) return APIERR_BADPARS;
    ModuleSession::ProgressWindow& w = Window(host);
    if (!w.open) {
        host.Log("  host: 'SPRP' refused: no progress window is open");
        return APIERR_GENERAL;
    }
    w.phaseText = static_cast<const GS::UniString*>(call->par1)->ToUtf8();
    // A new phase restarts the value at 0 against its own maximum.
    w.maximum = *static_cast<const int32_t*>(call->par2);
    w.value = 0;
    return NoError;
}

GSErrCode Value(HostCalls& host, const API_SelectorCall* call) {
    if (!host.CheckSelectorRecord("Interface", call, sizeof(int32_t), 0)) return APIERR_BADPARS;
    ModuleSession::ProgressWindow& w = Window(host);
    if (!w.open) {
        host.Log("  host: 'SPRV' refused: no progress window is open");
        return APIERR_GENERAL;
    }
    w.value = *static_cast<const int32_t*>(call->par1);
    w.ValueAsked();
    return NoError;
}

GSErrCode Cancelled(HostCalls& host, const API_SelectorCall* call) {
    if (!host.CheckSelectorRecord("Interface", call, 0, 0)) return APIERR_BADPARS;
    const ModuleSession::ProgressWindow& w = Window(host);
    // Cancel is reported only while a window is open and breakAfter has reached 0; in every other
    // case the answer is NoError.
    return w.open && w.breakAfter == 0 ? APIERR_CANCEL : NoError;
}

GSErrCode Zoom(HostCalls& host, const API_SelectorCall* call) {
    // A null box is accepted without checking the record, and zooms are counted whether or not a
    // window is open.
    if (call->par1 != nullptr && !host.CheckSelectorRecord("Automate", call, sizeof(API_Box), 0)) return APIERR_BADPARS;
    ++Window(host).zooms;
    return NoError;
}

GSErrCode Close(HostCalls& host, const API_SelectorCall* call) {
    if (!host.CheckSelectorRecord("Interface", call, 0, 0)) return APIERR_BADPARS;
    ModuleSession::ProgressWindow& w = Window(host);
    // Closing when no window is open is not counted, yet it still succeeds and still ends a
    // pending break.
    if (w.open) ++w.closed;
    w.open = false;
    // The break stopped the operation it was meant for.
    if (w.breakAfter == 0) w.breakAfter = -1;
    return NoError;
}
}  // namespace

// Zoom is registered under the Automate family; the other progress calls are under Interface.
void InstallProgressCalls(HostFunctionSet& set) {
    set.AddSelector(SelectorFamily::Interface, APIIo_InitProcessWindowID.code, Open);
    set.AddSelector(SelectorFamily::Interface, APIIo_SetNextProcessPhaseID.code, Phase);
    set.AddSelector(SelectorFamily::Interface, APIIo_SetProcessValueID.code, Value);
    set.AddSelector(SelectorFamily::Interface, APIIo_CloseProcessWindowID.code, Close);
    set.AddSelector(SelectorFamily::Interface, APIIo_IsProcessCanceledID.code, Cancelled);
    set.AddSelector(SelectorFamily::Automate, APIDo_ZoomID.code, Zoom);
}
