// Many earthworks on one terrain: a window of the real grid (tests/data/asc/elev.asc) warped by GDAL to 20 m cells,
// 320 x 320 = 102,400 points kept at its projected coordinates (UTM, about 285,000 / 5,500,000), imported, outlined
// and meshed as a user does; then 10 roads, 2 railways and 3 plateaus placed one after another through the palette
// (two roads 60 m apart, one road across another), each followed by a question to the terrain's 3D model (its height
// on the new earthwork), and at last the volume calculation. Each earthwork's time (its placement, the host building
// its bodies on the ground the earlier ones leave, and the terrain's model with its links) is printed, with the
// peer's: CGAL's own corefinement of the same bodies against the whole terrain's solid (the upward sweep of a cut
// taken away, a fill joined), step after step on the solid the earlier earthworks left. Run in a child process of
// its own (a fresh host and module). --chain_local moves the import to (0, 0), as the examples do.
#include "HostHeap.hpp"
#include "PeakMemory.hpp"
#include "StandinHost.hpp"
#include "TimesBySize.hpp"
#include "assembly/HostProject.hpp"
#include "foundation/ACAPI.hpp"
#include "model3d/EarthworkChain.hpp"
#include "model3d/ExactSolid.hpp"
#include "model3d/ModelStore.hpp"
#include "project/ProjectDatabase.hpp"
#include "script/ScriptRunner.hpp"

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_utils.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kEarthworks = 15;
constexpr double kCell = 20.0;
constexpr double kSide = 6400.0;
// The window's south-west corner, inside the main road's window (examples/data/elev_window.asc).
constexpr double kX0 = 285000.0, kY0 = 5500000.0;

struct Grid {
    int n = 0;
    double xll = 0, yll = 0;  // the south-west cell's corner
    std::vector<double> z;    // row-major, the north row first
    std::string path;
    // Bilinear height at local (x, y) from the window's south-west corner.
    double At(double x, double y) const {
        const double fc = std::clamp(x / kCell - 0.5, 0.0, double(n - 1)),
                     fr = std::clamp(double(n - 1) - (y / kCell - 0.5), 0.0, double(n - 1));
        const int c = std::min(int(fc), n - 2), r = std::min(int(fr), n - 2);
        const double dc = fc - c, dr = fr - r;
        const auto v = [&](int rr, int cc) { return z[size_t(rr) * size_t(n) + size_t(cc)]; };
        return (v(r, c) * (1 - dc) + v(r, c + 1) * dc) * (1 - dr) +
            (v(r + 1, c) * (1 - dc) + v(r + 1, c + 1) * dc) * dr;
    }
};

std::string Folder() {
    const std::string folder = (std::filesystem::temp_directory_path() / "lodravix_earthwork_chain_bench").string();
    std::filesystem::create_directories(folder);
    return folder;
}

