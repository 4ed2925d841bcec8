#pragma once
// ASCFile::ASCFileCls: the ESRI ASCII grid reader. Every cell with a value becomes a point at the cell's centre
// (x, y, height), where GIS programs put it (AscGridHeader.hpp); the rows follow the header from the north. The cells
// are a stream of numbers whatever the line breaks (rows wrapped, or all on one line); a grid whose cells are fewer or
// more than its header's nrows x ncols is refused whole: read anyway, its cells would stand where they do not belong.
#include "fileio/AscGridHeader.hpp"
#include "fileio/ColumnFileCls.hpp"
#include "fileio/FieldNumber.hpp"
#include "fileio/ReaderOptions.hpp"
#include "fileio/SurveyBounds.hpp"
#include "fileio/UnitFactor.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace ASCFile {

// The options dialog's layout ("ASC File Import").
constexpr int16_t OptionsLayout = 32577;

// The grid reader's options: member, type, where kept, default, bounds, item in the options dialog.
#define LODRAVIX_ASC_OPTIONS(O)                                                                                        \
    O(swapXY, uint8_t, Base, 0, 0, 1, In::Check(OptionsLayout, 9))                                                     \
    O(unitCode, int16_t, Base, UnitMeter, UnitMeter, UnitDecimalInches, In::PopUp(OptionsLayout, 11, UnitEntries))     \
    O(decimalSeparator, int32_t, Base, 1, 1, 2, In::PopUp(OptionsLayout, 13)) /* shown, both are read */               \
    O(delimiterMode, int32_t, Base, DelimiterSpaces, DelimiterTab, DelimiterOther, In::Own(OptionsLayout, 15))         \
    O(delimiterChar, char, Base, '\t', -128, 127, In::Own(OptionsLayout, 17)) /* "other:" */                           \
    O(minBlanks, int32_t, Base, 1, 1, 40, In::Long(OptionsLayout, 16))                                                 \
    O(tolerance, double, Base, 1.0, 0.0, 100000.0, In::Real(OptionsLayout, 19)) /* metres */                           \
    O(overwriteCode, uint8_t, Base, 0, 0, 1, In::Check(OptionsLayout, 23))                                             \
    O(skipFirstRow, uint8_t, Base, 0, 0, 1, In::Nowhere)

// How a cell's text becomes a height.
enum class CellValue {
    Height,        // a height
    NoNumber,      // the field is not wholly a number
    NoData,        // the header's no-data value
    BeyondSurvey,  // a height no survey holds (SurveyBounds.hpp)
};

// A grid's cells as points in metres with the reader's options as they stand (the unit's factor, the axes swapped
// or not): the one conversion of a cell, which the reader applies to every cell and the options dialog's preview to
// the cells it shows. An option that changes what a cell becomes is read here.
struct CellConversion {
    const GridHeader& header;
    double factor = 1.0;  // metres per file unit
    bool swapXY = false;

    double X(size_t column) const { return header.CellX(column) * factor; }
    double Y(size_t row) const { return header.CellY(row) * factor; }
    // The point's x and y of a cell at (x, y) as X and Y give them: swapped when the options ask for it.
    void Place(double& x, double& y) const {
        if (swapXY) std::swap(x, y);
    }
    CellValue Height(std::string_view field, double& z) const {
        double value = 0.0;
        if (!ParseFieldNumber(field.data(), field.data() + field.size(), value)) return CellValue::NoNumber;
        z = value * factor;
        if (header.hasNodata && z == header.nodata * factor) return CellValue::NoData;
        return SurveyHeight(z) ? CellValue::Height : CellValue::BeyondSurvey;
    }
};

// Whether a byte ends a cell: blanks, TABs and line ends always, and the rows' delimiter (0 for none). The read takes
// the cells so, whatever the line breaks, and the options dialog's preview finds each line's cells by it.
inline bool IsCellBreak(char c, char delimiter) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
        (delimiter != 0 && c == delimiter);
}

// The cells of a line: how many, and the first (empty when there is none).
size_t CountCells(std::string_view line, char delimiter, std::string_view* first = nullptr);

class ASCFileCls : public ColumnFileCls {
public:
    ASCFileCls();

    LODRAVIX_READER_OPTIONS(LODRAVIX_ASC_OPTIONS)

    // How the cells become points with the options as they stand: what a read makes of every cell, and what the
    // options dialog previews.
    CellConversion Conversion() const { return {header, GetUnitFactor(unitCode), swapXY != 0}; }
    // The delimiter that ends a cell besides blanks and line ends: none for "N or more spaces".
    char CellDelimiter() const { return delimiterMode != DelimiterSpaces ? delimiterChar : 0; }

    // Reads, interprets and filters with the options as they stand.
    bool Read() override;

    GridHeader header;

protected:
    void DetectFormat() override;

private:
    enum class CellsRead { Whole, TooFew, TooMany, NotText, Stopped, NoMemory };

    // The header from the text's first lines; false, with the read refused for its reason, when they describe no
    // grid. `cells` takes where the cells begin.
    bool ReadHeader(const char*& cells);
    // The cells from `cells` to the end of the text, at most `expected` of them: into `heights` when given (NaN for a
    // cell that makes no point), else straight into the points, in reading order.
    CellsRead ReadCells(const char* cells, size_t expected, std::vector<double>* heights);
    // The cells that make points as points, column by column: the filter's order when no two lie within the
    // tolerance. False when memory ran out.
    bool PlaceByColumns(const std::vector<double>& heights);
};

}  // namespace ASCFile

// Delimiter and decimal detection from the first grid row (the seventh line of the file, or the sixth when the
// header has no no-data line); runs only while the first-analysis flag is set, and clears it.
void ParseAscPreview(ASCFile::ASCFileCls& reader);
// The header from the start of the file, for the options dialog, by the reader's own parser: the read position is
// left at the first row (at the start of the file when there is no header, whose values then stay 0).
void ReadAscHeaderValues(ASCFile::ASCFileCls& reader);
