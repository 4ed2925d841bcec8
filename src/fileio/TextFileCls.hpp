#pragma once
// TextFileCls: the XYZ text reader. One point per line, its fields in one of seven column layouts; a line with
// fewer fields than its layout needs is dropped, a line whose coordinates hold no number makes no point.
#include "fileio/ColumnFileCls.hpp"
#include "fileio/FieldNumber.hpp"
#include "fileio/ReaderOptions.hpp"
#include "fileio/UnitFactor.hpp"

#include <cstdint>
#include <string_view>

// The column layouts, by the number the reader stores ("Format:" lists them in another order).
struct TextLayout {
    int32_t minFields;
    int32_t x, y, z, code, comment;  // field index from 0, -1 when the layout has none (no z: height 0)
};
// Layout 1 to 7; any other number reads as layout 3, "x y z".
const TextLayout& GetTextLayout(int32_t layout);
// Layout number of the "Format:" pop-up's entry 1 to 7 and back.
int32_t LayoutFromFormatEntry(int32_t entry);
int32_t FormatEntryFromLayout(int32_t layout);

// How a line's fields become a point with a reader's options: the layout's columns, the fields x and y are read
// from (swapped when asked) and a field's number in metres. The reader reads every line so, and the options
// dialog's preview the lines it shows.
struct FieldConversion {
    const TextLayout& columns;
    int32_t xField, yField;
    double factor;  // metres per file unit

    // False for a field that is not wholly a number.
    bool Value(std::string_view field, double& value) const {
        if (!ParseFieldNumber(field.data(), field.data() + field.size(), value)) return false;
        value *= factor;
        return true;
    }
};
FieldConversion MakeFieldConversion(int32_t layout, bool swapXY, int16_t unitCode);

// The options dialog's two layouts ("Text File import": pop-ups, and radio buttons beside the picture column).
constexpr int16_t TextOptionsLayout = 32568;
constexpr int16_t TextOptionsTwinLayout = 32500;

// The point file reader's options: member, type, where kept, default, bounds, item in each layout.
#define LODRAVIX_TEXT_OPTIONS(O)                                                                                       \
    O(skipFirstRow, uint8_t, Base, 0, 0, 1, In::Check(TextOptionsLayout, 9), In::Check(TextOptionsTwinLayout, 25))     \
    O(swapXY, uint8_t, Base, 0, 0, 1, In::Check(TextOptionsLayout, 10), In::Check(TextOptionsTwinLayout, 13))          \
    O(unitCode, int16_t, Base, UnitMeter, UnitMeter, UnitDecimalInches, In::PopUp(TextOptionsLayout, 12, UnitEntries), \
      In::PopUp(TextOptionsTwinLayout, 43, UnitEntries))                                                               \
    O(layout, int32_t, Own, 1, 1, 7, In::Own(TextOptionsLayout, 14), In::Own(TextOptionsTwinLayout, 10)) /* radios */  \
    O(decimalSeparator, int32_t, Base, 1, 1, 2, In::PopUp(TextOptionsLayout, 16),                                      \
      In::Own(TextOptionsTwinLayout, 15)) /* shown, both are read */                                                   \
    O(delimiterMode, int32_t, Base, DelimiterTab, DelimiterTab, DelimiterOther, In::Own(TextOptionsLayout, 18),        \
      In::Own(TextOptionsTwinLayout, 19))                                                                              \
    O(delimiterChar, char, Base, '\t', -128, 127, In::Own(TextOptionsLayout, 20),                                      \
      In::Own(TextOptionsTwinLayout, 24)) /* "other:" */                                                               \
    O(minBlanks, int32_t, Base, 3, 1, 40, In::Long(TextOptionsLayout, 19), In::Long(TextOptionsTwinLayout, 22))        \
    O(tolerance, double, Base, 0.1, 0.0, 100000.0, In::Real(TextOptionsLayout, 22),                                    \
      In::Real(TextOptionsTwinLayout, 27)) /* metres */                                                                \
    O(overwriteCode, uint8_t, Base, 0, 0, 1, In::Check(TextOptionsLayout, 26), In::Check(TextOptionsTwinLayout, 30))

class TextFileCls : public ColumnFileCls {
public:
    TextFileCls();

    // Reads, interprets and filters with the options as they stand.
    bool Read() override;

    LODRAVIX_READER_OPTIONS(LODRAVIX_TEXT_OPTIONS)

    FieldConversion Conversion() const { return MakeFieldConversion(layout, swapXY != 0, unitCode); }

protected:
    void DetectFormat() override;
};

// The one-time format detection from the file's second line (delimiter, decimal mark, N, layout); acts only
// while the first-analysis flag is set, and clears it. Reads from the start of the file.
void DetectTextFileFormat(TextFileCls& reader);
// Whether a field is a plain number: optional blanks and sign, digits with at most one '.' or ',' followed by
// a digit, nothing else.
bool IsNumberField(std::string_view field);
