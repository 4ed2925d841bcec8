/*
 * Serves a module's calls to the host for command tests, its resource module, keeping in memory,
 * registering a built-in library and writing reports, and answers the Environment selector for
 * application info; InstallModuleCalls puts each of them into the host function set. Every handler
 * but T_GetOwnResModule runs inside ServeCall under its call name and gets a HostCalls to work on.
 * The handlers record their effect in the host's session or log and return an error code.
 * T_GetOwnResModule returns a resource module instead, so it looks up the current host itself.
 */
#include "module/ModuleCalls.hpp"

#include "HostCalls.hpp"
#include "TextFields.hpp"

#include <cstring>

namespace {
GSErrCode T_CommandTest(const API_ModulID* mdid, int32_t cmdID, int32_t cmdVersion) {
    return ServeCall("Command_Test", -1, [&](HostCalls& host) {
        // A null module id is refused before anything is logged.
        if (mdid == nullptr) return APIERR_BADPARS;
        // The only other add-on this host knows is the suite, when it is present.
        const bool answers = cmdID == APICmd_SuiteID && cmdVersion == 0 && host.Settings().suitePresent;
        // The answer is logged either way, with the command id as selector text.
        host.Log("  host: command test " + SelectorText(uint32_t(cmdID)) + " -> " +
                 (answers ? "answered" : "no module"));
        // APIERR_GENERAL tells the caller that no module answers this id and version.
        return answers ? NoError : APIERR_GENERAL;
    });
}

GSResModule T_GetOwnResModule() {
    HostCalls* host = HostCalls::Current();
    GSErrCode err;
    // With no current host, or a failure injected for this call, the caller gets InvalidResModule
    // in place of an error code.
    if (host == nullptr || host->InjectedFailure("GetOwnResModule", -1, &err)) return InvalidResModule;
    return host->Session().resModule;
}

GSErrCode T_KeepInMemory(bool keepIt) {
    return ServeCall("KeepInMemory", -1, [&](HostCalls& host) {
        host.Session().keepInMemory = keepIt;
        return NoError;
    });
}

GSErrCode T_RegisterBuiltInLibrary() {
    return ServeCall("Register_BuiltInLibrary", -1, [&](HostCalls& host) {
        host.Session().builtInLibrary = true;
        return NoError;
    });
}

// A report refused on purpose is not kept: the module must go on as if it had been written.
GSErrCode T_WriteReport(const char* text) {
    return ServeCall("WriteReport", -1, [&](HostCalls& host) {
        // A null text reaches the host as an empty report.
        host.ReceiveModuleReport(text != nullptr ? text : "");
        return NoError;
    });
}

GSErrCode ApplicationInfo(HostCalls& host, const API_SelectorCall* call) {
    // The record must be sized as an API_ServerApplicationInfo; when it is not, the call answers
    // APIERR_BADPARS and par1 is left as it was.
    if (!host.CheckSelectorRecord("Environment", call, sizeof(API_ServerApplicationInfo), 0)) return APIERR_BADPARS;
    const HostSettings& settings = host.Settings();
    auto* info = static_cast<API_ServerApplicationInfo*>(call->par1);
    // Zeroing first leaves every field not set below at zero.
    std::memset(info, 0, sizeof *info);
    info->mainVersion = settings.mainVersion;
    info->releaseVersion = settings.releaseVersion;
    info->buildNum = settings.buildNum;
    CopyFieldText(info->language, sizeof info->language, settings.language);
    return NoError;
}
}  // namespace

// Each slot of the function table is bound to its handler under the name its ServeCall uses;
// ApplicationInfo is reached through the Environment selector family by the code of
// APIEnv_ApplicationID.
void InstallModuleCalls(HostFunctionSet& set) {
    set.Put("Command_Test", &API_HostFunctionTable::Command_Test, T_CommandTest);
    set.Put("GetOwnResModule", &API_HostFunctionTable::GetOwnResModule, T_GetOwnResModule);
    set.Put("KeepInMemory", &API_HostFunctionTable::KeepInMemory, T_KeepInMemory);
    set.Put("Register_BuiltInLibrary", &API_HostFunctionTable::Register_BuiltInLibrary, T_RegisterBuiltInLibrary);
    set.Put("WriteReport", &API_HostFunctionTable::WriteReport, T_WriteReport);
    set.AddSelector(SelectorFamily::Environment, APIEnv_ApplicationID.code, ApplicationInfo);
}
