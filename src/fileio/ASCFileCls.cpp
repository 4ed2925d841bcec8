#include "fileio/ASCFileCls.hpp"

#include "foundation/Tolerances.hpp"

#include "fileio/FieldNumber.hpp"
#include "fileio/HugePages.hpp"
#include "fileio/SurveyBounds.hpp"
#include "fileio/UnitFactor.hpp"
#include "foundation/Language.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr int32_t ExtractingText = 227;
constexpr int32_t InterpretationText = 167;

// Whether every two cells of the grid as read (columns 0 to columnCount - 1, rows 1 to rowCount) lie further
// apart than `tolerance` in x or in y, in the coordinates and the arithmetic the filter compares.
bool CellsApart(const ASCFile::GridHeader& h, double factor, size_t columnCount, size_t rowCount, double tolerance) {
    double previous = 0.0;
    for (size_t c = 0; c < columnCount; ++c) {
        const double x = h.CellX(c) * factor;
        if (c > 0 && !(x - previous > tolerance)) return false;
        previous = x;
    }
    for (size_t r = 1; r <= rowCount; ++r) {
        const double y = h.CellY(r - 1) * factor;
        if (r > 1 && !(previous - y > tolerance)) return false;
        previous = y;
    }
    return true;
}

}  // namespace

namespace ASCFile {

size_t CountCells(std::string_view line, char delimiter, std::string_view* first) {
    size_t count = 0;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && IsCellBreak(line[i], delimiter)) ++i;
        if (i == line.size()) break;
        const size_t from = i;
        while (i < line.size() && !IsCellBreak(line[i], delimiter)) ++i;
        if (count++ == 0 && first != nullptr) *first = line.substr(from, i - from);
    }
    return count;
}

ASCFileCls::ASCFileCls() { SetOptionDefaults(); }

void ASCFileCls::DetectFormat() { ParseAscPreview(*this); }

bool ASCFileCls::Read() {
    // The cells are read from the text itself: no list of lines or fields.
    if (!StartRead(false)) return false;
    const char* cells = nullptr;
    if (!ReadHeader(cells)) return false;
    const size_t expected = size_t(header.ncols) * size_t(header.nrows);
    // The filter sorts by x: without swapped axes the points laid out column by column, west to east, stand in its
    // order, and when the cells lie further apart than the tolerance it has nothing else to do. They are placed so
    // from the heights of the cells in reading order (NaN for a cell that makes no point); any other grid's points
    // are placed as the cells are read, held once.
    const bool byColumns = !swapXY && std::fabs(tolerance) >= Tolerance::ValueChange;
    const bool separated = byColumns &&
        CellsApart(header, GetUnitFactor(unitCode), size_t(header.ncols), size_t(header.nrows), std::fabs(tolerance));
    // A header may promise more cells than the text can hold (two bytes a cell at least): the room follows the text.
    std::vector<double> heights;
    try {
        const size_t room = std::min(expected, size_t(text.Data() + text.Size() - cells) / 2 + 1);
        if (separated) {
            heights.reserve(room);
            AdviseHugePages(heights.data(), heights.capacity() * sizeof(double));
        } else {
            points.reserve(room);
            AdviseHugePages(points.data(), points.capacity() * sizeof(ASCFilePoint));
        }
    } catch (const std::exception&) {
        return Refuse(ReadIssue::TooLarge);
    }
    Phase(InterpretationText, uint32_t(std::min<size_t>(header.nrows, UINT32_MAX)),
          uint32_t(std::min<size_t>(expected, UINT32_MAX)));
    const CellsRead read = ReadCells(cells, expected, separated ? &heights : nullptr);
    if (read == CellsRead::Stopped) return Refuse(ReadIssue::Count, true);
    if (read == CellsRead::NotText) return Refuse(ReadIssue::NotText);
    if (read == CellsRead::NoMemory) return Refuse(ReadIssue::TooLarge);
    ReleaseText();
    // Cells short of nrows x ncols: the file was cut, and its last number may be cut too. More cells than that: the
    // header does not describe them. Either way no cell's place is sure: refused whole.
    if (read == CellsRead::TooFew) return Refuse(ReadIssue::GridEndedEarly);
    if (read == CellsRead::TooMany) return Refuse(ReadIssue::GridRowsDisagree);

    if (separated && !PlaceByColumns(heights)) return Refuse(ReadIssue::TooLarge);
    heights = std::vector<double>();
    FinishRead(separated);
    // Cells closer than the filter distance merge with their neighbours: the cause is told with the count.
    const double cell = std::min(header.cellsize, header.cellHeight) * unitFactor;
    if (merged > 0 && !(cell > std::fabs(tolerance))) report.Note(ReadIssue::CellsWithinFilter, LengthWords(cell));
    return true;
}

