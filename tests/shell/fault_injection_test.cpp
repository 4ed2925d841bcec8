// Every user action of every example replayed with each host function it calls failing in turn: the action
// completes, or leaves the project as it was and tells the user, or ends in one of the named outcomes.
//
// An action is a line of an example (not a check) during which the module calls the host: a menu choice, a palette
// item, a click that ends an input, a dialog's answer, a project event, a load. The script runs once; before each
// line a child process runs it cleanly from the state the script has reached, and, when the module called the host,
// failing runs follow with each host function called failing (and each selector of a family alone): at every call,
// at each call alone (sampled above a bound), and from its second call on (forms that come to the same calls run
// once). Each run that meets an outcome goes on to the next action, which must go on as the outcome promises (what
// the module kept in memory shows there). One child runs the line again
// cleanly and forks each failing run at the call where its first failure comes, so that what comes before it is
// done once, not once per run. Each run is compared whole (every
// element with every field, memo, parameter and user data, whether the module observes it; layers, stories,
// worksheets, solid links) with the project before the action and with the one after the clean run, by SweepJudge.
#include "DGDriver.hpp"
#include "ForkedRun.hpp"
#include "StandinHost.hpp"
#include "SweepDump.hpp"
#include "SweepHostDump.hpp"
#include "SweepJudge.hpp"
#include "SweepMemory.hpp"
#include "TestSupport.hpp"
#include "APIInteraction.hpp"
#include "foundation/ACAPI.hpp"
#include "module/ModuleInstall.hpp"
#include "project/Guids.hpp"
#include "script/ScriptRunner.hpp"
#include "script/StandardLanguage.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fault_injection_test {

using namespace Sweep;
using nlohmann::json;

// Host calls one run may make: far more than any action of the examples makes, so that only a run that goes round
// and round meets it.
constexpr uint64_t CallLimit = 20'000'000;

// The alerts shown from the log's record `from` on, each its title and texts; one a dialog's opening showed begins
// with OpeningMark, one shown while a dialog waited that then took another answer with AnsweredAgainMark.
std::vector<std::string> AlertTextsSince(size_t from) {
    std::vector<std::string> out;
    const std::vector<DGDriver::LogRecord>& log = DGDriver::Log();
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].kind != "alert") continue;
        std::string text = log[i].opening != 0 ? OpeningMark + std::to_string(log[i].opening) + "] "
            : log[i].answeredAfter             ? AnsweredAgainMark + std::to_string(log[i].within) + "] "
                                               : "";
        text += log[i].title;
        for (const std::string& t : log[i].texts) text += " | " + t;
        text += " [";
        for (size_t b = 0; b < log[i].buttons.size(); ++b) text += (b > 0 ? ", " : "") + log[i].buttons[b];
        text += "] {kind " + std::to_string(log[i].id) + "}";
        out.push_back(text);
    }
    return out;
}

// What a run fails: a host function by its name, or one selector of a family, named "<family> '<word>'" as the host
// counts it ("Environment 'APPL'"); the key FailCall takes for it (-1: every call of the function).
struct Target {
    std::string function;
    int32_t key = -1;
};
Target TargetOf(const std::string& name) {
    const size_t quote = name.find(" '");
    if (quote == std::string::npos || name.size() != quote + 7 || name.back() != '\'') return {name, -1};
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) word = (word << 8) | uint8_t(name[quote + 2 + i]);
    return {name.substr(0, quote), int32_t(word)};
}

// Which calls of a host function fail in a run: every one, the n-th alone, or the n-th and every later one.
struct Form {
    enum Kind { All, Call, From } kind = All;
    int64_t n = 0;
    std::string Text() const { return kind == All ? "all" : (kind == Call ? "call " : "from ") + std::to_string(n); }
    void Set(StandinHost& host, const std::string& name) const {
        const Target t = TargetOf(name);
        if (kind == All)
            host.FailCall(t.function, t.key, APIERR_GENERAL);
        else
            host.FailCallAfter(t.function, t.key, APIERR_GENERAL, int32_t(n - 1), kind == Call ? 1 : -1);
    }
    // The call the first failure comes at (counted from 1).
    int64_t FirstFailing() const { return kind == All ? 1 : n; }
    // The same failures set at that call, for a run forked there.
    void SetHere(StandinHost& host, const std::string& name) const {
        const Target t = TargetOf(name);
        if (kind == All)
            host.FailCall(t.function, t.key, APIERR_GENERAL);
        else
            host.FailCallAfter(t.function, t.key, APIERR_GENERAL, 0, kind == Call ? 1 : -1);
    }
};

// The seed of the one call of each function failed at random (LODRAVIX_SWEEP_SEED, printed with every fault).
uint64_t FormSeed();

// The forms run for a function the clean run called `calls` times: every call, the first, second, third and last
// alone, one more alone drawn from the seed, the line and the function, from the second on; a form that fails the
// same calls as one before it is left out. LODRAVIX_SWEEP_FORMS=all runs only the first (a quick look).
// LODRAVIX_SWEEP_FORMS=deep (scripts/sweep-deep.sh) fails each call n alone and from n on, n = 1 .. the cap
// (LODRAVIX_SWEEP_DEEP_CAP, 20), and as many more drawn from the seed above it.
std::vector<Form> DeepFormsFor(int64_t calls, const std::string& flow, const std::string& function) {
    static const int64_t cap = [] {
        const char* e = std::getenv("LODRAVIX_SWEEP_DEEP_CAP");
        return e != nullptr && std::atoll(e) > 0 ? int64_t(std::atoll(e)) : int64_t(20);
    }();
    std::set<int64_t> taken;
    for (int64_t n = 1; n <= std::min(calls, cap); ++n) taken.insert(n);
    if (calls > cap) {
        std::seed_seq seq{FormSeed(), uint64_t(std::hash<std::string>()(flow + "\t" + function))};
        std::mt19937_64 random(seq);
        for (int64_t k = 0; k < cap; ++k) taken.insert(cap + 1 + int64_t(random() % uint64_t(calls - cap)));
    }
    std::vector<Form> out{{Form::All, 0}};
    for (const int64_t n : taken) out.push_back({Form::Call, n});
    for (const int64_t n : taken)
        if (n > 1 && n < calls) out.push_back({Form::From, n});  // from the last call on is that call alone
    return out;
}

// Each call of an action is failed alone up to this many calls of a function (LODRAVIX_SWEEP_ALONE=<n> takes
// another bound); above it the last and CallsDrawnAbove more, drawn from the seed, the line and the function. Three
// keeps CI's sweep within its time on two cores; the deep sweep takes twenty.
int64_t CallsEachAloneBound() {
    static const int64_t bound = [] {
        const char* e = std::getenv("LODRAVIX_SWEEP_ALONE");
        return e != nullptr && std::atoll(e) > 0 ? int64_t(std::atoll(e)) : int64_t(3);
    }();
    return bound;
}
constexpr int64_t CallsDrawnAbove = 1;

// Whether `function` is swept: LODRAVIX_SWEEP_FUNCTIONS=<name>[,<name>...] sweeps only the calls named (a change to
// how one host call's failure is met, checked over every example); every call without it.
bool Swept(const std::string& function) {
    static const std::string named = [] {
        const char* e = std::getenv("LODRAVIX_SWEEP_FUNCTIONS");
        return e != nullptr && *e != '\0' ? "," + std::string(e) + "," : std::string();
    }();
    return named.empty() || named.find("," + function + ",") != std::string::npos ||
        named.find("," + function.substr(0, function.find(' ')) + ",") != std::string::npos;
}

std::vector<Form> FormsFor(int64_t calls, const std::string& flow, const std::string& function) {
    if (!Swept(function)) return {};
    static const std::string chosen = [] {
        const char* e = std::getenv("LODRAVIX_SWEEP_FORMS");
        return std::string(e != nullptr ? e : "");
    }();
    const bool allOnly = chosen == "all";
    if (chosen == "deep" && calls > 1) return DeepFormsFor(calls, flow, function);
    std::vector<Form> out{{Form::All, 0}};
    if (calls < 2 || allOnly) return out;
    std::set<int64_t> alone{calls};
    const int64_t bound = CallsEachAloneBound();
    for (int64_t n = 1; n <= std::min(calls, bound); ++n) alone.insert(n);
    if (calls > bound + 1) {
        std::seed_seq seq{FormSeed(), uint64_t(std::hash<std::string>()(flow + "\t" + function))};
        std::mt19937_64 random(seq);
        const uint64_t above = uint64_t(calls - bound - 1);  // bound + 1 .. calls - 1
        for (int64_t k = 0; k < CallsDrawnAbove; ++k) alone.insert(bound + 1 + int64_t(random() % above));
    }
    for (const int64_t n : alone) out.push_back({Form::Call, n});
    if (calls > 2) out.push_back({Form::From, 2});
    return out;
}

bool IsCommand(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] != '#';
}
bool IsCheck(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return line.compare(first, 7, "expect ") == 0;
}

struct ScriptLine {
    int number;
    std::string text;
};

// A script's command lines with their line numbers in the file.
std::vector<ScriptLine> CommandLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<ScriptLine> lines;
    int number = 0;
    for (std::string line; std::getline(in, line);)
        if (++number, IsCommand(line)) lines.push_back({number, line});
    return lines;
}

