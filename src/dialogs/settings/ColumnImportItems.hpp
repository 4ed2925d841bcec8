#pragma once
// The items the two column-import dialogs share below their format choices that are no reader option
// (fileio/ReaderOptions.hpp, stored by StoreReaderOptions first): the delimiter's character, the code pair that
// "Overwrite original code" writes, the layer and the pen.
#include "fileio/ColumnFileCls.hpp"

#include <cstdint>

struct ColumnImportItems {
    int16_t layer, pen, code, codeText;
};

// Those items into the reader, as OK stores them after the reader's options. `delimiter` is the chosen
// DelimiterMode; `other` the "other:" item's character, used only with DelimiterOther.
void StoreColumnImportItems(int16_t dialogId, const ColumnImportItems& items, int32_t delimiter, char other,
                            ColumnFileCls& reader);
