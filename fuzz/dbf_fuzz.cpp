// The dBase table reader on any bytes: refused with both lists as they were, or read into records x fields
// values, each a UTF-8 text inside the table's text block, no longer than its field's bytes decoded (three bytes
// of UTF-8 at most for one of a code page), and a row flag per record.
#include "FuzzSupport.hpp"

#include "fileio/DBFTable.hpp"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::BeginInput();
    const std::string path = Fuzz::WriteInput("input.dbf", data, size);
    QV_List<DBFFieldData> fields;
    DBFValueList values;
    // Something there before: a refused read leaves it.
    DBFFieldData marker;
    marker.name = "marker";
    fields.Insert(marker);
    values.index.push_back(0);
    values.Replace(0, "x");
    const int32_t valuesBefore = values.GetCount();
    ReadReport report;
    if (!ReadDBFFile(QV_String(path.c_str(), Encoding_UTF8), fields, values, NullReaderProgress(), report)) {
        FUZZ_CHECK(fields.GetCount() == 1 && values.GetCount() == valuesBefore, "a refused table leaves the lists");
        FUZZ_CHECK(report.error != 0 || report.HasIssues(), "a refused table says why");
        return 0;
    }
    FUZZ_CHECK(report.error == 0, "a table read has no error");
    const int32_t fieldCount = fields.GetCount();
    if (fieldCount == 0) return 0;
    FUZZ_CHECK(values.GetCount() % fieldCount == 0, "every record has a value per field");
    for (const DBFFieldData& f : fields) FUZZ_CHECK(f.kind <= 1, "a field is text or a number");
    for (int32_t i = 0; i < values.GetCount(); ++i) {
        const uint32_t offset = values.index[size_t(i)];
        FUZZ_CHECK(offset < uint64_t(values.text.size()), "a value lies in the text");
        FUZZ_CHECK(std::memchr(values.text.data() + offset, 0, values.text.size() - offset) != nullptr,
                   "a value ends with its zero byte");
        const size_t length = std::strlen(values[i]);
        FUZZ_CHECK(length <= 3u * fields[i % fieldCount].length, "a value is no longer than its field decoded");
        FUZZ_CHECK(IsValidUtf8(values[i], uint32_t(length), false), "a value is UTF-8");
    }
    FUZZ_CHECK(values.deleted.size() * size_t(fieldCount) == size_t(values.GetCount()), "a deletion flag per row");
    return 0;
}
