// The grid and point-file imports on survey files as surveyors deliver them, beside GDAL's AAIGrid and XYZ drivers on
// the same files in the same run, at 10^5 and 10^6 records:
// - a grid of 316 x 316 and of 1,000 x 1,000 cells: windows of the shared real grid (tests/data/asc/elev.asc,
//   32-bit integer heights) made finer with GDAL's warper (bilinear, 60 m cells), written by GDAL as ASCII grids;
//   the same windows again with millimetre heights (each cell's integer and a fraction of its own, three decimals),
//   as surveyed terrain models come;
// - a point file of 10^5 and 10^6 lines under a header row "X Y Z": the same grid made finer still (50 m), written
//   by GDAL as "x y z" text, its no-data lines dropped as a survey's point file holds none.
// Three measures, each run in a fresh process of its own (its first pages faulted as an import's are), ours and
// GDAL's in turn, five pairs, medians:
// - the reader alone: the detection and the read as the import runs them after the options dialog's OK, in the heap
//   the stand-in host gives; GDAL opens the file and reads its band whole;
// - the import in the stand-in host, cancelled at its results (the options dialog, the read with its progress
//   window); GDAL as above;
// - the whole import: the points placed as terrain points in one undo step; GDAL reads the band and stores every
//   cell with data as a point feature of its in-memory vector driver.
// The table at the end gives the milliseconds, the ratio to GDAL (the median of the pairs' ratios), the same of the
// process's CPU seconds (a loaded machine moves wall time, not these) and the peak memory each adds.
#include "OgrMemoryPoints.hpp"
#include "RealGrid.hpp"
#include "ScriptSteps.hpp"
#include "TimesBySize.hpp"
#include "fileio/ASCFileCls.hpp"
#include "fileio/TextFileCls.hpp"

#include <gdal.h>
#include <ogr_api.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <time.h>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 5;
const int64_t kSizes[] = {100000, 1000000};

struct Files {
    std::string dir;
    std::map<int64_t, std::string> asc, ascDecimals, xyz;
    std::string why;
};

// A window of `side` x `side` cells of the warped grid, from its middle, as an ASCII grid written by GDAL; with
// `decimals`, each cell with data a fraction of a metre higher (three decimals, by its place).
std::string WriteWindow(GDALDatasetH grid, const std::string& path, int side, bool decimals) {
    const int nx = GDALGetRasterXSize(grid), ny = GDALGetRasterYSize(grid);
    if (nx < side || ny < side) return "";
    const int x0 = (nx - side) / 2, y0 = (ny - side) / 2;
    double gt[6];
    GDALGetGeoTransform(grid, gt);
    std::vector<int32_t> cells(size_t(side) * size_t(side));
    GDALRasterBandH band = GDALGetRasterBand(grid, 1);
    if (GDALRasterIO(band, GF_Read, x0, y0, side, side, cells.data(), side, side, GDT_Int32, 0, 0) != CE_None)
        return "";
    std::vector<double> heights(cells.begin(), cells.end());
    if (decimals)
        for (size_t k = 0; k < heights.size(); ++k)
            if (cells[k] != -32768) heights[k] += double((k * 7919) % 1000) / 1000.0;
    const GDALDataType type = decimals ? GDT_Float64 : GDT_Int32;
    GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", side, side, 1, type, nullptr);
    gt[0] += x0 * gt[1];
    gt[3] += y0 * gt[5];
    GDALSetGeoTransform(mem, gt);
    GDALRasterBandH out = GDALGetRasterBand(mem, 1);
    GDALSetRasterNoDataValue(out, -32768);
    void* data = decimals ? static_cast<void*>(heights.data()) : static_cast<void*>(cells.data());
    if (GDALRasterIO(out, GF_Write, 0, 0, side, side, data, side, side, type, 0, 0) != CE_None) {
        GDALClose(mem);
        return "";
    }
    const char* precision[] = {"DECIMAL_PRECISION=3", nullptr};
    GDALClose(GDALCreateCopy(GDALGetDriverByName("AAIGrid"), path.c_str(), mem, FALSE,
                             decimals ? const_cast<char**>(precision) : nullptr, nullptr, nullptr));
    GDALClose(mem);
    return path;
}

