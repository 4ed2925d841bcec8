#pragma once
// Runs a script of the stand-in host: the whole script is parsed before its first line runs; a failed check
// is counted and the script goes on, a failed action stops it.
#include "script/ScriptContext.hpp"
#include "script/ScriptLanguage.hpp"
#include "script/StandardLanguage.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

class ProjectDatabase;

class ScriptRunner : public ScriptContext {
public:
    ScriptRunner(StandinHost& host, std::ostream& out, const ScriptLanguage& language = StandardScriptLanguage());

    // Parses and runs a script; at the end a module still loaded is released, and the run fails when the host,
    // the dialog manager or the resource loader reported errors, or queued dialog actions were never used.
    bool RunText(const std::string& text, const std::string& name);
    bool RunFile(const std::string& path);
    int Failures() const { return failures_; }

private:
    bool FinalChecks();
    static std::set<std::string> NamesInProject(const ProjectDatabase& db);
    // The names the command's elements took away are noted with its line; the names the project has now.
    std::set<std::string> NoteRemovedNames(const std::set<std::string>& before, const ScriptCommand& cmd);
    // A command's message, each of its lines indented under the script line.
    void PrintMessage(const std::string& message);
    // The alerts shown since the last call are noted as shown by `line` (0: as the host quit).
    void NoteAlertsShown(int line);
    // In a quiet log, after a line whose alerts told of a failure (those noted after the first `alertsBefore`),
    // the host's refusals the log left out.
    void PrintQuietReasons(size_t alertsBefore);
    // The actions still queued for a palette the run had open and that is closed now (clicked again, closed by
    // the host) can no longer run: each fails the run at `line` and leaves the queue.
    void FailOnActionsForClosedPalettes(int line);
    // Each alert of the run that told of a failure and that no check named fails the run, with its line.
    void FailOnAlertsNotNamed();

    const ScriptLanguage& language_;
    int failures_ = 0;
    size_t alertsSeen_ = 0;                  // the dialog log's records noted so far
    std::map<size_t, int> alertLines_;       // an alert's index in the dialog log -> the line that showed it
    std::map<int16_t, int> palettesOpened_;  // a palette the run had open -> the last line that found it open
};
