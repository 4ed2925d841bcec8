#pragma once
// Numbers the log writes (clicked points, coordinates, heights): the shortest text that reads back to the same
// double, in plain decimals from 1e-5 to 1e16, so a reader can type a logged point into a script and hit it exactly.
#include <cstdint>
#include <string>

std::string LogNumber(double value);
// "(x, y, z)"
std::string LogPoint(double x, double y, double z);
// A count with its noun as a reader says it: "1 feature", "2 features"; `many` where the plural is not `one` + "s"
// ("1 series", "2 series").
std::string Counted(int64_t count, const std::string& one, const std::string& many = "");
