#include "script/ScriptRunner.hpp"

#include "DGDriver.hpp"
#include "LogNumber.hpp"
#include "StandinHost.hpp"

#include "LogText.hpp"
#include "script/CommandSupport.hpp"
#include "ui/AlertText.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {
// The numbers of the module's dialogs and palettes: their layouts' files in resources/DLOG ("32400.txt"), and
// those of the dialogs open or shown already (a test's own).
std::set<int32_t> ModuleDialogs(const std::string& resources) {
    // Ids come from three sources (open dialogs, the dialog log, layout files); the set merges
    // duplicates.
    std::set<int32_t> ids;
    for (const int16_t id : DGDriver::OpenDialogs()) ids.insert(id);
    for (const DGDriver::LogRecord& record : DGDriver::Log())
        if (record.kind == "modal" || record.kind == "modeless") ids.insert(record.id);
    std::error_code ec;
    // The error_code form never throws: a missing DLOG folder sets ec and ends the loop, so only
    // open or logged dialogs count.
    for (std::filesystem::directory_iterator it(resources + "/DLOG", ec), end; !ec && it != end; it.increment(ec)) {
        int64_t id = 0;
        // E.g. "32400.txt" gives stem "32400", which is kept; "notes.txt", "0.txt" and "32400.bak"
        // are skipped.
        if (it->path().extension() == ".txt" && ParseScriptInt(it->path().stem().string(), &id) && id >= 1 &&
            id <= 32767)
            ids.insert(int32_t(id));
    }
    return ids;
}

// The user's command a script line gives: the label of the palette button it clicks, else the line itself.
std::string UserCommand(const ScriptCommand& cmd) {
    std::vector<ScriptToken> words;
    std::string error;
    int64_t dialog = 0, item = 0;
    DGDriver::LogRecord state;
    // Only a four-word "dialog <n> click <m>" on a modeless dialog is replaced. E.g. "dialog 32500
    // click 3", where item 3 reads "Update", gives "Update". A line that fails to tokenize, or an
    // item with empty text, keeps the source line.
    if (TokenizeScriptLine(cmd.source, &words, &error) && words.size() == 4 && words[0].text == "dialog" &&
        words[2].text == "click" && ParseScriptInt(words[1].text, &dialog) && ParseScriptInt(words[3].text, &item) &&
        dialog > 0 && dialog <= INT16_MAX && DGDriver::GetDialogState(int16_t(dialog), &state) &&
        state.kind == "modeless")
        for (const DGDriver::ItemState& it : state.items)
            if (it.id == item && !it.text.empty()) return it.text;
    return cmd.source;
}
}  // namespace

ScriptRunner::ScriptRunner(StandinHost& host, std::ostream& out, const ScriptLanguage& language)
    : ScriptContext(host, out), language_(language) {}

bool ScriptRunner::RunFile(const std::string& path) {
    // A script that cannot be read fails with the reason, before anything runs.
    std::error_code ec;
    std::string why;
    if (std::filesystem::is_directory(path, ec)) why = "it is a folder";
    std::ifstream in;
    if (why.empty()) {
        // errno is cleared so that a stale value from an earlier call is not reported as this
        // open's reason.
        errno = 0;
        in.open(path, std::ios::binary);
        if (!in) why = errno != 0 ? std::strerror(errno) : "it cannot be opened";
    }
    std::stringstream ss;
    // Inserting rdbuf sets failbit when no character is copied, so an empty file fails here. The
    // peek test lets an empty file through, because it is already at eof; RunText then reports
    // that it holds no command.
    if (why.empty() && !(ss << in.rdbuf()) && in.peek() != std::char_traits<char>::eof()) why = "reading it failed";
    if (!why.empty()) {
        out_ << "FAILED: cannot read script " << path << ": " << why << "\n";
        ++failures_;
        return false;
    }
    const size_t slash = path.find_last_of('/');
    // E.g. "tests/a.script" gives "tests", and "a.script" gives ".". Only '/' is taken as a
    // separator.
    scriptFolder_ = slash == std::string::npos ? "." : path.substr(0, slash);
    return RunText(ss.str(), path);
}

