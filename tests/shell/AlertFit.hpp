#pragma once
// Words held against their cause: which alerts fit a failure of which host function. The module's declared alerts
// (foundation/AlertTable.hpp) are sorted into families by what they say went wrong (a read that found nothing, an
// object not made or changed, the database not switched ...), and each host function names the families its
// failure may be told with (tests/data/alert_fit.tsv). A read or query the host refused may always be told as data
// not found; a refused create, change or write only by its own families. An alert of the run that says something
// else sends the user after the wrong cause.
#include "SweepDump.hpp"
#include "TestSupport.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"

#include "Resources.hpp"
#include "UniString.hpp"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Sweep {

// The family of failures a read may always be told with.
inline const std::string FindingDataFamily = "finding data";

// One family's words: the alert's texts as the English resources give them, each "{n}" a slot for any words.
struct FamilyWords {
    std::string family;
    std::string words;
};

// A host function's row: the name it fails under ("Element_Get", "Database 'GWIN'"), or a prefix ending in '*'; a
// read (told as data not found too) or a write; and its own families.
struct FunctionFit {
    std::string function;
    bool read = false;
    std::set<std::string> families;
};

struct AlertFitTable {
    std::vector<FamilyWords> words;
    std::vector<FunctionFit> functions;
    // Actions that run an upkeep told in warnings beside work of their own told in errors ("both <action>").
    std::set<std::string> bothKinds;
    // Actions whose work is one step over the whole project, any refused call of which is told as that step not
    // done ("step <action> <families>").
    std::map<std::string, std::set<std::string>> wholeSteps;
    // Families any refused call may be told with ("any <families>"): an operation that makes or changes objects
    // tells whatever stopped it as its own failure.
    std::set<std::string> anyFunction;
};

// `text` against `pattern`, whose "{1}" to "{9}" take any words (none included).
inline bool WordsMatch(const std::string& pattern, const std::string& text) {
    const auto slot = [&pattern](size_t at) {
        return at + 2 < pattern.size() && pattern[at] == '{' && pattern[at + 1] >= '1' && pattern[at + 1] <= '9' &&
            pattern[at + 2] == '}';
    };
    // Greedy match with back-tracking to the last slot.
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && slot(p)) {
            star = p += 3;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && slot(p)) p += 3;
    return p == pattern.size();
}

// The English words of a declared text ("" none).
inline std::string EnglishWords(AlertText text) {
    if (!text.Given()) return "";
    GS::UniString words;
    if (RSGetIndString(&words, text.group + LanguageEnglish, text.entry, TestSupport::ModuleResources()) &&
        !words.IsEmpty())
        return words.ToUtf8();
    return text.english != nullptr ? text.english : "";
}

// The words of a code's message, as the error alert shows them.
inline std::string CodeWords(int32_t code) { return EnglishWords(CodeMessage(code)); }

// The table, read once: "words <code or declared alert> <family>" lines give each family its words (a code's message,
// or the message of a declared alert worded from its own entry), "calls <function> <read|write> <families>" the
// families each host function's failure may be told with.
inline AlertFitTable ReadAlertFit(std::istream& in) {
    std::map<std::string, const AlertDeclaration*> declared;
    for (const AlertDeclaration& d : DeclaredAlerts()) declared[d.name] = &d;
    AlertFitTable table;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() >= 3 && fields[0] == "words") {
            const std::string& what = fields[1];
            std::string words;
            if (!what.empty() && std::isdigit(static_cast<unsigned char>(what[0])))
                words = CodeWords(std::stoi(what));
            else if (const auto d = declared.find(what); d != declared.end())
                words = EnglishWords(d->second->message);
            if (!words.empty()) table.words.push_back({fields[2], words});
        } else if (fields.size() >= 3 && fields[0] == "step") {
            std::stringstream families(fields[2]);
            for (std::string f; std::getline(families, f, ',');) {
                while (!f.empty() && f.front() == ' ') f.erase(0, 1);
                if (!f.empty()) table.wholeSteps[fields[1]].insert(f);
            }
        } else if (fields.size() >= 2 && fields[0] == "any") {
            std::stringstream families(fields[1]);
            for (std::string f; std::getline(families, f, ',');) {
                while (!f.empty() && f.front() == ' ') f.erase(0, 1);
                if (!f.empty()) table.anyFunction.insert(f);
            }
        } else if (fields.size() >= 2 && fields[0] == "both") {
            table.bothKinds.insert(fields[1]);
        } else if (fields.size() >= 4 && fields[0] == "calls") {
            FunctionFit fit{fields[1], fields[2] == "read", {}};
            std::stringstream families(fields[3]);
            for (std::string f; std::getline(families, f, ',');) {
                while (!f.empty() && f.front() == ' ') f.erase(0, 1);
                if (!f.empty()) fit.families.insert(f);
            }
            table.functions.push_back(fit);
        }
    }
    return table;
}
inline const AlertFitTable& AlertFit() {
    static const AlertFitTable table = [] {
        std::ifstream in(std::string(LODRAVIX_TEST_DATA_DIR) + "/alert_fit.tsv");
        return ReadAlertFit(in);
    }();
    return table;
}

