#pragma once
// Units of the column readers (ASCII grid, XYZ text): the code the options dialog stores and its factor.
#include <cstdint>

enum ReaderUnitCode : int16_t {
    UnitMeter = 0,          // "meter"
    UnitCentimeter = 1,     // "centimeter"
    UnitMillimeter = 2,     // "millimeter"
    UnitDecimalFeet = 3,    // "decimal feet"
    UnitDecimalInches = 4,  // "decimal inches"
};

// The "Conversion Unit" pop-up's entry of each code from UnitMeter on (a separator stands before the feet). Inline:
// the readers' option rows (inline too) point at it, so every unit must see one array, not a copy of its own.
inline constexpr int16_t UnitEntries[] = {1, 2, 3, 5, 6};

// Metres per file unit; 1.0 for a code outside 0 to 4. Readers multiply x, y and z of every point by it.
double GetUnitFactor(int16_t unitCode);
