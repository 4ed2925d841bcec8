#include "fileio/DBFTable.hpp"

#include "fileio/BaseFileCls.hpp"
#include "fileio/HugePages.hpp"
#include "fileio/ReadReport.hpp"
#include "fileio/ShapeCompanions.hpp"
#include "foundation/Encoding.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/FileUtils.hpp"
#include "foundation/Language.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int32_t WaitText = 4;
constexpr uint32_t DescriptorSize = 32;
constexpr uint32_t ChunkBytes = 1u << 16;

uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t LoadLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool ReadAt(BaseFileCls& file, uint32_t position, void* buffer, uint32_t count) {
    uint32_t got = 0;
    return file.SetReaderFilePosition(position) == 0 && file.ReadReaderFileBytes(buffer, count, got) == 0 &&
        got == count;
}

// The code page a dBase language driver byte (header byte 29) names; 0 for none.
uint32_t LanguageDriverCodePage(uint8_t id) {
    switch (id) {
        case 0x01:
        case 0x09:
        case 0x0B:
        case 0x0D:
        case 0x0F:
        case 0x11:
        case 0x15:
        case 0x18:
        case 0x19:
        case 0x1B: return 437;
        case 0x02:
        case 0x0A:
        case 0x0E:
        case 0x10:
        case 0x12:
        case 0x14:
        case 0x16:
        case 0x1A:
        case 0x1D:
        case 0x25:
        case 0x37: return 850;
        case 0x03:
        case 0x57:
        case 0x58:
        case 0x59: return 1252;
        case 0x04: return 10000;
        case 0x08:
        case 0x17:
        case 0x66: return 865;
        case 0x13:
        case 0x7B: return 932;
        case 0x1C:
        case 0x6C: return 863;
        case 0x1F:
        case 0x22:
        case 0x23:
        case 0x40:
        case 0x64:
        case 0x87: return 852;
        case 0x24: return 860;
        case 0x26:
        case 0x65: return 866;
        case 0x4D:
        case 0x7A: return 936;
        case 0x4E:
        case 0x79: return 949;
        case 0x4F:
        case 0x78: return 950;
        case 0x50:
        case 0x7C: return 874;
        case 0x67: return 861;
        case 0x6A:
        case 0x86: return 737;
        case 0x6B:
        case 0x88: return 857;
        case 0x7D: return 1255;
        case 0x7E: return 1256;
        case 0xC8: return 1250;
        case 0xC9: return 1251;
        case 0xCA: return 1254;
        case 0xCB: return 1253;
        case 0xCC: return 1257;
        default: return 0;
    }
}

