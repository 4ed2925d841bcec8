// Script commands of the module's life (load, release, restart), of what the host is (language, version, kind,
// the suite), of failures set on host functions and of the module's report log, with their checks.
#include "script/ScriptCommands.hpp"

#include "LogNumber.hpp"
#include "StandinHost.hpp"
#include "TextFields.hpp"
#include "script/CommandSupport.hpp"
#include "script/ScriptContext.hpp"
#include "script/ScriptLanguage.hpp"

namespace {
// The module loaded, released and loaded again.
void AddLifeCommands(ScriptLanguage& L) {
    // Each command is added with its pattern, a flag that is false for these commands and true for
    // the expect checks below, a handler that answers whether the line succeeded and may leave a
    // message in *m, and a help text. load fails only when Host().Load() reports failure. A load
    // after which the module is not running still succeeds, and only the message tells the two
    // cases apart.
    L.Add(
        "load", false,
        [](ScriptContext& r, const ScriptArgs&, std::string* m) {
            if (!r.Host().Load()) {
                *m = "the module could not be loaded";
                return false;
            }
            *m = r.Host().IsLoaded() ? "module running" : "module not running after its entry points";
            return true;
        },
        "load the module, hand over the tables, run CheckEnvironment, RegisterInterface and Initialize");
    L.Add(
        "release", false,
        [](ScriptContext& r, const ScriptArgs&, std::string* m) {
            // FailOnClicksLeft runs before the module is released, for release and restart alike,
            // so it runs even when the release that follows fails.
            r.FailOnClicksLeft("release");
            // release leaves no message on success; only a false answer from Host().Release()
            // fails the line.
            if (!r.Host().Release()) {
                *m = "release failed";
                return false;
            }
            return true;
        },
        "run FreeData and unload the module (it must be gone afterwards)");
    L.Add(
        "restart", false,
        [](ScriptContext& r, const ScriptArgs&, std::string* m) {
            r.FailOnClicksLeft("restart");
            // As with load, restart succeeds as soon as Host().Restart() does. Whether the module
            // runs afterwards is only reported in the message, never a failure.
            if (!r.Host().Restart()) {
                *m = "restart failed";
                return false;
            }
            *m = r.Host().IsLoaded() ? "module running" : "module not running after its entry points";
            return true;
        },
        "release, then load again; the user folder and the project stay");
}

// What the host is, failures set on its functions, and the log.
void AddHostCommands(ScriptLanguage& L) {
    L.Add(
        "language <code:text>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string*) {
            // The host settings commands only store a value in Host().Settings() and always
            // succeed; nothing is checked here. A value takes effect only where the host later
            // reads it, for the environment kind the next load according to its help text.
            r.Host().Settings().language = a.Text("code");
            return true;
        },
        "the host's language code ('APPL'), e.g. INT, GER, NOR, AUT");
    L.Add(
        "version <main:int>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string*) {
            r.Host().Settings().mainVersion = a.Int("main");
            return true;
        },
        "the host's main version ('APPL')");
    L.Add(
        "environment <kind:int>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string*) {
            r.Host().Settings().environmentKind = a.Int("kind");
            return true;
        },
        "the kind of host application in the environment record of the next load (1 = the host)");
    L.Add(
        "suite <state:present|absent>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string*) {
            // Only the exact word "present" turns the suite on; the pattern allows present or
            // absent, so absent clears it.
            r.Host().Settings().suitePresent = a.Text("state") == "present";
            return true;
        },
        "whether the suite add-on answers its 'SUIT' command");
    L.Add(
        "fail clear", false,
        [](ScriptContext& r, const ScriptArgs&, std::string*) {
            r.Host().ClearFailures();
            return true;
        },
        "host functions work again");
    L.Add(
        "fail <function:text> <error:int>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // Passing -1 in place of a key leaves the failure tied to no key or selector, unlike
            // the keyed form below. FailCall answers false for a function name the host does not
            // know, and that fails the line with the name in the message.
            if (r.Host().FailCall(a.Text("function"), -1, a.Int("error"))) return true;
            *m = "unknown host function " + a.Text("function");
            return false;
        },
        "from now on host function <function> answers <error>");
    L.Add(
        "fail <function:text> <key:int> <error:int>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            if (r.Host().FailCall(a.Text("function"), a.Int("key"), a.Int("error"))) return true;
            *m = "unknown host function " + a.Text("function");
            return false;
        },
        "the same, only for calls about menu resource <key> or, for a function that takes a selector word, that "
        "selector");
    L.Add(
        "fail <function:text> <error:int> call <n:int>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // n is checked before the host is asked, so n = 0 or a negative n fails with its own
            // message and sets no failure.
            if (a.Int("n") < 1) {
                *m = "calls are counted from 1";
                return false;
            }
            // FailCallAfter gets the number of calls to let through first, hence n - 1: with n =
            // 3, two calls work and the third answers the error. The trailing 1 limits the failure
            // to that single call. The "from" form leaves it out, so every call from the n-th on
            // fails.
            if (r.Host().FailCallAfter(a.Text("function"), -1, a.Int("error"), a.Int("n") - 1, 1)) return true;
            *m = "unknown host function " + a.Text("function");
            return false;
        },
        "only the <n>-th call of host function <function>, counted from this line, answers <error>; the others work");
    L.Add(
        "fail <function:text> <error:int> from <n:int>", false,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            if (a.Int("n") < 1) {
                *m = "calls are counted from 1";
                return false;
            }
            if (r.Host().FailCallAfter(a.Text("function"), -1, a.Int("error"), a.Int("n") - 1)) return true;
            *m = "unknown host function " + a.Text("function");
            return false;
        },
        "the <n>-th call of host function <function>, counted from this line, and every later one answer <error>");
    L.Add(
        "echo <text:text>", false,
        [](ScriptContext&, const ScriptArgs& a, std::string* m) {
            *m = a.Text("text");
            // echo never fails; its message is the text itself, which is how the note reaches the
            // log.
            return true;
        },
        "print a note into the log");
    L.Add(
        "clear-log", false,
        [](ScriptContext& r, const ScriptArgs&, std::string*) {
            // After clearing, a later expect log counts only the report lines written from this
            // point on.
            r.Host().ClearModuleReports();
            return true;
        },
        "forget the module's report lines so far (for counting with expect log)");
}

