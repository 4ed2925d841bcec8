/*
 * Moves settings fields to or from a placed object's parameters through view_, with writing_
 * choosing the direction for the two-way calls. ok_ is a sticky success flag: after the first
 * failure every later call returns at once, so a caller can run a whole sequence and check once.
 * Integers travel as doubles and are truncated and range-checked when read. Reads go through
 * temporaries, so a failure leaves the field unchanged.
 */
#include "settings/SectionExchange.hpp"

#include "foundation/Tolerances.hpp"

#include <cmath>
#include <limits>

namespace {
// The integer of a parameter value: truncated toward zero; false when the value is no number or the integer
// does not fit the type.
template <typename I>
bool ToInteger(double value, I& out) {
    // For example, 3.7 gives 3 and -2.9 gives -2, while 40000 fails for int16_t and NaN fails for
    // any type.
    if (!std::isfinite(value)) return false;
    const double whole = std::trunc(value);
    if (whole < double(std::numeric_limits<I>::min()) || whole > double(std::numeric_limits<I>::max())) return false;
    out = I(whole);
    return true;
}
}  // namespace

bool SectionExchange::Number(int32_t index, double& value) {
    if (!ok_) return false;
    double number = value;
    ok_ = view_.GetSetDouble(index, number, writing_ ? LPMode_Set : LPMode_Get);
    // Reading an infinite or NaN value counts as a failure and leaves value as it was.
    if (ok_ && !writing_) {
        ok_ = std::isfinite(number);
        if (ok_) value = number;
    }
    return ok_;
}

template <typename I>
bool SectionExchange::Integer(int32_t index, I& value) {
    if (!ok_) return false;
    double number = double(value);
    if (!Number(index, number)) return false;
    if (!writing_) ok_ = ToInteger(number, value);
    return ok_;
}

void SectionExchange::Short(int32_t index, int16_t& field) { Integer(index, field); }

void SectionExchange::Short(int32_t index, uint16_t& field) {
    // The field's 16 bits travel as a signed value: 65535 is written as -1 and read back as 65535.
    auto value = int16_t(field);
    if (Integer(index, value) && !writing_) field = uint16_t(value);
}

void SectionExchange::Short(int32_t index, int32_t& field) {
    auto value = int16_t(field);
    // The value is read back sign-extended, so a stored -1 becomes -1 rather than 65535.
    if (Integer(index, value) && !writing_) field = value;
}

void SectionExchange::Long(int32_t index, int32_t& field) { Integer(index, field); }

void SectionExchange::Real(int32_t index, double& field) { Number(index, field); }

void SectionExchange::Text(int32_t index, QV_String& field) {
    if (!ok_) return;
    // Through a temporary: a failed read leaves the field as it was.
    QV_String text = field.HasBuffer() ? field : QV_String("");
    ok_ = view_.GetSetString(index, text, writing_ ? LPMode_Set : LPMode_Get);
    if (ok_ && !writing_) field.Swap(text);
}

bool SectionExchange::PutShort(int32_t index, int16_t value) {
    if (!ok_) return false;
    double number = value;
    ok_ = view_.GetSetDouble(index, number, LPMode_Set);
    return ok_;
}

bool SectionExchange::GetShort(int32_t index, int16_t& value) {
    if (!ok_) return false;
    double number = 0.0;
    ok_ = view_.GetSetDouble(index, number, LPMode_Get) && ToInteger(number, value);
    return ok_;
}

bool SectionExchange::PutReal(int32_t index, double value) {
    if (!ok_) return false;
    ok_ = view_.GetSetDouble(index, value, LPMode_Set);
    return ok_;
}

bool SectionExchange::GetReal(int32_t index, double& value) {
    if (!ok_) return false;
    double number = 0.0;
    ok_ = view_.GetSetDouble(index, number, LPMode_Get) && std::isfinite(number);
    if (ok_) value = number;
    return ok_;
}

void SectionExchange::HeightSplit(int32_t levelIndex, int32_t negativeIndex, double& field) {
    if (writing_) {
        // A value at or below -Tolerance::Coordinate goes wholly to the negative parameter. For
        // example, -2.5 writes level 0 and negative -2.5, while 1.2 writes level 1.2 and negative
        // 0.
        const bool below = field <= -Tolerance::Coordinate;
        PutReal(levelIndex, below ? 0.0 : field);
        PutReal(negativeIndex, below ? field : 0.0);
        return;
    }
    double level = 0.0;
    double negative = 0.0;
    // Reading sums the two parameters, so level 0 and negative -2.5 give -2.5. The field changes
    // only when both reads succeed.
    if (GetReal(levelIndex, level) && GetReal(negativeIndex, negative)) field = level + negative;
}

void SectionExchange::RequireNumber(int32_t index) {
    double ignored = 0.0;
    // Only a read checks the parameter. It clears ok_ when the value cannot be read or is not
    // finite, and the value itself is dropped.
    if (!writing_) GetReal(index, ignored);
}