bool ScriptRunner::RunText(const std::string& text, const std::string& name) {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;
    // Names the project had before the script count as given by earlier lines.
    if (!language_.Parse(text, &commands, &errors, host_.Database().ElementNames(),
                         ModuleDialogs(host_.Settings().moduleDir + "/resources"))) {
        for (const std::string& e : errors) out_ << name << ": " << e << "\n";
        out_ << "FAILED: the script was not run: " << Counted(int64_t(errors.size()), "error") << "\n";
        failures_ += int(errors.size());
        return false;
    }
    if (commands.empty()) {
        out_ << "FAILED: " << name << " was not run: it holds no command (only blank lines and comments)\n";
        ++failures_;
        return false;
    }
    const LogLevel level = host_.GetLogLevel();
    out_ << "script " << name << "\n";
    // These mark where this run starts in the host's error list and the dialog log, so only later
    // entries are judged.
    firstError_ = host_.Errors().size();
    alertsSeen_ = DGDriver::Log().size();
    alertLines_.clear();
    namedAlerts_.clear();
    palettesOpened_.clear();
    // Palettes already open before the script are tracked, with 0 as their last open line.
    for (const int16_t id : DGDriver::OpenModelessDialogs()) palettesOpened_[id] = 0;
    // Counts from before the script are taken out here, so the first command reports only its own.
    host_.TakeEventCounts();
    int checks = 0;
    size_t ran = 0;
    bool stopped = false;
    std::set<std::string> names = NamesInProject(host_.Database());
    removedNames_.clear();
    for (const ScriptCommand& cmd : commands) {
        const ScriptLanguage::Form& form = language_.At(cmd.form);
        out_ << "[" << cmd.line << "] " << LogText(cmd.source) << "\n";
        // When skipNext_ is set, the next command is printed and counted as run, but its handler
        // is not called.
        if (skipNext_) {
            skipNext_ = false;
            ++ran;
            out_ << "    passed over\n";
            continue;
        }
        std::string message;
        line_ = cmd.line;
        host_.SetUserCommand(UserCommand(cmd));
        const bool ok = form.handler(*this, cmd.args, &message);
        ++ran;
        // Between two commands the user reaches the open palettes: their queued actions are delivered.
        const bool paletteAction = host_.DeliverModelessActions() > 0;
        // What the user did reaches the module's element notifications once the command is done.
        host_.Events().Deliver();
        host_.SetUserCommand("");
        line_ = 0;
        names = NoteRemovedNames(names, cmd);
        FailOnActionsForClosedPalettes(cmd.line);
        // alertsBefore is the number of alerts noted before this command, so PrintQuietReasons
        // looks only at the ones it added.
        const size_t alertsBefore = alertLines_.size();
        NoteAlertsShown(cmd.line);
        PrintQuietReasons(alertsBefore);
        // What a palette button changed is kept in a quiet log too ("Data update" shows no dialog).
        for (const auto& [what, count] : host_.TakeEventCounts())
            if (level == LogLevel::Normal || (level == LogLevel::Quiet && paletteAction))
                out_ << "    " << Thousands(double(count)) << " "
                     << (count == 1 && what.rfind("elements ", 0) == 0 ? "element" + what.substr(8) : what) << "\n";
        if (form.isCheck) ++checks;
        // Failures added beside the command (e.g. by FailOnActionsForClosedPalettes) are counted
        // even when the command itself succeeded.
        for (const std::string& f : failuresBeside_) {
            ++failures_;
            PrintMessage("FAILED (line " + std::to_string(cmd.line) + "): " + f);
        }
        failuresBeside_.clear();
        if (ok) {
            // A quiet log keeps what actions report (the summary among them) and leaves out checks that held.
            if (!message.empty() && (level != LogLevel::Quiet || !form.isCheck)) PrintMessage(message);
            if (form.isCheck && level != LogLevel::Quiet) out_ << "    ok\n";
            continue;
        }
        ++failures_;
        PrintMessage("FAILED (line " + std::to_string(cmd.line) + "): " + message);
        if (!form.isCheck) {
            out_ << "    the script stops here: the lines after it depend on this action\n";
            stopped = true;
            break;
        }
    }
    FinalChecks();
    out_ << (failures_ == 0 ? "PASSED" : "FAILED") << ": ";
    if (stopped)
        out_ << "stopped early at line " << commands[ran - 1].line << ", " << ran << " of "
             << Counted(int64_t(commands.size()), "command") << " run";
    else
        out_ << Counted(int64_t(commands.size()), "command");
    out_ << ", " << Counted(checks, "check") << ", " << Counted(failures_, "failure") << "\n";
    return failures_ == 0;
}

std::set<std::string> ScriptRunner::NamesInProject(const ProjectDatabase& db) { return db.NamesNow(); }

// A name missing now that was there before records the line that removed it. A name that is
// present again is erased, so removedNames_ holds only names absent now.
std::set<std::string> ScriptRunner::NoteRemovedNames(const std::set<std::string>& before, const ScriptCommand& cmd) {
    std::set<std::string> now = NamesInProject(host_.Database());
    for (const std::string& name : before)
        if (now.count(name) == 0) removedNames_[name] = "line " + std::to_string(cmd.line) + " (" + cmd.source + ")";
    for (const std::string& name : now) removedNames_.erase(name);
    return now;
}

void ScriptRunner::PrintMessage(const std::string& message) {
    // Each non-empty line of the message is indented four spaces.
    std::istringstream lines(LogText(message));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out_ << "    " << line << "\n";
}