// The checks of the module's life, what it told the host and what it logged.
void AddModuleChecks(ScriptLanguage& L) {
    // expect loaded and expect unloaded leave an empty message when they pass and name the actual
    // state when they fail.
    L.Add(
        "expect loaded", true,
        [](ScriptContext& r, const ScriptArgs&, std::string* m) {
            *m = r.Host().IsLoaded() ? "" : "the module is not loaded";
            return r.Host().IsLoaded();
        },
        "the module is loaded");
    L.Add(
        "expect unloaded", true,
        [](ScriptContext& r, const ScriptArgs&, std::string* m) {
            *m = r.Host().IsLoaded() ? "the module is loaded" : "";
            return !r.Host().IsLoaded();
        },
        "the module is not loaded");
    L.Add(
        "expect result <entry:CheckEnvironment|RegisterInterface|Initialize|FreeData> <value:int>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // Only the results of the latest load are read. The pattern allows just the four entry
            // names, so FreeData is the last branch of both chains.
            const EntryResults& res = r.Host().Results();
            const std::string& e = a.Text("entry");
            const bool ran = e == "CheckEnvironment" ? res.checkEnvironmentRan
                : e == "RegisterInterface"           ? res.registerInterfaceRan
                : e == "Initialize"                  ? res.initializeRan
                                                     : res.freeDataRan;
            // An entry that did not run fails before its value is compared, so a value left from
            // no run is never taken for an answer.
            if (!ran) {
                *m = e + " did not run in the latest load";
                return false;
            }
            const int32_t v = e == "CheckEnvironment" ? res.checkEnvironment
                : e == "RegisterInterface"            ? res.registerInterface
                : e == "Initialize"                   ? res.initialize
                                                      : res.freeData;
            *m = e + " answered " + ErrorText(v);
            // The message always names the answer, and the expected value is added only on a
            // mismatch. For example, expecting 0 when Initialize answered something else gives
            // "Initialize answered ..., expected ..." and false.
            if (v != a.Int("value")) *m += ", expected " + ErrorText(a.Int("value"));
            return v == a.Int("value");
        },
        "an entry point's result in the latest load");
    L.Add(
        "expect addon name <text:text>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // FieldText gets the fixed-size name array together with its byte size from sizeof.
            // CompareText then builds both the message and the verdict.
            const API_AddOnInfo& info = r.Host().Results().envir.addOnInfo;
            return CompareText("add-on name", FieldText(info.name, sizeof info.name), a.Text("text"), m);
        },
        "the name the module gave in the environment record");
    L.Add(
        "expect addon description <text:text>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const API_AddOnInfo& info = r.Host().Results().envir.addOnInfo;
            return CompareText("add-on description", FieldText(info.description, sizeof info.description),
                               a.Text("text"), m);
        },
        "the description the module gave in the environment record");
    L.Add(
        "expect library <state:registered|absent>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // The message states the actual state whether or not it matches. The check passes when
            // that state equals the one the line asks for.
            const bool reg = r.Host().Session().builtInLibrary;
            *m = reg ? "built-in library registered" : "no built-in library";
            return reg == (a.Text("state") == "registered");
        },
        "whether the module registered its built-in library");
    L.Add(
        "expect keep-in-memory <state:true|false>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            const bool keep = r.Host().Session().keepInMemory;
            *m = keep ? "kept in memory" : "not kept in memory";
            return keep == (a.Text("state") == "true");
        },
        "whether the module asked to stay in memory between its calls");
    L.Add(
        "expect log <text:text> [<count:int>]", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // Each report line that holds the text anywhere counts once, however often the text
            // occurs in it.
            int64_t n = 0;
            for (const std::string& line : r.Host().ModuleReports())
                if (line.find(a.Text("text")) != std::string::npos) ++n;
            // Without a count the check passes on at least one matching line. With a count,
            // Compare checks the exact number, so count 0 asserts that no line holds the text.
            if (!a.Has("count")) {
                *m = Counted(n, "module report line") + " with " + Quote(a.Text("text"));
                return n > 0;
            }
            return Compare("module report lines with " + Quote(a.Text("text")) + ":", n, a.Int("count"), m);
        },
        "the module wrote a report line holding <text> (exactly <count> times)");
    L.Add(
        "expect refused <text:text>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // The first refused selector that holds the text passes. Refused entries are not
            // marked, so several checks can match the same one.
            for (const std::string& s : r.Host().RefusedSelectors())
                if (s.find(a.Text("text")) != std::string::npos) {
                    *m = "refused " + s;
                    return true;
                }
            *m = "no refused selector call holds " + Quote(a.Text("text"));
            return false;
        },
        "the host refused an unknown selector call");
    L.Add(
        "expect host-error <text:text>", true,
        [](ScriptContext& r, const ScriptArgs& a, std::string* m) {
            // ack runs parallel to Errors() and is grown with false to its size, because the host
            // may have reported new errors since the last check.
            const std::vector<std::string>& errors = r.Host().Errors();
            std::vector<bool>& ack = r.AcknowledgedHostErrors();
            ack.resize(errors.size(), false);
            // The search starts at FirstHostError(), so errors before it are not looked at, and it
            // skips errors already acknowledged. Two errors holding the same text therefore need
            // two checks to claim both.
            for (size_t i = r.FirstHostError(); i < errors.size(); ++i)
                if (!ack[i] && errors[i].find(a.Text("text")) != std::string::npos) {
                    // Marking the error is what keeps it from failing the run, per the help text.
                    // A second check with the same text moves on to the next unacknowledged match.
                    ack[i] = true;
                    *m = "host error: " + errors[i];
                    return true;
                }
            *m = "no host error holds " + Quote(a.Text("text"));
            return false;
        },
        "the host reported this error (it then does not fail the run)");
}
}  // namespace

// Adds the life commands, then the host commands and failures, then the checks, all to the same
// language.
void AddModuleCommands(ScriptLanguage& L) {
    AddLifeCommands(L);
    AddHostCommands(L);
    AddModuleChecks(L);
}
