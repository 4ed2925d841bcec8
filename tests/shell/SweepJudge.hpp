#pragma once
// The fault sweep's judge: how a run of an action with a failing host call ended, against the project before the
// action and the clean run's end. Each outcome the module may leave is one predicate here, listed with its order and
// its reason in Outcomes(); a run that meets none is a fault, and the judge says what is wrong with it.
#include "SweepDump.hpp"
#include "TestSupport.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/KindName.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"

#include "Resources.hpp"
#include "UniString.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstddef>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Sweep {

// One end of a run as the judge reads it. The project is loaded only when a predicate needs it whole (large projects
// cost their parse); its dump and the dump's hash are always at hand.
struct RunEnd {
    Signature dump;
    std::string hash;
    std::vector<std::string> alerts;  // the alerts shown, each its texts joined, in order
    // The clean run only: the GUIDs of the elements it changed, in the order it first changed each.
    std::vector<std::string> rewritten;
    std::function<ordered_json()> load;  // the project (elements carry "observed" where the module observes them)

    const ordered_json& Project() const {
        if (!project_) project_ = load ? load() : ordered_json::object();
        return *project_;
    }
    // The project's dump in `shape`, made once: several outcomes compare the same part.
    const Signature& Dumped(const DumpShape& shape) const {
        auto found = shaped_.find(&shape);
        if (found == shaped_.end()) found = shaped_.emplace(&shape, ProjectDump(Project(), shape)).first;
        return found->second;
    }
    static RunEnd Of(const ordered_json& project, std::vector<std::string> alerts = {},
                     std::vector<std::string> rewritten = {}) {
        RunEnd end;
        end.dump = ProjectDump(project);
        end.hash = DumpHash(end.dump);
        end.alerts = std::move(alerts);
        end.rewritten = std::move(rewritten);
        end.project_ = project;
        return end;
    }

private:
    mutable std::optional<ordered_json> project_;
    mutable std::map<const DumpShape*, Signature> shaped_;
};

// An entry point a run made the module's host call (a load, restart or release): its name, what it answered, and
// the host calls refused while it ran, each the function and the error the host answered.
struct EntryRun {
    std::string entry;
    int64_t answer = 0;
    std::vector<std::pair<std::string, int64_t>> refused;
};

// The clean run's project after one of its undo steps before its last: the command that step ended (counted from 1)
// and the project then, loaded only when an outcome needs it.
struct CleanStep {
    int command = 0;
    std::function<RunEnd()> load;
};

// A failing run and what it is judged against.
struct RunCase {
    const RunEnd& before;  // before the action (after the user's own edit, when the line is one the module answers)
    const RunEnd& clean;   // after the action without the failure
    const RunEnd& run;     // after the action with the failure
    std::set<std::string> cleanSteps;  // hashes of the clean run's project after each undo step before its last
    // The hash of the project where the run's first failure came: as the command it came in began, or as it was
    // then when it came between commands ("" unknown).
    std::string failedFrom = {};
    // Between commands: the same project's hash without the observed marks ("" unknown).
    std::string failedFromUnobserved = {};
    // The command of the clean run's the first failure came in, or the next one when it came between commands
    // (counted from 1; 0 unknown), and what each command of the clean run changed in the project's dump: the lines it
    // added and those it removed (a command missing: unknown).
    int failedIn = 0;
    std::map<int, std::pair<Signature, Signature>> cleanChanges = {};
    int cleanCommands = 0;
    int runCommands = 0;  // the commands the run began
    // For each of the run's alerts, where the latest failure before it came: "in <command>", "at the end" (between
    // commands, nothing changed after it), "between", "" (none).
    std::vector<std::string> alertPlaces = {};
    // For each alert of the run, whether the latest failure before it was an input the user was to give.
    std::vector<bool> alertsAfterInput = {};
    // The entry points the action ran, in order, in the run and in the clean run.
    std::vector<EntryRun> entries = {}, cleanEntries = {};
    std::vector<CleanStep> cleanStepEnds = {};
    std::string failedFunction = {};  // the host function failed in the run ("" unknown)
};

// --- what the user is told

// The module's error messages the judge looks for, as an alert shows them ("<title> | <message>"), read from the
// module's resources in English (the language the examples run in).
struct JudgeTexts {
    std::string findingData, pointError, layerRefused, observingPass, objectNotMade;
};
inline std::string ModuleText(int32_t table, int32_t entry) {
    GS::UniString text;
    if (!RSGetIndString(&text, table, entry, TestSupport::ModuleResources())) return "";
    return text.ToUtf8();
}
inline std::string ModuleErrorText(int32_t entry) { return ModuleText(ErrorTableBase + LanguageEnglish, entry); }
inline const JudgeTexts& JudgedTexts() {
    static const JudgeTexts texts = [] {
        const std::string title = ModuleErrorText(ErrorTitleEntry) + " | ";
        return JudgeTexts{title + ModuleErrorText(ErrFindingData), title + ModuleErrorText(ErrSpecifyingPoint),
                          title + ModuleErrorText(ErrLayer), title + ModuleErrorText(ErrObjectInformation),
                          title + ModuleErrorText(ErrModifying)};
    }();
    return texts;
}

// Begins the text of an alert that came while a dialog was opening, before the user could answer it: "[opening
// dialog <id>] ".
inline const std::string OpeningMark = "[opening dialog ";
// Begins the text of an alert that came while a dialog waited for the user, which then took another answer (the
// dialog stayed open after it): "[answered again, dialog <id>] ".
inline const std::string AnsweredAgainMark = "[answered again, dialog ";

// The mark an alert shown while a dialog opened or waited begins with ("" none).
inline std::string DialogMark(const std::string& alert) {
    if (alert.rfind(OpeningMark, 0) != 0 && alert.rfind(AnsweredAgainMark, 0) != 0) return "";
    const size_t end = alert.find("] ");
    return end == std::string::npos ? "" : alert.substr(0, end + 2);
}

// An alert's buttons follow its texts, " [OK, Cancel]", and its kind (the host's alert type) ends it: " {kind <n>}".
inline std::string WithoutKind(const std::string& alert) {
    const size_t at = alert.rfind(" {kind ");
    return at == std::string::npos ? alert : alert.substr(0, at);
}

// The alerts of `run` that `clean` does not show, each as often as it is missing there.
inline std::vector<std::string> NewAlerts(const std::vector<std::string>& run, const std::vector<std::string>& clean) {
    return Added(clean, run);
}

// The texts of alerts that put the blame on the user's input (the selection, a name, a drawing, a file), read from
// the module's resources in English: shown for a failed host call, each sends the user looking for a fault that is
// not theirs.
inline const std::vector<std::string>& BlamingTexts() {
    static const std::vector<std::string> texts = [] {
        const int32_t errors = ErrorTableBase + LanguageEnglish;
        const std::pair<int32_t, int32_t> entries[] = {
            {errors, ErrOutlineTooShort},
            {errors, NameUsedText},
            {ImportTableBase + LanguageEnglish, 8},  // "... a terrain and a selected polyline!"
            {errors, ErrSelectTerrain},
            {errors, ErrOneTerrainOnly},
            {errors, ErrTwoOutlines},
            {errors, ErrNoOutline},
            {errors, ErrNoFill},
            {errors, ErrMustBeClosed},
            {errors, ErrMustBeOpen},
            {errors, ErrHasCurves},
            {errors, ErrOutlineCorners},
            {errors, ErrSelectPoint},
            {errors, ErrOneElementOnly},
            {errors, ErrClickLineSegment},
            {errors, ErrClickOtherSegment},
            {errors, ErrClickSelectedFill},
            {errors, ErrClickNonAdjacentSegment},
            {errors, ErrNotItsObstacle},
            {errors, ErrNothingReadable},
            {CommonTableBase + LanguageEnglish, 30},  // "The former layer of this tool has been deleted. ..."
        };
        std::vector<std::string> out;
        for (const auto& [table, entry] : entries) {
            const std::string text = ModuleText(table, entry);
            if (!text.empty()) out.push_back(text);
        }
        return out;
    }();
    return texts;
}
inline bool BlamesInput(const std::string& alert) {
    const std::vector<std::string>& blames = BlamingTexts();
    return std::any_of(blames.begin(), blames.end(),
                       [&alert](const std::string& b) { return alert.find(b) != std::string::npos; });
}

// The marker the resources give for a text they do not have: an alert or question showing it says nothing.
inline const std::string MissingTextMarker = "_ERR_NO_";
inline bool Unworded(const std::string& alert) { return alert.find(MissingTextMarker) != std::string::npos; }

// An information alert tells of work done: shown for a failure, it tells the user that all went well.
inline bool IsInformation(const std::string& alert) { return alert.find(" {kind 1}") != std::string::npos; }

// Told: the user learns that something was not done. An alert the clean run does not show, none of the new ones
// blames the user's input for what the host refused, shows a text (or a button) the resources could not give, or
// comes as information, and no alert the clean run shows is lost.
inline bool Told(const std::vector<std::string>& run, const std::vector<std::string>& clean) {
    const std::vector<std::string> added = NewAlerts(run, clean);
    return !added.empty() && std::none_of(added.begin(), added.end(), BlamesInput) &&
        std::none_of(added.begin(), added.end(), Unworded) && std::none_of(added.begin(), added.end(), IsInformation);
}
inline bool Told(const RunCase& c) { return Told(c.run.alerts, c.clean.alerts); }

// The alerts of the run that the clean run does not show, by their place in the run's list.
inline std::vector<size_t> NewAlertIndexes(const std::vector<std::string>& run, const std::vector<std::string>& clean) {
    std::multiset<std::string> left(clean.begin(), clean.end());
    std::vector<size_t> out;
    for (size_t i = 0; i < run.size(); ++i) {
        const auto it = left.find(run[i]);
        if (it == left.end())
            out.push_back(i);
        else
            left.erase(it);
    }
    return out;
}

// The model alone: a dump without what surrounds it (window, database, undo steps, selection, attributes other than
// layers, user folder files). A told partial outcome is judged on the model; the outcomes that claim the project as
// the clean run or as before compare the whole.
inline bool IsSurrounding(const std::string& line) {
    for (const char* part : SurroundingParts())
        if (line.rfind(part, 0) == 0 && (line.size() == std::strlen(part) || line[std::strlen(part)] == ' '))
            return true;
    return false;
}
inline Signature Modelled(const Signature& dump) {
    Signature out;
    for (const std::string& line : dump)
        if (!IsSurrounding(line)) out.push_back(line);
    return out;
}