// Which actions one test sweeps: the first and every `every`-th after it (the sanitizer build sweeps a part of each
// example); or, dealt by cost over slices (`dealt`), the lines dealt to this slice, each with the shares of its
// failing runs it takes (run ordinal modulo `parts`), since one action alone may cost more than a slice should.
struct Sample {
    int every = 1;
    int offset = 0;
    bool dealt = false;
    struct Shares {
        int parts = 1;
        std::set<int> taken;
    };
    std::map<int, Shares> lines;
    bool TakesAction(size_t action, int line) const {
        if (dealt) return lines.count(line) != 0;
        return (action + size_t(offset)) % size_t(every) == 0;
    }
    bool TakesRun(int line, size_t ordinal) const {
        if (!dealt) return true;
        const auto it = lines.find(line);
        return it != lines.end() && it->second.taken.count(int(ordinal % size_t(it->second.parts))) != 0;
    }
};

// The runs of one swept line: the clean run; the user's own edit without the module's answer (for a line whose
// events the module hears); one run per host function, failing; the clean run with nothing selected; the clean run
// again, forking the failing runs (the prefix run).
// The skipped run leaves the line out and goes on to the next action: what that action does from the project before
// the line, for the runs taken back. The unrun run takes the line's answers and leaves its work out (each undoable
// command answered done unrun) and goes on too: what the next action does when the module keeps only what it took
// before its work began (the settings a dialog's answers gave), for the runs taken back after that.
enum class Role { Parent, Clean, Edited, Failing, Unselected, Prefix, Skipped, Unrun };

// A failing run of the swept line: its place among the line's runs, the function failing and how.
struct PlannedRun {
    size_t ordinal;
    std::string function;
    Form form;
};

// What the parent knows while the script runs, and what a child needs to judge its run.
struct SweepState {
    std::string script;
    Role role = Role::Parent;
    std::string failing;
    Form form;
    Sample sample;
    size_t actionsFound = 0;
    std::set<std::string> open;             // known open runs: "<script>:<line>\t<function>[\t<form>]"
    std::map<std::string, int> openFaults;  // each open entry met: its runs that still fail
    std::string workDir;                    // the clean and edited runs' projects, for the failing runs that need them
    std::map<int, std::string> texts;       // the swept lines by number
    // The action's state before it runs (parent, inherited by its children).
    ordered_json before;
    Signature beforeDump;
    std::string beforeHash;
    Signature cleanDump, editedDump;  // read once from the clean and edited runs' saved projects
    // What the module keeps in memory before the action, and after the clean run and the user's own edit.
    Signature beforeMemory, cleanMemory, editedMemory;
    std::string cleanHash;
    std::string editedHash;                         // "" when the line is no edit of the user's that the module answers
    std::set<std::string> stepHashes;               // the project after each undo step of the clean run before its last
    std::vector<int> cleanStepCommands;             // the command ending each, its project saved as step<n>
    std::vector<std::string> cleanStarts;           // the project as each command of the clean run began
    std::map<std::string, std::string> cleanKnown;  // the clean run's projects dumped, by their Moment
    std::map<int, std::pair<Signature, Signature>> cleanChanges;  // what each command of the clean run changed
    std::vector<std::string> cleanAlerts, cleanRewritten;
    // The clean run's end, with how the next action ended after it ("next": the project's hash and the alerts); the
    // same for the user's own edit without the module's answer, and for the line left out (when first needed).
    json cleanNext;
    json editedNext;
    std::optional<json> skippedNext;
    std::optional<json> unrunNext;               // the unrun run's end ("hash") and next action (when first needed)
    std::map<std::string, int64_t> cleanCalled;  // the host functions the clean run called, by their calls
    json cleanEntries;                           // the entry points the clean run ran, with their answers
    // A run that ended as the clean run goes on to the next action of the script, so that what the module kept
    // in its memory shows there: its own end waits meanwhile.
    bool inNextAction = false;
    json ownEnd;
    size_t nextLogBefore = 0;
    std::map<std::string, int64_t> nextCalled;  // the host calls of the line after the action: none, not yet the next
    // The prefix run: the failing runs by the function and the call their first failure comes at, and the end of
    // each run forked, by its ordinal.
    std::map<std::string, std::map<int64_t, std::vector<PlannedRun>>> forkAt;
    json forkedEnds;
    std::set<std::pair<int, std::pair<dev_t, ino_t>>> writtenBefore;  // files open for writing as it began (a log)
    // The child's own run.
    std::map<std::string, int64_t> called;          // host functions by the calls made
    std::map<std::string, int64_t> selectorCalled;  // the selectors of the families by the calls made
    std::vector<std::string> steps;                 // a clean run's project after each of its undo steps
    std::vector<int> stepCommands;                  // the command each of those steps ended
    std::vector<std::string> starts;                // a clean run's project as each of its commands began
    std::map<std::string, std::string> known;       // a clean run's projects dumped, by their Moment
    Signature lastDump;                             // the latest of them whole, and its moment
    std::string lastMoment;
    Signature commandStart;                                  // the project as the running command began
    std::map<int, std::pair<Signature, Signature>> changes;  // a clean run's commands: the lines added, removed
    StandinHost* host = nullptr;
    int commandsBegun = 0;
    bool failed = false;           // the first failure came
    int failedIn = 0;              // inside this command (counted from 1), 0: between commands
    int failedAfter = 0;           // the commands begun then
    std::string failedFromHashes;  // between commands: the project then (as HashesNow gives it)
    // Every failure: where the log stood, the command it came in (0 between commands) and the project's moment.
    struct Failure {
        size_t logAt;
        int command;
        std::string moment;
        bool input;  // a point, line or polygon the user was to give
    };
    std::vector<Failure> failures;
    std::vector<std::string> rewritten;  // the elements a clean run changed, in the order it first changed them
    std::set<std::string> rewrittenSeen;
    size_t logBefore = 0;
    int32_t seriesBefore = 0;
    size_t entriesBefore = 0;  // the host's entry point answers as the run began
    // What the parent gathers.
    std::vector<std::string> actions;
    std::vector<std::pair<int, double>> actionCosts;  // each swept line's CPU seconds, its runs' included
    std::set<std::string> sharedFlows;                // lines whose failing runs other slices share
    std::vector<std::string> tableLines;
    std::vector<std::string> faults;
    size_t runs = 0;
    size_t forkedRuns = 0;  // of them forked from a prefix run
    size_t notes = 0;       // runs the leak checker could not look at
};

SweepState* State = nullptr;

// Where the sweep's time goes (LODRAVIX_SWEEP_PROFILE=1): the CPU seconds of each part in each process; a child hands
// its own back with its end, the parent adds them up per example and prints them with its own and its children's
// user and system time.
bool Profiling() {
    static const bool on = std::getenv("LODRAVIX_SWEEP_PROFILE") != nullptr;
    return on;
}
std::map<std::string, double>& ProfileSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
// This process's and its waited-for children's user and system seconds.
double CpuWithChildren() {
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        total += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    }
    return total;
}
class Timed {
public:
    explicit Timed(const char* part) : part_(part), start_(Profiling() ? CpuNow() : 0.0) {}
    ~Timed() {
        if (Profiling()) ProfileSeconds()[part_] += CpuNow() - start_;
    }

private:
    const char* part_;
    double start_;
};
// A child's end with its costs: its parts, and its whole user and system time (a forked child's start at zero).
json WithProfile(json out) {
    if (!Profiling()) return out;
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    json costs = ProfileSeconds();
    costs["child user"] = double(own.ru_utime.tv_sec) + double(own.ru_utime.tv_usec) * 1e-6;
    costs["child system"] = double(own.ru_stime.tv_sec) + double(own.ru_stime.tv_usec) * 1e-6;
    costs["child runs"] = 1;
    out["profile"] = costs;
    return out;
}

// The project's dumps, each element's text kept for the runs forked after it was made.
HostDumper Dumper;

// The sanitizer build looks at what each run does to memory (a crash, a sanitizer's report, a leak, a run that does
// not end) and leaves the projects to the normal build, which judges every run the same way in a fraction of the
// time: LODRAVIX_SWEEP_MEMORY_ONLY=1.
bool MemoryOnly() {
    static const bool only = [] {
        const char* e = std::getenv("LODRAVIX_SWEEP_MEMORY_ONLY");
        return e != nullptr && std::string(e) == "1";
    }();
    return only;
}

void OnCallLimit() {
    EndChild(json{{"fault",
                   "the run does not end: more than " + std::to_string(CallLimit) + " host calls with " +
                       State->failing + " failing (" + State->form.Text() + ")"}}
                 .dump());
}

// When the project was last changed, as the host counts its changes and its observers' changes: two moments of the
// same run that are equal have the same project.
std::string Moment(StandinHost& host) {
    return std::to_string(host.Database().ChangeCount()) + "/" + std::to_string(host.Events().ObserverChanges());
}

// The project's model hash now (without what surrounds it) and, after a space, the same without the observed marks;
// from the dumps known by their moment when it has not changed since one of them.
std::string HashesNow(StandinHost& host, std::map<std::string, std::string>& known) {
    std::string& hashes = known[Moment(host)];
    if (hashes.empty()) {
        const Signature dump = Dumper.Dump(host);
        hashes = DumpHash(Modelled(dump)) + " " + DumpHash(Modelled(WithoutObservedMarks(dump)));
    }
    return hashes;
}

