// The host's heap grows into room advised for huge pages and keeps it: blocks taken and freed in any order, even
// all of them, never give that room back to the system (a trimmed room would come back in small pages). A heap
// that stays small stays in small pages. A host alone, as the tests make it, keeps what it frees but asks for no huge
// page: the fault sweep's forked runs would copy them whole. What a worker thread frees serves the host's thread.
// Each case judges the whole process's heap, so it runs in a fresh process of its own, whatever ran before it.
#include "HostHeap.hpp"
#include "StandinHost.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace host_heap_test {

// The address ranges of this process's mappings advised for huge pages ("hg" among their flags).
std::vector<std::pair<uintptr_t, uintptr_t>> AdvisedRanges() {
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    std::pair<uintptr_t, uintptr_t> range{0, 0};
    while (std::getline(maps, line)) {
        const size_t dash = line.find('-');
        if (dash != std::string::npos && dash < 17 && line.find(' ') > dash) {
            range = {std::stoull(line.substr(0, dash), nullptr, 16), std::stoull(line.substr(dash + 1), nullptr, 16)};
        } else if (line.rfind("VmFlags:", 0) == 0) {
            std::istringstream flags(line.substr(8));
            std::string flag;
            while (flags >> flag)
                if (flag == "hg") ranges.push_back(range);
        }
    }
    return ranges;
}

uint64_t AdvisedBytes() {
    uint64_t bytes = 0;
    for (const auto& [from, to] : AdvisedRanges()) bytes += to - from;
    return bytes;
}

// 32 MB in blocks of 64 KB to 4 MB, written: past the allocator's own mapping threshold, and touched.
std::vector<void*> TakeBlocks() {
    std::vector<void*> blocks;
    for (size_t taken = 0, i = 0; taken < (size_t(32) << 20); ++i) {
        const size_t size = size_t(64 << 10) << (i % 7);
        blocks.push_back(std::malloc(size));
        std::memset(blocks.back(), 1, size);
        taken += size;
    }
    return blocks;
}

// Runs `body` in a new process of this test program that runs nothing else first; its failures fail the test.
void InAFreshProcess(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-executed, not forked: no heap inherited
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

void KeepsWhatAnyThreadFrees() {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's allocator keeps the heap its own way";
#endif
    const uint64_t advised = AdvisedBytes();
    HostSettings settings;
    settings.moduleDir = TestSupport::BinDir();
    settings.userFolder = TestSupport::UserFolder();
    StandinHost host(settings);
    // Taken and freed by a worker, then taken again by this thread: the heap grows once and keeps the blocks.
    const size_t before = mallinfo2().arena;
    std::thread([] {
        for (void* block : TakeBlocks()) std::free(block);
    }).join();
    const std::vector<void*> again = TakeBlocks();
    const size_t held = mallinfo2().arena;
    for (void* block : again) std::free(block);
    EXPECT_GE(held - before, size_t(32) << 20) << "the blocks were mappings of their own";
    EXPECT_LT(held - before, size_t(48) << 20) << "the worker's freed blocks were kept for it alone";
    EXPECT_GE(mallinfo2().arena, held) << "freed blocks went back to the system";
    EXPECT_EQ(AdvisedBytes(), advised) << "a host alone asked for huge pages";
}

TEST(HostHeapTest, AHostKeepsWhatAnyOfItsThreadsFreesInSmallPages) { InAFreshProcess(KeepsWhatAnyThreadFrees); }

void GrowsIntoHugePageRoom() {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's allocator keeps the heap its own way";
#endif
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this system has no huge pages";
    const bool fresh = AdvisedRanges().empty();  // no host made in this process before
    ASSERT_TRUE(MakeHeapRoomInHugePages());
    ASSERT_TRUE(MakeHeapRoomInHugePages());  // made once
    const uint64_t advised = AdvisedBytes();
    EXPECT_GE(advised, uint64_t(768) << 20);
    constexpr size_t kSmall = size_t(64) << 20;
    if (fresh) {  // the heap's next sixteen megabytes lie outside the advised part
        std::vector<void*> small(4096);
        for (void*& block : small) block = std::malloc(4096);
        const auto ranges = AdvisedRanges();
        for (void* block : small)
            for (const auto& [from, to] : ranges)
                ASSERT_FALSE(uintptr_t(block) >= from && uintptr_t(block) < to)
                    << "a small heap's block is in huge pages";
        for (void* block : small) std::free(block);
    }

    std::mt19937_64 rng(20261213);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::pair<char*, size_t>> blocks;
        size_t taken = 0;
        while (taken < (size_t(192) << 20)) {
            const size_t size = size_t(64) << (rng() % 17);  // 64 bytes to 4 MB
            char* block = static_cast<char*>(std::malloc(size));
            ASSERT_NE(block, nullptr);
            block[0] = block[size - 1] = char(round);
            blocks.emplace_back(block, size);
            taken += size;
        }
        // The blocks lie in the room, but for the heap's small part: the heap grew there, not into mappings of their
        // own.
        uint64_t inRoom = 0;
        const auto ranges = AdvisedRanges();
        for (const auto& [block, size] : blocks)
            for (const auto& [from, to] : ranges)
                if (uintptr_t(block) >= from && uintptr_t(block) + size <= to) inRoom += size;
        EXPECT_GE(inRoom + kSmall, taken / 10 * 9) << "round " << round;
        // Freed in a shuffled order, every other round all of them.
        std::shuffle(blocks.begin(), blocks.end(), rng);
        const size_t keep = round % 2 == 0 ? 0 : blocks.size() / 3;
        for (size_t i = keep; i < blocks.size(); ++i) std::free(blocks[i].first);
        EXPECT_GE(AdvisedBytes(), advised) << "round " << round << ": the room was given back";
        for (size_t i = 0; i < keep; ++i) std::free(blocks[i].first);
    }
    EXPECT_GE(AdvisedBytes(), advised);
}

TEST(HostHeapTest, TheHeapGrowsIntoRoomAdvisedForHugePagesAndKeepsItWhateverIsFreed) {
    InAFreshProcess(GrowsIntoHugePageRoom);
}

}  // namespace host_heap_test
