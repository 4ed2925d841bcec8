// The DXF import on the files survey packages deliver, at 10^5 and 10^6 records, beside GDAL's DXF driver reading
// every feature of the same file in the same run:
//   points     spot heights, one POINT each;
//   breaklines 3D polylines (POLYLINE flag 8) of 100 vertices along the rows of the survey, one VERTEX each;
//   tin        a TIN as polyface meshes (POLYLINE flag 64) of at most 100 x 100 vertices, as packages tile a large
//              one, its faces' edges break lines; a record is a vertex or a face.
// The heights are the real grid's (tests/data/asc/elev_window.asc, 600 m cells, every cell with data) at each place,
// by bilinear interpolation, over its 30 x 30 km. "read" is the reader alone as the import runs it once its dialogs
// are answered (every layer with points and constraints: the layer pass, the entity pass with its stores); "import"
// is the whole DXF import in the stand-in host, run in-process: the file chosen, the layers ticked, the results
// confirmed, the hotspots and lines placed in their undo step (taken back after each round, untimed). GDAL's read
// opens the file and reads every feature's geometry. Every read runs on the heap of the host program (huge pages,
// freed memory kept for the next use), as in standin-host. The closing table gives the milliseconds, the ratio to GDAL
// and the peak memory each adds.
#include "HostHeap.hpp"
#include "OgrPointCount.hpp"
#include "PeakMemory.hpp"
#include "StandinHost.hpp"
#include "TimesBySize.hpp"
#include "dialogs/settings/DxfImportDialog.hpp"
#include "fileio/DXFFileCls.hpp"
#include "foundation/ACAPI.hpp"
#include "settings/Settings.hpp"
#include "shell/commands/ImportCommands.hpp"

#include "DGDriver.hpp"

#include <gdal.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t Sizes[] = {100000, 1000000};
enum Shape { Points, Breaklines, Tin, ShapeCount };
const char* const ShapeNames[] = {"points", "breaklines", "tin"};

// ---- the real heights -------------------------------------------------------------------------------------------

struct Grid {
    int columns = 0, rows = 0;
    double x0 = 0, y0 = 0, cell = 0;
    std::vector<double> z;  // row 0 at the top
    bool Read(const std::string& path) {
        std::ifstream in(path);
        std::string key;
        double nodata = 0;
        in >> key >> columns >> key >> rows >> key >> x0 >> key >> y0 >> key >> cell >> key >> nodata;
        z.resize(size_t(columns) * size_t(rows));
        for (double& v : z) in >> v;
        return bool(in) && columns > 1 && rows > 1;
    }
    double Width() const { return cell * (columns - 1); }
    double Height() const { return cell * (rows - 1); }
    // Bilinear between the cell centres, (x, y) from the south-west centre.
    double At(double x, double y) const {
        const double u = std::clamp(x / cell, 0.0, columns - 1.000001), v = std::clamp(y / cell, 0.0, rows - 1.000001);
        const int c = int(u), r = int(v);
        const double fu = u - c, fv = v - r;
        auto h = [&](int cc, int rr) { return z[size_t(rows - 1 - rr) * size_t(columns) + size_t(cc)]; };
        return (h(c, r) * (1 - fu) + h(c + 1, r) * fu) * (1 - fv) +
            (h(c, r + 1) * (1 - fu) + h(c + 1, r + 1) * fu) * fv;
    }
};

const Grid& Heights() {
    static Grid grid;
    if (grid.z.empty() && !grid.Read(LODRAVIX_TEST_DATA_DIR "/asc/elev_window.asc")) grid.z.clear();
    return grid;
}

// ---- the files --------------------------------------------------------------------------------------------------

std::string& Folder() {
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/lodravix-dxf-survey-XXXXXX";
        if (mkdtemp(tmpl) != nullptr) dir = tmpl;
    }
    return dir;
}