// The clean run's project now, whole (kept for the next ask at the same moment), its hashes noted.
const Signature& CleanDumpNow(StandinHost& host) {
    SweepState& s = *State;
    const std::string moment = Moment(host);
    if (moment != s.lastMoment) {
        s.lastDump = Dumper.Dump(host);
        s.lastMoment = moment;
        s.known[moment] = DumpHash(Modelled(s.lastDump)) + " " + DumpHash(Modelled(WithoutObservedMarks(s.lastDump)));
    }
    return s.lastDump;
}

// What a command of the clean run changed, kept when small (the clicks of an input; a large import is one command).
constexpr size_t ChangeLinesKept = 4000;
std::string HashNow(StandinHost& host, std::map<std::string, std::string>& known) {
    const std::string hashes = HashesNow(host, known);
    return hashes.substr(0, hashes.find(' '));
}

void OnInjectedFailure(const char* function, int64_t selector) {
    SweepState& s = *State;
    if (MemoryOnly()) return;
    // The input itself or the filter its record is made with.
    const bool input = std::string(function) == "Interface" &&
        (selector == int64_t(APIIo_GetPointID.code) || selector == int64_t(APIIo_GetLineID.code) ||
         selector == int64_t(APIIo_GetPolyID.code) || selector == int64_t(APIIo_InitNeigFilterID.code) ||
         selector == int64_t(APIIo_SetNeigFilterID.code));
    s.failures.push_back(
        {DGDriver::Log().size(), s.host->Database().InCommand() ? s.commandsBegun : 0, Moment(*s.host), input});
    if (s.failed) return;
    s.failed = true;
    s.failedAfter = s.commandsBegun;
    if (s.host->Database().InCommand())
        s.failedIn = s.commandsBegun;
    else
        s.failedFromHashes = HashesNow(*s.host, s.cleanKnown);
}

// For each alert shown since the run began, whether the latest failure before it was an input the user was to give.
std::vector<bool> AlertsAfterInput() {
    const SweepState& s = *State;
    const std::vector<DGDriver::LogRecord>& log = DGDriver::Log();
    std::vector<bool> out;
    size_t next = 0;
    bool input = false;
    for (size_t i = s.logBefore; i < log.size(); ++i) {
        while (next < s.failures.size() && s.failures[next].logAt <= i) input = s.failures[next++].input;
        if (log[i].kind == "alert") out.push_back(input);
    }
    return out;
}

// For each alert shown since the run began, where the latest failure before it came: "in <command>" (counted from
// 1), "at the end" between commands with nothing changed after it, "between" otherwise, "" none before it.
std::vector<std::string> AlertPlaces(StandinHost& host) {
    const SweepState& s = *State;
    const std::vector<DGDriver::LogRecord>& log = DGDriver::Log();
    const std::string end = Moment(host);
    std::vector<std::string> out;
    size_t next = 0;
    const SweepState::Failure* latest = nullptr;
    for (size_t i = s.logBefore; i < log.size(); ++i) {
        while (next < s.failures.size() && s.failures[next].logAt <= i) latest = &s.failures[next++];
        if (log[i].kind != "alert") continue;
        out.push_back(latest == nullptr           ? ""
                          : latest->command > 0   ? "in " + std::to_string(latest->command)
                          : latest->moment == end ? "at the end"
                                                  : "between");
    }
    return out;
}

std::string SavedPath(const char* run, const char* kind) { return State->workDir + "/" + run + "." + kind; }

void SaveProject(const char* run, const ordered_json& project, const Signature& dump) {
    std::ofstream lines(SavedPath(run, "dump"), std::ios::binary);
    for (const std::string& line : dump) lines << line << "\n";
    std::ofstream(SavedPath(run, "json"), std::ios::binary) << project.dump();
}