// alertsSeen_ moves through the log only once, and each alert maps its log index to the line that
// showed it; 0 means the release at the end.
void ScriptRunner::NoteAlertsShown(int line) {
    const std::vector<DGDriver::LogRecord>& log = DGDriver::Log();
    for (; alertsSeen_ < log.size(); ++alertsSeen_)
        if (log[alertsSeen_].kind == "alert") alertLines_[alertsSeen_] = line;
}

// A closed palette stays in the map, so if it reopens, the first branch updates its last line.
// emplace leaves existing entries as they are and adds only newly opened palettes.
void ScriptRunner::FailOnActionsForClosedPalettes(int line) {
    const std::vector<int16_t> open = DGDriver::OpenModelessDialogs();
    for (auto& [id, lastOpen] : palettesOpened_) {
        if (std::find(open.begin(), open.end(), id) != open.end()) {
            lastOpen = line;
            continue;
        }
        // A closed palette with nothing queued is no failure.
        const std::vector<std::string> dropped = DGDriver::DropActionsFor(id);
        if (dropped.empty()) continue;
        std::string list;
        for (const std::string& action : dropped) list += "\n    " + action;
        AddFailure(Counted(int64_t(dropped.size()), "queued action") + " for palette " + std::to_string(id) +
                   " cannot run: it closed after line " + std::to_string(lastOpen) +
                   " (a second click on its button closes it):" + list);
    }
    for (const int16_t id : open) palettesOpened_.emplace(id, line);
}

void ScriptRunner::PrintQuietReasons(size_t alertsBefore) {
    // Quiet lines are taken after every command even when none print, so they never carry over to
    // the next one.
    const std::vector<std::string> lines = host_.TakeQuietLines();
    bool failure = false;
    const std::vector<DGDriver::LogRecord>& log = DGDriver::Log();
    size_t n = 0;
    // alertLines_ is ordered by log index, and new alerts have the highest indices, so skipping
    // the first alertsBefore entries leaves this command's alerts.
    for (const auto& [index, line] : alertLines_)
        if (n++ >= alertsBefore && index < log.size()) failure = failure || TellsOfFailure(log[index]);
    if (!failure) return;
    // The host's refusals are the reasons behind what the user was told.
    for (const std::string& line : lines)
        if (line.find(" refused") != std::string::npos || line.find(" fail") != std::string::npos)
            out_ << LogText(line) << "\n";
}

void ScriptRunner::FailOnAlertsNotNamed() {
    // A script that met an error without saying so would pass a run whose user was told something went wrong.
    const std::vector<DGDriver::LogRecord>& log = DGDriver::Log();
    for (const auto& [index, line] : alertLines_) {
        // Alerts that tell of no failure, and those an `expect alert` named, are passed over.
        if (index >= log.size() || !TellsOfFailure(log[index]) || namedAlerts_.count(index) != 0) continue;
        out_ << "FAILED: " << (line > 0 ? "line " + std::to_string(line) : std::string("the release at the end"))
             << " showed an error alert no `expect alert` names: " << LogText(AlertText(log[index])) << "\n";
        ++failures_;
    }
}

// The release comes before NoteAlertsShown(0) and the error scan, so alerts and errors raised
// while releasing are judged too. The result says whether these checks added failures.
bool ScriptRunner::FinalChecks() {
    const int before = failures_;
    FailOnClicksLeft("the end of the script");
    for (const std::string& f : failuresBeside_) {
        out_ << "FAILED: " << LogText(f) << "\n";
        ++failures_;
    }
    failuresBeside_.clear();
    if (host_.IsLoaded()) {
        out_ << "[end] the host quits: releasing the module\n";
        host_.Release();
    }
    NoteAlertsShown(0);
    FailOnAlertsNotNamed();
    const std::vector<std::string>& errors = host_.Errors();
    // Padding with false makes errors added after the last acknowledgement count as
    // unacknowledged; only errors from firstError_ on are reported.
    acknowledged_.resize(errors.size(), false);
    for (size_t i = firstError_; i < errors.size(); ++i)
        if (!acknowledged_[i]) {
            out_ << "FAILED: host error: " << LogText(errors[i]) << "\n";
            ++failures_;
        }
    for (const std::string& e : DGDriver::Errors()) {
        out_ << "FAILED: dialog manager: " << LogText(e) << "\n";
        ++failures_;
    }
    for (const std::string& a : DGDriver::UnusedActions()) {
        out_ << "FAILED: queued dialog action never used: " << a << "\n";
        ++failures_;
    }
    // Warnings are printed but never counted as failures.
    for (const std::string& w : DGDriver::Warnings()) out_ << "warning: dialog manager: " << LogText(w) << "\n";
    return failures_ == before;
}