// Ended as the clean run: the project as the clean run leaves it, and every alert the clean run shows shown (one
// the run lost is a warning the user never had).
inline bool LostAlerts(const RunCase& c) { return !Added(c.run.alerts, c.clean.alerts).empty(); }
inline bool EndedAsClean(const RunCase& c) { return c.run.hash == c.clean.hash && !LostAlerts(c); }

// --- the outcomes

inline bool IsContourLines(const ordered_json& e) { return e.value("libPart", "") == "VY_CONTOURLINES"; }
inline bool IsNotContourLines(const ordered_json& e) { return !IsContourLines(e); }
const DumpShape OnlyContourLines{IsContourLines, nullptr};
const DumpShape AllButContourLines{IsNotContourLines, nullptr};

// Library-part objects without what links them to the rest: their data records and their ID flags.
inline bool IsObject(const ordered_json& e) { return e.value("type", "") == "object"; }
inline void LeaveLinksOut(ordered_json& e) {
    e.erase("userData");
    if (e.contains("parameters")) {
        ordered_json kept = ordered_json::array();
        for (const ordered_json& p : e["parameters"])
            if (p.value("name", "").rfind("ID", 0) != 0) kept.push_back(p);
        e["parameters"] = kept;
    }
}

// A project's elements (contour lines aside) as a run is compared element by element: those the project before the
// action had under their own GUIDs, the others ("made") in the order met; every GUID inside a text numbered, the
// old elements' by the project before, so that two runs that make the same elements dump the same texts.
struct KeyedProject {
    std::map<std::string, std::string> old;  // GUID -> text
    std::vector<std::string> made;           // texts, objects without their links
    Signature parts;                         // layers, stories, databases
    Signature undo;                          // the undo steps by name (kept aside)
    Signature oldLinks, madeLinks;           // solid links between old elements; those with a made end
};

inline KeyedProject Keyed(const ordered_json& project, const ordered_json& before) {
    GuidNumbers numbers;
    std::set<std::string> oldGuids;
    for (const ordered_json* p : {&before, &project}) {
        for (const ordered_json& d : p->value("databases", ordered_json::array())) numbers.Number(d.value("id", ""));
        for (const ordered_json& e : p->value("elements", ordered_json::array())) {
            numbers.Number(e.value("guid", ""));
            if (p == &before) oldGuids.insert(e.value("guid", ""));
        }
    }
    KeyedProject out;
    std::set<std::string> madeGuids;
    for (const ordered_json& e : project.value("elements", ordered_json::array())) {
        if (IsContourLines(e)) continue;
        const std::string guid = e.value("guid", "");
        if (oldGuids.count(guid) != 0) {
            out.old[guid] = numbers.Rewrite(WithoutOwnGuid(e));
            continue;
        }
        madeGuids.insert(guid);
        ordered_json rest = e;
        if (IsObject(rest)) LeaveLinksOut(rest);
        out.made.push_back(numbers.Rewrite(WithoutOwnGuid(rest)));
    }
    std::sort(out.made.begin(), out.made.end());
    for (const char* part : {"layers", "stories", "databases"})
        for (const ordered_json& x : project.value(part, ordered_json::array()))
            out.parts.push_back(part + std::string(" ") + numbers.Rewrite(x.dump()));
    Signature surroundings;
    DumpSurroundings(project, numbers, surroundings);
    // A told partial outcome is judged on the model: the undo steps are kept aside, the rest not compared.
    for (std::string& line : surroundings)
        if (line.rfind("undoSteps ", 0) == 0) out.undo.push_back(line);
    for (ordered_json x : project.value("solidLinks", ordered_json::array())) {
        x.erase("time");
        x.erase("subTime");
        const bool made = madeGuids.count(x.value("target", "")) != 0 || madeGuids.count(x.value("operator", "")) != 0;
        (made ? out.madeLinks : out.oldLinks).push_back(numbers.Rewrite(x.dump()));
    }
    for (Signature* s : {&out.parts, &out.oldLinks, &out.madeLinks}) std::sort(s->begin(), s->end());
    return out;
}

// Warned in the dialog: the user learns of the failure while the dialog is still open and goes on from there. A
// dialog that could not set up one of its items says so as it opens and works without that item; an answer the
// dialog could not take (its OK, when the tool's layer could not be read) is told and the dialog stays open for the
// next. The project as the clean run leaves it, every alert the clean run does not show shown as a dialog opened or
// before the dialog's next answer.
inline bool WarnedInDialog(const RunCase& c) {
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    return EndedAsClean(c) && Told(c) && std::all_of(added.begin(), added.end(), [](const std::string& a) {
               return a.rfind(OpeningMark, 0) == 0 || a.rfind(AnsweredAgainMark, 0) == 0;
           });
}

inline bool ContourLinesKept(const RunCase& c) {
    return c.run.Dumped(OnlyContourLines) == c.before.Dumped(OnlyContourLines);
}

// Done: the failure did not matter. The project as the clean run leaves it, and no alert the clean run does not
// show (an error shown for work that was done anyway misleads the user).
inline bool Done(const RunCase& c) { return EndedAsClean(c) && NewAlerts(c.run.alerts, c.clean.alerts).empty(); }

// The host's switches the module turns for its work and turns back, as the sweep dumps them with its memory
// (SweepMemory.hpp), each with the call that turns it.
inline const std::map<std::string, std::string>& SwitchSetters() {
    static const std::map<std::string, std::string> setters = {{"host overwriteLibParts", "Environment 'OWLP'"},
                                                               {"host projection", "Environment 'CP3D'"},
                                                               {"host cameraDisplay", "Environment 'CDOP'"},
                                                               {"host groupsSuspended", "Database 'SUSP'"}};
    return setters;
}
inline bool CallFits(const std::string& call, const std::string& failed);  // with the alerts' causes, below

// Done, a switch left told: the project as the clean run leaves it, each alert of the clean run shown, the failed
// call one that turns a host switch, and the user told: the work was done, and the switch the module turned for it
// stays as the host left it when it would not turn it back. Its words are held to the cause as every outcome's.
inline bool DoneASwitchLeftTold(const RunCase& c) {
    return EndedAsClean(c) && Told(c) &&
        std::any_of(SwitchSetters().begin(), SwitchSetters().end(),
                    [&c](const auto& setter) { return CallFits(setter.second, c.failedFunction); });
}

// Done, a failed read told: the project as the clean run leaves it, each alert of the clean run shown, and each
// new alert says that a read failed ("Error while finding data.") or that the menu's texts could not be set (they
// then may differ; so may the palettes, as they were, when the window in front could not be read), no more: not
// that the action was not done. The action did its work; the user learns that the
// host refused something on the way.
// The run's project with one part as the clean run leaves it: the hash of a run an outcome lets differ there.
inline std::string HashWithCleanPart(const RunCase& c, const char* part) {
    ordered_json project = c.run.Project();
    project[part] = c.clean.Project().value(part, ordered_json::array());
    return RunEnd::Of(project).hash;
}
inline bool DoneAReadTold(const RunCase& c) {
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    const std::string menus = ModuleErrorText(ErrorTitleEntry) + " | " + ModuleErrorText(MenuTextNotSetText);
    // Menu texts the host would not set stay as they were, told by their own alert or, without the resources that
    // word it, as a failed read.
    const bool menusLeft =
        std::any_of(added.begin(), added.end(), [&menus](const std::string& a) { return a.rfind(menus, 0) == 0; }) ||
        (c.failedFunction == "GetOwnResModule" && !added.empty());
    // A palette that could not learn which window came to the front (the host would not say) stays as it was, shown
    // or hidden, told as a failed read.
    const ordered_json noDialogs = ordered_json::array();
    const bool paletteLeft = c.failedFunction.rfind("Database", 0) == 0 && !LostAlerts(c) &&
        c.run.Project().value("dialogs", noDialogs) == c.before.Project().value("dialogs", noDialogs) &&
        HashWithCleanPart(c, "dialogs") == c.clean.hash;
    const bool ended = EndedAsClean(c) ||
        (menusLeft && !LostAlerts(c) && HashWithCleanPart(c, "menus") == c.clean.hash) || paletteLeft;
    return ended && Told(c) && std::all_of(added.begin(), added.end(), [&menus](const std::string& a) {
               return a.rfind(JudgedTexts().findingData, 0) == 0 || a.rfind(menus, 0) == 0;
           });
}

// Taken back: the project as before the action, and the user told.
inline bool TakenBack(const RunCase& c) { return c.run.dump == c.before.dump && Told(c); }

// Failed before its question: a command that asks the user on its way (the spot-height count, inside its undoable
// command) fails at a step before the question and ends with its error, as its clean run ended with the answer
// given: the project as before, as the clean run's is too; the run shows an error, and of the clean run's alerts
// only questions are missing (the failure came before them: nothing was there to ask about).
inline bool IsQuestion(const std::string& alert) { return alert.find(" {kind -2}") != std::string::npos; }
inline bool IsErrorAlert(const std::string& alert) { return alert.find(" {kind -1}") != std::string::npos; }
inline bool FailedBeforeItsQuestion(const RunCase& c) {
    if (c.run.dump != c.before.dump || c.clean.dump != c.before.dump) return false;
    const std::vector<std::string> lost = Added(c.run.alerts, c.clean.alerts);
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    return !lost.empty() && std::all_of(lost.begin(), lost.end(), IsQuestion) &&
        std::none_of(added.begin(), added.end(), BlamesInput) && std::none_of(added.begin(), added.end(), Unworded) &&
        std::any_of(c.run.alerts.begin(), c.run.alerts.end(), IsErrorAlert);
}

// Earlier steps kept: an action of several undo steps (a command and the contour lines made again after it; the
// upkeeps of an opened project) keeps, whole, the steps done before the one that failed, takes that one back, and
// says so: the project exactly as the clean run left it after one of its earlier steps, or as it stood where the
// failure came (a later step, one that had nothing to change in the clean run, was not done).
inline std::vector<std::string> UndoNames(const Signature& dump);
inline bool EarlierStepsKept(const RunCase& c) {
    if (c.run.dump == c.before.dump || c.run.hash == c.clean.hash || !Told(c)) return false;
    // The step that failed was taken back: the run keeps fewer undo steps than the clean run (an empty one left in
    // its place is no step kept).
    const std::vector<std::string> runSteps = UndoNames(c.run.dump), cleanSteps = UndoNames(c.clean.dump);
    if (!cleanSteps.empty() && runSteps.size() >= cleanSteps.size()) return false;
    const std::string model = DumpHash(Modelled(c.run.dump));  // the steps are known by their models' hashes
    return c.cleanSteps.count(model) != 0 || (!c.failedFrom.empty() && model == c.failedFrom);
}