// Extracting: the header's lines, blank ones passed over, up to the first line that begins with a number, where the
// cells begin.
bool ASCFileCls::ReadHeader(const char*& cells) {
    Phase(ExtractingText, MaxGridHeaderLines + 1, UINT32_MAX);
    std::vector<std::string_view> first;
    size_t keywordLines = 0;
    cells = text.Data() + text.Size();
    ForEachLine([&](std::string_view line) {
        if (BeginsWithNumber(line)) {
            cells = line.data();
            return false;
        }
        first.push_back(line);
        if (!IsBlankLine(line)) ++keywordLines;
        return keywordLines <= MaxGridHeaderLines;
    });
    // A NUL byte: no text file, whatever else it holds.
    for (std::string_view line : first)
        if (std::memchr(line.data(), 0, line.size()) != nullptr) return Refuse(ReadIssue::NotText);
    std::string keyword;
    size_t headerLines = 0;
    const HeaderResult result = ParseGridHeader(first, delimiterChar, unitFactor, header, headerLines, &keyword);
    const QV_String named(keyword.c_str(), Encoding_System);
    switch (result) {
        case HeaderResult::Read: break;
        case HeaderResult::Missing: return Refuse(ReadIssue::NoGridHeader);
        case HeaderResult::Garbled:
            report.Note(ReadIssue::GridHeaderValue, QV_String("\"") + named + "\"");
            return Refuse(ReadIssue::Count);
        case HeaderResult::Absurd: return Refuse(ReadIssue::GridHeaderAbsurd);
        case HeaderResult::UnknownKeyword:
            report.Note(ReadIssue::GridUnknownKeyword, named);
            return Refuse(ReadIssue::Count);
        case HeaderResult::MissingKeyword:
            report.Note(ReadIssue::GridMissingKeyword, QV_String("\"") + named + "\"");
            return Refuse(ReadIssue::Count);
    }
    if (Step(uint32_t(keywordLines))) return Refuse(ReadIssue::Count, true);
    return true;
}

// The cells as a stream of numbers, whatever the line breaks: blanks, TABs, line ends and the delimiter separate
// them, and cell k stands in row k / ncols, column k % ncols. A cell that is no number, or a height no survey holds,
// is read (and told) but makes no point; a no-data cell neither.
ASCFileCls::CellsRead ASCFileCls::ReadCells(const char* p, size_t expected, std::vector<double>* heights) {
    // What each byte is: part of a cell (0), a separator (1) or a NUL (2), which no text holds.
    uint8_t kind[256] = {};
    for (int c = 1; c < 256; ++c) kind[c] = IsCellBreak(char(c), CellDelimiter()) ? 1 : 0;
    kind[0] = 2;
    auto at = [&](const char* q) { return kind[static_cast<unsigned char>(*q)]; };
    const char* const end = text.Data() + text.Size();
    const CellConversion cell = Conversion();
    const size_t ncols = size_t(header.ncols);
    size_t k = 0, column = 0, row = 0;
    uint32_t bad = 0, beyond = 0;
    const double noNumber = std::numeric_limits<double>::quiet_NaN();
    try {
        while (true) {
            while (p < end && at(p) == 1) ++p;
            if (p == end) break;
            const char* from = p;
            while (p < end && at(p) == 0) ++p;
            if (p < end && at(p) == 2) return CellsRead::NotText;
            if (k == expected) return CellsRead::TooMany;
            double z = 0.0;
            switch (cell.Height(std::string_view(from, size_t(p - from)), z)) {
                case CellValue::Height: ++pointsRead; break;
                case CellValue::NoData: z = noNumber; break;
                case CellValue::NoNumber: ++pointsRead, ++bad, z = noNumber; break;
                case CellValue::BeyondSurvey: ++pointsRead, ++beyond, z = noNumber; break;
            }
            if (heights != nullptr) {
                heights->push_back(z);
            } else if (!std::isnan(z)) {
                double x = cell.X(column), y = cell.Y(row);
                cell.Place(x, y);
                AddNumbers(x, y, z);
            }
            ++k;
            // A row done, or a long run of cells: progress, and the user's stop.
            if (++column == ncols) {
                column = 0;
                if (Step(uint32_t(std::min<size_t>(++row, UINT32_MAX)))) return CellsRead::Stopped;
            } else if ((k & 0xFFFF) == 0 && Step(uint32_t(std::min<size_t>(row, UINT32_MAX)))) {
                return CellsRead::Stopped;
            }
        }
    } catch (const std::bad_alloc&) {
        return CellsRead::NoMemory;
    }
    report.Note(ReadIssue::BadNumber, bad);
    report.Note(ReadIssue::OutOfRange, beyond);
    return k < expected ? CellsRead::TooFew : CellsRead::Whole;
}