Signature SavedDump(const char* run) {
    std::ifstream in(SavedPath(run, "dump"), std::ios::binary);
    Signature out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

ordered_json SavedJson(const char* run) {
    std::ifstream in(SavedPath(run, "json"), std::ios::binary);
    return ordered_json::parse(in);
}

// The entry points the host ran from its `from`-th answer on: each its name, answer and the calls refused meanwhile.
json EntriesSince(const StandinHost& host, size_t from) {
    json out = json::array();
    const std::vector<EntryAnswer>& answers = host.EntryAnswers();
    for (size_t i = from; i < answers.size(); ++i) {
        json refused = json::array();
        for (const HostCalls::Refusal& r : answers[i].refused) refused.push_back({r.function, int64_t(r.error)});
        out.push_back({{"entry", answers[i].entry}, {"answer", answers[i].answer}, {"refused", refused}});
    }
    return out;
}
std::vector<EntryRun> EntryRuns(const json& entries) {
    std::vector<EntryRun> out;
    for (const json& e : entries) {
        EntryRun run{e["entry"], e["answer"], {}};
        for (const json& r : e["refused"]) run.refused.emplace_back(r[0].get<std::string>(), r[1].get<int64_t>());
        out.push_back(std::move(run));
    }
    return out;
}

// A failing run judged against the project before the action (or the user's own edit the module answers) and the
// clean run's end.
void JudgeFailingRun(StandinHost& host, const Signature& afterDump, json& out) {
    const SweepState& s = *State;
    RunEnd before, clean, run;
    if (s.editedHash.empty()) {
        before.dump = s.beforeDump;
        before.hash = s.beforeHash;
        before.load = [] { return State->before; };
    } else {
        before.dump = s.editedDump;
        before.hash = s.editedHash;
        before.load = [] { return SavedJson("edited"); };
    }
    clean.dump = s.cleanDump;
    clean.hash = s.cleanHash;
    clean.alerts = s.cleanAlerts;
    clean.rewritten = s.cleanRewritten;
    clean.load = [] { return SavedJson("clean"); };
    run.dump = afterDump;
    run.hash = out["hash"];
    run.alerts = out["alerts"].get<std::vector<std::string>>();
    run.load = [&host] { return SweptProject(host); };
    RunCase c{before, clean, run, s.stepHashes};
    c.failedFunction = s.failing;
    // Where the first failure came: inside a command, the project as that command began (the clean run's, the same
    // until then); between commands, as it was then.
    if (out.contains("failedIn")) {
        const size_t in = out["failedIn"];
        const std::string between = out["failedFrom"];
        c.failedFrom = in == 0 ? between.substr(0, between.find(' '))
                               : (in <= s.cleanStarts.size() ? s.cleanStarts[in - 1] : std::string());
        if (in == 0 && between.find(' ') != std::string::npos)
            c.failedFromUnobserved = between.substr(between.find(' ') + 1);
        c.failedIn = in > 0 ? int(in) : out["failedAfter"].get<int>() + 1;
    }
    c.cleanChanges = s.cleanChanges;
    c.cleanCommands = int(s.cleanStarts.size());
    c.runCommands = s.commandsBegun;
    if (out.contains("alertPlaces")) c.alertPlaces = out["alertPlaces"].get<std::vector<std::string>>();
    if (out.contains("alertsAfterInput")) c.alertsAfterInput = out["alertsAfterInput"].get<std::vector<bool>>();
    c.entries = EntryRuns(out.value("entries", json::array()));
    c.cleanEntries = EntryRuns(s.cleanEntries);
    for (size_t i = 0; i < s.cleanStepCommands.size(); ++i)
        c.cleanStepEnds.push_back({s.cleanStepCommands[i], [i] {
                                       const std::string name = "step" + std::to_string(i + 1);
                                       RunEnd end;
                                       end.dump = SavedDump(name.c_str());
                                       end.hash = DumpHash(end.dump);
                                       end.load = [name] { return SavedJson(name.c_str()); };
                                       return end;
                                   }});
    const Verdict v = Judge(c);
    out["verdict"] = v.outcome;
    out["fault"] = v.fault;
    out["change"] = v.outcome == "done" ? "" : Describe(before.dump, afterDump);
}

// How the next action ended: the project's hash and the alerts since the swept action ended.
json NextActionEnd(StandinHost& host) {
    return json{{"hash", DumpHash(Dumper.Dump(host))}, {"alerts", AlertTextsSince(State->nextLogBefore)}};
}

// Every failing run that ended in an outcome goes on to the example's next action in the same child, so that what
// the module kept in its memory shows there (the parent compares it by the outcome: NextActionFault); so do the
// runs it is compared with: the clean run, the user's edit alone and the run without the line.
bool GoesOnToTheNextAction(const json& out) {
    const SweepState& s = *State;
    // A module the host unloaded (its initialisation refused) has no memory to compare.
    if (MemoryOnly() || !out.value("done", false) || !s.host->IsLoaded()) return false;
    return s.role == Role::Clean || s.role == Role::Edited || s.role == Role::Skipped || s.role == Role::Unrun ||
        (s.role == Role::Failing && out.value("fault", "").empty());
}

// The run's own end waits while the next action runs. What the action left queued (a dialog's answers, when it
// ended before the dialog opened; clicks, when it ended before its input took them) is dropped in every run alike:
// it was the action's, not the next one's.
void GoOnToTheNextAction(StandinHost& host, json out) {
    SweepState& s = *State;
    s.ownEnd = std::move(out);
    s.inNextAction = true;
    s.nextLogBefore = DGDriver::Log().size();
    s.nextCalled.clear();
    DGDriver::ClearQueue();
    host.Input().ClearQueue();
    host.RecordCalls(&s.nextCalled);
    host.LimitCalls(CallLimit, OnCallLimit);
}

// The mark of a run forked from the prefix run that could not take its own read positions: it runs from the start.
const std::string NotForked = "not forked";

// In the prefix run, at each host call: the failing runs whose first failure comes at this call are forked here,
// one after another, this call failing in each. While the action writes a file, its runs are left to runs from the
// action's start (a forked run would write into the same file; a file open before, such as the test's log, is
// written by every run alike). The user folder is put back after each.
void ForkFailingRunsOf(const std::string& name, int64_t calls);
void ForkFailingRunsHere(const char* function, int64_t selector) {
    SweepState& s = *State;
    ForkFailingRunsOf(function, s.called[function]);
    if (selector < 0) return;
    const std::string name = std::string(function) + " " + SelectorText(uint32_t(selector));
    ForkFailingRunsOf(name, s.selectorCalled[name]);
}
// The failing runs of `name` (a function, or a selector of a family) whose first failure comes at its call `calls`.
void ForkFailingRunsOf(const std::string& name, int64_t calls) {
    SweepState& s = *State;
    const auto byFunction = s.forkAt.find(name);
    if (byFunction == s.forkAt.end()) return;
    const auto here = byFunction->second.find(calls);
    if (here == byFunction->second.end() || FilesBeingWritten() != s.writtenBefore) return;
    const FolderSnapshot folder(TestSupport::UserFolder());
    for (const PlannedRun& run : here->second) {
        int readEnd = -1;
        const pid_t pid = ForkChild(&readEnd);
        if (pid < 0) return;
        if (pid == 0) {
            ProfileSeconds().clear();
            if (!OwnReadPositions()) EndChild(NotForked, false);
            s.role = Role::Failing;
            s.failing = run.function;
            s.form = run.form;
            s.host->HearCalls(nullptr);
            run.form.SetHere(*s.host, run.function);
            return;
        }
        const ChildEnd end = WaitChild(pid, readEnd);
        folder.Restore();
        if (end.handedBack && end.text == NotForked) continue;
        s.forkedEnds[std::to_string(run.ordinal)] = {
            {"text", end.text}, {"handedBack", end.handedBack}, {"fault", end.fault}, {"note", end.note}};
    }
}

// The child's end of a run: the project after it, judged or kept, handed back to the parent; or, for a run that
// goes on to the next action, that action's end compared with the clean run's. The prefix run hands back the ends
// of the runs it forked.
void FinishChild(StandinHost& host, bool actionDone) {
    SweepState& s = *State;
    if (s.role == Role::Prefix) {
        host.HearCalls(nullptr);
        EndChild(WithProfile(json{{"runs", s.forkedEnds}}).dump(), false);
    }
    if (s.inNextAction) {
        // A line during which the module was not called (a dialog's answer queued) is no action: the next one
        // goes on.
        if (actionDone && s.nextCalled.empty()) return;
        host.LimitCalls(0, nullptr);
        host.RecordCalls(nullptr);
        json out = s.ownEnd;
        {
            Timed t("next action's dump");
            out["next"] = NextActionEnd(host);
        }
        EndChild(WithProfile(std::move(out)).dump(), s.role == Role::Failing);
    }
    if (s.role == Role::Skipped) {
        host.RecordCalls(nullptr);
        host.RecordSelectorCalls(nullptr);
        GoOnToTheNextAction(host, json{{"done", actionDone}});
        return;
    }
    host.ClearFailures();
    host.LeaveCommandsUnrun(false);
    host.RecordCalls(nullptr);
    host.RecordSelectorCalls(nullptr);
    host.LimitCalls(0, nullptr);
    host.HearInjectedFailures(nullptr);
    host.HearCalls(nullptr);
    host.Events().Mute(false);
    host.Database().stepListener = nullptr;
    json out;
    out["done"] = actionDone;
    out["alerts"] = AlertTextsSince(s.logBefore);
    out["called"] = s.called;
    // Each selector of a family called with several fails alone too (with one, its runs are the family's).
    std::map<std::string, int> selectorsOf;
    for (const auto& [name, calls] : s.selectorCalled) ++selectorsOf[TargetOf(name).function];
    for (const auto& [name, calls] : s.selectorCalled)
        if (selectorsOf[TargetOf(name).function] > 1) out["called"][name] = calls;
    out["events"] = host.Events().SeriesCount() > s.seriesBefore;
    out["entries"] = EntriesSince(host, s.entriesBefore);
    // A clean run that never reached the host is no action; a muted run that did is no edit of the user's alone.
    // Only a failing run can lose memory the parent's exit would not show: the others run as the parent does.
    const bool lookForLeaks = s.role == Role::Failing;
    if ((s.role == Role::Clean && s.called.empty()) || MemoryOnly()) EndChild(out.dump(), lookForLeaks);
    if (s.role == Role::Edited && !s.called.empty()) EndChild(out.dump(), lookForLeaks);
    std::optional<Timed> dumping("end dump");
    const Signature afterDump = Dumper.Dump(host);
    dumping.reset();
    out["hash"] = DumpHash(afterDump);
    if (s.role != Role::Failing) {
        Timed t("memory dump");
        out["memory"] = MemoryDump(host);
    }
    if (s.role == Role::Unrun) out["hashWithDefaultsBefore"] = HashWithDefaultsOf(SweptProject(host), s.before);
    if (s.role == Role::Clean) {
        out["starts"] = s.starts;
        out["known"] = s.known;
        out["changes"] = json::array();
        for (const auto& [command, change] : s.changes)
            out["changes"].push_back({command, change.first, change.second});
        if (!s.steps.empty() && s.steps.back() == DumpHash(Modelled(afterDump))) {
            s.steps.pop_back();
            s.stepCommands.pop_back();
        }
        out["steps"] = s.steps;
        out["stepCommands"] = s.stepCommands;
        out["rewritten"] = s.rewritten;
        SaveProject("clean", SweptProject(host), afterDump);
        out["unread"] = json::array();
        for (const std::string& line : afterDump)
            if (HoldsUnreadValue(line)) out["unread"].push_back(line);
    }
    if (s.role == Role::Edited) SaveProject("edited", SweptProject(host), afterDump);
    if (s.role == Role::Failing) {
        if (s.failed) out["failedIn"] = s.failedIn;
        if (s.failed) out["failedAfter"] = s.failedAfter;
        if (s.failed) out["failedFrom"] = s.failedFromHashes;
        out["alertPlaces"] = AlertPlaces(host);
        out["alertsAfterInput"] = AlertsAfterInput();
        {
            Timed t("judge");
            JudgeFailingRun(host, afterDump, out);
        }
        // The memory of a run done or taken back is judged (MemoryFault); most often it is the clean run's or the
        // one before, named so, not sent whole.
        const std::string verdict = out["verdict"];
        if (verdict == "done" || verdict == "taken back") {
            Timed t("memory dump");
            const Signature memory = MemoryDump(host);
            const Signature& before = s.editedHash.empty() ? s.beforeMemory : s.editedMemory;
            if (memory == s.cleanMemory)
                out["memoryAs"] = "clean";
            else if (memory == before)
                out["memoryAs"] = "before";
            else
                out["memory"] = memory;
        }
    }
    if (GoesOnToTheNextAction(out)) {
        GoOnToTheNextAction(host, std::move(out));
        return;
    }
    EndChild(WithProfile(std::move(out)).dump(), lookForLeaks);
}

// Starts a child run of the line about to run; false in the parent (the child's end is read there).
bool StartChild(StandinHost& host, Role role, const std::string& failing, const Form& form, ChildEnd* end) {
    int readEnd = -1;
    const pid_t pid = ForkChild(&readEnd);
    if (pid < 0) {
        end->fault = "the sweep cannot fork";
        return false;
    }
    if (pid > 0) {
        *end = WaitChild(pid, readEnd);
        return false;
    }
    ProfileSeconds().clear();
    State->role = role;
    State->failing = failing;
    State->form = form;
    State->logBefore = DGDriver::Log().size();
    State->seriesBefore = host.Events().SeriesCount();
    State->entriesBefore = host.EntryAnswers().size();
    State->called.clear();
    State->selectorCalled.clear();
    host.RecordCalls(&State->called);
    host.RecordSelectorCalls(&State->selectorCalled);
    State->host = &host;
    State->commandsBegun = 0;
    State->failed = false;
    State->failures.clear();
    auto begun = host.Database().commandListener;
    host.Database().commandListener = [begun, &host, role](bool takenBack) {
        if (begun) begun(takenBack);
        if (takenBack) return;
        ++State->commandsBegun;
        if (role != Role::Clean || MemoryOnly() || State->inNextAction) return;
        State->commandStart = CleanDumpNow(host);
        State->changes[State->commandsBegun] = {};  // a command that keeps nothing changes nothing
        State->starts.push_back(HashNow(host, State->known));
    };
    host.LimitCalls(CallLimit, OnCallLimit);
    if (role == Role::Edited) host.Events().Mute(true);
    // The project as the action begins: most failures between commands come before anything changed.
    if (role == Role::Clean && !MemoryOnly()) CleanDumpNow(host);
    if (role == Role::Clean && !MemoryOnly())
        host.Database().stepListener = [&host] {
            SweepState& s = *State;
            const Signature& now = CleanDumpNow(host);
            s.steps.push_back(HashNow(host, s.known));
            s.stepCommands.push_back(s.commandsBegun);
            SaveProject(("step" + std::to_string(s.steps.size())).c_str(), SweptProject(host), now);
            Signature added = Added(s.commandStart, now), removed = Added(now, s.commandStart);
            if (added.size() + removed.size() <= ChangeLinesKept)
                s.changes[s.commandsBegun] = {std::move(added), std::move(removed)};
            else
                s.changes.erase(s.commandsBegun);
        };
    if (role == Role::Clean) {
        auto heard = host.Database().changeListener;
        host.Database().changeListener = [heard](ProjectCore::ChangeKind kind, const StoredElement& was,
                                                 const StoredElement& now) {
            if (heard) heard(kind, was, now);
            const std::string guid = GuidText(now.record.Guid());
            if (kind == ProjectCore::ChangeKind::Changed && State->rewrittenSeen.insert(guid).second)
                State->rewritten.push_back(guid);
        };
    }
    if (role == Role::Unselected) host.Database().DeselectAll();
    if (role == Role::Unrun) host.LeaveCommandsUnrun(true);
    if (role == Role::Failing) {
        form.Set(host, failing);
        host.HearInjectedFailures(OnInjectedFailure);
    }
    if (role == Role::Prefix) {
        State->forkedEnds = json::object();
        State->writtenBefore = FilesBeingWritten();
        host.HearInjectedFailures(OnInjectedFailure);
        host.HearCalls(ForkFailingRunsHere);
    }
    return true;
}

// Adds up a child's costs (LODRAVIX_SWEEP_PROFILE).
void AddProfile(const json& out) {
    if (!Profiling() || !out.is_object() || !out.contains("profile")) return;
    for (const auto& [part, seconds] : out["profile"].items())
        ProfileSeconds()["runs: " + part] += seconds.get<double>();
}

json Parsed(const ChildEnd& end) {
    if (!end.note.empty()) ++State->notes;
    if (!end.handedBack) return json{{"fault", end.fault}};
    json out = json::parse(end.text, nullptr, false);
    if (out.is_discarded()) return json{{"fault", "the run handed back no result"}};
    AddProfile(out);
    if (!end.fault.empty()) out["fault"] = end.fault;
    return out;
}

// A run of the open list (tests/data/fault_sweep_open.tsv): listed with its form, or without one for every form.
// They are replayed and judged; their faults are known and not counted, and an entry that no longer fails is stale.
// Returns the entry a run falls under ("" none).
std::string OpenEntry(const std::string& flow, const std::string& function, const Form& form) {
    const std::set<std::string>& open = State->open;
    const std::string every = flow + "\t" + function, one = every + "\t" + form.Text();
    // A family listed for every form covers each of its selectors failing alone.
    const std::string family = flow + "\t" + TargetOf(function).function;
    return open.count(one) != 0   ? one
        : open.count(every) != 0  ? every
        : open.count(family) != 0 ? family
                                  : std::string();
}

// In the parent, before line `line` runs: its clean run, then the runs with each host function it calls failing,
// in each form. In a child: nothing (the child runs the line next).
// How the next action ended, as a run handed it back (none when it did not go on).
std::optional<NextEnd> NextOf(const json& run) {
    if (!run.is_object() || !run.contains("next")) return std::nullopt;
    return NextEnd{run["next"]["hash"], run["next"]["alerts"].get<std::vector<std::string>>()};
}

// The unrun run's end, when first needed (s.unrunNext). True in the child started here, which goes on with the line.
bool RunUnrun(ScriptContext& r, const FolderSnapshot& userFolder) {
    SweepState& s = *State;
    if (s.unrunNext) return false;
    ChildEnd end;
    if (StartChild(r.Host(), Role::Unrun, "", {}, &end)) return true;
    userFolder.Restore();
    s.unrunNext = Parsed(end);
    return false;
}

// What the module kept in memory, judged in the parent: the run's next action as its outcome promises (a fault put
// in `fault`). True in the child started here to run the next action with the line left out, which goes on with
// the script.
bool JudgeNextAction(ScriptContext& r, const FolderSnapshot& userFolder, const json& run, const std::string& verdict,
                     std::string* fault) {
    SweepState& s = *State;
    const std::string& beforeHash = s.editedHash.empty() ? s.beforeHash : s.editedHash;
    const bool asClean = verdict == "done" || (verdict != "taken back" && run.value("hash", "") == s.cleanHash);
    // A load refused at an entry point promises no project to go on from: the module did not start.
    const bool asBefore = !asClean && verdict != "refused at an entry point" &&
        (verdict == "taken back" || run.value("hash", "") == beforeHash);
    if (asBefore && s.editedHash.empty() && !s.skippedNext) {
        ChildEnd end;
        if (StartChild(r.Host(), Role::Skipped, "", {}, &end)) {
            r.SkipNextCommand();
            return true;
        }
        userFolder.Restore();
        s.skippedNext = Parsed(end);
    }
    const json without = !s.editedHash.empty() ? s.editedNext : s.skippedNext ? *s.skippedNext : json();
    std::string next = NextActionFault(verdict, run.value("hash", ""), s.cleanHash, beforeHash, NextOf(run),
                                       NextOf(s.cleanNext), NextOf(without));
    // A run taken back once its work began may keep what the module took before (a dialog's answers): its next
    // action may go on as after the line with its work left out, when that leaves the project as before.
    if (!next.empty() && asBefore && s.cleanCalled.count("CallUndoableCommand") != 0) {
        if (RunUnrun(r, userFolder)) return true;
        const std::optional<NextEnd> unrun =
            s.unrunNext->value("hash", "") == beforeHash ? NextOf(*s.unrunNext) : std::nullopt;
        next = NextActionFault(verdict, run.value("hash", ""), s.cleanHash, beforeHash, NextOf(run),
                               NextOf(s.cleanNext), NextOf(without), unrun);
    }
    if (!next.empty()) *fault = "after the failure " + next;
    return false;
}

// What the module kept in memory as the action ended, judged in the parent as the outcome promises (MemoryFault):
// a fault put in `fault`. True in the child started here to run the line with its work left out.
bool JudgeMemory(ScriptContext& r, const FolderSnapshot& userFolder, const json& run, const std::string& verdict,
                 const std::string& function, std::string* fault) {
    SweepState& s = *State;
    if (!run.contains("memory") && !run.contains("memoryAs")) return false;
    const std::string& beforeHash = s.editedHash.empty() ? s.beforeHash : s.editedHash;
    const Signature& before = s.editedHash.empty() ? s.beforeMemory : s.editedMemory;
    const std::string as = run.value("memoryAs", "");
    const Signature memory = as == "clean" ? s.cleanMemory : as == "before" ? before : run["memory"].get<Signature>();
    std::string found =
        MemoryFault(verdict, s.cleanHash, beforeHash, memory, s.cleanMemory, before, std::nullopt, function);
    // The answers a dialog gave are the user's settings: kept when the work is taken back (the unrun run), in the
    // module's memory or in the host's tool defaults.
    if (!found.empty() && s.cleanCalled.count("CallUndoableCommand") != 0) {
        if (RunUnrun(r, userFolder)) return true;
        const bool answersAlone = s.unrunNext->value("hash", "") == beforeHash ||
            s.unrunNext->value("hashWithDefaultsBefore", "") == beforeHash;
        if (answersAlone && s.unrunNext->contains("memory"))
            found = MemoryFault(verdict, s.cleanHash, beforeHash, memory, s.cleanMemory, before,
                                (*s.unrunNext)["memory"].get<Signature>(), function);
    }
    if (!found.empty()) *fault = "after the failure " + found;
    return false;
}

bool SweepLine(ScriptContext& r, int line) {
    StandinHost& host = r.Host();
    SweepState& s = *State;
    if (s.role != Role::Parent) return true;
    const std::string flow = s.script + ":" + std::to_string(line);
    const std::string& text = s.texts[line];
    const FolderSnapshot userFolder(TestSupport::UserFolder());
    ChildEnd end;
    if (StartChild(host, Role::Clean, "", {}, &end)) return true;
    userFolder.Restore();
    const json clean = Parsed(end);
    if (!clean.value("fault", "").empty()) {
        s.faults.push_back(flow + " [" + text + "] without a failure: " + clean["fault"].get<std::string>());
        return true;
    }
    const std::map<std::string, int64_t> called = clean["called"];
    s.cleanCalled = called;
    if (called.empty() || !s.sample.TakesAction(s.actionsFound++, line)) return true;
    s.actions.push_back(flow);
    std::optional<Timed> beforeTimed("parent: the project before");
    if (!MemoryOnly()) {
        s.before = SweptProject(host);
        s.beforeDump = Dumper.Dump(host);
        s.beforeHash = DumpHash(s.beforeDump);
        s.beforeMemory = MemoryDump(host);
        // The kept element texts against the project dumped whole, at every action of every example.
        if (s.beforeDump != ProjectDump(s.before))
            s.faults.push_back(flow + " [" + text + "]: the project's dump from kept element texts differs:" +
                               Describe(ProjectDump(s.before), s.beforeDump));
        const Signature unread = clean["unread"];
        if (const std::string fault = UnreadValueWritten(s.beforeDump, unread); !fault.empty())
            s.faults.push_back(flow + " [" + text + "] without a failure: " + fault);
        beforeTimed.reset();
        s.cleanHash = clean["hash"];
        s.cleanDump = SavedDump("clean");
        s.stepHashes = clean["steps"].get<std::set<std::string>>();
        s.cleanStepCommands = clean["stepCommands"].get<std::vector<int>>();
        s.cleanStarts = clean["starts"].get<std::vector<std::string>>();
        s.cleanKnown = clean["known"].get<std::map<std::string, std::string>>();
        s.cleanChanges.clear();
        for (const json& change : clean["changes"])
            s.cleanChanges[change[0].get<int>()] = {change[1].get<Signature>(), change[2].get<Signature>()};
        s.cleanAlerts = clean["alerts"].get<std::vector<std::string>>();
        s.cleanMemory = clean.value("memory", Signature());
        s.cleanNext = clean;
        s.skippedNext.reset();
        s.unrunNext.reset();
        s.editedNext = json();
        s.cleanEntries = clean.value("entries", json::array());
        s.cleanRewritten = clean["rewritten"].get<std::vector<std::string>>();
        s.editedHash.clear();
        if (clean["events"].get<bool>()) {
            if (StartChild(host, Role::Edited, "", {}, &end)) return true;
            userFolder.Restore();
            const json edited = Parsed(end);
            if (edited.contains("hash") && edited["hash"] != s.beforeHash) {
                s.editedHash = edited["hash"];
                s.editedDump = SavedDump("edited");
                s.editedNext = edited;
                s.editedMemory = edited.value("memory", Signature());
            }
        }
    }
    std::vector<PlannedRun> planned;
    for (const auto& [function, calls] : called)
        for (const Form& form : FormsFor(calls, flow, function)) planned.push_back({planned.size(), function, form});
    // A costly action's failing runs are dealt over slices: this one takes its shares.
    const size_t plannedAll = planned.size();
    planned.erase(std::remove_if(planned.begin(), planned.end(),
                                 [&](const PlannedRun& p) { return !s.sample.TakesRun(line, p.ordinal); }),
                  planned.end());
    if (planned.size() < plannedAll) s.sharedFlows.insert(flow);
    // The failing runs forked by the prefix run, by their ordinals; one it did not fork (or all, if it did not end
    // well) runs from the action's start, as all do with LODRAVIX_SWEEP_FROM_START=1 (to tell a fault of the forking
    // from the module's).
    static const bool fromStart = [] {
        const char* e = std::getenv("LODRAVIX_SWEEP_FROM_START");
        return e != nullptr && std::string(e) == "1";
    }();
    std::map<size_t, ChildEnd> forked;
    if (!planned.empty() && !fromStart) {
        s.forkAt.clear();
        for (const PlannedRun& run : planned) s.forkAt[run.function][run.form.FirstFailing()].push_back(run);
        if (StartChild(host, Role::Prefix, "", {}, &end)) return true;
        userFolder.Restore();
        const json prefix = end.handedBack ? json::parse(end.text, nullptr, false) : json();
        AddProfile(prefix);
        if (prefix.is_object() && prefix.contains("runs") && end.fault.empty())
            for (const auto& [key, e] : prefix["runs"].items()) {
                ChildEnd& run = forked[std::stoul(key)];
                run.text = e["text"];
                run.handedBack = e["handedBack"];
                run.fault = e["fault"];
                run.note = e["note"];
            }
    }
    std::optional<RunEnd> unselected;  // the clean run with nothing selected, when first needed
    for (const PlannedRun& next : planned) {
        const std::string& function = next.function;
        const Form& form = next.form;
        // An open run is replayed: its fault is known and not counted, and an entry none of whose runs fails
        // any more is stale (reported at the end).
        const std::string open = MemoryOnly() ? std::string() : OpenEntry(flow, function, form);
        if (const auto run = forked.find(next.ordinal); run != forked.end()) {
            end = run->second;
            ++s.forkedRuns;
        } else {
            if (StartChild(host, Role::Failing, function, form, &end)) return true;
            userFolder.Restore();
        }
        ++s.runs;
        const json run = Parsed(end);
        std::string fault = run.value("fault", "");
        std::string verdict = run.value("verdict", "");
        const std::string what = flow + " [" + text + "] with " + function + " failing (" + form.Text() + "): ";
        if (MemoryOnly()) {
            if (!fault.empty()) s.faults.push_back(what + fault);
            continue;
        }
        // A selected element the host cannot read counts as not selected.
        if (function == "Element_Get" && !fault.empty() && run.contains("hash")) {
            if (!unselected) {
                if (StartChild(host, Role::Unselected, "", {}, &end)) return true;
                userFolder.Restore();
                const json u = Parsed(end);
                unselected.emplace();
                unselected->hash = u.value("hash", "");
                unselected->alerts = u.value("alerts", std::vector<std::string>());
            }
            RunEnd failed;
            failed.hash = run["hash"];
            failed.alerts = run["alerts"].get<std::vector<std::string>>();
            if (UnreadSelection(failed, *unselected)) {
                verdict = "unread selection";
                fault.clear();
            }
        }
        // What the module kept in memory: the next action as the outcome promises.
        if (fault.empty() && !verdict.empty() && run.contains("next") &&
            JudgeNextAction(r, userFolder, run, verdict, &fault))
            return true;
        if (fault.empty() && !verdict.empty() && JudgeMemory(r, userFolder, run, verdict, function, &fault))
            return true;
        if (!open.empty()) {
            s.openFaults[open] += fault.empty() ? 0 : 1;
            if (!fault.empty() && std::getenv("LODRAVIX_SWEEP_SHOW_OPEN") != nullptr)
                std::cerr << "open: " << what << fault << "\n";
            fault.clear();
        }
        if (!fault.empty()) s.faults.push_back(what + fault);
        std::string change = run.value("change", "");
        std::replace(change.begin(), change.end(), '\n', ' ');
        s.tableLines.push_back(flow + "\t" + function + "\t" + form.Text() + "\t" +
                               (fault.empty() ? "clean" : "fault") + "\t" +
                               (fault.empty() ? verdict : fault.substr(0, fault.find('\n'))) + change);
    }
    return true;
}

const ScriptLanguage& SweepLanguage() {
    static const ScriptLanguage language = [] {
        ScriptLanguage l = StandardScriptLanguage();
        l.Add("sweep at <line:int>", false, [](ScriptContext& r, const ScriptArgs& a, std::string*) {
            // What the swept line cost the parent and the runs it waited for (LODRAVIX_SWEEP_ACTION_COSTS).
            const bool parent = State->role == Role::Parent;
            const size_t swept = State->actions.size();
            const double before = parent ? CpuWithChildren() : 0.0;
            const bool ok = SweepLine(r, a.Int("line"));
            if (parent && State->role == Role::Parent && State->actions.size() > swept)
                State->actionCosts.emplace_back(a.Int("line"), CpuWithChildren() - before);
            return ok;
        });
        l.Add("sweep done", false, [](ScriptContext& r, const ScriptArgs&, std::string*) {
            if (State->role != Role::Parent) FinishChild(r.Host(), true);
            return true;
        });
        return l;
    }();
    return language;
}

class FolderRunner : public ScriptRunner {
public:
    FolderRunner(StandinHost& host, std::ostream& out, const std::string& folder)
        : ScriptRunner(host, out, SweepLanguage()) {
        scriptFolder_ = folder;
    }
};

std::string ExamplesDir() { return std::string(LODRAVIX_SOURCE_DIR) + "/examples"; }

// Known open runs: "<script>:<line>\t<function>", every form, or "<script>:<line>\t<function>\t<form>"
// (tests/data/fault_sweep_open.tsv).
// Entries marked "unsteady" (a last field) failed in one run and passed in another of the same order: not stale when
// they pass, until their cause is found.
std::set<std::string>& UnsteadyRuns() {
    static std::set<std::string> runs;
    return runs;
}
std::set<std::string> OpenRuns() {
    std::set<std::string> out;
    std::ifstream in(std::string(LODRAVIX_TEST_DATA_DIR) + "/fault_sweep_open.tsv");
    const std::string unsteady = "\tunsteady";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.size() > unsteady.size() &&
            line.compare(line.size() - unsteady.size(), unsteady.size(), unsteady) == 0) {
            line.resize(line.size() - unsteady.size());
            UnsteadyRuns().insert(line);
        }
        out.insert(line);
    }
    return out;
}