// Contour lines as before: a new or changed terrain or earthwork stands when its terrain's contour lines cannot be
// made again; those stay exactly as they were, everything else exactly as the clean run left it, and the user is
// told.
// Contour lines the clean run made again just as they were count too: the run ends as the clean run, and what the
// user is told, that the object could not be made, is what happened to them.
inline bool ContourLinesMadeAgainAsTheyWere(const RunCase& c) {
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    return c.run.hash == c.clean.hash && !Lines(c.clean.Dumped(OnlyContourLines), "element ", true).empty() &&
        std::all_of(added.begin(), added.end(),
                    [](const std::string& a) { return a.rfind(JudgedTexts().objectNotMade, 0) == 0; });
}
inline bool ContourLinesAsBefore(const RunCase& c) {
    return (c.run.hash != c.clean.hash || ContourLinesMadeAgainAsTheyWere(c)) && Told(c) && !LostAlerts(c) &&
        ContourLinesKept(c) && c.run.Dumped(AllButContourLines) == c.clean.Dumped(AllButContourLines);
}

// Unlinked or partly linked: an earthwork whose identities, link records or links fail stays, with no rebuild after
// it, and the user is told. Only the objects the action made may differ from the clean run, and only in their data
// records, their ID flags and their solid links (a made link missing, none added); every other element exactly as
// the clean run left it under its own GUID, the terrain's contour lines as before.
inline bool Unlinked(const RunCase& c) {
    if (c.run.hash == c.clean.hash || !Told(c) || !ContourLinesKept(c)) return false;
    const KeyedProject run = Keyed(c.run.Project(), c.before.Project());
    const KeyedProject clean = Keyed(c.clean.Project(), c.before.Project());
    return !clean.made.empty() && run.old == clean.old && run.made == clean.made && run.parts == clean.parts &&
        run.oldLinks == clean.oldLinks && Includes(clean.madeLinks, run.madeLinks);
}

// Unlinked, a later step taken back: the earthwork's own command stands unlinked and says so (as Unlinked, against
// the clean run's project after that command's undo step), and every later command of the action, refused as well,
// is taken back whole and told: the run began a later command and shows a new alert after a failure in one. Nothing
// of a later step may stand, half done: the run is the earthwork's step, unlinked, and nothing else.
inline bool UnlinkedLaterStepTakenBack(const RunCase& c) {
    if (c.failedIn < 1 || c.alertPlaces.size() != c.run.alerts.size() || !Told(c)) return false;
    const std::vector<size_t> added = NewAlertIndexes(c.run.alerts, c.clean.alerts);
    const auto placedAfter = [&c](size_t i, int command) {
        const std::string& place = c.alertPlaces[i];
        return place.rfind("in ", 0) == 0 && std::stoi(place.substr(3)) > command;
    };
    for (const CleanStep& step : c.cleanStepEnds) {
        if (step.command < c.failedIn || step.command >= c.runCommands || !step.load ||
            std::none_of(added.begin(), added.end(), [&](size_t i) { return placedAfter(i, step.command); }) ||
            std::all_of(added.begin(), added.end(), [&](size_t i) { return placedAfter(i, step.command); }))
            continue;
        // The earthwork's step told on its own, each later one too; the step's end stands for the clean run's.
        RunEnd end = step.load();
        end.alerts = c.clean.alerts;
        const RunCase own{c.before, end, c.run, c.cleanSteps};
        if (Unlinked(own)) return true;
    }
    return false;
}

// Rebuild keeps: an earthwork rebuild that fails inside its command keeps, as one undo step, the objects it rewrote
// before the failure and says so. Those are the first ones of the clean run's order of rewriting, each exactly as
// the clean run left it; every other element exactly as before under its own GUID, nothing made or deleted, the
// layers, stories, databases and links as before, the terrain's contour lines as before.
inline bool RebuildKeeps(const RunCase& c) {
    if (c.run.dump == c.before.dump || c.run.hash == c.clean.hash || !Told(c) || !ContourLinesKept(c)) return false;
    const KeyedProject before = Keyed(c.before.Project(), c.before.Project());
    const KeyedProject run = Keyed(c.run.Project(), c.before.Project());
    const KeyedProject clean = Keyed(c.clean.Project(), c.before.Project());
    if (!run.made.empty() || run.parts != before.parts || run.oldLinks != before.oldLinks ||
        run.old.size() != before.old.size())
        return false;
    // The clean run's order, of the elements it left changed.
    std::vector<std::string> order;
    for (const std::string& guid : c.clean.rewritten) {
        const auto was = before.old.find(guid), now = clean.old.find(guid);
        if (was != before.old.end() && now != clean.old.end() && was->second != now->second &&
            std::find(order.begin(), order.end(), guid) == order.end())
            order.push_back(guid);
    }
    size_t kept = 0;
    while (kept < order.size() && run.old.count(order[kept]) != 0 &&
           run.old.at(order[kept]) == clean.old.at(order[kept]))
        ++kept;
    if (kept == 0 || kept == order.size()) return false;
    const std::set<std::string> rewritten(order.begin(), order.begin() + std::ptrdiff_t(kept));
    for (const auto& [guid, text] : before.old) {
        const auto now = run.old.find(guid);
        if (now == run.old.end() || (rewritten.count(guid) == 0 && now->second != text)) return false;
    }
    return true;
}

// Updated in part: an update of several objects (the data update) that could not update some of them keeps, as one
// undo step, those it updated, each exactly as the clean run left it, leaves each of the others exactly as before,
// with its solid links, and names each of those by its ID text (or kind) in an alert the clean run does not show. Nothing is
// made or deleted, everything else as the clean run left it; the terrain's contour lines as the clean run's or as
// before.
inline std::string IdTextOf(const ordered_json& project, const std::string& guid) {
    for (const ordered_json& e : project.value("elements", ordered_json::array()))
        if (e.value("guid", "") == guid) return e.value("memo", ordered_json::object()).value("infoString", "");
    return "";
}
// Whether `alert` names objects left as they were ("Left as they were: ...") with a kind's name among them, as it
// names an object without an ID text.
inline bool NamesAKind(const std::string& alert) {
    std::string lead = ModuleErrorText(NotUpdatedText);
    lead = lead.substr(0, lead.find("{1}"));
    const size_t at = alert.find(lead);
    if (lead.empty() || at == std::string::npos) return false;
    for (int32_t kind = ElemKind_Point; kind <= ElemKind_Railway; ++kind) {
        const std::string name = ModuleErrorText(KindNameTextBase + kind);
        if (!name.empty() && alert.find(name, at + lead.size()) != std::string::npos) return true;
    }
    return false;
}
inline Signature LinkLines(const ordered_json& project, const std::set<std::string>& guids, bool touching) {
    Signature out;
    for (ordered_json x : project.value("solidLinks", ordered_json::array())) {
        const bool touches = guids.count(x.value("target", "")) != 0 || guids.count(x.value("operator", "")) != 0;
        if (touches != touching) continue;
        x.erase("time");
        x.erase("subTime");
        out.push_back(x.dump());
    }
    std::sort(out.begin(), out.end());
    return out;
}
inline bool UpdatedInPart(const RunCase& c) {
    if (c.run.hash == c.clean.hash || c.run.dump == c.before.dump || !Told(c)) return false;
    const ordered_json& runProject = c.run.Project();
    const KeyedProject before = Keyed(c.before.Project(), c.before.Project());
    const KeyedProject run = Keyed(runProject, c.before.Project());
    const KeyedProject clean = Keyed(c.clean.Project(), c.before.Project());
    if (!run.made.empty() || !clean.made.empty() || run.parts != clean.parts || run.old.size() != before.old.size() ||
        clean.old.size() != before.old.size())
        return false;
    std::set<std::string> left;
    size_t updated = 0;
    for (const auto& [guid, was] : before.old) {
        const auto now = run.old.find(guid), done = clean.old.find(guid);
        if (now == run.old.end() || done == clean.old.end()) return false;
        if (now->second == done->second) {
            updated += done->second != was ? 1 : 0;
            continue;
        }
        if (now->second != was) return false;
        left.insert(guid);
    }
    if (left.empty() || updated == 0) return false;
    const std::vector<std::string> told = NewAlerts(c.run.alerts, c.clean.alerts);
    for (const std::string& guid : left) {
        // An object without an ID text goes by its kind; none goes by its raw id.
        const std::string id = IdTextOf(c.before.Project(), guid);
        const auto names = [&told](const std::string& text) {
            return std::any_of(told.begin(), told.end(),
                               [&text](const std::string& alert) { return alert.find(text) != std::string::npos; });
        };
        if (names(guid) || (id.empty() ? std::none_of(told.begin(), told.end(), NamesAKind) : !names(id))) return false;
    }
    Signature links = LinkLines(c.clean.Project(), left, false), kept = LinkLines(c.before.Project(), left, true);
    links.insert(links.end(), kept.begin(), kept.end());
    std::sort(links.begin(), links.end());
    return links == LinkLines(runProject, {}, false) &&
        (ContourLinesKept(c) || c.run.Dumped(OnlyContourLines) == c.clean.Dumped(OnlyContourLines));
}

// Asked again: a point the host could not take from the user is told ("Error specifying point.") and asked for
// again; the user's next click gives it, and the action ends as the clean run. Every new alert is that one, each
// right after a refused input.
inline bool AskedAgain(const RunCase& c) {
    if (!EndedAsClean(c) || c.alertsAfterInput.size() != c.run.alerts.size()) return false;
    const std::vector<size_t> added = NewAlertIndexes(c.run.alerts, c.clean.alerts);
    return !added.empty() && std::all_of(added.begin(), added.end(), [&](size_t i) {
        return c.run.alerts[i].rfind(JudgedTexts().pointError, 0) == 0 && c.alertsAfterInput[i];
    });
}

// Placed on a layer it could not read: a tool checks its layer before it places an object, and goes on placing
// when the check refuses the layer ("Layer settings error"). When the host would not give the layer, the user is
// told so ("Error while finding data.") and that the layer is in error, and the object is placed as the clean run
// places it: the project ends as the clean run, and every new alert is one of those two.
inline bool PlacedOnAnUnreadLayer(const RunCase& c) {
    if (!EndedAsClean(c)) return false;
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    const auto starts = [](const std::string& alert, const std::string& text) { return alert.rfind(text, 0) == 0; };
    return std::any_of(added.begin(), added.end(),
                       [&](const std::string& a) { return starts(a, JudgedTexts().findingData); }) &&
        std::all_of(added.begin(), added.end(), [&](const std::string& a) {
               return starts(a, JudgedTexts().findingData) || starts(a, JudgedTexts().layerRefused);
           });
}