Files MakeFiles() {
    Files f;
    GDALAllRegister();
    char tmpl[] = "/tmp/lodravix-import-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return f.why = "no temporary folder", f;
    f.dir = tmpl;
    const std::string elev = LODRAVIX_TEST_DATA_DIR "/asc/elev.asc";
    GDALDatasetH grid = WarpRealGrid(elev, f.dir, 60.0, "grid60.tif");
    if (grid == nullptr) return f.why = "cannot warp elev.asc", f;
    f.asc[100000] = WriteWindow(grid, f.dir + "/grid316.asc", 316, false);
    f.asc[1000000] = WriteWindow(grid, f.dir + "/grid1000.asc", 1000, false);
    f.ascDecimals[100000] = WriteWindow(grid, f.dir + "/grid316mm.asc", 316, true);
    f.ascDecimals[1000000] = WriteWindow(grid, f.dir + "/grid1000mm.asc", 1000, true);
    GDALClose(grid);
    for (const auto* files : {&f.asc, &f.ascDecimals})
        if (files->at(100000).empty() || files->at(1000000).empty()) return f.why = "cannot write the grids", f;

    GDALDatasetH dense = WarpRealGrid(elev, f.dir, 50.0, "grid50.tif");
    if (dense == nullptr) return f.why = "cannot warp elev.asc", f;
    const std::string all = f.dir + "/all50.xyz";
    GDALClose(GDALCreateCopy(GDALGetDriverByName("XYZ"), all.c_str(), dense, FALSE, nullptr, nullptr, nullptr));
    GDALClose(dense);
    for (int64_t size : kSizes) {
        // A point file holds the points there are: the no-data lines go; a header row names the columns.
        f.xyz[size] = f.dir + "/points" + std::to_string(size) + ".txt";
        std::ifstream in(all);
        std::ofstream out(f.xyz[size], std::ios::binary);
        out << "X Y Z\n";
        int64_t written = 0;
        for (std::string line; written < size && std::getline(in, line);)
            if (line.size() < 7 || line.compare(line.size() - 7, 7, " -32768") != 0) {
                out << line << '\n';
                ++written;
            }
        if (written < size) return f.why = "the warped grid holds too few points", f;
    }
    std::filesystem::remove(all);
    return f;
}

const Files& TheFiles() {
    static const Files files = MakeFiles();
    return files;
}

template <typename Reader>
size_t ReadOurs(const std::string& path) {
    Reader reader;
    reader.path = QV_String(path.c_str(), Encoding_UTF8);
    if (reader.Detect()) reader.Read();
    return reader.points.size();
}

// GDAL opens the file and reads its band: the heights of every cell and which have data.
std::vector<double> GdalBand(const std::string& path, int& nx, int& ny, double* gt, bool& has, double& nodata) {
    GDALDatasetH ds = GDALOpen(path.c_str(), GA_ReadOnly);
    if (ds == nullptr) return {};
    nx = GDALGetRasterXSize(ds);
    ny = GDALGetRasterYSize(ds);
    GDALGetGeoTransform(ds, gt);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    int hasNoData = 0;
    nodata = GDALGetRasterNoDataValue(band, &hasNoData);
    has = hasNoData != 0;
    std::vector<double> z(size_t(nx) * size_t(ny));
    const CPLErr err = GDALRasterIO(band, GF_Read, 0, 0, nx, ny, z.data(), nx, ny, GDT_Float64, 0, 0);
    GDALClose(ds);
    if (err != CE_None) return {};
    return z;
}

size_t ReadGdal(const std::string& path) {
    int nx = 0, ny = 0;
    double gt[6] = {}, nodata = 0;
    bool has = false;
    size_t valid = 0;
    for (double v : GdalBand(path, nx, ny, gt, has, nodata)) valid += !(has && v == nodata);
    return valid;
}

// GDAL's whole import: the band read, every cell with data a point feature at its centre with its height.
size_t PlaceGdal(const std::string& path) {
    int nx = 0, ny = 0;
    double gt[6] = {}, nodata = 0;
    bool has = false;
    const std::vector<double> z = GdalBand(path, nx, ny, gt, has, nodata);
    struct Point {
        double x, y, z;
    };
    std::vector<Point> points;
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c) {
            const double v = z[size_t(r) * size_t(nx) + size_t(c)];
            if (!(has && v == nodata)) points.push_back({gt[0] + (c + 0.5) * gt[1], gt[3] + (r + 0.5) * gt[5], v});
        }
    bool ok = false;
    OGRDataSourceH ds = OgrMemoryPoints(points, ok);
    OGR_DS_Destroy(ds);
    return ok ? points.size() : 0;
}

// One timed run in a fresh process: its seconds, its CPU seconds, its peak memory and what it read.
struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
    double count = 0;
};

Figures InProcess(const std::function<size_t()>& run) {
    return InChildProcess<Figures>([&](Figures* out) {
        MakeHeapRoomInHugePages();  // the heap the stand-in host gives the module
        const double base = StatusKiB("VmRSS:");
        const auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
        };
        const double cpuStart = cpu();
        const auto start = std::chrono::steady_clock::now();
        out->count = double(run());
        out->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out->cpuSeconds = cpu() - cpuStart;
        out->peakMiB = (StatusKiB("VmHWM:") - base) / 1024.0;
    });
}

// The import's script: the file, the options dialog's OK, the results cancelled (the reader in the host) or taken
// (the whole import), with the clock around it.
std::string ImportScript(bool grid, const std::string& path, bool place) {
    std::string script = grid ? "language AUT\n" : "";
    script += "library load \"@module/library\"\nload\nexpect loaded\nmenu 32501 1\ndialog 32400 click 2\n";
    script += "file-dialog " + path + "\n";
    if (!place) script += "dialog 32569 click 2\n";
    script += "bench mark\n";
    script += grid ? "dialog 32575 click 5\n" : "dialog 32401 click 1\n";
    script += "bench mark\n";
    script += place ? "expect undo-steps 1\n" : "expect undo-steps 0\n";
    return script + "release\nexpect unloaded\n";
}