// The script with each line that is no check between the sweep's marks.
std::string SweptText(const std::vector<ScriptLine>& lines, std::map<int, std::string>* texts) {
    std::string out;
    for (const ScriptLine& l : lines) {
        if (IsCheck(l.text)) {
            out += l.text + "\n";
            continue;
        }
        (*texts)[l.number] = l.text;
        out += "sweep at " + std::to_string(l.number) + "\n" + l.text + "\nsweep done\n";
    }
    return out;
}

struct SweepCase {
    std::string script;
    Sample sample;
    double cost = 0;  // dealt by cost: what this slice of the example costs
};

// How the examples are grouped into processes: LODRAVIX_SWEEP_GROUP=<i>/<n> runs the i-th of n groups (from 1), the
// examples dealt out in an order shuffled from LODRAVIX_SWEEP_SEED, so that what one example leaves in the module's
// memory meets another each run. Unset: every example, in name order.
struct Grouping {
    uint64_t seed = 0;
    int index = 0, count = 0;  // count 0: not grouped
    std::string Text() const {
        std::string sample;
        for (const char* name : {"LODRAVIX_SWEEP_EVERY", "LODRAVIX_SWEEP_SLICE"})
            if (const char* value = std::getenv(name)) sample += std::string(" ") + name + "=" + value;
        return "order seed " + std::to_string(seed) + ", group " + std::to_string(index + 1) + " of " +
            std::to_string(count) + " (replay: LODRAVIX_SWEEP_SEED=" + std::to_string(seed) +
            " LODRAVIX_SWEEP_GROUP=" + std::to_string(index + 1) + "/" + std::to_string(count) + sample + ")";
    }
};
const Grouping& SweepGrouping() {
    static const Grouping grouping = [] {
        Grouping g;
        const char* group = std::getenv("LODRAVIX_SWEEP_GROUP");
        const char* seed = std::getenv("LODRAVIX_SWEEP_SEED");
        int index = 0, count = 0;
        if (group == nullptr || std::sscanf(group, "%d/%d", &index, &count) != 2 || count < 1 || index < 1 ||
            index > count)
            return g;
        g.index = index - 1;
        g.count = count;
        g.seed = seed != nullptr ? std::strtoull(seed, nullptr, 10) : 0;
        return g;
    }();
    return grouping;
}