// A layer left for later: an action that goes on without a layer of its own when the host will not make it (the
// palette opens without the earthworks' hidden layer, and its next click tries again) ends as the clean run save
// the layers, which are as before the action, and says that the layer could not be made, nothing more.
inline bool LayerLeftForLater(const RunCase& c) {
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    const auto layers = [](const RunEnd& end) { return end.Project().value("layers", ordered_json::array()); };
    if (added.empty() || LostAlerts(c) || layers(c.run) != layers(c.before) || layers(c.run) == layers(c.clean))
        return false;
    if (std::any_of(added.begin(), added.end(),
                    [](const std::string& a) { return a.rfind(JudgedTexts().layerRefused, 0) != 0; }))
        return false;
    return HashWithCleanPart(c, "layers") == c.clean.hash;
}

inline bool LeftInThePlan(const RunCase& c);  // after the table, whose other outcomes it tries
inline bool LeftInThe3DWindow(const RunCase& c);

// Failed where nothing was to do: the project as the clean run leaves it, and each alert the clean run does not
// show came after a failure in a step that changed nothing in the clean run (a command of the clean run's that kept
// nothing; between commands, with nothing changed after it). The step could not do its work and says so; that the
// work was nothing this time the module cannot know.
inline bool FailedWhereNothingWasToDo(const RunCase& c) {
    if (!EndedAsClean(c) || !Told(c) || c.runCommands != c.cleanCommands || c.alertPlaces.size() != c.run.alerts.size())
        return false;
    for (size_t i : NewAlertIndexes(c.run.alerts, c.clean.alerts)) {
        const std::string& place = c.alertPlaces[i];
        if (place == "at the end") continue;
        if (place.rfind("in ", 0) != 0) return false;
        const auto change = c.cleanChanges.find(std::stoi(place.substr(3)));
        if (change == c.cleanChanges.end() || !change->second.first.empty() || !change->second.second.empty())
            return false;
    }
    return true;
}

// Warned without its text: the project as the clean run leaves it and the same alerts, where an alert whose text
// the module's resources could not give says that a read failed instead ("Error while finding data.", with the
// details the clean run's gives, or what they name), and nothing more: not that the command was not done.
inline bool WarnedWithoutItsText(const RunCase& c) {
    if (c.run.hash != c.clean.hash || c.run.alerts.size() != c.clean.alerts.size() || c.run.alerts == c.clean.alerts)
        return false;
    for (size_t i = 0; i < c.run.alerts.size(); ++i) {
        // An alert in place of one whose text could not be read is an error, whatever the other's kind.
        std::string run = WithoutKind(c.run.alerts[i]);
        std::string clean = WithoutKind(c.clean.alerts[i]);
        if (run == clean) continue;
        // Its title alone unread: the same alert of the same kind, untitled.
        const size_t titled = clean.find(" | ");
        if (c.run.alerts[i] != c.clean.alerts[i] && titled != std::string::npos && titled > 0 &&
            c.run.alerts[i].substr(run.size()) == c.clean.alerts[i].substr(clean.size()) && run == clean.substr(titled))
            continue;
        // Shown at the same moment of a dialog's life (as it opened, while it waited) as the clean run's.
        const std::string mark = DialogMark(run);
        if (mark != DialogMark(clean)) return false;
        run.erase(0, mark.size());
        clean.erase(0, mark.size());
        if (run.rfind(JudgedTexts().findingData, 0) != 0) return false;
        // The details after the message, as the clean run's alert has them.
        const size_t title = clean.find(" | ");
        const size_t detail = title == std::string::npos ? std::string::npos : clean.find(" | ", title + 3);
        const std::string cleanDetail = detail == std::string::npos ? "" : clean.substr(detail);
        // When the small text's own words could not be read either, it shows what it names alone, as the end of
        // the clean run's.
        const std::string runDetail = run.substr(JudgedTexts().findingData.size());
        const bool namesAlone = runDetail.size() > 3 && runDetail.rfind(" | ", 0) == 0 &&
            cleanDetail.size() > runDetail.size() &&
            cleanDetail.compare(cleanDetail.size() - (runDetail.size() - 3), std::string::npos, runDetail, 3) == 0;
        if (runDetail != cleanDetail && !namesAlone) return false;
    }
    return true;
}

// Measured in part: a volume calculation that could not read the bodies of some earthworks leaves them out of its
// results and names them. The project as the clean run leaves it but for the result table of the contour-line
// objects (the volumes, "quantita", beside the names, "identificatori"), whose rows are some of the clean run's in
// their order, never another's (none left: the one empty row the part holds); every alert that differs from the
// clean run's says which earthworks were left out, and at least one does.
inline const char* const ResultTable[] = {"quantita", "identificatori"};
inline const ordered_json* ParamNamed(const ordered_json& object, const std::string& name) {
    const auto params = object.find("parameters");
    if (params == object.end() || !params->is_array()) return nullptr;
    for (const ordered_json& p : *params)
        if (p.value("name", "") == name) return &p;
    return nullptr;
}
// The rows of a contour-line object's result table, each its volumes and names side by side; nullopt when the
// object holds no such table.
inline std::optional<std::vector<ordered_json>> ResultRows(const ordered_json& object) {
    const ordered_json* volumes = ParamNamed(object, ResultTable[0]);
    const ordered_json* names = ParamNamed(object, ResultTable[1]);
    if (volumes == nullptr || names == nullptr) return std::nullopt;
    const ordered_json v = volumes->value("value", ordered_json()), n = names->value("value", ordered_json());
    if (!v.is_array() || !n.is_array() || v.size() != n.size()) return std::nullopt;
    std::vector<ordered_json> rows;
    for (size_t i = 0; i < v.size(); ++i) rows.push_back(ordered_json::array({v[i], n[i]}));
    return rows;
}
inline bool IsEmptyResultRow(const ordered_json& row) {
    for (const ordered_json& side : row)
        for (const ordered_json& cell : side)
            if (!(cell.is_number() ? cell.get<double>() == 0.0 : cell.is_string() && cell.get<std::string>().empty()))
                return false;
    return true;
}
// Whether `run`'s rows are some of `clean`'s, in their order.
inline bool RowsLeftOut(const std::vector<ordered_json>& run, const std::vector<ordered_json>& clean) {
    if (run.size() == 1 && IsEmptyResultRow(run.front())) return true;
    size_t k = 0;
    for (const ordered_json& row : run) {
        while (k < clean.size() && clean[k] != row) ++k;
        if (k == clean.size()) return false;
        ++k;
    }
    return true;
}
inline bool MeasuredInPart(const RunCase& c) {
    if (c.run.hash == c.clean.hash || !Told(c)) return false;
    const std::string leftOut = ModuleErrorText(NotMeasuredText);
    if (leftOut.empty()) return false;
    const auto tellsLeftOut = [&leftOut](const std::string& a) { return a.find(leftOut) != std::string::npos; };
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts),
                                   lost = Added(c.run.alerts, c.clean.alerts);
    if (!std::all_of(added.begin(), added.end(), tellsLeftOut) || !std::all_of(lost.begin(), lost.end(), tellsLeftOut))
        return false;
    ordered_json project = c.run.Project();
    const ordered_json& clean = c.clean.Project();
    std::vector<const ordered_json*> cleanTables;
    const auto cleanElements = clean.find("elements");
    if (cleanElements == clean.end() || !cleanElements->is_array() || !project["elements"].is_array()) return false;
    for (const ordered_json& e : *cleanElements)
        if (IsContourLines(e)) cleanTables.push_back(&e);
    size_t at = 0;
    bool fewer = false;
    for (ordered_json& e : project["elements"]) {
        if (!IsContourLines(e)) continue;
        if (at == cleanTables.size()) return false;
        const ordered_json& done = *cleanTables[at++];
        const auto rows = ResultRows(e), cleanRows = ResultRows(done);
        if (!rows || !cleanRows || !RowsLeftOut(*rows, *cleanRows)) return false;
        fewer = fewer || *rows != *cleanRows;
        for (ordered_json& p : e["parameters"])
            for (const char* name : ResultTable)
                if (p.value("name", "") == name) p = *ParamNamed(done, name);
    }
    return fewer && at == cleanTables.size() && RunEnd::Of(project).hash == c.clean.hash;
}

// Named by its kind: an object whose ID text the host would not tell is named by its kind (and its place among
// those of its kind), as one without an ID text is. The project as the clean run leaves it, the same alerts in the
// same order, and where one differs both name the objects left as they were, the run's by a kind's name, with
// everything before the names the same.
inline bool NamedByItsKind(const RunCase& c) {
    if (c.run.hash != c.clean.hash || c.run.alerts.size() != c.clean.alerts.size() || c.run.alerts == c.clean.alerts)
        return false;
    std::string lead = ModuleErrorText(NotUpdatedText);
    lead = lead.substr(0, lead.find("{1}"));
    if (lead.empty()) return false;
    for (size_t i = 0; i < c.run.alerts.size(); ++i) {
        const std::string& run = c.run.alerts[i];
        const std::string& clean = c.clean.alerts[i];
        if (run == clean) continue;
        const size_t at = run.find(lead);
        if (at == std::string::npos || clean.compare(0, at + lead.size(), run, 0, at + lead.size()) != 0 ||
            !NamesAKind(run) || run.substr(run.rfind(" {kind ")) != clean.substr(clean.rfind(" {kind ")))
            return false;
    }
    return true;
}