struct Writer {
    std::FILE* out;
    const Grid& g;
    void Vertex(const char* layer, double x, double y, int flags) {
        std::fprintf(out, "  0\nVERTEX\n  8\n%s\n 10\n%.4f\n 20\n%.4f\n 30\n%.3f\n 70\n%d\n", layer, g.x0 + x, g.y0 + y,
                     g.At(x, y), flags);
    }
    void Points(int64_t n) {
        const int64_t side = int64_t(std::ceil(std::sqrt(double(n))));
        const double step = g.Width() / double(side);
        for (int64_t i = 0; i < n; ++i) {
            // A surveyor's shots are not on a lattice: each moved a little, the same way every run.
            const double x = (double(i % side) + 0.25 + 0.5 * std::fmod(double(i) * 0.618034, 1.0)) * step;
            const double y = (double(i / side) + 0.25 + 0.5 * std::fmod(double(i) * 0.414214, 1.0)) * step;
            std::fprintf(out, "  0\nPOINT\n  8\nSpot heights\n 10\n%.4f\n 20\n%.4f\n 30\n%.3f\n", g.x0 + x, g.y0 + y,
                         g.At(x, y));
        }
    }
    void Breaklines(int64_t n) {
        constexpr int64_t Length = 100;
        const int64_t lines = std::max<int64_t>(1, n / Length);
        const int64_t perRow = int64_t(std::ceil(std::sqrt(double(lines))));
        const double along = g.Width() / double(perRow * Length), across = g.Height() / double(perRow);
        for (int64_t l = 0; l < lines; ++l) {
            std::fputs("  0\nPOLYLINE\n  8\nBreaklines\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n8\n", out);
            const double y0 = (double(l / perRow) + 0.5) * across;
            for (int64_t k = 0; k < Length; ++k) {
                const double x = (double((l % perRow) * Length + k) + 0.5) * along;
                Vertex("Breaklines", x, y0 + 0.2 * across * std::sin(x / 700.0), 32);
            }
            std::fputs("  0\nSEQEND\n  8\nBreaklines\n", out);
        }
    }
    // Meshes of at most 100 x 100 vertices sharing their borders, over s x s vertices in all.
    void Tin(int64_t n) {
        const int64_t s = std::max<int64_t>(2, int64_t(std::sqrt(double(n) / 3.0)));
        const double step = std::min(g.Width(), g.Height()) / double(s - 1);
        constexpr int64_t Tile = 99;
        for (int64_t r0 = 0; r0 + 1 < s; r0 += Tile)
            for (int64_t c0 = 0; c0 + 1 < s; c0 += Tile) {
                const int64_t rows = std::min(Tile, s - 1 - r0) + 1, columns = std::min(Tile, s - 1 - c0) + 1;
                std::fprintf(
                    out,
                    "  0\nPOLYLINE\n  8\nTIN\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n64\n 71\n%lld\n 72\n%lld\n",
                    static_cast<long long>(rows * columns), static_cast<long long>(2 * (rows - 1) * (columns - 1)));
                for (int64_t r = 0; r < rows; ++r)
                    for (int64_t c = 0; c < columns; ++c)
                        Vertex("TIN", double(c0 + c) * step, double(r0 + r) * step, 192);
                for (int64_t r = 0; r + 1 < rows; ++r)
                    for (int64_t c = 0; c + 1 < columns; ++c) {
                        const long long a = r * columns + c + 1, b = a + 1, d = a + columns, e = d + 1;
                        std::fprintf(out,
                                     "  0\nVERTEX\n  8\nTIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n128\n 71\n%lld\n "
                                     "72\n%lld\n 73\n%lld\n",
                                     a, b, e);
                        std::fprintf(out,
                                     "  0\nVERTEX\n  8\nTIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n128\n 71\n%lld\n "
                                     "72\n%lld\n 73\n%lld\n",
                                     a, e, d);
                    }
                std::fputs("  0\nSEQEND\n  8\nTIN\n", out);
            }
    }
};

std::string FileOf(int shape, int64_t n) {
    static std::map<std::pair<int, int64_t>, std::string> made;
    const auto key = std::make_pair(shape, n);
    if (made.count(key) != 0) return made[key];
    if (Folder().empty() || Heights().z.empty()) return made[key] = std::string();
    const std::string path = Folder() + "/" + ShapeNames[shape] + "_" + std::to_string(n) + ".dxf";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return made[key] = std::string();
    std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n",
               out);
    Writer w{out, Heights()};
    if (shape == Points) w.Points(n);
    if (shape == Breaklines) w.Breaklines(n);
    if (shape == Tin) w.Tin(n);
    std::fputs("  0\nENDSEC\n  0\nEOF\n", out);
    std::fclose(out);
    return made[key] = path;
}

// ---- the reads --------------------------------------------------------------------------------------------------

// The reader as the import runs it, every layer with points and constraints; what it keeps.
size_t ReadOurs(const std::string& path) {
    DXFFileCls reader;
    reader.path = QV_String(path.c_str(), Encoding_UTF8);
    bool cancelled = false;
    if (!reader.ScanLayers(cancelled)) return 0;
    for (DXFFileLayer& layer : reader.layers) layer.import = 1, layer.constraint = 1;
    if (!reader.ReadChosen(cancelled)) return 0;
    return reader.pointEntities.size() + reader.vertices.size() + reader.constraints.size();
}

struct Host {
    std::ostringstream log;
    std::unique_ptr<StandinHost> host;
};
std::unique_ptr<Host> current;

StandinHost* TheHost() {
    if (current) return current->host.get();
    auto h = std::make_unique<Host>();
    HostSettings settings;
    settings.moduleDir = LODRAVIX_BIN_DIR;
    settings.userFolder = (std::filesystem::temp_directory_path() / "lodravix_dxf_survey_bench").string();
    std::filesystem::create_directories(settings.userFolder);
    h->host = std::make_unique<StandinHost>(settings, &h->log);
    h->host->UseInProcess({GetExportedFuncAddrs, SetImportedFuncAddrs});
    if (!h->host->Load()) return nullptr;
    current = std::move(h);
    return current->host.get();
}

