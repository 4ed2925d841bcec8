#pragma once
// What the text import dialog previews of a point file: its first lines, and each line as the columns the
// chosen layout, delimiter, axis order and unit make of it.
#include "fileio/TextFileCls.hpp"

#include <cstdint>
#include <vector>

// From the start of the file: at most five non-empty lines among the first five after the optional skipped one.
std::vector<QV_String> ReadPreviewLines(TextFileCls& reader, bool skipFirst);

// One preview row: the line cut at `delimiter`, the fields in the layout's order joined by TABs, the coordinates
// as the reader's conversion reads them (`convert`: axes, unit) in the general form with six significant digits;
// a coordinate that is no number shows its text, a missing field " ".
QV_String FormatPreviewRow(const FieldConversion& convert, char delimiter, const QV_String& line);