// Partly observed: the pass that makes the module observe the add-on's elements of an opened project could not
// look at some of them. Those are not observed and the user is told; the project is otherwise exactly as the clean
// run leaves it.
// When the pass failed to look at elements none of which were the add-on's, nothing is lost, the project ends as the
// clean run and the user is still told: then nothing but observing may have changed after the failure.
inline std::string WithoutObservedMark(std::string line) {
    static const std::string mark = ",\"observed\":true";
    const size_t at = line.rfind(mark);
    if (at != std::string::npos) line.erase(at, mark.size());
    return line;
}
inline Signature WithoutObservedMarks(const Signature& dump) {
    Signature out;
    for (const std::string& line : dump) out.push_back(WithoutObservedMark(line));
    std::sort(out.begin(), out.end());
    return out;
}
// Nor is anything lost when the opening's later upkeep observed what the pass could not (it observes every object it
// rewrites): the project ends as the clean run, and the only new alerts are the pass's own.
inline bool OnlyObservingPassTold(const RunCase& c) {
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    return !added.empty() && std::all_of(added.begin(), added.end(), [](const std::string& a) {
        return a.rfind(JudgedTexts().observingPass, 0) == 0;
    });
}
inline bool PartlyObserved(const RunCase& c) {
    if (!Told(c)) return false;
    const Signature run = WithoutObservedMarks(c.run.dump);
    if (c.run.hash == c.clean.hash && DumpHash(Modelled(run)) != c.failedFromUnobserved && !OnlyObservingPassTold(c))
        return false;
    // Observed in the run only where the clean run observes the element too.
    Signature observed;
    for (const std::string& line : c.run.dump)
        if (line != WithoutObservedMark(line)) observed.push_back(line);
    return run == WithoutObservedMarks(c.clean.dump) && Includes(c.clean.dump, observed);
}

// One input taken back: a line of several inputs, each its own command (the clicks of a point input), where the
// command of the input that failed is taken back whole and told, and the other inputs stand as the clean run made
// them: the clean run's project without what that command changed (or, when the later inputs failed too, without
// what it and every later command changed).
// A point's automatic name counts the points made before it ("Point7"): one not made leaves its number to the
// next, so the names are compared without their numbers.
inline std::string WithoutPointNumbers(std::string line) {
    static const std::string name = "\"text\":\"Point";
    for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        const size_t digits = at + name.size();
        size_t end = digits;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        if (end > digits && end < line.size() && line[end] == '"') line.replace(digits, end - digits, "#");
    }
    return line;
}
inline bool OneInputTakenBack(const RunCase& c) {
    if (c.failedIn < 1 || c.cleanCommands < 2 || c.run.hash == c.clean.hash || !Told(c)) return false;
    const auto unnumbered = [](const Signature& lines) {
        Signature out;
        for (const std::string& line : lines)
            if (!IsSurrounding(line)) out.push_back(WithoutPointNumbers(line));
        std::sort(out.begin(), out.end());
        return out;
    };
    const Signature run = unnumbered(c.run.dump);
    const Signature clean = unnumbered(c.clean.dump);
    std::multiset<std::string> project(clean.begin(), clean.end());
    for (int k = c.failedIn; k <= c.cleanCommands; ++k) {
        const auto change = c.cleanChanges.find(k);
        if (change == c.cleanChanges.end()) return false;
        for (const std::string& added : unnumbered(change->second.first)) {
            const auto it = project.find(added);
            if (it == project.end()) return false;
            project.erase(it);
        }
        for (const std::string& removed : unnumbered(change->second.second)) project.insert(removed);
        if (Signature(project.begin(), project.end()) == run) return true;
    }
    return false;
}

// One object left out: a command that places an object for each input of a line (the trees of the tree tool's
// clicks) could not make one of them; it tells the user and goes on with the next input. Every object that command
// makes in the clean run stands alone (it names no other element, so none can name it either); the run is the clean
// run without some of them, not all, and nothing else differs.
inline bool StandsAlone(const std::string& line) {
    if (line.rfind("element ", 0) != 0) return false;
    for (size_t at = line.find("\"#"); at != std::string::npos; at = line.find("\"#", at + 1))
        if (at + 2 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 2]))) return false;
    return true;
}
inline bool OneObjectLeftOut(const RunCase& c) {
    if (c.failedIn < 1 || c.run.hash == c.clean.hash || !Told(c)) return false;
    const auto change = c.cleanChanges.find(c.failedIn);
    const Signature run = Modelled(c.run.dump), clean = Modelled(c.clean.dump);
    if (change == c.cleanChanges.end() || !Added(clean, run).empty()) return false;
    const Signature made = Modelled(change->second.first);
    const Signature missing = Added(run, clean);
    return !missing.empty() && missing.size() < made.size() && Includes(made, missing) &&
        std::all_of(made.begin(), made.end(), StandsAlone);
}

// Refused at an entry point: a host call refused while the host ran one of the module's entry points (a load, a
// restart, a release). One whose registration was refused (its menu, its library, a handler or a notification,
// without which the module cannot serve) answers that error, the host's own, so that the host ends the load, and
// tells the user why the module is missing; every other refused call there has a fallback the module lives with
// (the language flags unset, the suite taken for absent, the marker file left where it was), and the entry point
// answers as in the clean run, with the model as the clean run leaves it, and shows nothing. No alert of the clean
// run lost, and the model as before the action; a restart's release, which refused nothing, stands as in the clean
// run (the host closed the palettes, the module no longer observes the elements), and the model is as where the
// failure came after it. What surrounds the model is judged part by part, as for every outcome.
inline bool IsRegistration(const std::string& function) {
    for (const char* kind : {"Register_", "Install_", "Notify_"})
        if (function.rfind(kind, 0) == 0) return true;
    return false;
}
inline bool AnsweredAsItMust(const EntryRun& e, const std::vector<EntryRun>& clean) {
    int64_t registrations = 0;
    bool registrationRefused = false;
    for (const auto& [function, error] : e.refused)
        if (IsRegistration(function)) {
            registrationRefused = true;
            registrations |= error;
        }
    if (registrationRefused) return e.answer != 0 && e.answer == registrations;
    // As the clean run's last run of the same entry point answered; FreeData, which the host runs after a refused
    // Initialize, always answers 0.
    int64_t expected = 0;
    for (const EntryRun& c : clean)
        if (c.entry == e.entry) expected = c.answer;
    return e.answer == expected;
}
// Whether the action's entry points began with a release that refused nothing, before any refusal: a restart.
inline bool ReleasedFirst(const std::vector<EntryRun>& entries) {
    for (const EntryRun& e : entries) {
        if (!e.refused.empty()) return false;
        if (e.entry == "FreeData") return true;
    }
    return false;
}
inline bool RefusedAtAnEntryPoint(const RunCase& c) {
    const bool refused =
        std::any_of(c.entries.begin(), c.entries.end(), [](const EntryRun& e) { return !e.refused.empty(); });
    const bool registrationRefused = std::any_of(c.entries.begin(), c.entries.end(), [](const EntryRun& e) {
        return std::any_of(e.refused.begin(), e.refused.end(), [](const auto& r) { return IsRegistration(r.first); });
    });
    const std::string model = DumpHash(Modelled(c.run.dump));
    const bool modelKept = model == DumpHash(Modelled(c.before.dump)) ||
        (ReleasedFirst(c.entries) && !c.failedFrom.empty() && model == c.failedFrom) ||
        (!registrationRefused && model == DumpHash(Modelled(c.clean.dump)));
    return refused && modelKept && (registrationRefused ? Told(c) : NewAlerts(c.run.alerts, c.clean.alerts).empty()) &&
        !LostAlerts(c) && std::all_of(c.entries.begin(), c.entries.end(), [&c](const EntryRun& e) {
               return AnsweredAsItMust(e, c.cleanEntries);
           });
}

// Unread selection: a selected element the host cannot read counts as not selected. With every element read
// refused, the action does exactly what it does with nothing selected, and the user is told that elements could not
// be read: an alert the run with nothing selected does not show.
inline bool UnreadSelection(const RunEnd& run, const RunEnd& unselected) {
    return run.hash == unselected.hash && Told(run.alerts, unselected.alerts);
}

// --- the verdict

struct Verdict {
    std::string outcome;  // "done", "taken back", ... ; "" for a fault
    std::string fault;    // what is wrong, "" none
};

// Values a failed host read leaves behind (an unset extreme): written anywhere, they are a fault.
inline bool HoldsUnreadValue(const std::string& line) {
    return line.find("e+308") != std::string::npos || line.find("e-308") != std::string::npos;
}

inline std::string UnreadValueWritten(const Signature& before, const Signature& after) {
    for (const std::string& line : Added(before, after))
        if (HoldsUnreadValue(line)) return "a value the host never gave was written: " + line.substr(0, 300);
    return "";
}

// --- the alerts as a whole: their order, and words that fit the failure

// The clean run's alerts the run shows too come in the clean run's order (an error before the question it follows in
// the clean run tells another story).
inline bool AlertsInCleanOrder(const RunCase& c) {
    std::multiset<std::string> left(c.clean.alerts.begin(), c.clean.alerts.end());
    size_t k = 0;
    for (const std::string& a : c.run.alerts) {
        const auto it = left.find(a);
        if (it == left.end()) continue;
        left.erase(it);
        while (k < c.clean.alerts.size() && c.clean.alerts[k] != a) ++k;
        if (k == c.clean.alerts.size()) return false;
        ++k;
    }
    return true;
}
// Host functions that only read, and those that write, by name (the selector families, which do both, are neither).
inline bool ReadsOnly(const std::string& function) {
    for (const char* part : {"_Get", "_Search", "_Filter", "Selection_Get"})
        if (function.find(part) != std::string::npos) return true;
    return false;
}
inline bool Writes(const std::string& function) {
    for (const char* part : {"_Create", "_Delete", "_Change", "_Modify", "_Store", "_Save", "_Set", "_AddSection",
                             "_UpdateSection", "_Remove", "_Edit"})
        if (function.find(part) != std::string::npos) return true;
    return false;
}
// Words that do not fit the failure: a read the host refused told as a file that could not be written, a write it
// refused as a file that could not be read. "" when the words fit (or the failure is of neither kind).
inline std::string UnfittingWords(const RunCase& c) {
    const std::string title = ModuleErrorText(ErrorTitleEntry) + " | ";
    const std::string created = title + ModuleErrorText(ErrCreatingFile),
                      read = title + ModuleErrorText(ErrReadingFile);
    for (const std::string& a : NewAlerts(c.run.alerts, c.clean.alerts)) {
        const std::string words = a.substr(DialogMark(a).size());
        if (ReadsOnly(c.failedFunction) && words.rfind(created, 0) == 0)
            return "a read the host refused (" + c.failedFunction + ") is told as a file not written: " + a;
        if (Writes(c.failedFunction) && words.rfind(read, 0) == 0)
            return "a write the host refused (" + c.failedFunction + ") is told as a file not read: " + a;
    }
    return "";
}

// --- what the module keeps in memory

// A line of the module's memory as the sweep dumps it (ModuleMemoryLines, then the host's switches the module
// flips): "<part> <name> <value>". Its part and name are its key.
inline std::string MemoryKey(const std::string& line) {
    const size_t part = line.find(' ');
    return line.substr(0, part == std::string::npos ? part : line.find(' ', part + 1));
}
// What the module read from the host and reads again when it finds it missing.
inline bool IsCacheLine(const std::string& line) { return line.rfind("cache ", 0) == 0; }

