/*
 * Brackets an action. The constructor notes the chosen tool and the stored default records, then
 * opens the host's selection account. The destructor compares both with their state at that point,
 * logs a tool change and each default record that changed, and then closes the account.
 * SelectionText puts the selection's counts per element type into words for the log.
 */
#include "project/ActionAccount.hpp"

#include "project/ElementTypes.hpp"
#include "project/ProjectDatabase.hpp"

#include <cstring>

namespace {
std::string Counted(int32_t count, const std::string& name) {
    // Plurals add "es" after a trailing s and "s" otherwise: 3 and "fill" give "3 fills".
    if (count == 1) return "1 " + name;
    // "fill" -> "fills", "section marker" -> "section markers"
    return std::to_string(count) + " " + name + (name.back() == 's' ? "es" : "s");
}

// The zombie type is logged as the arrow tool.
std::string ToolName(API_ElemTypeID type) { return type == API_ZombieElemID ? "arrow" : ElementTypeName(type); }
}  // namespace

ActionAccount::ActionAccount(HostCalls& host) : host_(host) {
    host_.Database().GetToolBox(&toolbox_);
    defaults_ = host_.Database().DefaultRecords();
    host_.OpenSelectionAccount();
}

ActionAccount::~ActionAccount() {
    API_ToolBoxItem now = {};
    host_.Database().GetToolBox(&now);
    // Only a change of type or variation counts as a new tool.
    if (now.typeID != toolbox_.typeID || now.variationID != toolbox_.variationID)
        host_.LogAlways("  toolbox: " + ToolName(now.typeID) + " tool chosen");
    for (const auto& [key, record] : host_.Database().DefaultRecords()) {
        // A key with no record before counts as stored too.
        const auto before = defaults_.find(key);
        // Whole records as stored, padding included: a byte that differs is a default that was written.
        if (before != defaults_.end() &&
            std::memcmp(&before->second, &record, sizeof record) == 0)  // NOLINT(bugprone-suspicious-memory-comparison)
            continue;
        host_.LogAlways("  defaults: " + ToolName(key.first) + " tool's defaults stored");
    }
    host_.CloseSelectionAccount();
}

std::string ActionAccount::SelectionText(const std::map<API_ElemTypeID, int32_t>& types) {
    std::string text;
    // The map keeps types in order of their ids; an empty map gives "nothing selected".
    for (const auto& [type, count] : types) text += (text.empty() ? "" : ", ") + Counted(count, ElementTypeName(type));
    return text.empty() ? "nothing selected" : text;
}
