#pragma once
// The values the module's dialogs show as a user first opens them: on a new project with nothing selected, each
// button of the tool palette's sub-palettes clicked in turn with nothing queued, every dialog it opened recorded as
// it closed untouched (a settings dialog then edits the tool's defaults). `--help-dialogs --module <file>` prints
// them beside each item.
#include "StandinHost.hpp"

#include <cstdint>
#include <map>
#include <string>

struct DialogDefaults {
    // Dialog id -> item -> the value as the dialog showed it; page items under "<dialog>/<tab>/<page>".
    std::map<std::string, std::map<int16_t, std::string>> items;

    // The items of a dialog ("32553") or of a page ("32557/3/1"); null when no button opened it.
    const std::map<int16_t, std::string>* Of(const std::string& dialog) const;
};

// Runs the clicks on `host` (its module not yet loaded; the log it writes is not the caller's) and reads the
// dialogs it recorded. The script's own verdict does not matter: a button that refuses a new project shows no dialog.
DialogDefaults RecordDialogDefaults(StandinHost& host, const std::string& resourcesFolder);