// The window warped by GDAL (cubic), written as an ASCII grid with centimetre heights.
Grid MakeGrid() {
    Grid g;
    const std::string src = std::string(LODRAVIX_SOURCE_DIR) + "/tests/data/asc/elev.asc";
    GDALDatasetH in = GDALOpen(src.c_str(), GA_ReadOnly);
    if (in == nullptr) return g;
    std::vector<std::string> args = {"-of",
                                     "MEM",
                                     "-te",
                                     std::to_string(kX0),
                                     std::to_string(kY0),
                                     std::to_string(kX0 + kSide),
                                     std::to_string(kY0 + kSide),
                                     "-tr",
                                     std::to_string(kCell),
                                     std::to_string(kCell),
                                     "-r",
                                     "cubic",
                                     "-srcnodata",
                                     "-32768",
                                     "-ot",
                                     "Float64"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(argv.data(), nullptr);
    GDALDatasetH fine = GDALWarp("", nullptr, 1, &in, options, nullptr);
    GDALWarpAppOptionsFree(options);
    GDALClose(in);
    if (fine == nullptr) return g;
    g.n = GDALGetRasterXSize(fine);
    g.z.resize(size_t(g.n) * size_t(g.n));
    const CPLErr err =
        GDALRasterIO(GDALGetRasterBand(fine, 1), GF_Read, 0, 0, g.n, g.n, g.z.data(), g.n, g.n, GDT_Float64, 0, 0);
    const int rows = GDALGetRasterYSize(fine);
    GDALClose(fine);
    if (err != CE_None || rows != g.n) g.z.clear();
    for (double& v : g.z) v = std::round(v * 100.0) / 100.0;
    g.xll = kX0;
    g.yll = kY0;
    g.path = Folder() + "/window_20m.asc";
    std::ofstream out(g.path, std::ios::binary | std::ios::trunc);
    char line[128];
    std::snprintf(line, sizeof line, "ncols %d\nnrows %d\nxllcorner %.3f\nyllcorner %.3f\ncellsize %.3f\n", g.n, g.n,
                  g.xll, g.yll, kCell);
    out << line << "NODATA_value -32768\n";
    for (int r = 0; r < g.n; ++r) {
        for (int c = 0; c < g.n; ++c) {
            std::snprintf(line, sizeof line, " %.2f", g.z[size_t(r) * size_t(g.n) + size_t(c)]);
            out << line;
        }
        out << "\n";
    }
    return g;
}

std::string Num(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

struct Earthwork {
    const char* kind;                           // "road", "railway", "plateau"
    std::vector<std::array<double, 2>> points;  // local: the path, or the plateau's corners
};

// The earthworks, in local metres from the window's corner: roads of three points about 1.5 km long across the
// cells of a 4 x 4 pattern, the second 60 m beside the first, the tenth across the ninth; two straight railways;
// three plateaus of 160 x 120 m.
std::vector<Earthwork> Earthworks() {
    std::vector<Earthwork> e;
    const auto road = [&](double x, double y, double dx, double dy, double bend) {
        e.push_back({"road", {{x, y}, {x + dx / 2 - bend * dy, y + dy / 2 + bend * dx}, {x + dx, y + dy}}});
    };
    road(300, 400, 1400, 500, 0.08);
    road(300, 460, 1400, 500, 0.08);
    road(300, 1900, 1300, -300, -0.1);
    road(1900, 700, 1200, 900, 0.1);
    road(3400, 300, 1500, 200, 0.05);
    road(5000, 900, 1100, 1200, -0.08);
    road(400, 3000, 1500, 600, 0.1);
    road(2300, 2600, 1300, 1200, -0.1);
    road(3900, 3200, 1800, -200, 0.06);
    road(4700, 2300, 0, 1800, 0.12);
    e.push_back({"railway", {{500, 4700}, {2300, 5300}}});
    e.push_back({"railway", {{3000, 5000}, {4900, 4400}}});
    for (const auto& [x, y] : std::vector<std::array<double, 2>>{{1200, 5900}, {2800, 4100}, {5400, 5600}})
        e.push_back({"plateau", {{x, y}, {x + 160, y}, {x + 160, y + 120}, {x, y + 120}}});
    return e;
}

// Where a question to the terrain's model looks: the middle of the earthwork's first side.
std::array<double, 2> Probe(const Earthwork& w) {
    return {(w.points[0][0] + w.points[1][0]) / 2, (w.points[0][1] + w.points[1][1]) / 2};
}

bool local = false;  // --chain_local

std::string Script(const Grid& grid) {
    Grid g = grid;
    // The import puts the first point, a cell centre, at (0, 0).
    if (local) g.xll = g.yll = -kCell / 2;
    const auto at = [&](double x, double y) { return Num(g.xll + x) + "," + Num(g.yll + y); };
    const auto click = [&](double x, double y) { return "click " + Num(g.xll + x) + " " + Num(g.yll + y) + "\n"; };
    const double h = kCell / 2, w = kCell * (g.n - 1) + h;
    std::ostringstream s;
    s << "language AUT\nlibrary load \"@module/library\"\nload\nexpect loaded\nmenu 32501 1\ndialog 32400 click 2\n"
      << "file-dialog " << g.path << "\n"
      << (local ? "dialog 32569 set 20 0\ndialog 32569 set 22 0\n" : "") << "dialog 32575 click 5\n"
      << "dialog 32546 click 1\n"
      << click(0, 0) << click(0, w + h) << click(w + h, w + h) << click(w + h, 0) << click(0, 0)
      << "dialog 32575 click 8\nexpect elements 1 fill\n"
      << "dialog 32547 click 1\ndialog 32575 click 9\nexpect alert \"Terrain has been created!\"\n"
      << "expect elements 1 mesh\nname T mesh\ndialog 32400 click 3\nbench mark\n";
    int k = 0;
    for (const Earthwork& e : Earthworks()) {
        ++k;
        const std::string name = std::string(e.kind == std::string("plateau") ? "H" : "P") + std::to_string(k);
        std::string path;
        for (const auto& p : e.points) path += (path.empty() ? "" : " ") + at(p[0], p[1]);
        if (e.kind == std::string("plateau")) {
            double level = 0;
            for (const auto& p : e.points) level += g.At(p[0], p[1]) / double(e.points.size());
            s << "place fill " << name << " \"" << path << "\"\nselect " << name << "\ndialog 32553 set 8 "
              << Num(level) << "\ndialog 32553 click 1\ndialog 32402 click 3\n";
        } else {
            s << "place polyline " << name << " \"" << path << "\"\nselect " << name << "\n";
            if (e.kind == std::string("road"))
                s << "dialog 32554 set 8 8\ndialog 32554 click 1\ndialog 32402 click 4\n";
            else
                s << "dialog 32402 click 8\n";
        }
        const std::array<double, 2> p = Probe(e);
        s << "print height T " << Num(g.xll + p[0]) << " " << Num(g.yll + p[1]) << "\nbench mark\n";
    }
    s << "dialog 32400 click 5\ndialog 32404 click 1\nbench mark\nprint volumes\nrelease\nexpect unloaded\n";
    return s.str();
}

struct Figures {
    std::array<double, kEarthworks> seconds{}, peer{};
    std::array<int, kEarthworks> links{};
    double calculation = 0, peakMiB = 0;
    int marks = 0;
    int points = 0;
    bool passed = false, peerDone = false;
};

Figures* current = nullptr;
std::chrono::steady_clock::time_point last;
double baseKiB = 0;
std::vector<size_t> linksAtMark;  // the terrain's link count at each mark
API_Guid terrain = {};

size_t TerrainLinks(StandinHost& host) {
    size_t n = 0;
    for (const StoredSolidLink& l : host.Database().SolidLinks()) n += l.target == terrain ? 1 : 0;
    return n;
}

const ScriptLanguage& Language() {
    static const ScriptLanguage language = [] {
        ScriptLanguage l = StandardScriptLanguage();
        l.Add("bench mark", false, [](ScriptContext& r, const ScriptArgs&, std::string*) {
            const auto now = std::chrono::steady_clock::now();
            Figures& f = *current;
            if (f.marks == 0) {
                baseKiB = StatusKiB("VmRSS:");
                for (const API_Guid& g : r.Host().Database().AllElements()) {
                    const StoredElement* e = r.Host().Database().Find(g);
                    if (e != nullptr && e->record.TypeID() == API_MeshID) terrain = g;
                }
                f.points = int(r.Host().Database().Model().elements.CountByType()[API_HotspotID]);
            } else if (f.marks <= kEarthworks) {
                f.seconds[size_t(f.marks - 1)] = std::chrono::duration<double>(now - last).count();
            } else {
                f.calculation = std::chrono::duration<double>(now - last).count();
            }
            linksAtMark.push_back(TerrainLinks(static_cast<StandinHost&>(r.Host())));
            f.peakMiB = (StatusKiB("VmHWM:") - baseKiB) / 1024.0;
            ++f.marks;
            last = std::chrono::steady_clock::now();
            return true;
        });
        return l;
    }();
    return language;
}

class Runner : public ScriptRunner {
public:
    Runner(StandinHost& host, std::ostream& out) : ScriptRunner(host, out, Language()) {}
};

// The peer: each earthwork's steps applied by CGAL alone to the whole terrain's solid, in link order.
void Peer(StandinHost& host, Figures* f) {
    ModelStore& models = host.Project().models;
    std::string why;
    const std::shared_ptr<const ModelBody> base = models.MeshSolidOf(terrain, &why);
    std::vector<LinkStep> steps;
    int32_t surfaceVertices = 0;
    ExactSolid solid;
    if (!base || !models.MeshStepsOf(terrain, &steps, &surfaceVertices, &why) || !SolidFromBody(*base, &solid)) return;
    // Each step's earthwork: the mark after which its link was there.
    std::vector<API_Guid> order;
    for (const StoredSolidLink& l : host.Database().SolidLinks())
        if (l.target == terrain) order.push_back(l.operatorGuid);
    namespace PMP = CGAL::Polygon_mesh_processing;
    for (const LinkStep& step : steps) {
        size_t at = 0;
        while (at < order.size() && std::memcmp(&order[at], &step.operatorGuid, sizeof(API_Guid)) != 0) ++at;
        size_t k = 1;
        while (k < linksAtMark.size() && linksAtMark[k] <= at) ++k;
        if (k < 1 || k > size_t(kEarthworks)) continue;
        for (const ModelBody& b : step.bodies) {
            // A body CGAL cannot take (the host leaves its link out) is left out here too: the operation runs on a
            // copy (made untimed).
            try {
                ExactSolid body, swept, result = solid;
                if (!SolidFromBody(b, &body)) continue;
                const bool up = step.operation == APISolid_SubtractUpwards;
                if (step.operation != APISolid_Add &&
                    !Extruded(body, up ? Extrusion::Upward : Extrusion::Downward, up ? 1e4 : -1e4, &swept))
                    continue;
                const auto start = std::chrono::steady_clock::now();
                const bool made = step.operation == APISolid_Add
                    ? PMP::corefine_and_compute_union(result, body, result)
                    : PMP::corefine_and_compute_difference(result, swept, result);
                f->peer[k - 1] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (made) solid = std::move(result);
            } catch (const std::exception&) {
            }
        }
        ++f->links[k - 1];
    }
    f->peerDone = true;
}

Figures RunChain(const std::string& script) {
    return InChildProcess<Figures>([&](Figures* out) {
        current = out;
        HostSettings settings;
        settings.moduleDir = LODRAVIX_BIN_DIR;
        settings.moduleFile = std::string(LODRAVIX_BIN_DIR) + "/liblodravix.so";
        settings.userFolder = Folder() + "/user";
        settings.embeddedLibrary = true;
        std::filesystem::create_directories(settings.userFolder);
        const std::string logPath = Folder() + "/earthwork_chain.log";
        std::ofstream log(logPath);
        MakeHeapRoomInHugePages();
        StandinHost host(settings, &log);
        host.UseInProcess({GetExportedFuncAddrs, SetImportedFuncAddrs});
        Runner runner(host, log);
        out->passed = runner.RunText(script, "earthwork_chain.script") && out->marks == kEarthworks + 2;
        log.close();
        if (out->passed && std::getenv("LODRAVIX_BENCH_PEER_OFF") == nullptr) Peer(host, out);
    });
}

Figures figures;

void BM_EarthworkChain(benchmark::State& state) {
    static const Grid grid = MakeGrid();
    if (grid.z.empty()) return state.SkipWithError("the window cannot be warped");
    const std::string script = Script(grid);
    // Beside its log, to be run again by standin-host.
    std::ofstream(Folder() + "/earthwork_chain.script") << script;
    for (auto _ : state) {
        figures = RunChain(script);
        if (!figures.passed)
            return state.SkipWithError("the run failed (its log: earthwork_chain.log in the temporary folder)");
        double total = 0;
        for (double s : figures.seconds) total += s;
        state.SetIterationTime(total);
    }
}

class ChainReporter : public TimesBySize {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const Figures& f = figures;
        if (f.marks == 0) return;
        std::printf("\nterrain of %d points; each earthwork: placed, its bodies built, the terrain's model asked\n",
                    f.points);
        std::printf("%3s %-8s %6s %10s %10s %9s\n", "#", "kind", "links", "seconds", "CGAL s", "ratio");
        const std::vector<Earthwork> works = Earthworks();
        double total = 0, peer = 0;
        for (int k = 0; k < kEarthworks; ++k) {
            total += f.seconds[size_t(k)];
            peer += f.peer[size_t(k)];
            std::printf("%3d %-8s %6d %10.3f %10.3f %9.3f\n", k + 1, works[size_t(k)].kind, f.links[size_t(k)],
                        f.seconds[size_t(k)], f.peer[size_t(k)],
                        f.peer[size_t(k)] > 0 ? f.seconds[size_t(k)] / f.peer[size_t(k)] : 0.0);
        }
        std::printf("%3s %-8s %6s %10.3f %10.3f %9.3f\n", "", "all", "", total, peer, peer > 0 ? total / peer : 0.0);
        std::printf("volume calculation %.3f s; peak %.0f MiB over the terrain's\n", f.calculation, f.peakMiB);
        const double first = f.seconds[0], lastOne = f.seconds[kEarthworks - 1];
        std::printf("last / first %.2f (at most 2), all / first %.2f (at most 15)\n", lastOne / first, total / first);
    }
};

}  // namespace

int main(int argc, char** argv) {
    local = TakeFlag(argc, argv, "--chain_local");
    GDALAllRegister();
    benchmark::RegisterBenchmark("BM_EarthworkChain", BM_EarthworkChain)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return RunBenchmarks<ChainReporter>(argc, argv);
}
