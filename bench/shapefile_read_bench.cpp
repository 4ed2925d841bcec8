// The shapefile import on the two shapes of file surveyors deliver, beside GDAL reading the same files in the same
// run: spot heights (PointZ, with an "id" and an "elev" field, N 10.2) on a 2 m lattice in UTM with heights of
// creased ground, and contour lines (PolyLineZ, fields ID N 8.0 and elev N 24.15): the real contours of the tests
// (tests/data/shp/contours.shp, GDAL's gdal_contour) cut into pieces of at most eight vertices, as survey packages
// export them, copied side by side (each copy moved east) until the file holds the size's records. Each file is
// written by GDAL at 10^5 and 10^6 records.
//
// Ours is timed through the stand-in host in-process, as the palette runs it: "the reader alone" is the import
// cancelled at its results (the table and the shapes read, converted and checked, the results prepared), "the whole
// import" the same taken with OK (node distance 0: every point, and for contours every segment, becomes terrain
// input). GDAL opens the file and reads every feature's vertices and every field. Every run is in a child process of
// its own; the table at the end gives the median of the repetitions (--benchmark_repetitions), the ratios to GDAL
// and the peak memory. The whole import of 10^6 contour records (7 million points) runs with --shapefile_full.
// Times are CPU seconds of the process (wall time on a shared machine measures the neighbours); with
// LODRAVIX_BENCH_DIGEST set, each whole import prints a digest of the points it placed.
#include "OgrShapefileRead.hpp"
#include "PeakMemory.hpp"
#include "ScriptSteps.hpp"
#include "TimesBySize.hpp"

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

enum Kind : int { Spots = 0, Contours = 1 };
const char* const KindNames[2] = {"spots", "contours"};

std::string Folder() {
    const std::string folder = (std::filesystem::temp_directory_path() / "lodravix_shapefile_read_bench").string();
    std::filesystem::create_directories(folder);
    return folder;
}

OGRSpatialReferenceH Utm32() {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 32632);
    return srs;
}

// A lattice of `records` spot heights, 2 m apart, on ground creased by two valleys.
bool WriteSpots(const std::string& path, int64_t records) {
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) return false;
    OGRSpatialReferenceH srs = Utm32();
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "spots", srs, wkbPoint25D, nullptr);
    OSRDestroySpatialReference(srs);
    OGRFieldDefnH id = OGR_Fld_Create("id", OFTInteger);
    OGR_Fld_SetWidth(id, 10);
    OGR_L_CreateField(layer, id, TRUE);
    OGR_Fld_Destroy(id);
    OGRFieldDefnH elev = OGR_Fld_Create("elev", OFTReal);
    OGR_Fld_SetWidth(elev, 10);
    OGR_Fld_SetPrecision(elev, 2);
    OGR_L_CreateField(layer, elev, TRUE);
    OGR_Fld_Destroy(elev);
    const int64_t side = int64_t(std::ceil(std::sqrt(double(records))));
    bool ok = true;
    for (int64_t i = 0; i < records && ok; ++i) {
        const double x = 512000.0 + 2.0 * double(i % side), y = 6647000.0 + 2.0 * double(i / side);
        const double z = 240.0 + 18.0 * std::sin((x - 512000.0) / 90.0) - 0.004 * std::fabs(y - 6647400.0) +
            6.0 * std::cos((x + y) / 37.0);
        const double rounded = std::round(z * 100.0) / 100.0;
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldInteger(f, 0, int(i + 1));
        OGR_F_SetFieldDouble(f, 1, rounded);
        OGRGeometryH p = OGR_G_CreateGeometry(wkbPoint25D);
        OGR_G_SetPoint(p, 0, x, y, rounded);
        OGR_F_SetGeometryDirectly(f, p);
        ok = OGR_L_CreateFeature(layer, f) == OGRERR_NONE;
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    return ok;
}

