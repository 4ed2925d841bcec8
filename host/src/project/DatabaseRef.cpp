#include "project/DatabaseRef.hpp"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {
// The GUIDs met, in blocks that never move once made (a number is read without a lock): number n is entry n - 1.
constexpr uint32_t kBlock = 256;
constexpr uint32_t kBlocks = 4096;
struct Known {
    std::mutex adding;
    std::atomic<uint32_t> count{0};
    std::array<std::atomic<API_Guid*>, kBlocks> blocks{};
};

Known& Databases() {
    static Known* const known = new Known;  // kept to the process's end: elements may outlive any owner
    return *known;
}

bool IsNull(const API_Guid& g) { return g == API_Guid(); }
}  // namespace

API_Guid DatabaseRef::GuidOf(uint32_t number) {
    if (number == 0) return API_Guid();
    const Known& known = Databases();
    const uint32_t at = number - 1;
    return known.blocks[at / kBlock].load(std::memory_order_acquire)[at % kBlock];
}

uint32_t DatabaseRef::NumberOf(const API_Guid& id) {
    if (IsNull(id)) return 0;
    Known& known = Databases();
    // The database asked for last is nearly always asked for again (every element made in it).
    static thread_local uint32_t last = 0;
    if (last != 0 && GuidOf(last) == id) return last;
    std::lock_guard<std::mutex> lock(known.adding);
    const uint32_t count = known.count.load(std::memory_order_relaxed);
    for (uint32_t n = 1; n <= count; ++n)
        if (GuidOf(n) == id) return last = n;
    if (count == kBlock * kBlocks) std::abort();  // more than a million databases in one process
    API_Guid* block = known.blocks[count / kBlock].load(std::memory_order_relaxed);
    if (block == nullptr) {
        block = new API_Guid[kBlock];
        known.blocks[count / kBlock].store(block, std::memory_order_release);
    }
    block[count % kBlock] = id;
    known.count.store(count + 1, std::memory_order_release);
    return last = count + 1;
}
