#pragma once
// The dBase table of a shapefile: its field descriptors and every value as trimmed UTF-8 text, one row per shape.
// Types 'N' and 'F' are numbers (integer or with decimals); every other type is text. The texts are decoded from
// the encoding the table declares: a ".cpg" file beside it, else the language driver byte of its header, else the
// system code page.
#include "fileio/ReadReport.hpp"
#include "fileio/ReaderProgress.hpp"
#include "foundation/QV_List.hpp"
#include "foundation/QV_String.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct DBFFieldData {
    QV_String name;        // decoded as the values are
    int16_t kind = 1;      // 1 text; for a number: minus the decimal count (0 integer, negative with decimals)
    uint16_t length = 0;   // bytes in a record
    uint8_t selected = 0;  // toggled by the object-select dialog
};
QV_DECLARE_RELOCATABLE(DBFFieldData);

// Every value of a table, in one text block rather than one block per value: value f of record r (from 1) is
// entry (r - 1) x fields + f.
class DBFValueList {
public:
    int32_t GetCount() const { return int32_t(index.size()); }
    // The value's text; empty for an entry that is not there.
    const char* operator[](int32_t i) const;
    void Clear();
    // Points entry `i` at a new text.
    bool Replace(int32_t i, const char* text);
    // Whether row `record` (from 1) is marked deleted: its shape was deleted too.
    bool RowDeleted(int32_t record) const;
    // Whether entry `i` is empty because its number field held no number (stars of a value too wide for its field,
    // letters), rather than nothing.
    bool Unreadable(int32_t i) const;

    // In memory of the standard library's, not in host handles: written once as the table is read, never moved.
    // A value is where its UTF-8 text, ended by a zero byte, begins in `text`: a million rows take no more room
    // than their texts and one offset each.
    std::vector<uint32_t> index;
    std::string text;
    std::vector<uint8_t> deleted;     // per row: 1 when marked deleted
    std::vector<int32_t> unreadable;  // entries, rising
};

// The table of a shapefile: its path with the extension after the last '.' of the file name replaced by "dbf".
QV_String TablePathOf(const QV_String& shapePath);

// Reads the table at `tablePath`: the field list is replaced, the value list gets records x fields entries (the
// value of field f of record r, from 1, at (r - 1) x fields + f). A declared code page this system cannot convert,
// and texts whose bytes do not fit the one declared, are read in the system code page and told in `report`. A
// header with no room for a descriptor is a table without fields. A table cut inside its records keeps the whole
// records before the cut, and `report` says that it ended early. False with error 8 ("Error while reading the
// file.") in `report` when there is no such file, it ends inside its header or its lengths do not fit together, or
// with the reason that the file asks for more memory than its size allows when it has more values than bytes; both
// lists are then left as they were. Nothing is shown here. `missing`, when given, tells whether the read failed
// because there is no such file.
bool ReadDBFFile(const QV_String& tablePath, QV_List<DBFFieldData>& fields, DBFValueList& values,
                 ReaderProgress& progress, ReadReport& report, bool* missing = nullptr);
