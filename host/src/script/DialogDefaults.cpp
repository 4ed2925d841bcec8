/*
 * Builds a script that loads the module, chooses item 1 of menu 32501 and then, for each
 * sub-palette with a layout, clicks its tool-palette button and every one of its items. It runs
 * the script on the host with its output thrown away. It then reads the dialog log: each modal
 * record, and each of its tab pages, gives the values its items showed, kept under the dialog id
 * or "id/tab/page".
 */
#include "script/DialogDefaults.hpp"

#include "script/ScriptRunner.hpp"

#include "DGDriver.hpp"
#include "ResourceDriver.hpp"
#include "Resources.hpp"
#include "TextFields.hpp"

#include <sstream>

namespace {
// The tool palette's buttons that open the sub-palettes of every language, and the sub-palette each opens.
struct SubPalette {
    int16_t button;
    int32_t dialog;
};
constexpr SubPalette kSubPalettes[] = {{2, 32401}, {3, 32402}, {4, 32403}, {5, 32404}};

// An item's value as a script writer would set it; "" for an item that holds none (a text, a button, a list).
std::string ShownValue(const DGDriver::ItemState& item) {
    const std::string& kind = item.kind;
    if (kind == "check" || kind == "radio") return item.value != 0.0 ? "on" : "off";
    // The selection counts from 1: selected 2 of three entries yields entry [1] quoted; 0 or past
    // the end yields "", so the item is left out.
    if (kind == "popup")
        return item.selected >= 1 && size_t(item.selected) <= item.popUpItems.size()
            ? QuotedText(item.popUpItems[size_t(item.selected) - 1])
            : "";
    if (kind == "edit" || kind == "richedit") return QuotedText(item.text);
    if (kind == "intedit" || kind == "realedit" || kind == "lengthedit" || kind == "angleedit" || kind == "slider" ||
        kind == "usercontrol") {
        // A number field's text is taken as shown; only without text is the value printed, to 12
        // significant digits.
        if (!item.text.empty()) return item.text;
        std::ostringstream s;
        s.precision(12);
        s << item.value;
        return s.str();
    }
    return "";
}

void Keep(const DGDriver::LogRecord& record, const std::string& key, DialogDefaults* defaults) {
    // The first opening is the one a user meets first; a later one may show what an earlier click left.
    if (defaults->items.count(key) != 0) return;
    // operator[] records the key even when no item has a value, so a later opening of the same
    // dialog is still skipped.
    std::map<int16_t, std::string>& kept = defaults->items[key];
    for (const DGDriver::ItemState& item : record.items)
        if (std::string value = ShownValue(item); !value.empty()) kept[item.id] = std::move(value);
}
}  // namespace

const std::map<int16_t, std::string>* DialogDefaults::Of(const std::string& dialog) const {
    const auto found = items.find(dialog);
    return found == items.end() ? nullptr : &found->second;
}

DialogDefaults RecordDialogDefaults(StandinHost& host, const std::string& resourcesFolder) {
    const GSResModule module = ResourceDriver::OpenResourceFolder(resourcesFolder);
    std::string script = "library load \"@module/library\"\nload\nmenu 32501 1\n";
    for (const SubPalette& sub : kSubPalettes) {
        RSDialogLayout layout;
        // A sub-palette without a layout gets no clicks at all, not even its palette button.
        if (!RSGetDialogLayout(sub.dialog, module, &layout)) continue;
        script += "dialog 32400 click " + std::to_string(sub.button) + "\n";
        for (uint32_t i = 0; i < layout.items.GetSize(); ++i)
            script += "dialog " + std::to_string(sub.dialog) + " click " + std::to_string(layout.items[i].id) + "\n";
    }
    script += "release\n";
    // The layouts were needed only to build the script.
    ResourceDriver::CloseResourceModule(module);

    // Clearing first leaves in the log only this run's records, with no queued answers left to
    // close dialogs.
    DGDriver::ClearQueueAndLog();
    std::ostringstream ignored;
    ScriptRunner runner(host, ignored);
    runner.RunText(script, "dialog defaults");

    DialogDefaults defaults;
    for (const DGDriver::LogRecord& record : DGDriver::Log()) {
        if (record.kind != "modal") continue;
        Keep(record, std::to_string(record.id), &defaults);
        for (const DGDriver::LogRecord& page : record.pages)
            Keep(page, std::to_string(record.id) + "/" + std::to_string(page.tabItem) + "/" + std::to_string(page.page),
                 &defaults);
    }
    return defaults;
}