// The first line of a ".cpg" file, blanks trimmed; a byte-order mark decides how its bytes are read.
std::string CodePageName(const char* bytes, uint32_t count) {
    int32_t marked = 0;
    const uint32_t mark = DetectBom(bytes, count, marked);
    std::string text = mark > 0 && marked > Encoding_Unconvertible
        ? QV_String(bytes + mark, count - mark, marked).ToStdString(Encoding_UTF8)
        : std::string(bytes, count);
    text = text.substr(0, text.find_first_of("\r\n"));
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The encoding the table's texts are in and its name as the file gives it: a ".cpg" file beside the table
// (whatever the case of its name), else the table's language driver byte, else the system code page. A ".cpg"
// there but unreadable, or naming a code page this system does not convert, is told; the texts are then read in
// the system code page.
int32_t DeclaredEncoding(const QV_String& tablePath, uint8_t languageDriver, ReadReport& report, QV_String& name) {
    name = QV_String();
    BaseFileCls cpg;
    cpg.path = CompanionPath(tablePath, "cpg");
    constexpr uint32_t MostBytes = 256;
    if (cpg.OpenReaderFile() != 0 || cpg.GetReaderFileLength() != 0 || cpg.fileLength > MostBytes) {
        if (cpg.file != nullptr || cpg.openError != IO::ErrNotFound) {
            report.Note(ReadIssue::CodePageUnread);
            return Encoding_System;
        }
    } else {
        char text[MostBytes];
        uint32_t got = 0;
        if (cpg.ReadReaderFileBytes(text, cpg.fileLength, got) != 0) got = 0;
        const std::string declared = CodePageName(text, got);
        if (!declared.empty()) {
            const uint32_t codePage = CodePageOfName(declared);
            if (codePage == 0 || !CodePageKnown(codePage)) {
                report.Note(ReadIssue::CodePageUnknown, QV_String(declared.c_str(), Encoding_UTF8));
                return Encoding_System;
            }
            name = QV_String(declared.c_str(), Encoding_UTF8);
            return EncodingOfCodePage(codePage);
        }
    }
    const uint32_t codePage = LanguageDriverCodePage(languageDriver);
    if (codePage == 0) return Encoding_System;
    name = QV_String(std::to_string(codePage).c_str());
    if (!CodePageKnown(codePage)) {
        report.Note(ReadIssue::CodePageUnknown, name);
        return Encoding_System;
    }
    return EncodingOfCodePage(codePage);
}

// The text of one field's bytes appended to `out`: spaces (not tabs) trimmed at both ends, a zero byte ends it
// early, decoded to UTF-8. False when the bytes do not fit the declared encoding: they are then read in the system
// code page.
bool TrimmedValue(const char* field, uint32_t length, const TextDecoder& declared, const TextDecoder& system,
                  std::string& out) {
    const char* end = static_cast<const char*>(std::memchr(field, 0, length));
    if (end == nullptr) end = field + length;
    const char* begin = field;
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    if (declared.Convert(begin, uint32_t(end - begin), out)) return true;
    system.Convert(begin, uint32_t(end - begin), out);
    return false;
}

// Whether a number field's text is a number: dBase writes digits with an optional sign, point and exponent, and
// stars when a value overflows its field. Anything else ("nan", "inf", "*****") is no number, and no value.
bool NumberText(const char* first, const char* last) {
    // The value keeps what stands around the number; only the number is judged.
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    while (last != first && std::isspace(static_cast<unsigned char>(last[-1]))) --last;
    if (first != last && *first == '+') ++first;
    // Digits with a point or a sign before them, as almost every value is written, are a number (a field holds at
    // most 255 of them: always a finite double); the rest is parsed.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    bool digits = false, point = false, plain = p != last;
    for (; p != last && plain; ++p) {
        if (*p >= '0' && *p <= '9')
            digits = true;
        else if (*p == '.' && !point)
            point = true;
        else
            plain = false;
    }
    if (plain) return digits;
    double v = 0.0;
    const std::from_chars_result r = std::from_chars(first, last, v);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(v);
}

// The lists are relocatable by their own rule, so two of one type trade places byte for byte.
template <typename T>
void SwapLists(QV_List<T>& a, QV_List<T>& b) {
    alignas(QV_List<T>) unsigned char scratch[sizeof(QV_List<T>)];
    std::memcpy(scratch, static_cast<void*>(&a), sizeof a);
    std::memcpy(static_cast<void*>(&a), static_cast<void*>(&b), sizeof a);
    std::memcpy(static_cast<void*>(&b), scratch, sizeof a);
}

// The field descriptors of a header of `headerLength` bytes, their names decoded as the values are; `used` takes
// the bytes of a record they take, its deletion flag included.
void ReadDescriptors(const std::vector<uint8_t>& header, const TextDecoder& declared, const TextDecoder& system,
                     QV_List<DBFFieldData>& read, uint32_t& used, uint32_t& mismatches) {
    const uint32_t headerLength = uint32_t(header.size());
    used = 1;
    std::string name;
    for (uint32_t p = DescriptorSize; p + DescriptorSize <= headerLength && header[p] != 0x0D; p += DescriptorSize) {
        const uint8_t* d = header.data() + p;
        DBFFieldData field;
        const void* zero = std::memchr(d, 0, 11);
        const uint32_t nameLength = zero != nullptr ? uint32_t(static_cast<const uint8_t*>(zero) - d) : 11;
        name.clear();
        if (!TrimmedValue(reinterpret_cast<const char*>(d), nameLength, declared, system, name)) ++mismatches;
        if (!name.empty()) field.name = QV_String(name.data(), uint32_t(name.size()), Encoding_UTF8);
        // 'F' is dBase IV's floating number: a number with decimals, whatever its decimal count says.
        const int16_t decimals = int16_t(d[17]);
        field.kind = int16_t(d[11] == 'N' ? -decimals : d[11] == 'F' ? -std::max<int16_t>(decimals, 1) : 1);
        field.length = d[16];
        used += field.length;
        read.Insert(field);
    }
}

// The values of the table's `rows` records from `headerLength` on into `values`, a chunk of records at a time, each
// value decoded straight into the table's text. False when a read fails or the user stops it (`stopped`).
bool ReadValues(BaseFileCls& file, const QV_List<DBFFieldData>& read, uint32_t headerLength, uint32_t recordLength,
                uint32_t rows, uint32_t used, const TextDecoder& declared, ReaderProgress& progress, ReadReport& report,
                uint32_t& mismatches, DBFValueList& values, bool& stopped) {
    const uint32_t fieldCount = uint32_t(read.GetCount());
    const TextDecoder system;
    // A value is at most its field's bytes, unless its code page's characters take more bytes in UTF-8: the text
    // grows then. The room is taken at once and written once, value after value.
    const uint64_t textBytes = uint64_t(rows) * (used - 1 + fieldCount);
    if (textBytes >= uint64_t(INT32_MAX)) return false;
    std::vector<uint32_t>& index = values.index;
    std::string& text = values.text;
    // The fields' lengths and whether each holds numbers, out of the host's list once, not at every value.
    std::vector<uint16_t> lengths(fieldCount);
    std::vector<uint8_t> numbers(fieldCount);
    try {
        index.reserve(size_t(uint64_t(rows) * fieldCount));
        text.reserve(size_t(textBytes) + 1);
        values.deleted.assign(rows, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A million rows' values in huge pages: every page first written costs a fault.
    AdviseHugePages(index.data(), index.capacity() * sizeof(uint32_t));
    AdviseHugePages(text.data(), text.capacity());
    for (uint32_t f = 0; f < fieldCount; ++f) {
        lengths[f] = read[int32_t(f)].length;
        numbers[f] = read[int32_t(f)].kind != 1 ? 1 : 0;
    }
    const uint32_t perChunk = recordLength > 0 ? std::max<uint32_t>(1, ChunkBytes / recordLength) : 1;
    // Uninitialised: each chunk is read whole before use.
    const size_t chunkBytes = size_t(std::min(perChunk, std::max<uint32_t>(rows, 1))) * recordLength;
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[chunkBytes > 0 ? chunkBytes : 1]);
    if (!chunk) return false;
    BeginReading(progress, 1, TitleTableBase, WaitText, rows);
    try {
        for (uint32_t first = 0; first < rows; first += perChunk) {
            // Shown and asked once a chunk: the host's window is no cheaper than a record.
            if (progress.Step(first + 1)) {
                stopped = true;
                return false;
            }
            const uint32_t n = std::min(perChunk, rows - first);
            if (!ReadAt(file, headerLength + first * recordLength, chunk.get(), n * recordLength)) return false;
            for (uint32_t k = 0; k < n; ++k) {
                const char* record = reinterpret_cast<const char*>(chunk.get()) + size_t(k) * recordLength;
                // An asterisk marks a deleted record; its values stay in place, for the rows after it.
                values.deleted[first + k] = record[0] == '*' ? 1 : 0;
                uint32_t offset = 1;
                for (uint32_t f = 0; f < fieldCount; ++f) {
                    const size_t at = text.size();
                    if (!TrimmedValue(record + offset, lengths[f], declared, system, text)) ++mismatches;
                    offset += lengths[f];
                    // A number field without a number holds no value: it must not become one later.
                    if (numbers[f] != 0 && text.size() != at &&
                        !NumberText(text.data() + at, text.data() + text.size())) {
                        text.resize(at);
                        report.Note(ReadIssue::BadNumber);
                        values.unreadable.push_back(int32_t(index.size()));
                    }
                    if (text.size() + 1 >= size_t(INT32_MAX)) return false;
                    index.push_back(uint32_t(at));
                    text.push_back('\0');
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    progress.End();
    return true;
}

bool ReadTable(BaseFileCls& file, QV_List<DBFFieldData>& fields, DBFValueList& values, ReaderProgress& progress,
               ReadReport& report, bool& stopped) {
    if (file.OpenReaderFile() != 0 || file.GetReaderFileLength() != 0) {
        NoteOpenFailure(file, report);
        return false;
    }
    const uint32_t fileSize = file.fileLength;
    uint8_t head[DescriptorSize];
    if (!ReadAt(file, 0, head, DescriptorSize)) return false;
    const uint32_t recordCount = LoadLE32(head + 4);
    const uint32_t headerLength = LoadLE16(head + 8);
    const uint32_t recordLength = LoadLE16(head + 10);
    // A header with no room for a descriptor: a table without fields, hence without values.
    if (headerLength <= DescriptorSize) {
        fields.Clear();
        values.Clear();
        return true;
    }
    if (headerLength > fileSize) return false;

    std::vector<uint8_t> descriptors(headerLength);
    if (!ReadAt(file, 0, descriptors.data(), headerLength)) return false;
    ReadReport notes;
    QV_String declaredName;
    const TextDecoder declared(DeclaredEncoding(file.path, head[29], notes, declaredName));
    QV_List<DBFFieldData> read;
    uint32_t used = 1;
    uint32_t mismatches = 0;
    ReadDescriptors(descriptors, declared, TextDecoder(), read, used, mismatches);
    const uint32_t fieldCount = uint32_t(read.GetCount());
    // Every field must lie inside the record.
    if (fieldCount > 0 && used > recordLength) return false;
    // A table cut short keeps the whole records before the cut, as the main file does; the shapes after them get no
    // values.
    uint32_t rows = fieldCount > 0 ? recordCount : 0;
    if (rows > 0 && uint64_t(headerLength) + uint64_t(rows) * recordLength > fileSize) {
        rows = (fileSize - headerLength) / recordLength;
        notes.Note(ReadIssue::EndedEarly);
    }
    const uint64_t valueCount = uint64_t(rows) * fieldCount;
    // Every value is kept with its place: fields of no length would make a small file ask for gigabytes. A value
    // the file can hold takes a byte of it at least.
    if (valueCount > uint64_t(INT32_MAX) || valueCount > fileSize) {
        report.Note(ReadIssue::TooLarge);
        return false;
    }
    DBFValueList readValues;
    if (!ReadValues(file, read, headerLength, recordLength, rows, used, declared, progress, notes, mismatches,
                    readValues, stopped))
        return false;
    // Told once per file, naming what the file declares.
    notes.Note(ReadIssue::CodePageMismatch, declaredName, mismatches);
    report.Add(notes);
    SwapLists(fields, read);
    values.index.swap(readValues.index);
    values.text.swap(readValues.text);
    values.deleted.swap(readValues.deleted);
    values.unreadable.swap(readValues.unreadable);
    return true;
}

}  // namespace

const char* DBFValueList::operator[](int32_t i) const {
    if (i < 0 || size_t(i) >= index.size() || index[size_t(i)] >= text.size()) return "";
    return text.data() + index[size_t(i)];
}

void DBFValueList::Clear() {
    index.clear();
    text.clear();
    deleted.clear();
    unreadable.clear();
}

bool DBFValueList::Replace(int32_t i, const char* value) {
    if (i < 0 || size_t(i) >= index.size()) return false;
    const size_t n = std::strlen(value);
    if (text.size() + n + 1 > size_t(INT32_MAX)) return false;
    try {
        const size_t at = text.size();
        text.append(value, n + 1);
        index[size_t(i)] = uint32_t(at);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A value written in is no unreadable one.
    const auto found = std::lower_bound(unreadable.begin(), unreadable.end(), i);
    if (found != unreadable.end() && *found == i) unreadable.erase(found);
    return true;
}

bool DBFValueList::RowDeleted(int32_t record) const {
    return record >= 1 && size_t(record) <= deleted.size() && deleted[size_t(record - 1)] != 0;
}

bool DBFValueList::Unreadable(int32_t i) const { return std::binary_search(unreadable.begin(), unreadable.end(), i); }

QV_String TablePathOf(const QV_String& shapePath) {
    int32_t cut = shapePath.ReverseFindChar('.');
    const int32_t slash = std::max(shapePath.ReverseFindChar('\\'), shapePath.ReverseFindChar('/'));
    if (cut < 0 || cut < slash) cut = int32_t(shapePath.GetLength());
    QV_String result;
    shapePath.Left(result, uint32_t(cut));
    result += ".dbf";
    return result;
}

bool ReadDBFFile(const QV_String& tablePath, QV_List<DBFFieldData>& fields, DBFValueList& values,
                 ReaderProgress& progress, ReadReport& report, bool* missing) {
    BaseFileCls file;
    file.path = tablePath;
    report = ReadReport();
    if (missing != nullptr) *missing = false;
    bool stopped = false;
    const bool ok = ReadTable(file, fields, values, progress, report, stopped);
    const bool notFound = file.status == FileErrNotFound;
    file.CloseReaderFile();
    if (ok) return true;
    if (missing != nullptr) *missing = notFound;
    // The user's stop ends the read as a cancel does: nothing to tell.
    if (stopped) {
        report = ReadReport();
        return false;
    }
    // The reason when there is one, else the read error; a table that could not be opened is the read error too.
    if (!report.HasIssues() || report.NotOpened()) report.error = ErrReadingFile;
    return false;
}