// An alert's texts as the sweep writes it ("[opening dialog 7] Error | Error while finding data. [OK] {kind 2}"):
// its title and texts, without the dialog's mark, the buttons and the kind.
inline std::vector<std::string> AlertTexts(std::string alert) {
    if (alert.rfind("[", 0) == 0 && alert.find("] ") != std::string::npos) alert.erase(0, alert.find("] ") + 2);
    if (const size_t kind = alert.rfind(" {kind "); kind != std::string::npos) alert.resize(kind);
    if (const size_t buttons = alert.rfind(" ["); buttons != std::string::npos && alert.back() == ']')
        alert.resize(buttons);
    std::vector<std::string> out;
    for (size_t at = 0;;) {
        const size_t bar = alert.find(" | ", at);
        out.push_back(alert.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 3;
    }
    return out;
}

// The families an alert's words belong to: each family one of whose words is one of the alert's texts.
inline std::set<std::string> FamiliesOf(const std::string& alert, const AlertFitTable& table = AlertFit()) {
    std::set<std::string> out;
    for (const std::string& text : AlertTexts(alert))
        for (const FamilyWords& w : table.words)
            if (WordsMatch(w.words, text)) out.insert(w.family);
    return out;
}

// The row of a host function: its own, or the longest prefix that names it; a selector alone ("Database 'CDAT'")
// without a row of its own takes its family's ("Database"). Null: the table does not know it.
inline const FunctionFit* FitOf(const std::string& function, const AlertFitTable& table = AlertFit()) {
    const FunctionFit* best = nullptr;
    size_t bestLength = 0;
    for (const FunctionFit& f : table.functions) {
        const bool prefix = !f.function.empty() && f.function.back() == '*';
        const std::string head = prefix ? f.function.substr(0, f.function.size() - 1) : f.function;
        const bool names = prefix ? function.rfind(head, 0) == 0 : function == head;
        if (names && (best == nullptr || head.size() + (prefix ? 0 : 1) > bestLength)) {
            best = &f;
            bestLength = head.size() + (prefix ? 0 : 1);
        }
    }
    if (best == nullptr && function.find(" '") != std::string::npos)
        return FitOf(function.substr(0, function.find(" '")), table);
    return best;
}

// Whether `alert` fits a failure of `function`: one of its families is the function's own, or, for a read, it says
// that data could not be found. Questions tell of no failure and fit any; an unknown function ("") takes any alert.
inline bool IsQuestionAlert(const std::string& alert) { return alert.find(" {kind -2}") != std::string::npos; }
// An action whose work is one step over the whole project may tell any refused call as that step not done.
inline bool AlertFits(const std::string& alert, const std::string& function, const std::string& action = "",
                      const AlertFitTable& table = AlertFit()) {
    if (function.empty() || IsQuestionAlert(alert)) return true;
    const FunctionFit* fit = FitOf(function, table);
    if (fit == nullptr) return false;
    const std::set<std::string> families = FamiliesOf(alert, table);
    const auto step = table.wholeSteps.find(action);
    return std::any_of(families.begin(), families.end(), [&](const std::string& f) {
        return fit->families.count(f) != 0 || (fit->read && f == FindingDataFamily) ||
            table.anyFunction.count(f) != 0 || (step != table.wholeSteps.end() && step->second.count(f) != 0);
    });
}

// The first of `alerts` that does not fit a failure of `function` in `action` ("" when all fit).
inline std::string UnfittingAlert(const std::vector<std::string>& alerts, const std::string& function,
                                  const std::string& action = "") {
    for (const std::string& a : alerts)
        if (!AlertFits(a, function, action)) return a;
    return "";
}

// Whether `names` (a list of names, ", "-separated, each maybe followed by " (...)") holds `name` whole.
inline bool NamesWhole(const std::string& names, const std::string& name) {
    for (size_t at = names.find(name); at != std::string::npos; at = names.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool starts = at == 0 || names.compare(at - 2, 2, ", ") == 0;
        const bool ends = end == names.size() || names[end] == ',' || names.compare(end, 2, " (") == 0;
        if (starts && ends) return true;
    }
    return false;
}

// An alert that names objects it left as they were (`leftWords`, "Left as they were: {1}") says what the run did to
// them: each object it names by its ID text stands in the run as before the action. "" when so.
inline std::string NamedLeftButChanged(const std::vector<std::string>& told, const ordered_json& before,
                                       const ordered_json& run, const std::string& leftWords) {
    const std::string lead = leftWords.substr(0, leftWords.find("{1}"));
    if (lead.empty()) return "";
    std::map<std::string, ordered_json> was;
    for (const ordered_json& e : before.value("elements", ordered_json::array())) was[e.value("guid", "")] = e;
    for (const std::string& alert : told)
        for (const std::string& text : AlertTexts(alert)) {
            if (text.rfind(lead, 0) != 0) continue;
            const std::string names = text.substr(lead.size());
            for (const ordered_json& e : run.value("elements", ordered_json::array())) {
                const std::string id = e.value("memo", ordered_json::object()).value("infoString", "");
                if (id.empty() || !NamesWhole(names, id)) continue;
                const auto then = was.find(e.value("guid", ""));
                // Whether the module observes it is no change the user made or was told of.
                ordered_json now = e;
                now.erase("observed");
                ordered_json old = then == was.end() ? ordered_json() : then->second;
                if (old.is_object()) old.erase("observed");
                if (then == was.end() || old != now)
                    return "an alert names " + id + " as left as it was, yet the run changed it: " + alert;
            }
        }
    return "";
}

// The kind an alert shows ("" none): "-1" an error, "2" a warning ...
inline std::string AlertKindOf(const std::string& alert) {
    const size_t at = alert.rfind(" {kind ");
    if (at == std::string::npos || alert.back() != '}') return "";
    return alert.substr(at + 7, alert.size() - at - 8);
}

// One action tells its failures in one kind: an error for a command or a tool, a warning for an import, the
// coordinate locator or the project's upkeep. Given the alerts each failing run of an action showed that its clean
// run does not (those of runs met by an outcome), the failures' words told as an error in one run and as a warning
// in another; "" when each is told in one kind.
inline std::string MixedKinds(const std::vector<std::vector<std::string>>& newAlertsPerRun) {
    std::map<std::string, std::map<std::string, std::string>> kinds;  // words -> kind -> an alert so told
    for (const std::vector<std::string>& alerts : newAlertsPerRun)
        for (const std::string& a : alerts) {
            const std::string kind = AlertKindOf(a);
            if (kind != "-1" && kind != "2") continue;
            std::vector<std::string> texts = AlertTexts(a);
            if (texts.size() < 2) continue;
            kinds[texts[1]].emplace(kind, a);
        }
    for (const auto& [words, told] : kinds)
        if (told.size() > 1)
            return "the same failure is told as an error and as a warning: " + told.at("-1") + "; " + told.at("2");
    return "";
}

}  // namespace Sweep