uint64_t FormSeed() {
    const char* seed = std::getenv("LODRAVIX_SWEEP_SEED");
    return seed != nullptr ? std::strtoull(seed, nullptr, 10) : 0;
}

// The examples this process has swept so far, in order: a fault names them, as the state they left is a cause.
std::vector<std::string>& SweptBefore() {
    static std::vector<std::string> names;
    return names;
}

std::string CaseName(const SweepCase& c) { return c.script; }

// What each example's sweep cost when last measured (tests/data/fault_sweep_costs.tsv): seconds by case name.
std::map<std::string, double> SweepCosts() {
    std::map<std::string, double> costs;
    std::ifstream in(std::string(LODRAVIX_TEST_DATA_DIR) + "/fault_sweep_costs.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        costs[line.substr(0, tab)] = std::atof(line.c_str() + tab + 1);
    }
    return costs;
}

// A case's cost; one not measured yet (a new example) counts as the median case. (A name with a line, "<case>:<line>",
// is one action's cost.)
double CaseCost(const std::map<std::string, double>& costs, const SweepCase& c) {
    const auto it = costs.find(CaseName(c));
    if (it != costs.end() && it->second > 0) return it->second;
    std::vector<double> all;
    for (const auto& [name, cost] : costs)
        if (name.find(':') == std::string::npos) all.push_back(cost);
    if (all.empty()) return 1.0;
    std::nth_element(all.begin(), all.begin() + std::ptrdiff_t(all.size() / 2), all.end());
    return all[all.size() / 2];
}

