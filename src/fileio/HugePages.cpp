/*
 * Advises Linux to back the whole 2 MB pages inside a large block with huge pages; on other
 * systems it does nothing.
 */
#include "fileio/HugePages.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseHugePages(const void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    if (data == nullptr || bytes < (size_t(4) << 20)) return;
    // Start rounds up, end rounds down: a block of 8 MB at 3 MB gives 4 MB to 10 MB.
    const uintptr_t from = (uintptr_t(data) + huge - 1) & ~(huge - 1);
    const uintptr_t to = (uintptr_t(data) + bytes) & ~(huge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