size_t ElementCount(API_ElemTypeID type) {
    GS::Array<API_Guid> guids;
    ACAPI_Element_GetElemList(type, &guids);
    return guids.GetSize();
}

// The whole import, as the palette's button runs it: the file, every layer's points and constraints (the two column
// heads), the results confirmed; what it placed.
size_t ImportOurs(const std::string& path) {
    if (TheHost() == nullptr) return 0;
    DGDriver::ClearQueueAndLog();
    DGDriver::QueueFileAnswer({path});
    DGDriver::QueueClick(DxfImportDialogId, 4);
    DGDriver::QueueClick(DxfImportDialogId, 6);
    ImportDXFFile(GlobalSettings);
    current->log.str(std::string());
    return ElementCount(API_HotspotID) + ElementCount(API_LineID);
}

template <int Kind>
void Run(benchmark::State& state, int shape) {
    GDALAllRegister();
    const std::string path = FileOf(shape, state.range(0));
    if (path.empty()) return state.SkipWithError("cannot write the DXF");
    size_t got = 0;
    for (auto _ : state) {
        if (Kind == 0) got = ReadOurs(path);
        if (Kind == 1) got = OgrPointCount(path);
        if (Kind == 2) {
            got = ImportOurs(path);
            state.PauseTiming();
            // The import's undo step taken back for the next round.
            if (got == 0 || !TheHost()->Database().Undo()) state.SkipWithError("the import placed nothing");
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(got);
    }
    state.counters["kept"] = double(got);
}

#define SHAPE_BENCHMARKS(Name, shape)                                                                                  \
    void BM_Dxf##Name##Read(benchmark::State& s) { Run<0>(s, shape); }                                                 \
    void BM_Gdal##Name(benchmark::State& s) { Run<1>(s, shape); }                                                      \
    void BM_Dxf##Name##Import(benchmark::State& s) { Run<2>(s, shape); }                                               \
    BENCHMARK(BM_Dxf##Name##Read)->Apply(Args);                                                                        \
    BENCHMARK(BM_Gdal##Name)->Apply(Args);                                                                             \
    BENCHMARK(BM_Dxf##Name##Import)->Apply(Args);

void Args(benchmark::internal::Benchmark* b) {
    for (int64_t n : Sizes) b->Arg(n);
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

SHAPE_BENCHMARKS(Points, Points)
SHAPE_BENCHMARKS(Breaklines, Breaklines)
SHAPE_BENCHMARKS(Tin, Tin)

// Per size and shape: each read's milliseconds beside GDAL's, the ratio, and the peak memory each adds on that file
// (one run in a child process).
class Reporter : public TimesBySize {
public:
    // With --benchmark_repetitions, the fastest run of each: the one the machine's other work slowed least. The
    // repetitions come in one call, each taken on its own.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto before = seconds_;
            TimesBySize::ReportRuns({run});
            for (auto& [size, byName] : seconds_) {
                const auto earlier = before.find(size);
                if (earlier == before.end()) continue;
                for (auto& [name, seconds] : byName) {
                    const auto was = earlier->second.find(name);
                    if (was != earlier->second.end()) seconds = std::min(seconds, was->second);
                }
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%9s %12s %9s %16s %8s %10s %14s\n", "records", "shape", "run", "ms (GDAL ms)", "ratio",
                    "peak MiB", "GDAL peak MiB");
        const char* const names[] = {"Points", "Breaklines", "Tin"};
        for (auto& [size, seconds] : seconds_)
            for (int shape = 0; shape < ShapeCount; ++shape) {
                const std::string name = names[shape], path = FileOf(shape, size), gdal = "BM_Gdal" + name;
                if (!seconds.count(gdal)) continue;
                const double peer = seconds[gdal] * 1e3;
                const double peerPeak = PeakMiB([&] { return OgrPointCount(path); });
                for (const char* run : {"Read", "Import"}) {
                    const std::string ours = "BM_Dxf" + name + run;
                    if (!seconds.count(ours)) continue;
                    const double a = seconds[ours] * 1e3;
                    const double peak = PeakMiB([&] { return run[0] == 'R' ? ReadOurs(path) : ImportOurs(path); });
                    std::printf("%9lld %12s %9s %7.1f (%6.1f) %8.2f %10.1f %14.1f\n", static_cast<long long>(size),
                                ShapeNames[shape], run, a, peer, peer > 0 ? a / peer : 0.0, peak, peerPeak);
                }
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The heap of the host program the import runs in (standin-host makes it so before its first host), for every
    // read alike, ours and GDAL's.
    MakeHeapRoomInHugePages();
    return RunBenchmarks<Reporter>(argc, argv, [] {
        if (current) current->host->Release();
        current.reset();
        std::error_code ec;
        if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
    });
}
