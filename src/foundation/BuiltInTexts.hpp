#pragma once
// The English error table, built into the module from its resources. Alerts and the reasons they name are worded
// from it when the host cannot give the module its resource module: what a finished command left out is still told.
#include <cstdint>

// The English words of entry `entry` of the error table (UTF-8, with the table's slots); nullptr for an entry it
// does not hold.
const char* BuiltInErrorWords(int32_t entry);
