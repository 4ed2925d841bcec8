#pragma once
// What the module keeps in memory between the host's calls, read out as text for the host's tests, which compare
// it after a failed call with where it must stand. Read only: nothing here changes what it reads.
#include <string>
#include <vector>

// One line per value, "<part> <name> <value>", in a fixed order. The parts:
// - "settings": every tool's record, row by row, and the values kept beside the rows;
// - "session": the choices and switches a session keeps (the palettes' records, the language, the offset);
// - "project": what belongs to the open project (the pending model update, the prepared road's mark);
// - "cache": what the module read from the host and reads again when it is missing (library indices, fonts).
std::vector<std::string> ModuleMemoryLines();
