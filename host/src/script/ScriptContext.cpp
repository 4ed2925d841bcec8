/*
 * Implements the context's mapping of names into the user folder, the failure that reports clicks
 * a script queued but no input consumed, and the lookup of which script line removed a named
 * element.
 */
#include "script/ScriptContext.hpp"

#include "LogNumber.hpp"
#include "StandinHost.hpp"
#include "project/InteractiveInput.hpp"

#include <sstream>

bool ScriptContext::UserPath(const std::string& name, std::string* path, std::string* message) const {
    // Any name containing "..", even "a..b", is refused. A leading slash or backslash is refused
    // as absolute.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find("..") != std::string::npos) {
        *message = "'" + name + "' is not a name inside the user folder";
        return false;
    }
    std::string rel = name;
    // Backslashes become slashes, so a name written with either separator yields the same path.
    for (char& c : rel)
        if (c == '\\') c = '/';
    *path = host_.Settings().userFolder + "/" + rel;
    return true;
}

namespace {
// A queued click as the script wrote it.
std::string ClickText(const QueuedClick& c) {
    if (c.kind == QueuedClick::Cancel) return "click cancel";
    if (c.kind == QueuedClick::Done) return "click done";
    std::ostringstream text;
    text << "click " << LogNumber(c.point.x) << " " << LogNumber(c.point.y);
    // An empty element name and a zero part index are left out of the text.
    if (!c.elementName.empty()) text << " " << c.elementName;
    if (c.partIndex != 0) text << " " << c.partIndex;
    return text.str();
}
}  // namespace

void ScriptContext::FailOnClicksLeft(const std::string& by) {
    InteractiveInput& input = host_.Input();
    if (input.PendingClicks() == 0) return;
    std::string list;
    for (const QueuedClick& c : input.Queued())
        list += "\n    " + (c.scriptLine > 0 ? "line " + std::to_string(c.scriptLine) + ": " : std::string()) +
            ClickText(c);
    AddFailure(Counted(int64_t(input.PendingClicks()), "queued click") + " no input took by " + by + ":" + list);
    // The queue is cleared after the failure is added, so the same clicks are never reported
    // twice.
    input.ClearQueue();
}

std::string ScriptContext::RemovedBy(const std::string& name) const {
    const auto it = removedNames_.find(name);
    return it == removedNames_.end() ? std::string() : it->second;
}
