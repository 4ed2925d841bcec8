// A grid import holds its cells in memory once, not again for each step that reorders them: read, placed as points
// and filtered, a grid takes under 40 bytes a cell at its peak, whether its cells merge (a metre apart at a metre's
// filter distance) or lie apart, and the heap kept as the host keeps it (freed blocks never given back).
#include "ReaderFixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace grid_memory_test {

// A line "<key>: <n> kB" of /proc/self/status, in bytes.
double StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    const size_t n = std::strlen(key);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, n, key) == 0) return std::atof(line.c_str() + n + 1) * 1024.0;
    return -1;
}

class GridMemoryTest : public ReaderTest {
protected:
    // `side` x `side` cells of `cell` metres at 612000/7412000, heights drawn from a seed, written a row at a time
    // (no text of the whole file in the heap that the read could reuse).
    std::string MakeGrid(const std::string& name, int side, double cell) {
        const std::string path = UserFile(name);
        std::ofstream out(path, std::ios::binary);
        out << "ncols " << side << "\nnrows " << side << "\nxllcorner 612000\nyllcorner 7412000\ncellsize " << cell
            << "\nNODATA_value -9999\n";
        std::mt19937 rng(31);
        std::string row;
        for (int r = 0; r < side; ++r) {
            row.clear();
            for (int c = 0; c < side; ++c) row += std::to_string(200 + int(rng() % 50000) / 100.0).substr(0, 6) + " ";
            out << row << '\n';
        }
        return path;
    }
    // The bytes a cell the read adds to the process at its peak, in a fresh process of its own.
    void ExpectPeakUnder(double bytesPerCell, int side, double cell) {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "a sanitizer's allocator keeps the heap its own way";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-executed, not forked: no heap inherited
        EXPECT_EXIT(
            {
                const std::string path = MakeGrid("grid.asc", side, cell);
                ASCFile::ASCFileCls reader;
                // The peak from here on: what the read adds.
                std::ofstream("/proc/self/clear_refs") << "5";
                const double before = StatusBytes("VmRSS:");
                Run(reader, path, [](ASCFile::ASCFileCls& r) { r.tolerance = 1.0; });
                const double perCell = (StatusBytes("VmHWM:") - before) / (double(side) * side);
                EXPECT_EQ(reader.pointsRead, uint32_t(side) * uint32_t(side));
                EXPECT_GT(reader.pointsKept, 0u);
                EXPECT_LT(perCell, bytesPerCell);
                std::exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(GridMemoryTest, CellsThatMergeTakeUnderFortyBytesEach) { ExpectPeakUnder(40, 1200, 1.0); }

TEST_F(GridMemoryTest, CellsApartTakeUnderFortyBytesEach) { ExpectPeakUnder(40, 1200, 25.0); }

}  // namespace grid_memory_test
