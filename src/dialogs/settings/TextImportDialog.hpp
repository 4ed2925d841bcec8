#pragma once
// "Text File import": the options of a point-file import, edited on the reader itself (its file open and its
// detection run, `ColumnFileCls::Detect`): unit, column layout, decimal mark, delimiter, first row skipped, axes
// swapped, filter distance and the options of the points. The raw first lines and the columns they give are
// previewed. Two layouts, 32568 (pop-ups) and 32500 (radio buttons
// beside the picture column), switched by their layout buttons.
#include "fileio/TextFileCls.hpp"

#include <cstdint>

#include "dialogs/settings/SettingsDialogFrame.hpp"

constexpr int16_t TextImportDialogId = TextOptionsLayout;
constexpr int16_t TextImportTwinDialogId = TextOptionsTwinLayout;

struct TextImportBlock {
    DialogBlockHead head;
    TextFileCls* reader = nullptr;
};

// The options dialog as the point-file import asks it, the two layouts in turn: true on OK.
bool AskTextImportOptions(TextFileCls& reader);