Figures InHost(bool grid, const std::string& path, bool place) {
    const ScriptSteps s = RunScriptSteps(ImportScript(grid, path, place), TheFiles().dir, 1, "import.log");
    Figures f;
    if (!s.passed) return f;
    f.seconds = s.seconds[0];
    f.cpuSeconds = s.cpuSeconds[0];
    f.peakMiB = s.peakMiB[0];
    f.count = double(place ? s.hotspots[0] : 1);
    return f;
}

// The measures: what each pair runs, ours and GDAL's.
enum class Measure { Reader, Cancelled, Whole };
const char* const kMeasureNames[] = {"reader alone", "import, cancelled at results", "whole import"};

struct Pairs {
    std::vector<Figures> ours, gdal;
};
std::map<std::string, std::map<int64_t, Pairs>> results;  // "ASC grid: reader alone" -> size -> runs

// The files: the grids with integer heights, the grids with millimetre heights, the point files.
enum class Kind { Grid, GridDecimals, Points };
const char* const kKindNames[] = {"ASC grid", "ASC grid, mm", "XYZ text"};

void RunPairs(benchmark::State& state, Kind kind, Measure measure) {
    const Files& files = TheFiles();
    if (!files.why.empty()) return state.SkipWithError(files.why.c_str());
    const int64_t size = state.range(0);
    const bool grid = kind != Kind::Points;
    const std::string path = (kind == Kind::Grid               ? files.asc
                                  : kind == Kind::GridDecimals ? files.ascDecimals
                                                               : files.xyz)
                                 .at(size);
    Pairs& pairs = results[std::string(kKindNames[int(kind)]) + ": " + kMeasureNames[int(measure)]][size];
    for (auto _ : state) {
        Figures ours;
        if (measure == Measure::Reader)
            ours = InProcess([&] { return grid ? ReadOurs<ASCFile::ASCFileCls>(path) : ReadOurs<TextFileCls>(path); });
        else
            ours = InHost(grid, path, measure == Measure::Whole);
        const Figures gdal = InProcess([&] { return measure == Measure::Whole ? PlaceGdal(path) : ReadGdal(path); });
        if (ours.count <= 0 || gdal.count <= 0) return state.SkipWithError("a run failed");
        pairs.ours.push_back(ours);
        pairs.gdal.push_back(gdal);
        state.SetIterationTime(ours.seconds);
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

class PairReporter : public TimesBySize {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%8s %-40s %9s %9s %7s %9s %9s %7s %9s %9s\n", "records", "import", "ms", "GDAL ms", "ratio",
                    "CPU ms", "GDAL CPU", "ratio", "peak MiB", "GDAL MiB");
        for (const auto& [what, bySize] : results)
            for (const auto& [size, p] : bySize) {
                std::vector<double> ours, gdal, ratios, cpu, gdalCpu, cpuRatios, peak, gdalPeak;
                for (size_t i = 0; i < p.ours.size(); ++i) {
                    ours.push_back(p.ours[i].seconds * 1e3);
                    gdal.push_back(p.gdal[i].seconds * 1e3);
                    ratios.push_back(p.ours[i].seconds / p.gdal[i].seconds);
                    cpu.push_back(p.ours[i].cpuSeconds * 1e3);
                    gdalCpu.push_back(p.gdal[i].cpuSeconds * 1e3);
                    cpuRatios.push_back(p.ours[i].cpuSeconds / p.gdal[i].cpuSeconds);
                    peak.push_back(p.ours[i].peakMiB);
                    gdalPeak.push_back(p.gdal[i].peakMiB);
                }
                std::printf("%8lld %-40s %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f %9.1f %9.1f\n",
                            static_cast<long long>(size), what.c_str(), Median(ours), Median(gdal), Median(ratios),
                            Median(cpu), Median(gdalCpu), Median(cpuRatios), Median(peak), Median(gdalPeak));
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (const Kind kind : {Kind::Grid, Kind::GridDecimals, Kind::Points})
        for (const Measure measure : {Measure::Reader, Measure::Cancelled, Measure::Whole}) {
            const std::string name = std::string(kind == Kind::Grid               ? "BM_Asc"
                                                     : kind == Kind::GridDecimals ? "BM_AscMm"
                                                                                  : "BM_Xyz") +
                (measure == Measure::Reader          ? "Reader"
                     : measure == Measure::Cancelled ? "Cancelled"
                                                     : "Whole");
            auto* b = benchmark::RegisterBenchmark(
                name.c_str(), [kind, measure](benchmark::State& s) { RunPairs(s, kind, measure); });
            for (int64_t size : kSizes) b->Arg(size);
            b->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    return RunBenchmarks<PairReporter>(argc, argv, [] {
        if (!TheFiles().dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(TheFiles().dir, ec);
        }
    });
}
