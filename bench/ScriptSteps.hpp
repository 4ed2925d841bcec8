#pragma once
// A script of the stand-in host run in-process, in a child process of its own (a fresh host and module, the peak
// reset), with a "bench mark" command between its steps: the first mark starts the clock and takes the resident
// memory as the base; each later one notes the seconds since the mark before, the peak memory so far over the
// base, the heap the allocator has handed out and not had back (over the same at the first mark: what is live, apart
// from what the heap keeps freed for reuse), the process's CPU seconds since the mark before (a loaded machine moves
// wall time, not these), how many hotspots and lines the project holds, and a digest of the hotspots' positions and
// heights in creation order (a change of speed must leave it as it is).
#include "PeakMemory.hpp"
#include "HostHeap.hpp"
#include "StandinHost.hpp"
#include "foundation/ACAPI.hpp"
#include "script/ScriptRunner.hpp"

#include <malloc.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

constexpr int kMaxScriptSteps = 8;

struct ScriptSteps {
    std::array<double, kMaxScriptSteps> seconds{};
    std::array<double, kMaxScriptSteps> cpuSeconds{};
    std::array<double, kMaxScriptSteps> peakMiB{};
    std::array<double, kMaxScriptSteps> inUseMiB{};
    std::array<int64_t, kMaxScriptSteps> hotspots{};
    std::array<int64_t, kMaxScriptSteps> lines{};
    std::array<uint64_t, kMaxScriptSteps> hotspotDigest{};
    int marks = 0;
    bool passed = false;
};

namespace script_steps {
inline ScriptSteps* Current = nullptr;
inline double BaseKiB = 0;
inline double BaseInUse = 0;
inline double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}
inline std::chrono::steady_clock::time_point Last;
inline double LastCpu = 0;
inline double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}
// FNV-1a over every hotspot's x, y and height bits, in creation order.
inline uint64_t HotspotDigest(const ElementStore& elements) {
    uint64_t digest = 1469598103934665603ull;
    API_Element e{};
    for (const API_Guid& guid : elements.InCreationOrder()) {
        const auto it = elements.find(guid);
        if (it == elements.end() || it->second.record.TypeID() != API_HotspotID) continue;
        it->second.record.CopyTo(&e);
        for (double v : {e.hotspot.pos.x, e.hotspot.pos.y, e.hotspot.height}) {
            uint64_t bits = 0;
            std::memcpy(&bits, &v, 8);
            digest = (digest ^ bits) * 1099511628211ull;
        }
    }
    return digest;
}

inline const ScriptLanguage& Language() {
    static const ScriptLanguage language = [] {
        ScriptLanguage l = StandardScriptLanguage();
        l.Add("bench mark", false, [](ScriptContext& r, const ScriptArgs&, std::string*) {
            const auto now = std::chrono::steady_clock::now();
            const double cpu = CpuNow();
            // For lining a profile up with the steps: perf record -k CLOCK_MONOTONIC, then perf report --time.
            if (std::getenv("LODRAVIX_BENCH_MARKS") != nullptr)
                std::fprintf(stderr, "bench mark %d at %.6f\n", Current->marks,
                             std::chrono::duration<double>(now.time_since_epoch()).count());
            ScriptSteps& s = *Current;
            if (s.marks == 0) {
                BaseKiB = StatusKiB("VmRSS:");
                BaseInUse = HeapInUse();
            } else if (s.marks <= kMaxScriptSteps) {
                const size_t i = size_t(s.marks - 1);
                s.seconds[i] = std::chrono::duration<double>(now - Last).count();
                s.cpuSeconds[i] = cpu - LastCpu;
                s.peakMiB[i] = (StatusKiB("VmHWM:") - BaseKiB) / 1024.0;
                s.inUseMiB[i] = (HeapInUse() - BaseInUse) / double(1 << 20);
                const std::map<API_ElemTypeID, int64_t> counts = r.Host().Database().Model().elements.CountByType();
                const auto count = [&](API_ElemTypeID t) { return counts.count(t) != 0 ? counts.at(t) : 0; };
                s.hotspots[i] = count(API_HotspotID);
                s.lines[i] = count(API_LineID);
                if (std::getenv("LODRAVIX_BENCH_DIGEST") != nullptr)
                    s.hotspotDigest[i] = HotspotDigest(r.Host().Database().Model().elements);
            }
            ++s.marks;
            Last = std::chrono::steady_clock::now();
            LastCpu = CpuNow();
            return true;
        });
        return l;
    }();
    return language;
}

class Runner : public ScriptRunner {
public:
    Runner(StandinHost& host, std::ostream& out, const std::string& folder) : ScriptRunner(host, out, Language()) {
        scriptFolder_ = folder;
    }
};
}  // namespace script_steps

// Runs the script in a child process with its data files in `folder`; its log goes to `logName` there as it runs
// (not into memory, where a 10^6-point import's event lines would count as the road's own), kept when it fails;
// `steps` marks after the first are expected.
inline ScriptSteps RunScriptSteps(const std::string& script, const std::string& folder, int steps,
                                  const std::string& logName) {
    return InChildProcess<ScriptSteps>([&](ScriptSteps* out) {
        script_steps::Current = out;
        HostSettings settings;
        settings.moduleDir = LODRAVIX_BIN_DIR;
        settings.moduleFile = std::string(LODRAVIX_BIN_DIR) + "/liblodravix.so";
        settings.userFolder = folder + "/user";
        settings.embeddedLibrary = true;
        std::filesystem::create_directories(settings.userFolder);
        const std::string logPath = folder + "/" + logName;
        std::ofstream log(logPath);
        MakeHeapRoomInHugePages();  // as standin-host does
        StandinHost host(settings, &log);
        host.UseInProcess({GetExportedFuncAddrs, SetImportedFuncAddrs});
        script_steps::Runner runner(host, log, folder);
        out->passed = runner.RunText(script, logName) && out->marks == steps + 1;
        log.close();
        // LODRAVIX_BENCH_KEEP_LOG keeps it anyway: the answers at size, to hold a change's against the last.
        if (out->passed && std::getenv("LODRAVIX_BENCH_KEEP_LOG") == nullptr) std::filesystem::remove(logPath);
    });
}
