#include "fileio/TextFileCls.hpp"

#include "fileio/FieldNumber.hpp"
#include "fileio/HugePages.hpp"
#include "fileio/SurveyBounds.hpp"
#include "foundation/Language.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <iterator>
#include <new>
#include <string>

namespace {

constexpr int32_t ExtractingText = 227;
constexpr int32_t InterpretationText = 167;

const TextLayout Layouts[8] = {
    {3, 0, 1, 2, -1, -1},  // unknown: as "x y z"
    {4, 0, 1, 2, 3, -1},   // 1 "x y z Code"
    {4, 1, 2, 3, 0, -1},   // 2 "Code x y z"
    {3, 0, 1, 2, -1, -1},  // 3 "x y z"
    {4, 0, 1, -1, 2, 3},   // 4 "x y Code Comment"
    {4, 0, 1, -1, 3, 2},   // 5 "x y Comment Code"
    {5, 1, 2, 3, 0, 4},    // 6 "Code x y z Comment"
    {5, 0, 1, 2, 3, 4},    // 7 "x y z Code Comment"
};

bool Number(std::string_view field, double& value) {
    return ParseFieldNumber(field.data(), field.data() + field.size(), value);
}

// A line without the blanks and TABs around it.
std::string_view TrimmedLine(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

FieldConversion MakeFieldConversion(int32_t layout, bool swapXY, int16_t unitCode) {
    const TextLayout& columns = GetTextLayout(layout);
    return {columns, swapXY ? columns.y : columns.x, swapXY ? columns.x : columns.y, GetUnitFactor(unitCode)};
}

const TextLayout& GetTextLayout(int32_t layout) { return Layouts[layout >= 1 && layout <= 7 ? layout : 0]; }

int32_t LayoutFromFormatEntry(int32_t entry) {
    switch (entry) {
        case 1: return 3;
        case 2: return 1;
        case 3: return 2;
        default: return entry >= 4 && entry <= 7 ? entry : 3;
    }
}

int32_t FormatEntryFromLayout(int32_t layout) {
    switch (layout) {
        case 3: return 1;
        case 1: return 2;
        case 2: return 3;
        default: return layout >= 4 && layout <= 7 ? layout : 1;
    }
}

TextFileCls::TextFileCls() { SetOptionDefaults(); }

void TextFileCls::DetectFormat() { DetectTextFileFormat(*this); }

bool TextFileCls::Read() {
    // The lines are walked, not kept: a point file's text is most of what a read holds at its peak.
    if (!StartRead(true)) return false;

    const TextLayout& columns = GetTextLayout(layout);
    const size_t lineTotal = lineCount;
    const uint32_t shownLines = uint32_t(std::min<size_t>(lineTotal, UINT32_MAX));
    Phase(ExtractingText, shownLines, shownLines);
    Phase(InterpretationText, shownLines, shownLines);
    const FieldConversion convert = Conversion();
    const size_t xField = size_t(convert.xField);
    const size_t yField = size_t(convert.yField);
    const size_t minFields = size_t(columns.minFields);
    const char* const textEnd = text.Data() + text.Size();
    std::vector<std::string_view> fields;
    try {
        points.reserve(lineTotal);
        AdviseHugePages(points.data(), points.capacity() * sizeof(TextFilePoint));
    } catch (const std::exception&) {
    }
    // Lines of words before the first line with coordinates are the header (column names, a title): passed over,
    // as comment lines ("#") and blank ones are anywhere.
    bool header = true;
    uint32_t index = 0;
    ForEachLine([&](std::string_view line) {
        if (Step(++index)) return Stop();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') return true;
        // The text before this line is read: it goes back as the points grow.
        text.ReleaseBefore(line.data());
        // Leading spaces go; TABs stay, each ending a field (an empty code before x, say).
        line.remove_prefix(line.find_first_not_of(' '));
        const size_t beyond = SplitFields(line, delimiterMode, delimiterChar, minBlanks, fields, minFields);
        double x = 0.0, y = 0.0, z = 0.0;
        const bool hasX = xField < fields.size() && convert.Value(fields[xField], x);
        const bool hasY = yField < fields.size() && convert.Value(fields[yField], y);
        if (header && !hasX && !hasY && !(fields.size() < minFields && Number(fields[0], z))) return true;
        header = false;
        ++pointsRead;
        if (fields.size() < minFields) {
            // Too few fields: read and skipped; a last line without a break after it was cut short.
            report.Note(line.data() + line.size() == textEnd ? ReadIssue::EndedEarly : ReadIssue::DamagedRecord);
            return true;
        }
        // One point a line: values past the layout's columns (a whole file on one line, a comment cut at its
        // blanks) are not read, and told.
        if (beyond > 0) {
            unreadValues += beyond;
            ++linesWithUnreadValues;
        }
        // A coordinate that is not wholly a number: a damaged record, read but no point. A value no survey holds is
        // refused the same way.
        if (!hasX || !hasY || (columns.z >= 0 && !convert.Value(fields[size_t(columns.z)], z))) {
            report.Note(ReadIssue::DamagedRecord);
        } else if (!SurveyPoint(x, y, z)) {
            report.Note(ReadIssue::OutOfRange);
        } else {
            AddPoint(x, y, z, columns.code >= 0 ? fields[size_t(columns.code)] : std::string_view(),
                     columns.comment >= 0 ? fields[size_t(columns.comment)] : std::string_view());
        }
        return true;
    });
    if (cancelled) return Refuse(ReadIssue::Count, true);
    report.Note(ReadIssue::ValuesNotRead, QV_String(std::to_string(unreadValues).c_str()),
                uint32_t(std::min<size_t>(linesWithUnreadValues, UINT32_MAX)));
    // Nothing to place: refused with the reason, as an empty file is.
    if (points.empty()) return Refuse(ReadIssue::NoPointFound);
    FinishRead();
    return true;
}

bool IsNumberField(std::string_view field) {
    const std::string text(field);
    return ClassifyNumberText(text.c_str()) != 0;
}

namespace {

// The layout a line's fields suggest: by their number, and whether the first and the third are numbers. 0 for
// fewer than three fields.
int32_t LayoutOfFields(const std::vector<std::string_view>& fields) {
    const bool firstIsNumber = IsNumberField(fields[0]);
    // A third field that is no number is a code, not a height: "x y Code Comment".
    double third = 0.0;
    const bool thirdIsNumber = fields.size() >= 3 && Number(fields[2], third);
    if (fields.size() == 3) return 3;
    if (fields.size() == 4) return firstIsNumber ? (thirdIsNumber ? 1 : 4) : 2;
    if (fields.size() >= 5) return firstIsNumber ? (thirdIsNumber ? 7 : 4) : 6;
    return 0;
}

// Whether the fields place a point in `layout`: its x and y are numbers (a height that is none is the line's
// fault, not the layout's).
bool HoldsPoint(const std::vector<std::string_view>& fields, int32_t layout) {
    const TextLayout& columns = GetTextLayout(layout);
    double value = 0.0;
    for (int32_t field : {columns.x, columns.y})
        if (field >= 0 && (size_t(field) >= fields.size() || !Number(fields[size_t(field)], value))) return false;
    return true;
}

// The delimiter and the layout under which `sample` is a line of data (its x and y numbers), tried in turn: a
// TAB, a semicolon, a comma standing at least twice, then runs of spaces. False, the reader unchanged, when none is.
bool DetectFromDataLine(TextFileCls& reader, const std::string& sample) {
    auto count = [&](char c) { return std::count(sample.begin(), sample.end(), c); };
    struct Candidate {
        char c;
        int32_t mode;
    };
    for (const Candidate candidate : {Candidate{'\t', DelimiterTab}, Candidate{';', DelimiterSemicolon},
                                      Candidate{',', DelimiterOther}, Candidate{' ', DelimiterSpaces}}) {
        if (count(candidate.c) < 2) continue;
        const char delimiter = candidate.mode == DelimiterSpaces ? '\t' : candidate.c;
        const int32_t run = MostFrequentSpaceRun(sample);
        const int32_t blanks = candidate.mode == DelimiterSpaces ? (run < 3 ? run : 3) : 3;
        std::vector<std::string_view> fields;
        SplitFields(sample, candidate.mode, delimiter, blanks, fields);
        const int32_t layout = LayoutOfFields(fields);
        if (layout == 0 || !HoldsPoint(fields, layout)) continue;
        reader.delimiterMode = candidate.mode;
        reader.delimiterChar = delimiter;
        reader.minBlanks = blanks;
        reader.layout = layout;
        reader.decimalSeparator = sample.find('.') == std::string::npos && candidate.c != ',' && count(',') > 0 ? 2 : 1;
        return true;
    }
    return false;
}

// The detection as a single sample line gives it when no line holds data: the delimiter by the characters it holds,
// the layout by its fields.
void DetectFromSample(TextFileCls& reader, const std::string& sample) {
    auto count = [&](char c) { return std::count(sample.begin(), sample.end(), c); };
    if (sample.find('.') != std::string::npos)
        reader.decimalSeparator = 1;
    else if (sample.find(',') != std::string::npos)
        reader.decimalSeparator = 2;
    if (!reader.DetectTabOrSemicolon(sample) && count(' ') >= 2) {
        reader.delimiterMode = DelimiterSpaces;
        reader.delimiterChar = '\t';
        const int32_t run = MostFrequentSpaceRun(sample);
        reader.minBlanks = run < 3 ? run : 3;
    }
    if (reader.delimiterMode != 0) {
        std::vector<std::string_view> fields;
        SplitFields(sample, reader.delimiterMode, reader.delimiterChar, reader.minBlanks, fields);
        reader.layout = LayoutOfFields(fields);
    } else {
        reader.delimiterMode = DelimiterTab;
        reader.delimiterChar = '\t';
    }
    if (reader.layout == 0) reader.layout = 3;
    if (reader.decimalSeparator == 0) reader.decimalSeparator = 1;
}

// Whether a header's column name names the east (x) or, with `north`, the north (y) axis, in any case and quotes.
bool NamesAxis(std::string_view name, bool north) {
    std::string word;
    for (char c : TrimmedLine(name))
        if (c != '"' && c != '\'') word += char(std::tolower(static_cast<unsigned char>(c)));
    static const char* const east[] = {"x", "e", "east", "easting", "lon", "long", "longitude"};
    static const char* const northward[] = {"y", "n", "north", "northing", "lat", "latitude"};
    auto among = [&](const auto& known) {
        return std::find(std::begin(known), std::end(known), word) != std::end(known);
    };
    return north ? among(northward) : among(east);
}

// Lines the detection looks through for the first that holds data.
constexpr int DetectionLines = 100;

}  // namespace

void DetectTextFileFormat(TextFileCls& reader) {
    if (reader.firstAnalysis != 1) return;
    reader.layout = 0;
    reader.decimalSeparator = 0;
    reader.delimiterMode = 0;
    reader.delimiterChar = 0;
    reader.minBlanks = 3;
    reader.SetReaderFilePosition(0);
    // The first line that holds data decides, blank lines, comments and a header (words, not numbers) passed over
    // as the read passes over them; a file without one is taken by its second line.
    QV_String line;
    std::string second, header;
    bool found = false;
    for (int looked = 0; !found && looked < DetectionLines && reader.readPosition < reader.fileLength; ++looked) {
        reader.ReadLine(line, SampleCharacters);
        const std::string sample = line.ToStdString(Encoding_System);
        if (looked == 1) second = sample;
        const std::string_view words = TrimmedLine(sample);
        if (words.empty() || words[0] == '#') continue;
        found = DetectFromDataLine(reader, sample);
        if (!found) header = sample;
    }
    if (!found) DetectFromSample(reader, second);
    // A header that names north before east (as GDAL reads it): the columns of x and y exchanged.
    if (found && !header.empty()) {
        std::vector<std::string_view> names;
        SplitFields(header, reader.delimiterMode, reader.delimiterChar, reader.minBlanks, names);
        const TextLayout& columns = GetTextLayout(reader.layout);
        if (size_t(std::max(columns.x, columns.y)) < names.size() && NamesAxis(names[size_t(columns.x)], true) &&
            NamesAxis(names[size_t(columns.y)], false))
            reader.swapXY = 1;
    }
    reader.firstAnalysis = 0;
    reader.SetReaderFilePosition(0);
}