// How many of a case's actions the grouped sweep takes: every one, but in the costliest examples (their actions
// rebuild earthworks' solids, seconds each) every second or third, from an offset the seed draws, so that CI's two
// cores end within its time and another seed sweeps the others (scripts/sweep-deep.sh and an ungrouped run take
// every action of every example). LODRAVIX_SWEEP_EVERY deals the actions over slices instead (DealtSlices), and
// LODRAVIX_SWEEP_SLICE=<k> moves these offsets on by k.
int SampledEvery(double cost) { return cost > 120.0 ? 3 : cost > 60.0 ? 2 : 1; }

// A piece of the sweep dealt to a slice: one swept line of an example, or a share of its failing runs.
struct Piece {
    size_t script;
    int line;
    int part, parts;
    double cost;
};

// LODRAVIX_SWEEP_EVERY=<n> in the groups deals the examples' lines over n slices by their measured costs (the
// "<case>:<line>" figures of fault_sweep_costs.tsv; an example without them has its cost spread evenly over its
// lines), the costliest first, each to the slice that costs least so far, so that every slice costs about the same
// whatever the commit's hash, and slices 0 to n - 1 take each line once. A line that alone costs more than half a
// slice has its failing runs dealt in shares. The seed breaks ties, so that another seed deals other neighbours.
std::vector<std::vector<Piece>> DealtSlices(const std::vector<std::string>& scripts,
                                            const std::map<std::string, double>& costs, int slices, uint64_t seed) {
    std::vector<Piece> lines;
    for (size_t i = 0; i < scripts.size(); ++i) {
        std::vector<int> numbers;
        for (const ScriptLine& l : CommandLines(ExamplesDir() + "/" + scripts[i] + ".script"))
            if (!IsCheck(l.text)) numbers.push_back(l.number);
        const std::string prefix = scripts[i] + ":";
        const auto measured = costs.lower_bound(prefix);
        const bool perLine = measured != costs.end() && measured->first.compare(0, prefix.size(), prefix) == 0;
        const double even = CaseCost(costs, {scripts[i], Sample()}) / double(std::max<size_t>(1, numbers.size()));
        for (const int number : numbers) {
            // A line not measured in an example that is calls no host function (or is new: stale figures cost time,
            // never a verdict).
            const auto it = costs.find(prefix + std::to_string(number));
            lines.push_back({i, number, 0, 1, perLine ? (it != costs.end() ? it->second : 0.0) : even});
        }
    }
    double total = 0;
    for (const Piece& p : lines) total += p.cost;
    const double half = total / double(slices) / 2;
    std::vector<Piece> pieces;
    for (const Piece& p : lines) {
        const int parts = half > 0 ? std::clamp(int(std::ceil(p.cost / half)), 1, slices) : 1;
        for (int part = 0; part < parts; ++part) pieces.push_back({p.script, p.line, part, parts, p.cost / parts});
    }
    std::mt19937_64 random(seed);
    std::shuffle(pieces.begin(), pieces.end(), random);
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.cost > b.cost; });
    std::vector<double> load(size_t(slices), 0.0);
    std::vector<std::vector<Piece>> out(static_cast<size_t>(slices));
    for (const Piece& p : pieces) {
        const size_t to = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[to] += p.cost;
        out[to].push_back(p);
    }
    return out;
}

std::vector<std::string> ExampleScripts() {
    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir()))
        if (entry.path().extension() == ".script") scripts.push_back(entry.path().stem().string());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// The examples the groups sweep: LODRAVIX_SWEEP_LEAVE=<example>,... leaves some to scripts/sweep-deep.sh (CI's two
// cores leave the large main road, whose every run recomputes 10^4 points; main_road takes the same actions).
std::vector<std::string> GroupedScripts() {
    const char* leaveText = std::getenv("LODRAVIX_SWEEP_LEAVE");
    const std::string leave = "," + std::string(leaveText != nullptr ? leaveText : "") + ",";
    std::vector<std::string> scripts = ExampleScripts();
    scripts.erase(
        std::remove_if(scripts.begin(), scripts.end(),
                       [&leave](const std::string& s) { return leave.find("," + s + ",") != std::string::npos; }),
        scripts.end());
    return scripts;
}

std::vector<SweepCase> SweptCases() {
    const Grouping& g = SweepGrouping();
    const std::vector<std::string> scripts = g.count > 0 ? GroupedScripts() : ExampleScripts();
    const char* every = std::getenv("LODRAVIX_SWEEP_EVERY");
    const std::map<std::string, double> costs = SweepCosts();
    std::vector<SweepCase> out;
    std::mt19937_64 offsets(g.seed);
    const char* sliceText = std::getenv("LODRAVIX_SWEEP_SLICE");
    const uint64_t slice = sliceText != nullptr ? std::strtoull(sliceText, nullptr, 10) : 0;
    const int rate = every != nullptr ? std::max(1, std::atoi(every)) : 1;
    for (const std::string& script : scripts) {
        Sample sample;
        sample.every = rate;
        if (g.count > 0 && every == nullptr) {
            // Grouped, the costliest examples start where the seed says, so that other seeds take the others.
            sample.every = SampledEvery(CaseCost(costs, {script, sample}));
            sample.offset = int((offsets() % uint64_t(sample.every) + slice) % uint64_t(sample.every));
        }
        out.push_back({script, sample, CaseCost(costs, {script, sample}) / sample.every});
    }
    if (g.count == 0) return out;
    if (every != nullptr) {
        for (SweepCase& c : out) {
            c.sample.dealt = true;
            c.cost = 0;
        }
        const std::vector<std::vector<Piece>> slices = DealtSlices(scripts, costs, rate, g.seed);
        for (const Piece& p : slices[slice % uint64_t(rate)]) {
            Sample::Shares& shares = out[p.script].sample.lines[p.line];
            shares.parts = p.parts;
            shares.taken.insert(p.part);
            out[p.script].cost += p.cost;
        }
    }
    std::mt19937_64 random(g.seed);
    std::shuffle(out.begin(), out.end(), random);
    // Dealt in the shuffled order, each to the group that costs least so far: the groups then end together on any
    // number of cores (dealt in turn, the longest group ran seven times as long as the shortest). They are numbered
    // from the costliest, which the test runner starts first: a long group started last would leave the other
    // cores idle while it runs.
    std::vector<double> load(size_t(g.count), 0.0);
    std::vector<std::vector<SweepCase>> groups(size_t(g.count));
    for (const SweepCase& c : out) {
        const size_t to = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[to] += c.cost;
        groups[to].push_back(c);
    }
    std::vector<size_t> order(groups.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&load](size_t a, size_t b) { return load[a] > load[b]; });
    return groups[order[size_t(g.index)]];
}

