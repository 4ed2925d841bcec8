#pragma once
// Numbers the log writes (clicked points, coordinates, heights): the shortest text that reads back to the same
// double, in plain decimals from 1e-5 to 1e16, so a reader can type a logged point into a script and hit it exactly.
#include <cstdint>
#include <string>

std::string LogNumber(double value);
// A measured number as its reader wants it: rounded to `decimals` places (a height to the millimetre is 3), then as
// LogNumber. Where rounding cannot change a double (a huge value), the value as it is.
std::string RoundedNumber(double value, int decimals);
// A number whose meaning the writer does not know, without the float's noise ("218", not "218.00000000000003"):
// 12 significant digits, which still tell apart any two numbers a check at 1e-9 of their size calls different.
std::string ShortNumber(double value);
// "(x, y, z)"
std::string LogPoint(double x, double y, double z);
// A count with its noun as a reader says it: "1 feature", "2 features"; `many` where the plural is not `one` + "s"
// ("1 series", "2 series").
std::string Counted(int64_t count, const std::string& one, const std::string& many = "");