// How `run` differs from `expected`, a line each ("+" the run's, "-" one it lacks). A cache may stand as in `other`
// too: a run whose failure came before a read leaves it unread, and one the clean run filled is read again.
inline Signature MemoryChanges(const Signature& run, const Signature& expected, const Signature& other) {
    std::map<std::string, const std::string*> want, alt;
    for (const std::string& line : expected) want[MemoryKey(line)] = &line;
    for (const std::string& line : other) alt[MemoryKey(line)] = &line;
    Signature out;
    std::set<std::string> met;
    for (const std::string& line : run) {
        const std::string key = MemoryKey(line);
        met.insert(key);
        const auto w = want.find(key);
        if (w != want.end() && *w->second == line) continue;
        const auto a = alt.find(key);
        if (IsCacheLine(line) && a != alt.end() && *a->second == line) continue;
        out.push_back("+" + line + (w == want.end() ? std::string() : " (not " + *w->second + ")"));
    }
    for (const auto& [key, line] : want)
        if (met.count(key) == 0) out.push_back("-" + *line);
    return out;
}

// Whether a line of the host's switches is one the failed call sets: a switch the module turned for its work and
// could not turn back stays as the host keeps it.
inline bool SetByFailedCall(const std::string& line, const std::string& failedFunction) {
    const auto setter = SwitchSetters().find(MemoryKey(line));
    return !failedFunction.empty() && setter != SwitchSetters().end() && CallFits(setter->second, failedFunction);
}

// The hash of `run`'s project with the tools' defaults as `before` holds them. The run with its answers taken and its
// work left out stands for a run taken back when this is the project before: a settings dialog the host runs leaves
// its answers in the tool's defaults, as the module's own dialogs leave theirs in its memory.
inline std::string HashWithDefaultsOf(const ordered_json& run, const ordered_json& before) {
    ordered_json project = run;
    project["defaults"] = before.value("defaults", ordered_json::array());
    return RunEnd::Of(project).hash;
}

// What the module keeps in memory after a run, as its outcome promises, right as the action ends: after a run
// done, as after the clean run; after one taken back, as before the action (or as the user's own edit left it), or
// as after the action with its answers taken and its work left out (`answersKept`: a dialog's answers are the
// user's settings), each answer kept or not. An action whose clean run leaves the project as before (a refusal) may have failed after it
// took the answers, as the clean run did. A run taken back is told: a host switch the failed call sets
// (`failedFunction`) may stand as the host left it, its put-back refused; so may it after a run done that tells so. The other outcomes tell the user of a state
// of their own, kept in memory too (a setting whose read failed, told): their memory is shown by the next action.
// "" as promised.
inline std::string MemoryFault(const std::string& outcome, const std::string& cleanHash, const std::string& beforeHash,
                               Signature run, Signature clean, Signature before,
                               std::optional<Signature> answersKept = std::nullopt,
                               const std::string& failedFunction = "") {
    const bool switchLeft = outcome == "done, a switch left told";
    const bool asClean = outcome == "done" || switchLeft, asBefore = outcome == "taken back";
    if (!asClean && !asBefore) return "";
    if (asBefore || switchLeft) {
        const auto stranded = [&failedFunction](const std::string& line) {
            return SetByFailedCall(line, failedFunction);
        };
        for (Signature* lines : {&run, &clean, &before, answersKept ? &*answersKept : nullptr})
            if (lines != nullptr) lines->erase(std::remove_if(lines->begin(), lines->end(), stranded), lines->end());
    }
    const Signature changes = MemoryChanges(run, asClean ? clean : before, asClean ? before : clean);
    if (changes.empty()) return "";
    if (asBefore && cleanHash == beforeHash && MemoryChanges(run, clean, before).empty()) return "";
    // A run that failed between two questions keeps the answers given before its failure, not those after: each
    // line as before or as the answers left it.
    if (asBefore && answersKept) {
        std::map<std::string, const std::string*> was, now;
        for (const std::string& line : before) was[MemoryKey(line)] = &line;
        for (const std::string& line : run) now[MemoryKey(line)] = &line;
        for (std::string& line : *answersKept) {
            const auto b = was.find(MemoryKey(line)), r = now.find(MemoryKey(line));
            if (b != was.end() && r != now.end() && *b->second == *r->second) line = *b->second;
        }
        if (MemoryChanges(run, *answersKept, before).empty()) return "";
    }
    std::string text = std::string("the module's memory is not as ") +
        (asClean           ? "after the clean run"
             : answersKept ? "before the action, or after its answers alone"
                           : "before the action") +
        " (" + outcome + "):";
    constexpr size_t Shown = 8;
    const auto show = [&text](const Signature& lines) {
        for (size_t i = 0; i < lines.size() && i < Shown; ++i) text += "\n  " + lines[i];
        if (lines.size() > Shown) text += "\n  " + std::to_string(lines.size() - Shown) + " more";
    };
    show(changes);
    if (asBefore && answersKept) {
        text += "\nagainst its answers alone:";
        show(MemoryChanges(run, *answersKept, before));
    }
    return text;
}

// --- words held against their cause (tests/data/alert_causes.tsv)

// A row of the table: an alert by the words that name it (its message, and its small text when it has one, each
// up to its first slot) and the host calls whose failure it tells.
struct AlertCause {
    std::string name;
    std::string message, detail;
    // "Element_Get" a function, "LibPart_*" those its name begins with, "Database" a family (each of its selectors),
    // "Database 'GWIN'" one selector, "reads" any call that only reads or asks; none: no host call's failure.
    std::vector<std::string> calls;
};

// An alert's words in English, up to the first slot ("" none).
inline std::string EnglishWords(const AlertText& text) {
    if (!text.Given()) return "";
    const std::string words =
        text.english != nullptr ? std::string(text.english) : ModuleText(text.group + LanguageEnglish, text.entry);
    return words.substr(0, words.find('{'));
}

// The codes a row may name for the alerts that show their message alone (a step's code the call gives).
inline const std::map<std::string, int32_t>& CodesByName() {
    static const std::map<std::string, int32_t> codes = {{"ErrFindingData", ErrFindingData},
                                                         {"ErrCreatingFile", ErrCreatingFile},
                                                         {"ErrReadingFile", ErrReadingFile},
                                                         {"ErrModifying", ErrModifying},
                                                         {"ErrDatabase", ErrDatabase}};
    return codes;
}

