#pragma once
// The module's own memory brought back to where a freshly loaded module starts: the host unloads the module and
// loads it again, and a new project must not meet what the last one left.

#include <string>
#include <vector>

// Everything the module keeps between calls, as the module starts. FreeData's last step.
void ResetModuleMemory();

// What belongs to the project: elements, library indices and the road a section was prepared for. Run as a
// project is made, opened or closed.
void ForgetProjectMemory();

// What the module keeps in memory between commands that a later command reads (the tools' settings, the choices it
// remembers, its flags and palette records), a line per value, "<name> <value>"; values that stand or fall together
// (a read and the flag that it was made) are named "<unit>:<member>". A test compares them after an action as the
// action's outcome promises. Left out: the working state of a command (counts, journals, input feedback, the
// selection check's result, which every command starts at 0, the SOSI build's state), what each command looks up
// anew (library indices, configuration files), what no command reads back (the sorted font cache) and the host's
// font list, read once at the start (a start that could not read it all keeps the fonts it read for the session).
std::vector<std::string> ModuleMemoryLines();
