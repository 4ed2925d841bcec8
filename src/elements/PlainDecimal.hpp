#pragma once
// A number field's text in the form it is almost always written in, read without the general reader's detour.
#include <string_view>

// The value of `text` when it is a plain decimal ('-' first for a negative, digits, then '.' and digits, nothing
// else) whose digits, at most 19, make an integer of at most 2^53: the integer and the power of ten are then exact
// doubles and one division rounds the value correctly, as the general reader does. False for any other text, which
// the caller reads the general way.
bool ReadPlainDecimal(std::string_view text, double* value);
