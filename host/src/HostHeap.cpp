#include "HostHeap.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define LODRAVIX_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define LODRAVIX_OWN_ALLOCATOR 1
#endif
#endif

namespace {
// A project of a million points frees and takes back hundreds of megabytes between commands. The allocator's
// defaults give large blocks and the heap's free top back to the system at once, and every page taken again
// costs a fault (a few microseconds each under a hypervisor): the host keeps what it freed for its next use. Blocks
// beyond the largest mapping threshold (a million points' tables and lists) come from the heap too, so that freeing
// one does not unmap pages the next command faults in again.
constexpr size_t kKeptTop = size_t(1) << 30;

// Even kept, every page the heap takes first costs a fault: a million points fault in some 170,000 pages of four
// kilobytes, most of the import's time under a hypervisor. The heap is grown once by nearly the top it
// keeps, and that room is advised for huge pages (two megabytes a fault, where the system allows them); growing
// it costs address space only, since no page of it is touched until used. Beyond it the heap grows in small pages
// as before. Not under a sanitizer, whose allocator is its own. Not in a process that forks runs from its state
// either (the tests' fault sweep): where the system makes a child's first write to a huge page it shares with its
// parent copy all two megabytes, not four kilobytes, every run would copy hundreds of times what it writes.
// The room's first part stays in small pages: a heap that stays small (a small project, an example's script) would
// zero two megabytes at each first touch for nothing, and wait, where the system's memory is fragmented, for it to
// be compacted; a survey's heap grows past that part within its first points.
constexpr size_t kSmallHeap = size_t(64) << 20;

bool RoomInHugePages() {
#if defined(LODRAVIX_OWN_ALLOCATOR)
    return false;
#else
    const size_t top = mallinfo2().keepcost;
    if (top + (64 << 20) >= kKeptTop) return false;
    const size_t size = kKeptTop - top - (32 << 20);  // freed, the top stays below the trim threshold
    void* room = malloc(size);
    if (room == nullptr) return false;
    const uintptr_t huge = uintptr_t(2) << 20;
    const uintptr_t end = uintptr_t(room) + size;
    const uintptr_t from = (uintptr_t(room) + kSmallHeap + huge - 1) & ~(huge - 1);
    const uintptr_t to = end & ~(huge - 1);
    free(room);
    // The room is the heap's own when it ends at the break (not a mapping of its own) and was not given back.
    return end <= uintptr_t(sbrk(0)) && to > from &&
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
#endif
}
}  // namespace

void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, int(kKeptTop));
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_MMAP_MAX, 0);
    // One heap for every thread: what a loop's ranges take on the other cores and free (a raster's cells, a sum's
    // digits) serves the next command on any thread, where a heap of each thread's own kept it for that thread alone
    // (48 MB more at the peak of a million points on eight cores).
    mallopt(M_ARENA_MAX, 1);
}

bool MakeHeapRoomInHugePages() {
    KeepFreedMemory();
    static const bool room = RoomInHugePages();
    return room;
}
