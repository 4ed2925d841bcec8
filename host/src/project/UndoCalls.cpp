#include "project/UndoCalls.hpp"

#include "library/LibraryStore.hpp"
#include "project/ProjectCalls.hpp"
#include "UniString.hpp"

namespace {
GSErrCode T_CallUndoableCommand(const char16_t* undoText, API_UndoableCommandProc* body, void* context) {
    return ServeDatabaseCall("CallUndoableCommand", [&](HostCalls& host, ProjectDatabase& db) {
        if (body == nullptr) return APIERR_BADPARS;
        const std::string given = undoText != nullptr ? GS::UniString(undoText).ToUtf8() : std::string();
        // The module gives every command one undo text; the step is told apart by the user's command that made it.
        const std::string text = host.UserCommand().empty() ? given : given + " (" + host.UserCommand() + ")";
        host.Log("  host: undoable command \"" + text + "\"");
        if (db.InCommand()) return db.RunUndoableCommand(text, [&]() { return body(context); });
        if (host.CommandsUnrun()) {
            host.Log("  host: undoable command left unrun on purpose");
            return NoError;
        }
        // The libraries are the project's too: a command taken back leaves them as before.
        bool ran = false;
        host.Libraries().BeginCommand();
        const GSErrCode err = db.RunUndoableCommand(text, [&]() {
            ran = true;
            return body(context);
        });
        host.Libraries().EndCommand(ran && err != NoError);
        return err;
    });
}
}  // namespace

void InstallUndoCalls(HostFunctionSet& set) {
    set.Put("CallUndoableCommand", &API_HostFunctionTable::CallUndoableCommand, T_CallUndoableCommand);
}