// The real contours cut into pieces of at most eight vertices, copies moved east until `records` pieces.
bool WriteContours(const std::string& path, int64_t records) {
    GDALDatasetH src =
        GDALOpenEx(LODRAVIX_TEST_DATA_DIR "/shp/contours.shp", GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    if (src == nullptr) return false;
    OGRLayerH in = GDALDatasetGetLayer(src, 0);
    OGREnvelope box;
    OGR_L_GetExtent(in, &box, TRUE);
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) return GDALClose(src), false;
    OGRLayerH out = GDALDatasetCreateLayer(ds, "contours", OGR_L_GetSpatialRef(in), wkbLineString25D, nullptr);
    OGRFeatureDefnH def = OGR_L_GetLayerDefn(in);
    for (int i = 0; i < OGR_FD_GetFieldCount(def); ++i) OGR_L_CreateField(out, OGR_FD_GetFieldDefn(def, i), TRUE);
    int64_t made = 0;
    bool ok = true;
    for (int copy = 0; made < records && ok; ++copy) {
        const double dx = copy * (box.MaxX - box.MinX + 1000.0);
        OGR_L_ResetReading(in);
        for (OGRFeatureH f; ok && made < records && (f = OGR_L_GetNextFeature(in)) != nullptr; OGR_F_Destroy(f)) {
            OGRGeometryH g = OGR_F_GetGeometryRef(f);
            const int n = OGR_G_GetPointCount(g);
            // Pieces share their end vertices, as the lines they cut.
            for (int start = 0; start + 1 < n && made < records && ok; start += 7) {
                OGRFeatureH piece = OGR_F_Create(OGR_L_GetLayerDefn(out));
                OGR_F_SetFrom(piece, f, TRUE);
                OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString25D);
                for (int k = start; k < std::min(n, start + 8); ++k)
                    OGR_G_AddPoint(line, OGR_G_GetX(g, k) + dx, OGR_G_GetY(g, k), OGR_G_GetZ(g, k));
                OGR_F_SetGeometryDirectly(piece, line);
                OGR_F_SetFieldInteger(piece, 0, int(made + 1));
                ok = OGR_L_CreateFeature(out, piece) == OGRERR_NONE;
                OGR_F_Destroy(piece);
                ++made;
            }
        }
    }
    GDALClose(ds);
    GDALClose(src);
    return ok;
}

// The file of `kind` at `records`, made once and kept for later runs; "" when GDAL cannot write it.
std::string FileOf(Kind kind, int64_t records) {
    const std::string path = Folder() + "/" + KindNames[kind] + "_" + std::to_string(records) + ".shp";
    if (std::filesystem::exists(path)) return path;
    const bool ok = kind == Spots ? WriteSpots(path, records) : WriteContours(path, records);
    return ok ? path : "";
}

// The palette's shapefile import of `shp` as terrain input, timed between the marks: cancelled at its results, or
// taken with OK, every point and segment kept.
std::string Script(const std::string& shp, Kind kind, bool whole) {
    std::string s = "library load \"@module/library\"\nload\nexpect loaded\nmenu 32501 1\ndialog 32400 click 2\n"
                    "dialog 32530 click 4\nfile-dialog " +
        shp + "\n";
    if (whole)
        s += std::string("dialog 32572 set 7 0\n") + (kind == Contours ? "dialog 32572 set 8 1\n" : "") +
            "dialog 32572 click 1\n";
    else
        s += "dialog 32572 click 2\n";
    return s + "bench mark\ndialog 32401 click 3\nbench mark\nexpect alerts 0\nrelease\nexpect unloaded\n";
}

struct Figures {
    double seconds = 0, peakMiB = 0;
    int64_t points = 0;
    uint64_t digest = 0;
};
// By "spots_reader", "contours_gdal" ..., then records: every repetition's figures.
std::map<std::string, std::map<int64_t, std::vector<Figures>>> figures;
std::string Label(Kind kind, const char* what) { return std::string(KindNames[kind]) + "_" + what; }

