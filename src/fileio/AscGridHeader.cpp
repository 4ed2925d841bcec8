#include "fileio/AscGridHeader.hpp"

#include "fileio/FieldNumber.hpp"
#include "fileio/SurveyBounds.hpp"

#include <cctype>
#include <cmath>
#include <string>

namespace {

bool IsBreak(char c, char delimiter) { return c == ' ' || c == '\t' || (delimiter != 0 && c == delimiter); }

// A header line's words: its keyword, then its value (an "=" between them aside), whatever separates them
// (blanks, TABs or the rows' delimiter), so a header written with blanks above rows cut at ';' still reads.
std::vector<std::string_view> Words(std::string_view line, char delimiter) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBreak(line[i], delimiter)) ++i;
        if (i == line.size()) return words;
        const size_t begin = i;
        while (i < line.size() && !IsBreak(line[i], delimiter)) ++i;
        const std::string_view word = line.substr(begin, i - begin);
        if (!(words.size() == 1 && word == "=")) words.push_back(word);
    }
}

// Sizes that are not positive, a cell wider than any survey's, or a grid reaching beyond any projected coordinate.
bool SurveyGrid(const ASCFile::GridHeader& h, double f) {
    if (h.ncols <= 0 || h.nrows <= 0 || !(h.cellsize > 0.0) || !(h.cellsize * f <= MaxSurveyCellSize) ||
        !(h.cellHeight > 0.0) || !(h.cellHeight * f <= MaxSurveyCellSize))
        return false;
    const double east = (h.xll + double(h.ncols) * h.cellsize) * f;
    const double north = (h.yll + double(h.nrows) * h.cellHeight) * f;
    return SurveyPlanValue(h.xll * f) && SurveyPlanValue(h.yll * f) && SurveyPlanValue(east) && SurveyPlanValue(north);
}

}  // namespace

namespace ASCFile {

void GridHeader::GeoTransform(double (&gt)[6]) const {
    gt[0] = CentreX() - cellsize / 2.0;
    gt[1] = cellsize;
    gt[2] = 0.0;
    gt[3] = CentreY() - cellHeight / 2.0 + double(nrows) * cellHeight;
    gt[4] = 0.0;
    gt[5] = -cellHeight;
}

bool IsBlankLine(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

bool BeginsWithNumber(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
    if (i < line.size() && (line[i] == '.' || line[i] == ',')) ++i;
    return i < line.size() && line[i] >= '0' && line[i] <= '9';
}

HeaderResult ParseGridHeader(const std::vector<std::string_view>& lines, char delimiter, double unitFactor,
                             GridHeader& header, size_t& headerLines, std::string* keyword) {
    header = GridHeader();
    headerLines = 0;
    size_t first = 0;
    while (first < lines.size() && IsBlankLine(lines[first])) ++first;
    if (first == lines.size() || BeginsWithNumber(lines[first])) return HeaderResult::Missing;
    enum Key { NCols, NRows, XCorner, XCentre, YCorner, YCentre, CellSize, Dx, Dy, NoData, KeyCount };
    static const char* const names[KeyCount] = {"ncols",     "nrows",    "xllcorner", "xllcenter", "yllcorner",
                                                "yllcenter", "cellsize", "dx",        "dy",        "nodata_value"};
    bool given[KeyCount] = {};
    // The keyword named in the refusal: its start is enough to find the line, and a "keyword" of megabytes (a
    // file that is no grid) would otherwise be carried into the alert whole.
    auto answer = [&](HeaderResult result, std::string_view word) {
        if (keyword != nullptr) {
            keyword->assign(word.substr(0, MaxNamedKeyword));
            if (word.size() > MaxNamedKeyword) keyword->append("...");
        }
        return result;
    };
    size_t keywordLines = 0;
    for (; headerLines < lines.size() && !BeginsWithNumber(lines[headerLines]); ++headerLines) {
        const std::string_view line = lines[headerLines];
        // Blank lines around the header's lines are no part of it.
        if (IsBlankLine(line)) continue;
        const std::vector<std::string_view> words = Words(line, delimiter);
        const std::string_view word = words.front();
        std::string lower(word);
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The British spelling of the centres reads as the other.
        if (lower == "xllcentre" || lower == "yllcentre") lower.replace(6, 3, "ter");
        int key = 0;
        while (key < KeyCount && lower != names[key]) ++key;
        if (key == KeyCount || given[key] || keywordLines++ >= MaxGridHeaderLines)
            return answer(HeaderResult::UnknownKeyword, word);
        given[key] = true;
        // One value: none, or two where one is meant, leaves the grid's place or size in doubt.
        if (words.size() != 2) return answer(HeaderResult::Garbled, word);
        const char* b = words[1].data();
        const char* e = b + words[1].size();
        bool ok = false;
        switch (key) {
            case NCols: ok = ParseFieldInteger(b, e, header.ncols); break;
            case NRows: ok = ParseFieldInteger(b, e, header.nrows); break;
            case XCorner:
            case XCentre: ok = ParseFieldNumber(b, e, header.xll); break;
            case YCorner:
            case YCentre: ok = ParseFieldNumber(b, e, header.yll); break;
            case CellSize:
            case Dx: ok = ParseFieldNumber(b, e, header.cellsize); break;
            case Dy: ok = ParseFieldNumber(b, e, header.cellHeight); break;
            default: ok = ParseFieldNumber(b, e, header.nodata); break;
        }
        if (!ok) return answer(HeaderResult::Garbled, word);
    }
    // One of each pair, and the cells' size one way only.
    if (given[XCorner] && given[XCentre]) return answer(HeaderResult::UnknownKeyword, names[XCentre]);
    if (given[YCorner] && given[YCentre]) return answer(HeaderResult::UnknownKeyword, names[YCentre]);
    if (given[CellSize] && (given[Dx] || given[Dy]))
        return answer(HeaderResult::UnknownKeyword, names[given[Dx] ? Dx : Dy]);
    for (int key : {NCols, NRows})
        if (!given[key]) return answer(HeaderResult::MissingKeyword, names[key]);
    if (!given[XCorner] && !given[XCentre]) return answer(HeaderResult::MissingKeyword, names[XCorner]);
    if (!given[YCorner] && !given[YCentre]) return answer(HeaderResult::MissingKeyword, names[YCorner]);
    if (!given[CellSize] && !given[Dx] && !given[Dy]) return answer(HeaderResult::MissingKeyword, names[CellSize]);
    if (given[Dx] != given[Dy]) return answer(HeaderResult::MissingKeyword, names[given[Dx] ? Dy : Dx]);
    if (!given[Dy]) header.cellHeight = header.cellsize;
    header.xCentre = given[XCentre];
    header.yCentre = given[YCentre];
    header.hasNodata = given[NoData];
    return SurveyGrid(header, unitFactor) ? HeaderResult::Read : HeaderResult::Absurd;
}

}  // namespace ASCFile