// Column by column, each row's cell in turn: a column's cells lie a row apart, but the rows' cache lines that one
// column brings in serve the columns after it.
bool ASCFileCls::PlaceByColumns(const std::vector<double>& heights) {
    const CellConversion cell = Conversion();
    const size_t ncols = size_t(header.ncols), nrows = size_t(header.nrows);
    try {
        std::vector<double> xs(ncols), ys(nrows);
        for (size_t c = 0; c < ncols; ++c) xs[c] = cell.X(c);
        for (size_t r = 0; r < nrows; ++r) ys[r] = cell.Y(r);
        points.reserve(pointsRead);
        AdviseHugePages(points.data(), points.capacity() * sizeof(ASCFilePoint));
        for (size_t c = 0; c < ncols; ++c)
            for (size_t r = 0, k = c; r < nrows; ++r, k += ncols)
                if (!std::isnan(heights[k])) points.push_back(ASCFilePoint{xs[c], ys[r], heights[k]});
    } catch (const std::bad_alloc&) {
        return false;
    }
    ResetBounds();
    for (const ASCFilePoint& point : points) ExtendBounds(point.x, point.y);
    return true;
}

}  // namespace ASCFile

void ParseAscPreview(ASCFile::ASCFileCls& reader) {
    if (!reader.firstAnalysis) return;
    reader.decimalSeparator = 0;
    reader.delimiterMode = 0;
    reader.delimiterChar = 0;
    reader.minBlanks = 1;
    QV_String line;
    // The first row is the first line that begins with a number, after the header of five to seven lines and any
    // blank lines (and a skipped first line, which is no part of the grid).
    std::string sample;
    bool skip = reader.skipFirstRow != 0;
    size_t headerLines = 0;
    while (reader.readPosition < reader.fileLength) {
        reader.ReadLine(line, SampleCharacters);
        sample = line.ToStdString(Encoding_System);
        if (std::exchange(skip, false) || ASCFile::IsBlankLine(sample)) continue;
        if (ASCFile::BeginsWithNumber(sample) || ++headerLines > ASCFile::MaxGridHeaderLines) break;
    }
    // A row wrapped after its first cell shows no separator: the next rows of the first few may.
    for (int more = 0; more < 4 && ASCFile::BeginsWithNumber(sample) && ASCFile::CountCells(sample, ';') < 2 &&
         reader.readPosition < reader.fileLength;) {
        reader.ReadLine(line, SampleCharacters);
        const std::string next = line.ToStdString(Encoding_System);
        if (ASCFile::IsBlankLine(next)) continue;
        sample = next;
        ++more;
    }
    auto count = [&](char c) { return std::count(sample.begin(), sample.end(), c); };
    reader.decimalSeparator =
        sample.find('.') != std::string::npos ? 1 : (sample.find(',') != std::string::npos ? 2 : 1);
    if (!reader.DetectTabOrSemicolon(sample)) {
        // Two cells apart by one blank are a row too.
        const bool spaces = count(' ') >= 1;
        reader.delimiterMode = spaces ? DelimiterSpaces : DelimiterTab;
        reader.delimiterChar = spaces ? ' ' : '\t';
    }
    reader.firstAnalysis = 0;
}

void ReadAscHeaderValues(ASCFile::ASCFileCls& reader) {
    reader.SetReaderFilePosition(0);
    std::vector<std::string> texts;
    std::vector<uint32_t> starts;
    QV_String line;
    // Up to the first row, or one line more than a header has (blank lines aside).
    size_t keywordLines = 0;
    while (keywordLines <= ASCFile::MaxGridHeaderLines && reader.readPosition < reader.fileLength) {
        starts.push_back(reader.readPosition);
        reader.ReadLine(line, SampleCharacters);
        texts.push_back(line.ToStdString(Encoding_System));
        if (ASCFile::BeginsWithNumber(texts.back())) break;
        if (!ASCFile::IsBlankLine(texts.back())) ++keywordLines;
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    size_t headerLines = 0;
    const ASCFile::HeaderResult result =
        ASCFile::ParseGridHeader(views, 0, GetUnitFactor(reader.unitCode), reader.header, headerLines);
    // Without a header the preview shows the file from its start.
    const bool none = result != ASCFile::HeaderResult::Read && result != ASCFile::HeaderResult::Absurd &&
        result != ASCFile::HeaderResult::Garbled;
    if (none) reader.header = ASCFile::GridHeader();
    reader.SetReaderFilePosition(none || headerLines >= starts.size() ? (none ? 0 : reader.readPosition)
                                                                      : starts[headerLines]);
}
