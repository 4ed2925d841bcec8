/*
 * Builds the text import preview. ReadPreviewLines rewinds the reader and collects sample lines,
 * leaving the reader just after the last line it read. FormatPreviewRow splits one sample at the
 * delimiter and rebuilds it cell by cell in the layout's order, converting the x, y and z cells
 * with the reader's FieldConversion.
 */
#include "dialogs/settings/TextImportPreview.hpp"

#include <string>

namespace {

// Empty fields are kept: "1;;3;" gives "1", "", "3", "". A zero delimiter gives the whole line as
// one field.
std::vector<std::string> Cut(const std::string& line, char delimiter) {
    std::vector<std::string> fields;
    size_t from = 0;
    while (true) {
        const size_t at = delimiter == 0 ? std::string::npos : line.find(delimiter, from);
        if (at == std::string::npos) break;
        fields.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    fields.push_back(line.substr(from));
    return fields;
}

std::string Coordinate(const std::vector<std::string>& fields, int32_t index, const FieldConversion& convert) {
    // A negative index, or one past the fields, shows a single space, so a short line still keeps
    // its TAB-separated cell.
    if (index < 0 || size_t(index) >= fields.size()) return " ";
    double value = 0.0;
    if (!convert.Value(fields[size_t(index)], value)) return fields[size_t(index)];
    QV_String text;
    text.FromDouble(value, 0, 0);
    return text.ToStdString(Encoding_System);
}

std::string Word(const std::vector<std::string>& fields, int32_t index) {
    return size_t(index) < fields.size() ? fields[size_t(index)] : " ";
}

}  // namespace

std::vector<QV_String> ReadPreviewLines(TextFileCls& reader, bool skipFirst) {
    std::vector<QV_String> lines;
    reader.SetReaderFilePosition(0);
    QV_String line;
    reader.ReadLine(line, SampleCharacters);
    if (skipFirst) reader.ReadLine(line, SampleCharacters);
    // Exactly five lines are looked at, so blank ones shorten the list rather than being replaced
    // by later lines.
    for (int look = 0; look < 5; ++look) {
        if (!line.IsEmpty()) lines.push_back(line);
        if (look < 4) reader.ReadLine(line, SampleCharacters);
    }
    return lines;
}

QV_String FormatPreviewRow(const FieldConversion& convert, char delimiter, const QV_String& line) {
    const std::vector<std::string> fields = Cut(line.ToStdString(Encoding_System), delimiter);
    const TextLayout& columns = convert.columns;
    std::string joined;
    for (int32_t k = 0; k < columns.minFields; ++k) {
        // The cell at the layout's x or y position shows the field the conversion reads as that
        // axis (xField, yField), which need not be the field at that position; z uses the layout's
        // own column.
        const std::string cell = k == columns.x ? Coordinate(fields, convert.xField, convert)
            : k == columns.y                    ? Coordinate(fields, convert.yField, convert)
            : k == columns.z                    ? Coordinate(fields, columns.z, convert)
                                                : Word(fields, k);
        joined += (k ? "\t" : "") + cell;
    }
    return QV_String(joined.c_str(), Encoding_System);
}