// The table's rows from `in`: "<alert or code>\t<calls, comma-separated, or ->\t<why>", "#" comments. A row that
// names no declared alert or known code, gives no calls or no reason, is named in `error` and left out.
inline std::vector<AlertCause> ReadAlertCauses(std::istream& in, std::string* error) {
    std::vector<AlertCause> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            cells.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        AlertCause row;
        row.name = cells[0];
        if (const auto code = CodesByName().find(row.name); code != CodesByName().end()) {
            row.message = ModuleErrorText(code->second);
        } else {
            for (const AlertDeclaration& d : DeclaredAlerts())
                if (row.name == d.name) {
                    row.message = EnglishWords(d.message.Given() ? d.message : CodeMessage(d.code));
                    row.detail = EnglishWords(d.detail);
                }
        }
        if (cells.size() != 3 || row.message.empty() || cells[1].empty() || cells[2].empty()) {
            if (error != nullptr)
                *error += "alert_causes.tsv: a row without an alert, its calls or a reason: " + line + "\n";
            continue;
        }
        for (size_t at = 0; cells[1] != "-";) {
            const size_t comma = cells[1].find(',', at);
            std::string call = cells[1].substr(at, comma == std::string::npos ? comma : comma - at);
            call.erase(0, call.find_first_not_of(' '));
            call.erase(call.find_last_not_of(' ') + 1);
            if (!call.empty()) row.calls.push_back(call);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
inline const std::vector<AlertCause>& AlertCauses() {
    static const std::vector<AlertCause> rows = [] {
        std::ifstream in(std::string(LODRAVIX_TEST_DATA_DIR) + "/alert_causes.tsv");
        return ReadAlertCauses(in, nullptr);
    }();
    return rows;
}

// The rows that name `alert`: those whose words it shows, the ones with a small text of their own before those
// without (an alert that says what could not be found is held to that).
inline std::vector<const AlertCause*> CausesOf(const std::string& alert, const std::vector<AlertCause>& table) {
    std::vector<const AlertCause*> detailed, plain;
    for (const AlertCause& row : table) {
        if (alert.find(row.message) == std::string::npos) continue;
        if (row.detail.empty())
            plain.push_back(&row);
        else if (alert.find(row.detail) != std::string::npos)
            detailed.push_back(&row);
    }
    return detailed.empty() ? plain : detailed;
}

// A host call that only reads or asks: by its name (ReadsOnly), one of these, or a selector that asks (a family
// failing whole fails its questions too; a part's parameters are opened and closed to be read).
inline bool OnlyAsks(const std::string& function) {
    static const std::set<std::string> asking = {"GetOwnResModule", "Get3DComponent", "Element_ShapePrims",
                                                 "Command_Test"};
    static const std::set<std::string> askingSelectors = {
        "GDAT", "GDBI", "GDOP", "GEIS", "GLIB", "GP3D", "GPAR", "GPRF", "GSTO", "GTBX", "GWDI", "GWIN", "GZOM",
        "OWNL", "ISSG", "APPL", "ADEF", "DSCL", "OGID", "NTOE", "COMP", "CABO", "CANC", "OPAR", "CPAR"};
    if (ReadsOnly(function) || asking.count(function) != 0) return true;
    const size_t quote = function.find(" '");
    if (quote == std::string::npos)
        return function == "Environment" || function == "Interface" || function == "Database" ||
            function == "Automate" || function == "Goodies";
    return askingSelectors.count(function.substr(quote + 2, 4)) != 0;
}
// Whether a row's call takes the failed one: a family failing whole fails each of its selectors.
inline bool CallFits(const std::string& call, const std::string& failed) {
    if (call == "reads") return OnlyAsks(failed);
    if (call.size() > 1 && call.back() == '*') return failed.rfind(call.substr(0, call.size() - 1), 0) == 0;
    if (call == failed) return true;
    const std::string family = failed.substr(0, failed.find(" '")), callFamily = call.substr(0, call.find(" '"));
    return (family == failed && callFamily == failed) || (call == callFamily && family == call);
}

// Words that do not fit the cause: an outcome that tells the user passes only with an alert that fits the host
// call that failed. An alert the table does not name is not held to a cause. "" when one fits.
inline std::string UnfittingCause(const RunCase& c, const std::vector<AlertCause>& table = AlertCauses()) {
    if (c.failedFunction.empty()) return "";
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    if (added.empty()) return "";
    std::string told;
    for (const std::string& a : added) {
        const std::vector<const AlertCause*> rows = CausesOf(a, table);
        if (rows.empty()) return "";
        for (const AlertCause* row : rows) {
            if (std::any_of(row->calls.begin(), row->calls.end(),
                            [&c](const std::string& call) { return CallFits(call, c.failedFunction); }))
                return "";
            told += (told.empty() ? "" : ", ") + row->name;
        }
    }
    return "no alert fits the failed call (" + c.failedFunction + "; tests/data/alert_causes.tsv): told " + told +
        ": " + added.front();
}

// --- what surrounds the model, judged part by part

// The lines of one part of what surrounds the model ("files", "selection" ...), in the dump's order.
inline Signature PartLines(const Signature& dump, const std::string& part) {
    Signature out;
    for (const std::string& line : dump)
        if (line.rfind(part, 0) == 0 && (line.size() == part.size() || line[part.size()] == ' ')) out.push_back(line);
    return out;
}
inline std::vector<std::string> UndoNames(const Signature& dump) {
    const Signature line = PartLines(dump, "undoSteps");
    std::vector<std::string> out;
    if (line.empty()) return out;
    const ordered_json steps = ordered_json::parse(line.front().substr(std::strlen("undoSteps ")), nullptr, false);
    if (steps.is_array())
        for (const ordered_json& step : steps) out.push_back(step.is_string() ? step.get<std::string>() : step.dump());
    return out;
}
// The run's undo steps: those before the action, then some of the clean run's new ones, in their order and under
// their names (an action that failed keeps fewer steps, never another or a renamed one).
inline bool UndoStepsFit(const RunCase& c) {
    const std::vector<std::string> before = UndoNames(c.before.dump), clean = UndoNames(c.clean.dump),
                                   run = UndoNames(c.run.dump);
    if (run == before || run == clean) return true;
    const auto startsWithBefore = [&before](const std::vector<std::string>& steps) {
        return steps.size() >= before.size() && std::equal(before.begin(), before.end(), steps.begin());
    };
    if (!startsWithBefore(run) || !startsWithBefore(clean)) return false;
    size_t k = before.size();
    for (size_t i = before.size(); i < run.size(); ++i) {
        while (k < clean.size() && clean[k] != run[i]) ++k;
        if (k == clean.size()) return false;
        ++k;
    }
    return true;
}
// What the run's end differs in, part by part, from both the clean run's end and the project before: every part of
// what surrounds the model (window, database, story, toolbox, selection and its order, attributes, the user folder's
// files and their bytes, the tools' defaults, the module's data, open dialogs and palettes, registered windows, menu
// texts) as one or the other leaves it, and the undo steps as UndoStepsFit; `mayDiffer` names the parts an outcome
// lets differ (", "-separated). "" when nothing differs that may not.
inline std::string SurroundingsFault(const RunCase& c, const std::string& mayDiffer) {
    const auto allowed = [&mayDiffer](const std::string& part) {
        size_t at = 0;
        while ((at = mayDiffer.find(part, at)) != std::string::npos) {
            const size_t end = at + part.size();
            if ((at == 0 || mayDiffer[at - 1] == ' ') && (end == mayDiffer.size() || mayDiffer[end] == ','))
                return true;
            at = end;
        }
        return false;
    };
    // A selection the host would not read as the action began, or not set again, is told as lost (UserView): then
    // it may be neither.
    const std::string title = ModuleErrorText(ErrorTitleEntry) + " | ";
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    const bool selectionTold = (c.failedFunction == "Selection_Get" || c.failedFunction == "Element_Select" ||
                                c.failedFunction == "Element_DeselectAll") &&
        std::any_of(added.begin(), added.end(), [&title](const std::string& a) {
                                   const std::string words = a.substr(DialogMark(a).size());
                                   return words.rfind(title + ModuleErrorText(ErrSelectedElement), 0) == 0 ||
                                       words.rfind(title + ModuleErrorText(ErrFindingData), 0) == 0;
                               });
    // Menu texts the module could not set are told so.
    const bool menusTold = std::any_of(added.begin(), added.end(), [&c, &title](const std::string& a) {
        // Without its resource module the module cannot word it: a read failed, it says.
        return a.find(ModuleErrorText(MenuTextNotSetText)) != std::string::npos ||
            (c.failedFunction == "GetOwnResModule" &&
             a.substr(DialogMark(a).size()).rfind(title + ModuleErrorText(ErrFindingData), 0) == 0);
    });
    // A tool the host would not set again stays as the host left it: nothing the module could do.
    const bool toolRefused = c.failedFunction == "Environment" || c.failedFunction == "Environment 'STBX'";
    // So do a tool's defaults the host's own settings dialog set and the host would not write back, once told.
    const bool defaultsRefused = c.failedFunction == "Element_ChangeDefaults" && !added.empty();
    for (const char* part : SurroundingParts()) {
        if (allowed(part) || (selectionTold && std::string(part) == "selection") ||
            (menusTold && std::string(part) == "menus") || (toolRefused && std::string(part) == "toolbox") ||
            (defaultsRefused && std::string(part) == "defaults"))
            continue;
        if (std::string(part) == "undoSteps") {
            if (!UndoStepsFit(c))
                return "the undo steps are neither those before the action nor some of the clean run's, in order: " +
                    Describe(c.clean.dump, PartLines(c.run.dump, part));
            continue;
        }
        const Signature run = PartLines(c.run.dump, part);
        if (run == PartLines(c.clean.dump, part) || run == PartLines(c.before.dump, part)) continue;
        return std::string("its ") + part + " differ from both the clean run's and the project's before the action:" +
            Describe(PartLines(c.clean.dump, part), run) +
            "\nagainst the project before:" + Describe(PartLines(c.before.dump, part), run);
    }
    return "";
}

// Why a run that meets no outcome is wrong, in a line and the difference after it.
inline std::string WhatIsWrong(const RunCase& c) {
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    for (const std::string& a : added)
        if (BlamesInput(a)) return "an alert blames the user's input for the failed call: " + a;
    for (const std::string& a : added)
        if (Unworded(a)) return "an alert or question shows a text the resources could not give: " + a;
    if (c.run.hash == c.clean.hash && LostAlerts(c))
        return "the action completed, yet an alert of the clean run's was not shown: " +
            Added(c.run.alerts, c.clean.alerts).front();
    if (c.run.hash == c.clean.hash)
        return "the action completed, yet an alert the clean run does not show: " + added.front();
    if (added.empty())
        return std::string(c.run.dump == c.before.dump ? "the action did not complete" : "the action is half-made") +
            " and nothing the clean run does not show was shown" +
            (c.run.alerts.empty() ? std::string() : " (shown: " + c.run.alerts.back() + ")") +
            (c.run.dump == c.before.dump
                 ? std::string()
                 : ", against the project after the clean run:" + Describe(c.clean.dump, c.run.dump));
    return "half-made, against the project before:" + Describe(c.before.dump, c.run.dump) +
        "\nagainst the project after the action without the failure:" + Describe(c.clean.dump, c.run.dump);
}

// The outcomes a run may end in, in the order they are tried: the first one a run meets names it, and a run that meets
// none is a fault. The order is written down here because two outcomes may both hold for one run:
// - Before all, left in the plan: it holds only where the plan stays in front or current against both the clean run
//   and the project before, which every other outcome refuses, and judges the run by them with the user's window
//   put back.
// - First those that claim the whole project, as the clean run leaves it or as it was before, from the one that says
//   least to the user (done: nothing) to those that say more. A run they take needs no partial account.
// - Then the partial ones, each claiming more of the project than those after it: earlier steps kept (exactly an
//   earlier step of the clean run) before contour lines as before (all but the contour lines as the clean run), before
//   the earthwork outcomes (unlinked: only the made objects' links; unlinked with a later step taken back: the
//   same against the clean run's project after the earthwork's own step; rebuild keeps: a prefix of the clean run's
//   rewrites; updated in part: any part, each left object named).
// - Then the other outcomes that end as the clean run with a named alert: they never meet a run the partial ones
//   take, save contour lines made again as they were, whose account is the more exact one.
// - Then the outcomes of one input or one object of several left out.
// - Last failed before its question, the one outcome that lets an alert of the clean run go (a question the failure
//   came before): last, so that it names only runs no other outcome names.
// A run in an outcome that does not leave the project as the clean run or as before is also searched for a value a
// failed read left behind (`unreadChecked`): in the others every value is the clean run's or the project's own.
struct Outcome {
    const char* name;
    bool (*meets)(const RunCase&);  // null: judged apart (see its reason)
    bool unreadChecked;
    const char* reason;          // why a user accepts a run that ends so
    const char* mayDiffer = "";  // the parts of what surrounds the model it lets differ (SurroundingsFault)
};
inline const std::vector<Outcome>& Outcomes() {
    static const std::vector<Outcome> table = {
        {"left in the plan", LeftInThePlan, true,
         "an action that works in the plan from another window, whose way back the host refuses, ends as another "
         "outcome with the plan in front or current, and says that the database could not be changed",
         "window, database"},
        {"left in the 3D window", LeftInThe3DWindow, true,
         "an action that works in the 3D window from the plan, whose way back the host refuses, ends as another "
         "outcome with the 3D window in front, and says that the database could not be changed",
         "window, database"},
        {"done", Done, false, "the failure did not matter: the project as the clean run leaves it, nothing more told"},
        {"done, a failed read told", DoneAReadTold, false,
         "the work was done; the user learns that a read was refused on the way, and not that the work was not done"},
        {"done, a switch left told", DoneASwitchLeftTold, false,
         "the work was done; a host switch the module turned for it, which the host would not turn back, stays so, "
         "and the user is told"},
        {"taken back", TakenBack, false, "the project as before the action, and the user told"},
        {"warned in the dialog", WarnedInDialog, false,
         "the user learns of the failure while the dialog is open and goes on from there"},
        {"earlier steps kept", EarlierStepsKept, true,
         "an action of several undo steps keeps, whole, the steps done before the one that failed and says so"},
        {"contour lines as before", ContourLinesAsBefore, true,
         "a terrain or earthwork stands when its contour lines cannot be made again; those stay as they were"},
        {"unlinked", Unlinked, true,
         "an earthwork whose links failed stays unlinked, without a rebuild after it, and the user is told"},
        {"unlinked, a later step taken back", UnlinkedLaterStepTakenBack, true,
         "an earthwork whose links failed stays unlinked and says so; a later step of the action that fails too is "
         "taken back whole and told"},
        {"rebuild keeps", RebuildKeeps, true,
         "a rebuild that fails keeps, as one undo step, the objects it rewrote before the failure, and says so"},
        {"updated in part", UpdatedInPart, true,
         "an update of several objects keeps those it updated and names each one it left as it was"},
        {"measured in part", MeasuredInPart, true,
         "a volume calculation leaves out of its results the earthworks whose bodies it could not read, and names "
         "them"},
        {"named by its kind", NamedByItsKind, false,
         "an object whose ID text could not be read is named by its kind, as one without an ID text is"},
        {"warned without its text", WarnedWithoutItsText, false,
         "an alert whose text could not be read says that a read failed instead, with the same details"},
        {"failed where nothing was to do", FailedWhereNothingWasToDo, false,
         "a step that could not do its work says so; that the work was nothing this time the module cannot know"},
        {"placed on an unread layer", PlacedOnAnUnreadLayer, false,
         "a tool places its object on a layer it could not check, as it does on a layer the check refuses, and says "
         "so"},
        {"layer left for later", LayerLeftForLater, false,
         "an action goes on without a layer of its own the host would not make, says so, and tries again next time"},
        {"asked again", AskedAgain, false, "a point the host could not take from the user is told and asked for again"},
        {"partly observed", PartlyObserved, true,
         "an opened project's elements the module could not look at are not observed, and the user is told"},
        {"one input taken back", OneInputTakenBack, true,
         "of a line of inputs, each its own command, the one that failed is taken back whole and told"},
        {"one object left out", OneObjectLeftOut, true,
         "a command placing a standalone object per input leaves out the one it could not make and says so"},
        {"refused at an entry point", RefusedAtAnEntryPoint, false,
         "an entry point shows nothing: it answers the host's error for a refused registration (and the host ends "
         "the load), as in the clean run for a call it has a fallback for; nothing shown, the model as before (a "
         "restart's release standing as in the clean run)",
         "menus"},
        {"failed before its question", FailedBeforeItsQuestion, false,
         "a command failing at a step before its question ends with its error, as its clean run did after the "
         "answer; the question after the failed step is not asked"},
        {"unread selection", nullptr, false,
         "a selected element the host cannot read counts as not selected: judged in the sweep against the run with "
         "nothing selected (UnreadSelection), when a run with Element_Get failing meets no outcome here"},
    };
    return table;
}

inline const Outcome& OutcomeNamed(const std::string& name) {
    for (const Outcome& o : Outcomes())
        if (name == o.name) return o;
    static const Outcome none{"", nullptr, false, ""};
    return none;
}

// Left in the plan: an action begun in another window (a section window) works in the plan, the plan's database made
// current and, for the contour lines, the plan in front; when the host refuses the switch back (an Automate call),
// the user's window does not come back, and the user is told that the database could not be changed ("Error while
// modifying database."). The module cannot show a window the host refuses. The plan stays in front or its database
// current (neither the clean run's nor the project's before), each of the two else as the clean run leaves it; put
// back as the clean run leaves them, the project is what another outcome leaves, or the clean run's with that
// alert. Left in the 3D window is the same for an action that works in the 3D window from the plan (the view the
// contour lines are drawn from) when the host refuses the plan back (a Database call).
inline Signature PartLines(const Signature& dump, const std::string& part);
inline bool IsWindowLine(const Signature& part, const char* kind, int typeID) {
    const std::string window = std::string("{\"kind\":\"") + kind + "\",\"typeID\":" + std::to_string(typeID);
    return part.size() == 1 && part.front().rfind(window) != std::string::npos;
}
inline bool IsPlanLine(const Signature& part) { return IsWindowLine(part, "floor plan", APIWind_FloorPlanID); }
inline bool LeftInThePlan(const RunCase& c);
inline bool LeftInThe3DWindow(const RunCase& c);
inline bool LeftInItsWorkingWindow(const RunCase& c, const char* kind, int typeID, const char* refused) {
    if (c.failedFunction.rfind(refused, 0) != 0) return false;
    bool left = false;
    for (const char* part : {"window", "database"}) {
        const Signature run = PartLines(c.run.dump, part), clean = PartLines(c.clean.dump, part);
        const bool working = IsWindowLine(run, kind, typeID);
        if (IsWindowLine(clean, kind, typeID) || IsWindowLine(PartLines(c.before.dump, part), kind, typeID) ||
            (!working && run != clean))
            return false;
        left = left || working;
    }
    if (!left) return false;
    const std::string notChanged = ModuleErrorText(ErrorTitleEntry) + " | " + ModuleErrorText(ErrDatabase);
    const std::vector<std::string> added = NewAlerts(c.run.alerts, c.clean.alerts);
    if (std::none_of(added.begin(), added.end(),
                     [&notChanged](const std::string& a) { return a.rfind(notChanged, 0) == 0; }))
        return false;
    ordered_json project = c.run.Project();
    for (const char* part : {"window", "database"}) project[part] = c.clean.Project().value(part, ordered_json());
    const RunEnd back = RunEnd::Of(project, c.run.alerts);
    const RunCase put{c.before,        c.clean,        back,
                      c.cleanSteps,    c.failedFrom,   c.failedFromUnobserved,
                      c.failedIn,      c.cleanChanges, c.cleanCommands,
                      c.runCommands,   c.alertPlaces,  c.alertsAfterInput,
                      c.entries,       c.cleanEntries, c.cleanStepEnds,
                      c.failedFunction};
    if (back.hash == c.clean.hash && !LostAlerts(put) &&
        std::all_of(added.begin(), added.end(),
                    [&notChanged](const std::string& a) { return a.rfind(notChanged, 0) == 0; }))
        return true;
    const auto& outcomes = Outcomes();
    return std::any_of(outcomes.begin(), outcomes.end(), [&put](const Outcome& o) {
        return o.meets != nullptr && o.meets != LeftInThePlan && o.meets != LeftInThe3DWindow && o.meets(put);
    });
}
inline bool LeftInThePlan(const RunCase& c) {
    return LeftInItsWorkingWindow(c, "floor plan", APIWind_FloorPlanID, "Automate");
}
inline bool LeftInThe3DWindow(const RunCase& c) {
    return LeftInItsWorkingWindow(c, "3D model", APIWind_3DModelID, "Database");
}

// The example's next action after a run, as the sweep sees it: the whole project's hash after it and the alerts it
// showed.
struct NextEnd {
    std::string hash;
    std::vector<std::string> alerts;
};

// What the module kept in memory, seen in the example's next action after a failing run that met an outcome. A run
// done, or that left the project as the clean run did, must go on as after the clean run; one taken back, or that
// left the project as before the action (or as the user's own edit left it), as the next action goes on with the
// action left out (not a load refused at an entry point: the module never started), or as it goes on after the
// action with its answers taken and its work left out (`answersKept`: each undoable command answered done unrun,
// the project left as before): a user who answered a dialog keeps the settings they gave when the work is taken
// back, and nothing else. Other outcomes leave a project of their own, with nothing to compare with: the next action
// then need only end (a crash or a run that does not end is a fault of the child). "" when it goes on as promised.
inline std::string NextActionFault(const std::string& outcome, const std::string& runHash, const std::string& cleanHash,
                                   const std::string& beforeHash, const std::optional<NextEnd>& run,
                                   const std::optional<NextEnd>& afterClean,
                                   const std::optional<NextEnd>& withoutTheAction,
                                   const std::optional<NextEnd>& answersKept = std::nullopt) {
    if (!run) return "";
    // (Done with a failed read told and the menu's texts left as they were is a project of its own.)
    const bool asClean = outcome == "done" || (outcome != "taken back" && runHash == cleanHash);
    // A load refused at an entry point promises no project to go on from: the module did not start.
    const bool asBefore =
        !asClean && outcome != "refused at an entry point" && (outcome == "taken back" || runHash == beforeHash);
    const std::optional<NextEnd>& expected = asClean ? afterClean : withoutTheAction;
    if ((!asClean && !asBefore) || !expected) return "";
    // An action whose clean run leaves the project as before (a refusal) may have failed after the user's answers
    // were taken, as the clean run took them (a dialog's last values): its next action may go on as after either.
    if (asBefore && cleanHash == beforeHash && afterClean && run->hash == afterClean->hash &&
        run->alerts == afterClean->alerts)
        return "";
    if (asBefore && answersKept && run->hash == answersKept->hash && run->alerts == answersKept->alerts) return "";
    const char* after = asClean ? "after the clean run"
        : answersKept           ? "with the action, or its work alone, left out"
                                : "with the action left out";
    if (run->hash != expected->hash)
        return std::string("the next action ends with another project than ") + after + " (" + outcome +
            "): the module kept something of the failed run in its memory";
    if (run->alerts != expected->alerts) {
        std::string text = std::string("the next action shows other alerts than ") + after + " (" + outcome + "):";
        for (const std::string& a : run->alerts) text += "\n  shown: " + a;
        for (const std::string& a : expected->alerts) text += "\n  " + std::string(after) + ": " + a;
        return text;
    }
    return "";
}

inline Verdict Judge(const RunCase& c) {
    Verdict v;
    const Outcome* met = nullptr;
    // A start of the module with a host call refused is judged by its own outcome first: a restart taken back
    // with its registration refused would pass for a command's partial outcome.
    for (const Outcome& o : Outcomes())
        if (o.meets == RefusedAtAnEntryPoint && o.meets(c)) met = &o;
    for (const Outcome& o : Outcomes())
        if (met == nullptr && o.meets != nullptr && o.meets(c)) {
            met = &o;
            break;
        }
    if (met == nullptr) {
        v.fault = WhatIsWrong(c);
        return v;
    }
    v.outcome = met->name;
    if (met->unreadChecked) v.fault = UnreadValueWritten(c.before.dump, c.run.dump);
    if (v.fault.empty()) {
        const std::string around = SurroundingsFault(c, met->mayDiffer);
        if (!around.empty()) v.fault = std::string(met->name) + ", but " + around;
    }
    if (v.fault.empty() && !AlertsInCleanOrder(c))
        v.fault = std::string(met->name) + ", but the clean run's alerts come in another order";
    if (v.fault.empty()) v.fault = UnfittingWords(c);
    if (v.fault.empty()) v.fault = UnfittingCause(c);
    if (!v.fault.empty()) v.outcome.clear();
    return v;
}

}  // namespace Sweep