// An open run names its example by the script's stem and a line that calls the host: an entry written otherwise
// never matches, and its run fails the sweep unlisted.
TEST(FaultSweepOpenList, NamesExamplesAndLinesThatExist) {
    const std::vector<std::string> scripts = ExampleScripts();
    for (const std::string& entry : OpenRuns()) {
        const std::string flow = entry.substr(0, entry.find('\t'));
        const size_t colon = flow.rfind(':');
        ASSERT_NE(colon, std::string::npos) << entry;
        const std::string stem = flow.substr(0, colon);
        EXPECT_NE(std::find(scripts.begin(), scripts.end(), stem), scripts.end())
            << "no example " << stem << " (write the script's stem, without .script): " << entry;
        std::ifstream in(ExamplesDir() + "/" + stem + ".script");
        const int line = std::atoi(flow.c_str() + colon + 1);
        std::string text;
        for (int n = 1; n <= line && std::getline(in, text); ++n) {
        }
        EXPECT_FALSE(text.empty() || text[0] == '#' || IsCheck(text)) << "line " << line << " is no action: " << entry;
    }
}

// CI's slices, over every rate and a few seeds: together they take each line, and each share of a costly line's
// failing runs, once; none costs more than half a slice above the mean, whatever the commit's hash picks.
TEST(FaultSweepSlices, TakeEveryActionOnceAndCostAlike) {
    const std::vector<std::string> scripts = ExampleScripts();
    const std::map<std::string, double> costs = SweepCosts();
    std::set<std::pair<size_t, int>> lines;
    for (size_t i = 0; i < scripts.size(); ++i)
        for (const ScriptLine& l : CommandLines(ExamplesDir() + "/" + scripts[i] + ".script"))
            if (!IsCheck(l.text)) lines.insert({i, l.number});
    for (const int slices : {2, 3, 4, 8, 12})
        for (const uint64_t seed : {uint64_t(20261209), uint64_t(1), uint64_t(77)}) {
            const std::vector<std::vector<Piece>> dealt = DealtSlices(scripts, costs, slices, seed);
            ASSERT_EQ(dealt.size(), size_t(slices));
            std::map<std::pair<size_t, int>, std::set<int>> taken;
            std::map<std::pair<size_t, int>, int> parts;
            double total = 0, most = 0;
            for (const std::vector<Piece>& slice : dealt) {
                double cost = 0;
                for (const Piece& p : slice) {
                    EXPECT_TRUE((taken[{p.script, p.line}].insert(p.part).second))
                        << scripts[p.script] << ":" << p.line << " share " << p.part << " dealt twice";
                    parts[{p.script, p.line}] = p.parts;
                    cost += p.cost;
                }
                total += cost;
                most = std::max(most, cost);
            }
            EXPECT_EQ(taken.size(), lines.size()) << slices << " slices, seed " << seed;
            for (const auto& [line, shares] : taken)
                EXPECT_EQ(int(shares.size()), parts[line]) << scripts[line.first] << ":" << line.second;
            EXPECT_LE(most, 1.5 * total / slices + 1e-9) << slices << " slices, seed " << seed;
        }
}

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.script; }

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryActionEndsDoneTakenBackOrInANamedOutcome) {
    const SweepCase& param = GetParam();
    if (SweptBefore().empty() && SweepGrouping().count > 0)
        std::cerr << "fault sweep: " << SweepGrouping().Text() << "\n";
    const std::vector<ScriptLine> lines = CommandLines(ExamplesDir() + "/" + param.script + ".script");
    ASSERT_FALSE(lines.empty());
    rusage selfBefore{}, childrenBefore{};
    getrusage(RUSAGE_SELF, &selfBefore);
    getrusage(RUSAGE_CHILDREN, &childrenBefore);
    ProfileSeconds().clear();
    SweepState state;
    state.script = param.script;
    state.sample = param.sample;
    state.open = OpenRuns();
    char work[] = "/tmp/lodravix-sweep-XXXXXX";
    ASSERT_NE(mkdtemp(work), nullptr);
    state.workDir = work;
    State = &state;
    const std::string text = SweptText(lines, &state.texts);
    // The judge's texts are read from the module's resources once, here: a forked run would read them again for
    // each run, as what it makes is lost with it.
    (void)JudgedTexts();
    (void)BlamingTexts();
    (void)AlertCauses();
    // So is the host's list of its functions, which every failing run looks its function up in.
    (void)StandinHost::FunctionNames();

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(TestSupport::UserFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    DGDriver::Reset();
    DGDriver::ClearQueueAndLog();
    bool passed = false;
    {
        HostSettings settings;
        settings.moduleDir = TestSupport::BinDir();
        settings.userFolder = TestSupport::UserFolder();
        // As standin-host plays the examples: the module, installed in the user folder, names its own file,
        // beside which its library lies.
        settings.moduleFile = TestSupport::BinDir() + "/liblodravix.so";
        settings.embeddedLibrary = true;
        std::string installWhy;
        ASSERT_TRUE(InstallModuleForRun(&settings, &installWhy)) << installWhy;
        std::ostringstream log;
        StandinHost host(settings, &log);
        host.UseInProcess({GetExportedFuncAddrs, SetImportedFuncAddrs});
        FolderRunner runner(host, log, ExamplesDir());
        passed = runner.RunText(text, param.script);
        // A child whose action stopped the script ends here, with the project as the action left it (or, going on
        // to the next action, where the script ended).
        if (InChild()) FinishChild(host, false);
        if (InChild()) EndChild(json{{"fault", "the run did not end"}}.dump());
        if (!passed) std::cerr << log.str();
    }
    DGDriver::Reset();
    DGDriver::ClearQueueAndLog();
    State = nullptr;
    std::filesystem::remove_all(work, ec);

    const Grouping& grouping = SweepGrouping();
    std::string where;
    if (grouping.count > 0) {
        where = "\n(" + grouping.Text() + "; swept before it in this process:";
        for (const std::string& name : SweptBefore()) where += " " + name;
        where += ")";
    }
    SweptBefore().push_back(CaseName(param));
    if (Profiling()) {
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        const auto seconds = [](const timeval& t, const timeval& from) {
            return double(t.tv_sec - from.tv_sec) + double(t.tv_usec - from.tv_usec) * 1e-6;
        };
        std::ostringstream text;
        text << "fault sweep profile of " << param.script << " (CPU seconds): parent user "
             << seconds(self.ru_utime, selfBefore.ru_utime) << ", system "
             << seconds(self.ru_stime, selfBefore.ru_stime) << "; children user "
             << seconds(children.ru_utime, childrenBefore.ru_utime) << ", system "
             << seconds(children.ru_stime, childrenBefore.ru_stime) << "; runs " << state.runs << "\n";
        for (const auto& [part, sec] : ProfileSeconds()) text << "  " << part << ": " << sec << "\n";
        std::cerr << text.str();
    }
    EXPECT_TRUE(passed) << param.script << " does not pass between the sweep's runs" << where;
    for (const std::string& fault : state.faults) ADD_FAILURE() << fault << where;
    // An entry whose runs all pass is stale (when this slice met all of its runs).
    for (const auto& [entry, faults] : state.openFaults)
        if (faults == 0 && UnsteadyRuns().count(entry) == 0 &&
            state.sharedFlows.count(entry.substr(0, entry.find('\t'))) == 0)
            ADD_FAILURE() << "a run listed open passes now; remove its line from fault_sweep_open.tsv: "
                          << entry.substr(0, entry.find('\t')) << " " << entry.substr(entry.find('\t') + 1) << where;
    // LODRAVIX_SWEEP_TABLE names a file that gets one line per run: action, function, form, clean or fault, verdict,
    // what changed.
    if (const char* tablePath = std::getenv("LODRAVIX_SWEEP_TABLE")) {
        std::ofstream table(tablePath, std::ios::app);
        for (const std::string& line : state.tableLines) table << line << "\n";
    }
    // LODRAVIX_SWEEP_ACTION_COSTS names a file that gets each swept line's cost, as fault_sweep_costs.tsv lists it.
    if (const char* costsPath = std::getenv("LODRAVIX_SWEEP_ACTION_COSTS")) {
        std::ofstream costs(costsPath, std::ios::app);
        for (const auto& [line, seconds] : state.actionCosts)
            costs << param.script << ":" << line << "\t" << std::fixed << std::setprecision(1) << seconds << "\n";
    }
    RecordProperty("actions", int(state.actions.size()));
    RecordProperty("runs", int(state.runs));
    RecordProperty("forked", int(state.forkedRuns));
    if (state.notes > 0)
        std::cerr << "fault sweep: the leak checker could not look at " << state.notes << " of " << state.runs
                  << " runs of " << param.script << "\n";
}

std::string ParamName(const ::testing::TestParamInfo<SweepCase>& info) { return CaseName(info.param); }

INSTANTIATE_TEST_SUITE_P(Examples, FaultSweep, ::testing::ValuesIn(SweptCases()), ParamName);

}  // namespace fault_injection_test