void Ours(benchmark::State& state, Kind kind, bool whole) {
    const std::string shp = FileOf(kind, state.range(0));
    if (shp.empty()) return state.SkipWithError("the shapefile cannot be made");
    for (auto _ : state) {
        const ScriptSteps s = RunScriptSteps(Script(shp, kind, whole), Folder(), 1, "import.log");
        if (!s.passed) return state.SkipWithError("the import failed (its log: import.log in the temporary folder)");
        figures[Label(kind, whole ? "import" : "reader")][state.range(0)].push_back(
            {s.cpuSeconds[0], s.peakMiB[0], s.hotspots[0], s.hotspotDigest[0]});
        if (whole && std::getenv("LODRAVIX_BENCH_DIGEST") != nullptr)
            std::printf("digest %s %lld: %lld points, %016llx\n", KindNames[kind],
                        static_cast<long long>(state.range(0)), static_cast<long long>(s.hotspots[0]),
                        static_cast<unsigned long long>(s.hotspotDigest[0]));
        state.SetIterationTime(s.cpuSeconds[0]);
    }
}

// GDAL reads every feature's vertices and every field, in a child process of its own.
void Gdal(benchmark::State& state, Kind kind) {
    const std::string shp = FileOf(kind, state.range(0));
    if (shp.empty()) return state.SkipWithError("the shapefile cannot be made");
    for (auto _ : state) {
        const Figures f = InChildProcess<Figures>([&](Figures* out) {
            const double base = StatusKiB("VmRSS:");
            const double start = script_steps::CpuNow();
            const long long read = OgrReadShapefile(shp);
            if (read < 0) return;
            out->points += read;
            out->seconds = script_steps::CpuNow() - start;
            out->peakMiB = (StatusKiB("VmHWM:") - base) / 1024.0;
        });
        if (f.points <= 0) return state.SkipWithError("GDAL cannot read the shapefile");
        figures[Label(kind, "gdal")][state.range(0)].push_back(f);
        state.SetIterationTime(f.seconds);
    }
}

Figures Median(std::vector<Figures> runs) {
    if (runs.empty()) return {};
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

class Reporter : public TimesBySize {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%9s %8s %10s %10s %10s %8s %8s %9s %9s %9s\n", "shape", "records", "reader s", "import s",
                    "GDAL s", "reader/G", "import/G", "reader MiB", "import MiB", "GDAL MiB");
        for (int kind : {Spots, Contours})
            for (int64_t records : {int64_t(100000), int64_t(1000000)}) {
                const std::string name = KindNames[kind];
                auto of = [&](const char* what) {
                    const auto& byRecords = figures[Label(Kind(kind), what)];
                    return byRecords.count(records) != 0 ? Median(byRecords.at(records)) : Figures();
                };
                const Figures reader = of("reader"), import = of("import"), gdal = of("gdal");
                if (gdal.seconds <= 0) continue;
                std::printf("%9s %8lld %10.3f %10.3f %10.3f %8.2f %8.2f %9.1f %9.1f %9.1f\n", name.c_str(),
                            static_cast<long long>(records), reader.seconds, import.seconds, gdal.seconds,
                            reader.seconds / gdal.seconds, import.seconds / gdal.seconds, reader.peakMiB,
                            import.peakMiB, gdal.peakMiB);
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool full = TakeFlag(argc, argv, "--shapefile_full");
    GDALAllRegister();
    for (int kind : {Spots, Contours}) {
        const std::string name = std::string("BM_") + KindNames[kind];
        const Kind k = Kind(kind);
        auto* reader =
            benchmark::RegisterBenchmark((name + "_reader").c_str(), [k](benchmark::State& s) { Ours(s, k, false); });
        auto* import =
            benchmark::RegisterBenchmark((name + "_import").c_str(), [k](benchmark::State& s) { Ours(s, k, true); });
        auto* gdal = benchmark::RegisterBenchmark((name + "_gdal").c_str(), [k](benchmark::State& s) { Gdal(s, k); });
        for (auto* b : {reader, import, gdal}) {
            b->Arg(100000);
            if (b != import || kind == Spots || full) b->Arg(1000000);
            b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    return RunBenchmarks<Reporter>(argc, argv);
}
