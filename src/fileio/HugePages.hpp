#pragma once
// Large blocks the readers fill at once (a million points, a grid's heights) are asked for in pages of two megabytes
// before their first write: each page a block takes first costs a fault, and under a hypervisor a fault of a small
// page costs about as much as one of a huge page, some tens of microseconds, so a block of 32 MB in small pages
// faults for a quarter of a second. The system may refuse; then the block stays in small pages, as before.
#include <cstddef>

// Advises the whole huge pages within [data, data + bytes); nothing for a block of less than 4 MB, where the
// rounding leaves little and a small heap would zero two megabytes at each first touch for nothing.
void AdviseHugePages(const void* data, size_t bytes);
