// The earthwork suite: random sites (smooth and creased terrains; roads and railways along polylines of 2 to 30
// vertices with bends up to 120 degrees, draped or on a designed profile; level and sloped plateaus on convex and
// concave outlines; walls on their edges; several earthworks overlapping), each placed through the stand-in host as
// a user places it (palette, dialogs, clicks), at (0, 0) and at two projected positions, then measured ("Volume
// calculation"), exported and drawn, and checked against a computation written apart from the module and the host
// (suite/EarthworkReference.hpp): each feature's cut and fill within 0.5 %, the three positions agreeing to 1e-6,
// daylight lines on the ground, the plan's cut and fill faces where the final ground lies below or above the
// original, the exported heights and sampled heights on the final ground; every earthwork built or refused with a
// reason, no "Calculation error.".
//
// LODRAVIX_EARTHWORK_SUITE=<n> runs n cases per family (2 by default; a deep run takes 20 or more),
// LODRAVIX_EARTHWORK_SUITE_SEED=<s> another set of sites, LODRAVIX_EARTHWORK_SUITE_KNOWN=off judges the families
// known to fail too. Each failing case leaves its script, runnable by standin-host, in
// <test output>/earthwork_suite/.
#include "ScriptRunFixture.hpp"
#include "TestSupport.hpp"
#include "assembly/HostProject.hpp"
#include "model3d/ElementModels.hpp"
#include "suite/EarthworkReference.hpp"
#include "suite/SuiteCases.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace earthwork_suite_test {

using namespace earthwork_reference;
using namespace earthwork_suite_cases;
using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------------------------
// What is judged, and the families that fail it today.

// The checks, each a column of the family's table.
const char* const kChecks[] = {"builds",  "calculation", "volumes", "offsets",
                               "heights", "daylight",    "shading", "export"};

// Families known to fail a check on today's module and host, each with why; the check's failures are then told,
// not failed. Take an entry off once its fix lands (an entry that passes fails the run, so that none stays stale);
// LODRAVIX_EARTHWORK_SUITE_KNOWN=off judges them all. The list may be left empty. It holds what the default count
// shows; a deeper run meets the same faults in more families, and fails there.
struct KnownFailure {
    const char* family;
    const char* check;
    const char* reason;
};
const std::vector<KnownFailure> kKnownFailures = {
    {"overlapping", "export",
     "where an earlier earthwork's ground stands in a slope's way, the slope ends at the side of the shadow that "
     "ground "
     "casts along the steepest lines, and the product draws that side a sliver off the reference's (#77668412 at "
     "(208.21, 212.45): the vertex lies on ROAD1's fill at 270.52 m, the reference has ROAD2's cut slope 1.15 m "
     "lower there, while no sampled height and no point of a 1 m grid differs); which of the two is off is not "
     "settled"},
};

int CasesPerFamily() {
    const char* v = std::getenv("LODRAVIX_EARTHWORK_SUITE");
    return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : 2;
}
uint32_t SuiteSeed() {
    const char* v = std::getenv("LODRAVIX_EARTHWORK_SUITE_SEED");
    return v != nullptr ? uint32_t(std::strtoul(v, nullptr, 10)) : 20260412u;
}
// One case alone (its seed), with a picture of where its final ground and the reference's differ.
uint32_t OneCase() {
    const char* v = std::getenv("LODRAVIX_EARTHWORK_SUITE_CASE");
    return v != nullptr ? uint32_t(std::strtoul(v, nullptr, 10)) : 0u;
}
bool KnownFailuresHeld() {
    const char* v = std::getenv("LODRAVIX_EARTHWORK_SUITE_KNOWN");
    return v == nullptr || std::string(v) != "off";
}
const KnownFailure* Known(const std::string& family, const std::string& check) {
    if (!KnownFailuresHeld()) return nullptr;
    for (const KnownFailure& k : kKnownFailures)
        if (family == k.family && check == k.check) return &k;
    return nullptr;
}

struct Offset {
    double x, y;
    const char* name;
};
// (0, 0) and two projected positions (UTM-like east and north).
const Offset kOffsets[] = {{0, 0, "local"}, {500000, 6600000, "500000/6600000"}, {900000, 7900000, "900000/7900000"}};

// ---------------------------------------------------------------------------------------------------------------
// Scripts.

// A number as a script reads it back exactly.
std::string Num(double v) {
    char buf[64];
    // Coordinates as a survey writes them (6603000, not 6.603e+06), where a few decimals say them exactly.
    if (std::fabs(v) >= 1e5 && std::fabs(v) < 1e12)
        for (int decimals = 0; decimals <= 6; ++decimals) {
            std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            if (std::strtod(buf, nullptr) == v) return buf;
        }
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}
std::string Points2(const std::vector<P2>& points, const Offset& o) {
    std::string s;
    for (const P2& p : points) s += (s.empty() ? "" : " ") + Num(p.x + o.x) + "," + Num(p.y + o.y);
    return "\"" + s + "\"";
}

std::string PartOf(Kind kind) {
    switch (kind) {
        case Kind::Road: return "VY_ROAD";
        case Kind::Railway: return "VY_RAILWAY";
        case Kind::Plateau: return "VY_PLATEAU";
        case Kind::SlopedPlateau: return "VY_SLOPED_PLATEAU";
    }
    return "";
}

std::string SetupScript(const Case& c, const Offset& o) {
    std::string pts;
    for (const P3& p : c.terrain.points)
        pts += (pts.empty() ? "" : " ") + Num(p.x + o.x) + "," + Num(p.y + o.y) + "," + Num(p.z);
    return "# " + c.family + " #" + std::to_string(c.seed) + " at " + o.name + ": " + c.what +
        "\nlibrary load \"@module/library\"\nload\nmesh-points T \"" + pts +
        "\"\nuserdata T 5 \"53=T_001\"\nmenu 32501 1\ndialog 32400 click 3\n";
}

// The earthwork placed as a user places it: its polyline or hatch selected, its settings dialog answered, the
// palette's button pressed.
std::string PlaceScript(const EarthworkSpec& e, size_t index, const Offset& o) {
    std::ostringstream s;
    const std::string input = "E" + std::to_string(index + 1);
    s << "echo \"earthwork " << e.name << "\"\n";
    switch (e.kind) {
        case Kind::Road:
        case Kind::Railway: {
            // The settings dialog's items: width, drape, the cut slopes, the fill slopes, the ID; the palette's
            // button.
            const bool road = e.kind == Kind::Road;
            const std::string d = road ? "dialog 32554 " : "dialog 32580 ";
            const int drape = road ? 47 : 52, cut = road ? 15 : 19, fill = road ? 18 : 22, id = road ? 43 : 49;
            s << "place polyline " << input << " " << Points2(e.path, o) << "\nselect " << input << "\n";
            s << d << "set 8 " << Num(e.width) << "\n" << d << "click " << drape << "\n";
            s << d << "set " << cut << " " << Num(e.cutDeg[0]) << "\n"
              << d << "set " << cut + 2 << " " << Num(e.cutDeg[1]) << "\n";
            s << d << "set " << fill << " " << Num(e.fillDeg[0]) << "\n"
              << d << "set " << fill + 2 << " " << Num(e.fillDeg[1]) << "\n";
            s << d << "set " << id << " " << e.name << "\n"
              << d << "click 1\ndialog 32402 click " << (road ? 4 : 8) << "\n";
            break;
        }
        case Kind::Plateau:
        case Kind::SlopedPlateau: {
            const bool sloped = e.kind == Kind::SlopedPlateau;
            s << "place fill " << input << " " << Points2(e.path, o) << "\nselect " << input << "\n";
            s << "dialog 32553 set 8 " << Num(e.level) << "\ndialog 32553 set 9 " << (sloped ? 1 : 0) << "\n";
            if (sloped) s << "dialog 32553 set 11 " << Num(e.inclineDeg) << "\n";
            s << "dialog 32553 set 18 " << Num(e.cutDeg[0]) << "\ndialog 32553 set 20 " << Num(e.fillDeg[0]) << "\n";
            s << "dialog 32553 set 43 " << e.name << "\ndialog 32553 click 1\n";
            if (sloped)
                s << "click " << Num(e.slopeFrom.x + o.x) << " " << Num(e.slopeFrom.y + o.y) << "\nclick "
                  << Num(e.slopeTo.x + o.x) << " " << Num(e.slopeTo.y + o.y) << "\n";
            s << "dialog 32402 click 3\n";
            break;
        }
    }
    return s.str();
}

// A retaining wall along the earthwork named `host` (its result object), on the clicked side.
std::string WallScript(const WallSpec& w, size_t index, const std::string& host, const Offset& o) {
    const std::string name = "W" + std::to_string(index + 1);
    std::ostringstream s;
    s << "echo \"wall " << index + 1 << " along " << host << "\"\n";
    s << "place polyline " << name << " " << Points2(w.path, o) << "\nselect " << host << "R\nselect add " << name
      << "\ndialog 32560 click 1\nclick " << Num(w.side.x + o.x) << " " << Num(w.side.y + o.y)
      << "\ndialog 32400 click 4\ndialog 32403 click 7\n";
    return s.str();
}

const char* const kCalculationScript = "echo \"the volume calculation\"\ndialog 32400 click 5\ndialog 32404 click 1\n";
const char* const kExportScript =
    "echo \"the terrain with the modifications performed, exported\"\npreferences decimals 4\n"
    "file-dialog \"@user/final.txt\"\ndialog 32567 set 13 1\ndialog 32567 click 1\ndialog 32400 click 2\n"
    "dialog 32401 click 11\n";

// ---------------------------------------------------------------------------------------------------------------
// What the product made, read from the project.

struct Built {
    bool built = false;
    std::string refusal;  // the alert, when it was not built
    Json cut;             // the cut object (its parameters define the bodies)
    API_Guid result = {};
};

struct Product {
    std::string log;                 // everything the runs printed
    std::vector<Built> earthworks;   // by the case's order
    std::vector<std::string> walls;  // "" built, else what was said
    bool calculated = false;
    std::string calculation;                                    // what the calculation and `print volumes` said
    std::map<std::string, std::pair<double, double>> features;  // cut, fill by ID text
    bool totals = false;
    double totalCut = 0, totalFill = 0;
    std::vector<std::array<double, 3>> heights;                  // x, y (local), z; NaN where none
    std::vector<std::vector<std::vector<ModelPoint>>> daylight;  // by earthwork
    std::vector<std::array<ModelPoint, 3>> cutFaces, fillFaces;
    std::vector<std::array<double, 3>> exported;  // local x, y, z
    std::vector<Triangle> terrain;                // the ground's triangles, local
    std::string script;                           // all that was run, as one script
    std::vector<std::pair<std::string, std::string>>
        refusals;              // the scripts in which an earthwork was not made, and their logs
    std::vector<double> grid;  // with one case alone: the final ground's heights every metre, row by row
};

double Cell(const Json& rows, size_t row, size_t column) {
    if (!rows.is_array() || row >= rows.size() || !rows[row].is_array() || column >= rows[row].size() ||
        !rows[row][column].is_number())
        return std::nan("");
    return rows[row][column].get<double>();
}
const Json* Param(const Json& element, const std::string& name) {
    if (!element.contains("parameters")) return nullptr;
    for (const Json& p : element["parameters"])
        if (p.value("name", "") == name && p.contains("value")) return &p["value"];
    return nullptr;
}
double Number(const Json& element, const std::string& name) {
    const Json* v = Param(element, name);
    return v != nullptr && v->is_number() ? v->get<double>() : std::nan("");
}
std::string Text(const Json& element, const std::string& name) {
    const Json* v = Param(element, name);
    return v != nullptr && v->is_string() ? v->get<std::string>() : "";
}

class EarthworkSuite : public ScriptRunFixture, public ::testing::WithParamInterface<std::string> {
protected:
    ProjectDatabase& Database() { return host->Project().database; }
    ModelStore& Models() { return host->Project().models; }

    // A script run whole on a host started afresh; what it printed kept.
    bool RunWhole(const std::string& text, Product* p) {
        StartAfresh();
        p->script = text;
        // The runner's lines and the host's (dialogs, alerts) in one stream, as standin-host prints them.
        log.str("");
        ScriptRunner runner(*host, log);
        const bool ok = runner.RunText(text, "suite");
        p->log = log.str();
        return ok;
    }
    std::vector<std::pair<API_Guid, Json>> Objects(const std::string& part) {
        std::vector<std::pair<API_Guid, Json>> out;
        for (const API_Guid& g : Database().AllElements()) {
            if (Database().Find(g)->record.TypeID() != API_ObjectID) continue;
            const Json j = Database().ElementJson(g);
            if (j.value("libPart", "") == part) out.push_back({g, j});
        }
        return out;
    }
    bool Named(const std::string& name, API_Guid* g) {
        for (const API_Guid& e : Database().AllElements())
            if (Database().Find(e)->Name() == name) return (*g = e), true;
        return false;
    }
    std::vector<Triangle> TerrainTriangles(const API_Guid& mesh, const Offset& o) {
        std::string why;
        const std::shared_ptr<const Model3D> model = Models().ModelOf(mesh, &why);
        std::vector<Triangle> out;
        if (!model || model->bodies.empty()) return out;
        const ModelBody& b = model->bodies[0];
        for (int32_t i = 1; i <= int32_t(b.pgons.size()); ++i) {
            const std::vector<int32_t> v = b.PolygonVertices(i);
            if (v.size() != 3 || *std::max_element(v.begin(), v.end()) > model->surfaceVertices) continue;
            Triangle t;
            for (size_t k = 0; k < 3; ++k) {
                const ModelPoint& q = b.vertices[size_t(v[k] - 1)];
                t[k] = {q.x - o.x, q.y - o.y, q.z};
            }
            out.push_back(t);
        }
        return out;
    }

    // The terrain and the earthworks placed in order, each object named after its earthwork and role (C, F, R) as
    // it is made: an earthwork that is not made stops the script at its names, and is left out of the next try.
    std::string Placing(const Case& c, const Offset& o, const std::vector<bool>& left, std::vector<int>* stops) {
        std::string text = SetupScript(c, o);
        std::map<std::string, int> made;
        stops->clear();
        for (size_t i = 0; i < c.earthworks.size(); ++i) {
            if (left[i]) continue;
            const EarthworkSpec& e = c.earthworks[i];
            const std::string part = PartOf(e.kind);
            text += PlaceScript(e, i, o);
            for (int k = 0; k < 3; ++k)
                text += "name " + e.name + "CFR"[k] + " " + part + " " + std::to_string(++made[part]) + "\n";
            stops->push_back(int(i));
        }
        return text;
    }

    // The case placed, measured and exported at one position, and what the product made of it.
    Product Place(const Case& c, const Offset& o, const std::vector<P2>& samples) {
        Product p;
        p.earthworks.resize(c.earthworks.size());
        // First the earthworks alone, as many times as one of them is not made.
        std::vector<bool> left(c.earthworks.size(), false);
        std::string placing;
        std::vector<Json> cuts(c.earthworks.size());
        for (;;) {
            std::vector<int> order;
            placing = Placing(c, o, left, &order);
            Product trial;
            RunWhole(placing, &trial);
            bool again = false;
            for (int i : order) {
                API_Guid g = {};
                if (Named(c.earthworks[size_t(i)].name + "R", &g)) {
                    API_Guid cut = {};
                    Named(c.earthworks[size_t(i)].name + "C", &cut);
                    cuts[size_t(i)] = Database().ElementJson(cut);
                    continue;
                }
                // Its alerts: what the log shows from its comment line on.
                const size_t from = trial.log.find("echo \"earthwork " + c.earthworks[size_t(i)].name + "\"");
                p.earthworks[size_t(i)].refusal = Alerts(from == std::string::npos ? "" : trial.log.substr(from));
                p.refusals.push_back({trial.script, trial.log});
                left[size_t(i)] = true;
                again = true;
                break;
            }
            if (!again) break;
        }
        // Then the whole case: the profiles, the walls, the calculation and the export.
        std::string text = placing;
        for (size_t i = 0; i < c.earthworks.size(); ++i)
            if (!left[i] && !c.earthworks[i].draped) text += ProfileScript(c.earthworks[i], cuts[i]);
        for (size_t i = 0; i < c.walls.size(); ++i)
            if (!left[c.walls[i].earthwork])
                text += WallScript(c.walls[i], i, c.earthworks[c.walls[i].earthwork].name, o);
        text += kCalculationScript;
        text += "print volumes T\n";
        text += kExportScript;
        std::remove((TestSupport::UserFolder() + "/final.txt").c_str());
        RunWhole(text, &p);
        API_Guid terrain = {};
        if (!Named("T", &terrain)) return p;
        for (size_t i = 0; i < c.earthworks.size(); ++i) {
            Built& b = p.earthworks[i];
            API_Guid cut = {};
            if (left[i] || !Named(c.earthworks[i].name + "R", &b.result) || !Named(c.earthworks[i].name + "C", &cut))
                continue;
            b.built = true;
            b.cut = Database().ElementJson(cut);
        }
        // Each wall: made without a word, or not made and why.
        const size_t walls = Objects("VY_RETAINING_WALL").size();
        for (size_t i = 0; i < c.walls.size(); ++i) {
            if (left[c.walls[i].earthwork]) {
                p.walls.push_back("its earthwork was not built");
                continue;
            }
            const size_t from = p.log.find("echo \"wall " + std::to_string(i + 1) + " ");
            const size_t to = p.log.find("echo \"", from + 1);
            const std::string said = Alerts(from == std::string::npos ? "" : p.log.substr(from, to - from));
            const bool made = walls == c.walls.size() || said.empty();
            p.walls.push_back(made ? (said.empty() ? "" : "built, yet the alert " + said)
                                   : "not built: " + (said.empty() ? "nothing said" : said));
        }
        const size_t calc = p.log.find("echo \"the volume calculation\"");
        p.calculation =
            calc == std::string::npos ? "" : p.log.substr(calc, p.log.find("echo \"the terrain with") - calc);
        ReadVolumes(&p);
        double removed = 0, added = 0;
        std::string why;
        if (Models().ChangesOf(terrain, &removed, &added, &why)) {
            p.totals = true;
            p.totalCut = removed;
            p.totalFill = added;
        }
        // A terrain without a model has no heights (and every question would build it again).
        const bool model = Models().ModelOf(terrain, &why) != nullptr;
        for (const P2& s : samples) {
            double z = std::nan("");
            if (!model || !Models().HeightAt(terrain, s.x + o.x, s.y + o.y, &z, &why)) z = std::nan("");
            p.heights.push_back({s.x, s.y, z});
        }
        p.daylight.resize(c.earthworks.size());
        for (size_t i = 0; i < c.earthworks.size(); ++i)
            if (p.earthworks[i].built) Models().DaylightOf(p.earthworks[i].result, &p.daylight[i], &why);
        double r = 0, a = 0;
        // The shaded areas come as convex plan polygons (pieces of the final top's faces): fanned into triangles.
        std::vector<std::vector<ModelPoint>> cutAreas, fillAreas;
        Models().ChangedFacesOf(terrain, &cutAreas, &fillAreas, &r, &a, &why);
        for (const auto& [areas, faces] : {std::pair{&cutAreas, &p.cutFaces}, std::pair{&fillAreas, &p.fillFaces}})
            for (const std::vector<ModelPoint>& area : *areas)
                for (size_t k = 1; k + 1 < area.size(); ++k) faces->push_back({area[0], area[k], area[k + 1]});
        for (auto* faces : {&p.cutFaces, &p.fillFaces})
            for (auto& f : *faces)
                for (ModelPoint& q : f) {
                    q.x -= o.x;
                    q.y -= o.y;
                }
        std::ifstream in(TestSupport::UserFolder() + "/final.txt");
        for (std::string line; std::getline(in, line);) {
            double x = 0, y = 0, z = 0;
            if (std::sscanf(line.c_str(), "%lf\t%lf\t%lf", &x, &y, &z) == 3)
                p.exported.push_back({x - o.x, y - o.y, z});
        }
        if (OneCase() != 0 && model && o.x == 0)
            for (int j = 0; j <= int(c.terrain.depth); ++j)
                for (int i = 0; i <= int(c.terrain.width); ++i) {
                    double z = std::nan("");
                    if (!Models().HeightAt(terrain, i + o.x, j + o.y, &z, &why)) z = std::nan("");
                    p.grid.push_back(z);
                }
        // Last: the host starts afresh for it.
        p.terrain = TerrainOf(c, o);
        return p;
    }

    // The terrain's triangles as the host made them from the points, before any earthwork.
    std::vector<Triangle> TerrainOf(const Case& c, const Offset& o) {
        Product bare;
        RunWhole(SetupScript(c, o), &bare);
        API_Guid terrain = {};
        return Named("T", &terrain) ? TerrainTriangles(terrain, o) : std::vector<Triangle>{};
    }

    // The hand edit of a road's edges to its designed profile: each row's height by its share of the edge's
    // length, on the cut, fill and result objects.
public:
    static std::string ProfileScriptFor(const EarthworkSpec& e, const Json& cut) { return ProfileScript(e, cut); }

protected:
    static std::string ProfileScript(const EarthworkSpec& e, const Json& cut) {
        double length = 0;
        for (size_t i = 1; i < e.path.size(); ++i)
            length += std::hypot(e.path[i].x - e.path[i - 1].x, e.path[i].y - e.path[i - 1].y);
        std::ostringstream s;
        s << "# " << e.name << " on its designed profile: " << Num(e.z0) << " m, grade " << Num(e.grade) << "\n";
        for (const char* edge : {"road_SX", "road_DX"}) {
            const Json* rows = Param(cut, edge);
            if (rows == nullptr || !rows->is_array()) continue;
            std::vector<double> along(rows->size(), 0.0);
            for (size_t i = 1; i < rows->size(); ++i)
                along[i] = along[i - 1] +
                    std::hypot(Cell(*rows, i, 0) - Cell(*rows, i - 1, 0), Cell(*rows, i, 1) - Cell(*rows, i - 1, 1));
            // The whole column at once, as typed in the object's table: row by row, a row at its profile height
            // beside one still on the ground may rise more steeply than the slopes, and be refused.
            std::string heights;
            for (size_t i = 0; i < rows->size(); ++i)
                heights += (i == 0 ? "" : " ") +
                    Num(e.z0 + e.grade * length * (along.back() > 0 ? along[i] / along.back() : 0.0));
            for (const char* role : {"C", "F", "R"})
                s << "change " << e.name << role << " param-column " << edge << " 3 \"" << heights << "\"\n";
        }
        return s.str();
    }

    // The alerts a part of the log shows, one line each.
    static std::string Alerts(const std::string& log) {
        std::string out;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);)
            if (line.find("alert") != std::string::npos && line.find("\"") != std::string::npos)
                out += (out.empty() ? "" : " | ") + line.substr(line.find_first_not_of(' '));
        return out;
    }

    void ReadVolumes(Product* p) {
        const std::vector<std::pair<API_Guid, Json>> holders = Objects("VY_CONTOURLINES");
        for (const auto& h : holders) {
            const Json* q = Param(h.second, "quantita");
            const Json* names = Param(h.second, "identificatori");
            if (q == nullptr || !q->is_array()) continue;
            p->calculated = true;
            for (size_t i = 0; i < q->size(); ++i) {
                std::string name;
                if (names != nullptr && i < names->size() && (*names)[i].is_array() && !(*names)[i].empty() &&
                    (*names)[i][0].is_string())
                    name = (*names)[i][0].get<std::string>();
                double cut = 0, fill = 0;
                for (const Json& d : (*q)[i])
                    if (d.is_number()) (d.get<double>() < 0 ? cut : fill) += std::fabs(d.get<double>());
                if (!name.empty()) p->features[name] = {cut, fill};
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------------------------
// The reference's earthworks, from the definition each cut object carries (its parameters, in its own coordinates
// from its position), with the walls the case placed along it.

std::vector<P3> Rows3(const Json& element, const std::string& name, const P2& origin) {
    std::vector<P3> out;
    const Json* rows = Param(element, name);
    if (rows == nullptr || !rows->is_array()) return out;
    for (size_t i = 0; i < rows->size(); ++i)
        out.push_back({Cell(*rows, i, 0) + origin.x, Cell(*rows, i, 1) + origin.y, Cell(*rows, i, 2)});
    return out;
}
P2 Position(const Json& element) {
    const Json& pos = element["record"]["pos"];
    return {pos[0].get<double>(), pos[1].get<double>()};
}

bool ReferenceFeature(const EarthworkSpec& spec, const Json& cut, const std::vector<WallSpec>& walls, size_t index,
                      const Ground& ground, const Offset& o, Feature* f, std::string* why) {
    f->name = spec.name;
    const P2 origin = {Position(cut).x - o.x, Position(cut).y - o.y};
    for (const WallSpec& w : walls) {
        if (w.earthwork != index) continue;
        f->obstacles.push_back(w.path);
        // The wall stands on the side its click picks, as thick as the tool's default (which the cases keep).
        const P2 &a = w.path[0], &b = w.path[1];
        f->footings.push_back(
            {w.path, 0.5, Cross(b.x - a.x, b.y - a.y, w.side.x - a.x, w.side.y - a.y) > 0 ? 1.0 : -1.0});
    }
    if (spec.kind == Kind::Road || spec.kind == Kind::Railway) {
        std::vector<P3> left = Rows3(cut, "road_SX", origin), right = Rows3(cut, "road_DX", origin);
        if (left.size() < 2 || right.size() < 2) return (*why = "edges of fewer than two points"), false;
        // A height of exactly 0 is no height known: the ground's.
        for (auto* e : {&left, &right})
            for (P3& q : *e)
                if (q.z == 0.0 && !ground.Height(q.x, q.y, &q.z))
                    return (*why = "an edge point off the terrain"), false;
        f->deck = ZipStrip(left, right);
        const P2 l0{left[0].x, left[0].y}, r0{right[0].x, right[0].y};
        const P2 l1{left.back().x, left.back().y}, r1{right.back().x, right.back().y};
        f->ends.push_back({l0, r0, {left[1].x, left[1].y}});
        f->ends.push_back({l1, r1, {left[left.size() - 2].x, left[left.size() - 2].y}});
        const double deg = 3.14159265358979323846 / 180;
        const double cutL = Number(cut, "slope_SX_cut"), cutR = Number(cut, "slope_DX_cut");
        const double fillL = Number(cut, "slope_SX_fill"), fillR = Number(cut, "slope_DX_fill");
        (void)deg;
        EdgeLine a;
        a.points = left;
        a.outward = 1.0;
        a.tanCut = std::tan(cutL);
        a.tanFill = std::tan(fillL);
        a.start = 0;
        a.end = 1;
        a.endChords = 8;
        EdgeLine b = a;
        b.points = right;
        b.outward = -1.0;
        b.tanCut = std::tan(cutR);
        b.tanFill = std::tan(fillR);
        f->edges = {a, b};
        return true;
    }
    const std::vector<P3> rows = Rows3(cut, "perimetro_base", origin);
    if (rows.size() < 3) return (*why = "an outline of fewer than three points"), false;
    const double level = Number(cut, "livello");
    std::function<double(double, double)> height = [level](double, double) { return level; };
    if (spec.kind == Kind::SlopedPlateau) {
        const double ox = origin.x + Number(cut, "X_origo"), oy = origin.y + Number(cut, "Y_origo");
        const double fall = std::tan(Number(cut, "slope")), dir = Number(cut, "slope_direction");
        height = [=](double x, double y) {
            return level - fall * ((x - ox) * std::cos(dir) + (y - oy) * std::sin(dir));
        };
    }
    std::vector<P2> outline;
    for (const P3& q : rows) outline.push_back({q.x, q.y});
    f->deck = FillPolygon(outline, height);
    EdgeLine e;
    for (const P2& q : outline) e.points.push_back({q.x, q.y, height(q.x, q.y)});
    e.closed = true;
    e.outward = Generator::Area(outline) > 0 ? -1.0 : 1.0;
    e.tanCut = std::tan(Number(cut, "slope_angle_cut"));
    e.tanFill = std::tan(Number(cut, "slope_angle_fill"));
    f->edges = {e};
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The families.

const std::vector<std::string> kFamilies = {
    "plateau-level", "plateau-creased",      "plateau-sloped", "road-draped",    "road-draped-creased",
    "road-profile",  "road-profile-creased", "railway",        "first-daylight", "border",
    "walls",         "overlapping"};

std::string Describe(const EarthworkSpec& e) {
    std::ostringstream s;
    s << e.name << " (";
    if (e.kind == Kind::Road || e.kind == Kind::Railway) {
        s << (e.kind == Kind::Road ? "road" : "railway") << " of " << e.path.size() << " vertices, "
          << Num(std::round(e.width * 10) / 10) << " m wide, " << (e.draped ? "draped" : "designed profile");
    } else {
        s << (e.kind == Kind::SlopedPlateau ? "sloped plateau" : "plateau") << " of " << e.path.size() << " corners";
    }
    s << ")";
    return s.str();
}

Case MakeCase(const std::string& family, uint32_t seed) {
    Generator g(family, seed);
    const P2 centre{150, 150};
    const auto place = [&](const EarthworkSpec& e) { g.Get().earthworks.push_back(e); };
    if (family == "plateau-level" || family == "plateau-creased" || family == "plateau-sloped") {
        g.Terrain(300, 300, 12, family == "plateau-creased" ? g.I(1, 2) : 0);
        const bool concave = g.Coin();
        place(g.Plateau({centre.x + g.U(-30, 30), centre.y + g.U(-30, 30)}, g.U(18, 40), concave,
                        family == "plateau-sloped"));
    } else if (family == "road-draped" || family == "road-draped-creased" || family == "road-profile" ||
               family == "road-profile-creased" || family == "railway") {
        const bool creased = family.find("creased") != std::string::npos || (family == "railway" && g.Coin());
        g.Terrain(300, 300, 12, creased ? g.I(1, 3) : 0);
        const bool draped = family.find("profile") == std::string::npos && (family != "railway" || g.Coin());
        const int vertices = draped ? (g.Coin(0.3) ? g.I(12, 30) : g.I(2, 8)) : g.I(2, 7);
        place(g.Road(family == "railway" ? Kind::Railway : Kind::Road, vertices, 120, draped));
    } else if (family == "first-daylight") {
        const P2 middle{120, 120};
        // A cut (or fill) at a shallow slope beside a steep knoll (pit) beyond its daylight line: the slope's plane
        // runs into the knoll, the part of it joined to the earthwork does not.
        // A fine grid, so that the knoll's cone keeps its shape.
        g.Terrain(240, 240, 6, 0);
        const bool cut = g.Coin();
        EarthworkSpec e = g.Plateau(middle, g.U(15, 25), g.Coin(), false);
        e.cutDeg[0] = e.cutDeg[1] = std::round(g.U(20, 30));
        e.fillDeg[0] = e.fillDeg[1] = std::round(g.U(20, 28));
        const double depth = g.U(3, 6);
        e.level = g.Get().terrain.At(middle.x, middle.y) + (cut ? -depth : depth);
        Shape s;
        s.kind = cut ? Shape::Knoll : Shape::Pit;
        s.height = g.U(20, 30);
        s.size = g.U(15, 22);
        const double t = std::tan((cut ? e.cutDeg[0] : e.fillDeg[0]) * Pi / 180);
        double radius = 0;
        for (const P2& q : e.path) radius = std::max(radius, std::hypot(q.x - middle.x, q.y - middle.y));
        const double distance = radius + depth / t + s.size + g.U(1, 5);
        const double angle = g.U(0, 2 * Pi);
        s.at = {middle.x + distance * std::cos(angle), middle.y + distance * std::sin(angle)};
        g.AddShape(s, cut ? "knoll" : "pit");
        // The level again on the new ground.
        e.level = g.Get().terrain.At(middle.x, middle.y) + (cut ? -depth : depth);
        place(e);
    } else if (family == "border") {
        // An earthwork near the terrain's border: its slopes reach past the outline, where nothing is cut or
        // filled.
        g.Terrain(240, 240, 12, g.I(0, 1));
        if (g.Coin()) {
            const double size = g.U(15, 25);
            EarthworkSpec e = g.Plateau({size + g.U(3, 8), g.U(60, 180)}, size, false, false);
            for (P2& q : e.path) q.x = std::max(q.x, 2.0);
            const double depth = g.U(4, 9);
            e.level = g.Get().terrain.At(size, 120) + (g.Coin() ? -depth : depth);
            place(e);
        } else {
            EarthworkSpec e = g.Road(Kind::Road, 2, 0, g.Coin(), 12);
            // Along the border, a few metres in.
            const double y = g.Coin() ? e.width / 2 + g.U(2, 6) : 240 - e.width / 2 - g.U(2, 6);
            e.path = {{g.U(20, 60), y}, {g.U(180, 220), y}};
            if (!e.draped) e.z0 = g.Get().terrain.At(e.path[0].x, y) + g.U(-4, 4);
            place(e);
        }
    } else if (family == "walls") {
        g.Terrain(300, 300, 12, g.I(0, 1));
        if (g.Coin(0.7)) {
            EarthworkSpec e = g.Plateau({centre.x + g.U(-20, 20), centre.y + g.U(-20, 20)}, g.U(18, 30), false, false);
            e.level = g.Get().terrain.At(centre.x, centre.y) + (g.Coin() ? -1 : 1) * g.U(3, 6);
            place(e);
            g.WallsOnPlateau(0, g.I(0, 2), g.U(0.3, 1.5), g.U(3, 6));
        } else {
            EarthworkSpec e = g.Road(Kind::Road, g.I(2, 4), 40, false);
            place(e);
            const size_t segment = size_t(g.I(0, int(e.path.size()) - 2));
            g.WallBesideRoad(0, segment, g.Coin() ? 1.0 : -1.0, g.U(0.5, 3));
        }
    } else if (family == "overlapping") {
        g.Terrain(300, 300, 12, g.I(0, 2));
        const int n = g.I(2, 5);
        for (int k = 0; k < n; ++k) {
            const int pick = g.I(0, 3);
            if (pick <= 1) {
                EarthworkSpec e = g.Road(pick == 0 ? Kind::Road : Kind::Railway, g.I(2, 5), 90, g.Coin(), 40);
                e.name = (pick == 0 ? "ROAD" : "RAIL") + std::to_string(k + 1);
                // Through the middle, where the others lie.
                const P2 m = e.path[e.path.size() / 2];
                for (P2& q : e.path) {
                    q.x += (centre.x - m.x) * 0.7;
                    q.y += (centre.y - m.y) * 0.7;
                    q.x = std::clamp(q.x, 20.0, 280.0);
                    q.y = std::clamp(q.y, 20.0, 280.0);
                }
                if (!e.draped) {
                    double mean = 0;
                    for (const P2& q : e.path) mean += g.Get().terrain.At(q.x, q.y);
                    e.z0 = mean / double(e.path.size()) + g.U(-3, 3);
                    e.grade = g.U(-0.02, 0.02);
                }
                place(e);
            } else {
                EarthworkSpec e =
                    g.Plateau({centre.x + g.U(-45, 45), centre.y + g.U(-45, 45)}, g.U(12, 25), g.Coin(), pick == 3);
                e.name = "PLAT" + std::to_string(k + 1);
                place(e);
            }
        }
    }
    std::string what = g.Get().terrain.kind + " terrain";
    for (const EarthworkSpec& e : g.Get().earthworks) what += ", " + Describe(e);
    if (!g.Get().walls.empty()) what += ", " + std::to_string(g.Get().walls.size()) + " wall(s)";
    g.Get().what = what;
    return g.Get();
}

// Where heights are compared: over the whole terrain, and more of them around each earthwork.
std::vector<P2> Samples(const Case& c) {
    std::mt19937 rng(c.seed ^ 0x9e3779b9u);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<P2> out;
    for (int k = 0; k < 40; ++k) out.push_back({u(rng) * c.terrain.width, u(rng) * c.terrain.depth});
    for (const EarthworkSpec& e : c.earthworks)
        for (int k = 0; k < 120 / int(c.earthworks.size()); ++k) {
            const P2& a = e.path[size_t(u(rng) * double(e.path.size())) % e.path.size()];
            const double r = u(rng) * 50, angle = u(rng) * 2 * Pi;
            const P2 q{a.x + r * std::cos(angle), a.y + r * std::sin(angle)};
            if (q.x > 0 && q.y > 0 && q.x < c.terrain.width && q.y < c.terrain.depth) out.push_back(q);
        }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// The checks of one case.

struct Finding {
    std::string check;
    std::string text;
    double worst = 0;  // the largest difference it found, in the check's measure
};

struct Judged {
    std::vector<Finding> findings;
    std::vector<std::string> scripts;  // where the failing runs' scripts were left
    std::string summary;
};

// Whether z is the reference's height at (x, y) (after the first `after` earthworks) within `tolerance`; where the
// reference's ground steps (an upright end, a wall, the edge of a slope's shadow), any height between the step's
// foot and its top: a point given to a tenth of a millimetre may lie on either side of it.
bool OnReference(const Site& site, double x, double y, size_t after, double z, double tolerance, double* off) {
    std::vector<double> h;
    if (!site.Heights(x, y, &h)) return (*off = 0), true;
    const double at = h[std::min(after, h.size() - 1)];
    *off = std::fabs(z - at);
    if (*off <= tolerance) return true;
    for (const double r : {2e-4, 2e-3}) {
        double lo = at, hi = at;
        for (int k = 0; k < 8; ++k) {
            if (!site.Heights(x + r * std::cos(k * Pi / 4), y + r * std::sin(k * Pi / 4), &h)) continue;
            const double v = h[std::min(after, h.size() - 1)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Steeper than any slope (a gradient of 10): a step.
        if (hi - lo > 20 * r && z >= lo - tolerance && z <= hi + tolerance) return true;
    }
    return false;
}

// An exported point's place as the export wrote it (to the 4 decimals the script sets), less the site's offset: one
// key for one written point wherever the site lies, and two for two points a step of the last decimal apart (a
// wall's top and the ground at its foot lie a millimetre apart, square across its face).
std::pair<long long, long long> ExportedAt(double x, double y) {
    return {std::llround(x * 1e4), std::llround(y * 1e4)};
}

// The tolerance of a figure: 0.5 % of it, twice the reference's own error, half a cubic metre.
double Tolerance(double want, double error) { return 0.005 * std::fabs(want) + 2 * error + 0.5; }

class Judge {
public:
    Judge(const Case& c, const Site::Figures* figures, const Site::Figures* errors)
        : c_(c), figures_(figures), errors_(errors) {}
    // The reference the run's own earthworks make (those it built, as their objects define them).
    void Against(const Site* site) { site_ = site; }

    void Add(const std::string& check, const std::string& text, double worst = 0) {
        for (Finding& f : out_.findings)
            if (f.check == check) {
                f.worst = std::max(f.worst, worst);
                if (std::count(f.text.begin(), f.text.end(), ';') < 3) f.text += "; " + text;
                return;
            }
        out_.findings.push_back({check, text, worst});
    }

    void Builds(const Product& p, const Offset& o) {
        if (p.terrain.empty()) Add("builds", std::string("no terrain surface at ") + o.name);
        for (size_t i = 0; i < p.earthworks.size(); ++i) {
            const Built& b = p.earthworks[i];
            if (b.built) continue;
            const std::string& r = b.refusal;
            const bool reason =
                r.find("cannot be built:") != std::string::npos && r.find("give it no body") == std::string::npos;
            if (!reason)
                Add("builds",
                    c_.earthworks[i].name + " at " + o.name +
                        " refused without a reason: " + (r.empty() ? "nothing said" : r));
        }
        for (size_t i = 0; i < p.walls.size(); ++i)
            if (!p.walls[i].empty() && p.walls[i] != "its earthwork was not built")
                Add("builds", "wall " + std::to_string(i + 1) + " at " + o.name + ": " + p.walls[i]);
    }

    void Calculation(const Product& p, const Offset& o) {
        if (p.calculation.find("Calculation error.") != std::string::npos)
            Add("calculation", std::string("\"Calculation error.\" at ") + o.name);
        else if (!p.calculated)
            Add("calculation", std::string("no volume results at ") + o.name);
        for (const char* word : {"not measured", "could not be read", "no body for"})
            if (p.calculation.find(word) != std::string::npos) {
                const size_t at = p.calculation.find(word);
                const size_t from = p.calculation.rfind('\n', at) + 1;
                Add("calculation",
                    o.name + std::string(": ") + p.calculation.substr(from, p.calculation.find('\n', at) - from));
                break;
            }
        for (size_t i = 0; i < p.earthworks.size(); ++i)
            if (p.earthworks[i].built && p.calculated && !p.features.count(c_.earthworks[i].name))
                Add("calculation", c_.earthworks[i].name + " has no figures at " + o.name);
    }

    // Each figure against the reference's: 0.5 % of it, twice the reference's own error and half a cubic metre.
    void Volumes(const Product& p, const std::vector<size_t>& features) {
        const auto compare = [&](const std::string& what, double got, double want, double error) {
            const double tolerance = Tolerance(want, error);
            const double relative = std::fabs(got - want) / std::max(std::fabs(want), 1.0);
            if (std::fabs(want) >= 100) largestVolumeDifference = std::max(largestVolumeDifference, relative);
            if (!(std::fabs(got - want) <= tolerance))
                Add("volumes",
                    what + " " + Num(std::round(got)) + " m3, the reference " + Num(std::round(want)) + " m3 (" +
                        Num(std::round(relative * 1000) / 10) + " %)",
                    relative);
        };
        for (size_t k = 0; k < features.size(); ++k) {
            const std::string& name = c_.earthworks[features[k]].name;
            const auto it = p.features.find(name);
            if (it == p.features.end()) continue;
            compare(name + " cut", it->second.first, figures_->cut[k], errors_->cut[k]);
            compare(name + " fill", it->second.second, figures_->fill[k], errors_->fill[k]);
        }
        if (p.totals) {
            compare("all earthworks' cut", p.totalCut, figures_->totalCut, errors_->totalCut);
            compare("all earthworks' fill", p.totalFill, figures_->totalFill, errors_->totalFill);
        }
    }

    // Another position against the local one: every figure to 1e-6 of it, every height to 1e-6 m.
    void Offsets(const Product& p, const Product& local, const Offset& o) {
        // The same terrain surface: the triangles' corners (less the offset) to a micrometre.
        const auto corners = [](const std::vector<Triangle>& ts) {
            std::vector<std::array<long long, 9>> out;
            for (const Triangle& t : ts) {
                std::array<std::array<long long, 3>, 3> v;
                for (size_t k = 0; k < 3; ++k)
                    v[k] = {std::llround(t[k].x * 1e6), std::llround(t[k].y * 1e6), std::llround(t[k].z * 1e6)};
                std::sort(v.begin(), v.end());
                out.push_back({v[0][0], v[0][1], v[0][2], v[1][0], v[1][1], v[1][2], v[2][0], v[2][1], v[2][2]});
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        const auto a = corners(p.terrain), b = corners(local.terrain);
        if (a != b) {
            std::vector<std::array<long long, 9>> only;
            std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
            Add("offsets",
                "the terrain's surface at " + std::string(o.name) + " has " + std::to_string(only.size()) +
                    " triangles not in the local one's (of " + std::to_string(b.size()) + ")",
                1e9);
        }
        const auto relative = [](double a, double b) {
            return std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), 1.0});
        };
        for (size_t i = 0; i < p.earthworks.size(); ++i)
            if (p.earthworks[i].built != local.earthworks[i].built)
                Add("offsets",
                    c_.earthworks[i].name + (p.earthworks[i].built ? " built" : " refused") + " at " + o.name + ", " +
                        (local.earthworks[i].built ? "built" : "refused") + " at (0, 0)");
        for (const auto& f : local.features) {
            const auto it = p.features.find(f.first);
            if (it == p.features.end()) continue;
            const double d =
                std::max(relative(it->second.first, f.second.first), relative(it->second.second, f.second.second));
            if (d > 1e-6)
                Add("offsets",
                    f.first + " at " + o.name + ": cut " + Num(it->second.first) + ", fill " + Num(it->second.second) +
                        " against " + Num(f.second.first) + ", " + Num(f.second.second),
                    d);
        }
        if (p.totals && local.totals) {
            const double d = std::max(relative(p.totalCut, local.totalCut), relative(p.totalFill, local.totalFill));
            if (d > 1e-6)
                Add("offsets",
                    std::string("all earthworks at ") + o.name + ": cut " + Num(p.totalCut) + " against " +
                        Num(local.totalCut),
                    d);
        }
        double worst = 0;
        size_t differ = 0, at = 0;
        for (size_t i = 0; i < p.heights.size() && i < local.heights.size(); ++i) {
            const double a = p.heights[i][2], b = local.heights[i][2];
            const double d = std::isnan(a) != std::isnan(b) ? 1e9 : std::isnan(a) ? 0.0 : std::fabs(a - b);
            if (d > 1e-6) {
                ++differ;
                if (d > worst) worst = d, at = i;
            }
        }
        if (differ > 0)
            Add("offsets",
                std::to_string(differ) + " of " + std::to_string(p.heights.size()) + " heights differ at " + o.name +
                    ", by up to " + Num(worst) + " m at (" + Num(local.heights[at][0]) + ", " +
                    Num(local.heights[at][1]) + ")",
                worst);
    }

    // The final ground's sampled heights against the reference's, a millimetre apart, but where the ground steps.
    void Heights(const Product& p, const Offset& o) {
        size_t differ = 0, holes = 0;
        double worst = 0;
        P2 where;
        for (const auto& h : p.heights) {
            double want = 0;
            if (!site_->Final(h[0], h[1], &want)) continue;
            if (std::isnan(h[2])) {
                ++holes;
                where = {h[0], h[1]};
                continue;
            }
            double d = 0;
            ++heights;
            if (OnReference(*site_, h[0], h[1], 1000, h[2], 1e-3, &d)) continue;
            ++differ;
            if (d > worst) worst = d, where = {h[0], h[1]};
        }
        if (holes > 0)
            Add("heights",
                std::to_string(holes) + " sampled points without ground at " + o.name + ", e.g. (" + Num(where.x) +
                    ", " + Num(where.y) + ")",
                1e9);
        if (differ > 0)
            Add("heights",
                std::to_string(differ) + " of " + std::to_string(p.heights.size()) + " heights off the reference at " +
                    o.name + ", by up to " + Num(worst) + " m at (" + Num(where.x) + ", " + Num(where.y) + ")",
                worst);
    }

    // Every daylight vertex on the ground the earlier earthworks leave.
    void Daylight(const Product& p, const Offset& o, const std::vector<size_t>& features) {
        for (size_t k = 0; k < features.size(); ++k) {
            const std::vector<std::vector<ModelPoint>>& lines = p.daylight[features[k]];
            size_t off = 0, count = 0;
            double worst = 0;
            P2 where;
            for (const auto& line : lines)
                for (const ModelPoint& v : line) {
                    ++count;
                    const double x = v.x - o.x, y = v.y - o.y;
                    double d = 0;
                    ++daylight;
                    if (OnReference(*site_, x, y, k, v.z, 1e-3, &d)) continue;
                    ++off;
                    if (d > worst) worst = d, where = {x, y};
                }
            if (off > 0)
                Add("daylight",
                    std::to_string(off) + " of " + std::to_string(count) + " daylight vertices of " +
                        c_.earthworks[features[k]].name + " off the ground at " + o.name + ", by up to " + Num(worst) +
                        " m at (" + Num(where.x) + ", " + Num(where.y) + ")",
                    worst);
        }
    }

    // A face drawn as cut lies where the final ground is below the original (fill: above), at its middle and near
    // each corner.
    void Shading(const Product& p, const Offset& o) {
        size_t wrong = 0, faces = 0;
        double worst = 0;
        P2 where;
        for (int kind = 0; kind < 2; ++kind)
            for (const auto& f : kind == 0 ? p.cutFaces : p.fillFaces) {
                ++faces;
                ++this->faces;
                bool bad = false;
                for (const auto& w : std::vector<std::array<double, 3>>{{1 / 3.0, 1 / 3.0, 1 / 3.0},
                                                                        {4 / 6.0, 1 / 6.0, 1 / 6.0},
                                                                        {1 / 6.0, 4 / 6.0, 1 / 6.0},
                                                                        {1 / 6.0, 1 / 6.0, 4 / 6.0}}) {
                    const double x = w[0] * f[0].x + w[1] * f[1].x + w[2] * f[2].x;
                    const double y = w[0] * f[0].y + w[1] * f[1].y + w[2] * f[2].y;
                    const double z = w[0] * f[0].z + w[1] * f[1].z + w[2] * f[2].z;
                    double g0 = 0;
                    if (!site_->Terrain().Height(x, y, &g0)) continue;
                    const double d = kind == 0 ? z - g0 : g0 - z;
                    if (d > 1e-3) {
                        bad = true;
                        if (d > worst) worst = d, where = {x, y};
                    }
                }
                wrong += bad ? 1 : 0;
            }
        if (wrong > 0)
            Add("shading",
                std::to_string(wrong) + " of " + std::to_string(faces) + " faces shaded against the ground at " +
                    o.name + ", up to " + Num(worst) + " m at (" + Num(where.x) + ", " + Num(where.y) + ")",
                worst);
    }

    // The exported points on the reference's final ground, one height each.
    void Export(const Product& p, const Offset& o) {
        if (p.exported.empty()) {
            Add("export", std::string("nothing exported at ") + o.name);
            return;
        }
        size_t off = 0, twice = 0;
        double worst = 0;
        P2 where;
        std::map<std::pair<long long, long long>, double> seen;
        for (const auto& e : p.exported) {
            const auto key = ExportedAt(e[0], e[1]);
            const auto it = seen.find(key);
            if (it != seen.end() && std::fabs(it->second - e[2]) > 1e-3) ++twice;
            seen[key] = e[2];
            double d = 0;
            ++exported;
            if (OnReference(*site_, e[0], e[1], 1000, e[2], 1e-3, &d)) continue;
            ++off;
            if (d > worst) worst = d, where = {e[0], e[1]};
        }
        if (off > 0)
            Add("export",
                std::to_string(off) + " of " + std::to_string(p.exported.size()) +
                    " exported points off the final ground at " + o.name + ", by up to " + Num(worst) + " m at (" +
                    Num(where.x) + ", " + Num(where.y) + ")",
                worst);
        if (twice > 0)
            Add("export", std::to_string(twice) + " exported points repeated at another height at " + o.name);
    }

    Judged& Out() { return out_; }
    // How much each check looked at: sampled heights, daylight vertices, shaded faces, exported points.
    size_t heights = 0, daylight = 0, faces = 0, exported = 0;
    // Of the figures of 100 m3 or more, the largest difference from the reference's, relative to it.
    double largestVolumeDifference = 0;

private:
    const Case& c_;
    const Site* site_ = nullptr;
    const Site::Figures* figures_;
    const Site::Figures* errors_;
    Judged out_;
};

// The reference's figures at n cells along the terrain's longer side, and their error: the difference from the
// grid twice as coarse (the midpoint rule converges at least as fast as that difference shrinks). The grid is made
// finer while the error of any figure is more than a tenth of the tolerance.
void ReferenceFigures(Site& site, Site::Figures* figures, Site::Figures* errors) {
    // The grounds between the earthworks are kept as rasters: a finer grid costs memory for each.
    const int finest = site.Count() > 1 ? 1200 : 2400;
    // Each grid against the one of half its cells' count a side (the finer's figures serve as the next's coarse).
    Site::Figures coarse = site.Integrate(300, false);
    for (int n = 600;; n *= 2) {
        *figures = site.Integrate(n);
        *errors = *figures;
        bool fine = true;
        const auto err = [&](double a, double b, double* e) {
            *e = std::fabs(a - b);
            fine = fine && *e <= 0.0005 * std::fabs(a) + 0.05;
        };
        for (size_t k = 0; k < figures->cut.size(); ++k) {
            err(figures->cut[k], coarse.cut[k], &errors->cut[k]);
            err(figures->fill[k], coarse.fill[k], &errors->fill[k]);
        }
        err(figures->totalCut, coarse.totalCut, &errors->totalCut);
        err(figures->totalFill, coarse.totalFill, &errors->totalFill);
        if (fine || n >= finest) return;
        coarse = *figures;
    }
}

// The product's final ground less the reference's, every metre: grey where they agree, white where the product
// is higher by 0.5 m or more, black where lower; the largest differences printed.
void Picture(const Case& c, const Site& site, const Product& p, const std::string& path) {
    const int w = int(c.terrain.width) + 1, h = int(c.terrain.depth) + 1;
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n";
    std::vector<std::pair<double, P2>> worst;
    for (int j = h - 1; j >= 0; --j)
        for (int i = 0; i < w; ++i) {
            const double got = p.grid[size_t(j) * size_t(w) + size_t(i)];
            double want = 0;
            double d = 0;
            if (site.Final(i, j, &want) && !std::isnan(got)) d = got - want;
            if (std::isnan(got)) d = -1;
            out.put(char(uint8_t(std::clamp(128.0 + 255.0 * d, 0.0, 255.0))));
            if (std::fabs(d) > 1e-3) worst.push_back({std::fabs(d), {double(i), double(j)}});
        }
    std::sort(worst.begin(), worst.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::cout << "  " << worst.size() << " of " << w * h << " points a millimetre or more off the reference; " << path
              << "\n";
    for (size_t k = 0; k < worst.size() && k < 12; ++k) {
        const P2& q = worst[k].second;
        std::vector<double> hs;
        site.Heights(q.x, q.y, &hs);
        std::cout << "    (" << q.x << ", " << q.y << "): product " << p.grid[size_t(q.y) * size_t(w) + size_t(q.x)]
                  << ", reference";
        for (double z : hs) std::cout << " " << z;
        for (size_t f = 0; f < site.Count(); ++f)
            for (const bool cut : {true, false}) {
                double z = 0;
                if (site.Holds(f, q, cut, &z))
                    std::cout << " [" << site.At(f).name << (cut ? " cut " : " fill ") << z << "]";
            }
        for (size_t f = 0; f < site.Count(); ++f)
            for (const bool cut : {true, false})
                std::cout << " {" << site.At(f).name << (cut ? " cut" : " fill") << site.Pieces(f, q, cut) << "}";
        std::cout << "\n";
    }
}

std::string Family(const ::testing::TestParamInfo<std::string>& info) {
    std::string s = info.param;
    std::replace(s.begin(), s.end(), '-', '_');
    return s;
}

uint32_t FamilySeed(const std::string& family, int k) {
    uint32_t h = 2166136261u;
    for (const char ch : family) h = (h ^ uint8_t(ch)) * 16777619u;
    return SuiteSeed() + (h % 100000u) * 1000u + uint32_t(k);
}

TEST_P(EarthworkSuite, EachCaseAgreesWithTheReferenceWhereverItLies) {
    const std::string family = GetParam();
    // Overlapping earthworks take over a minute of a core: CI's two cores leave them to a deeper run.
    if (std::getenv("LODRAVIX_EARTHWORK_SUITE") == nullptr && family == "overlapping")
        GTEST_SKIP() << family << " is swept by a deeper run: LODRAVIX_EARTHWORK_SUITE=<cases per family>";
    const int n = CasesPerFamily();
    const std::string folder = TestSupport::OutputDir() + "/earthwork_suite";
    std::filesystem::create_directories(folder);
    // Per check: the cases that failed it, the worst difference, a few of the findings.
    struct Tally {
        int cases = 0;
        double worst = 0;
        std::vector<std::string> examples;
    };
    std::map<std::string, Tally> tally;
    double largestVolumeDifference = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int k = 0; k < n; ++k) {
        if (OneCase() != 0 && OneCase() != FamilySeed(family, k)) continue;
        const Case c = MakeCase(family, FamilySeed(family, k));
        const std::vector<P2> samples = Samples(c);
        std::vector<Product> runs;
        for (const Offset& o : kOffsets) runs.push_back(Place(c, o, samples));
        const Product& local = runs[0];
        // The reference from the local run's terrain and the definitions its objects carry; each run's heights
        // against the earthworks that run built.
        const Ground ground(local.terrain);
        std::vector<std::vector<size_t>> built(runs.size());
        std::vector<std::unique_ptr<Site>> sites;
        for (size_t r = 0; r < runs.size(); ++r) {
            std::vector<Feature> features;
            std::string why;
            for (size_t i = 0; i < c.earthworks.size(); ++i) {
                if (!runs[r].earthworks[i].built) continue;
                Feature f;
                if (ReferenceFeature(c.earthworks[i], runs[r].earthworks[i].cut, c.walls, i, ground, kOffsets[r], &f,
                                     &why)) {
                    features.push_back(std::move(f));
                    built[r].push_back(i);
                }
            }
            sites.push_back(std::make_unique<Site>(ground, std::move(features)));
        }
        Site& site = *sites[0];
        Site::Figures figures, errors;
        ReferenceFigures(site, &figures, &errors);
        for (size_t r = 1; r < sites.size(); ++r)
            if (sites[r]->Count() > 1) sites[r]->Integrate(600);
        Judge judge(c, &figures, &errors);
        for (size_t r = 0; r < runs.size(); ++r) {
            const Product& p = runs[r];
            const Offset& o = kOffsets[r];
            judge.Against(sites[r].get());
            judge.Builds(p, o);
            judge.Calculation(p, o);
            if (r == 0) judge.Volumes(p, built[0]);
            if (r > 0) judge.Offsets(p, local, o);
            judge.Heights(p, o);
            judge.Daylight(p, o, built[r]);
            judge.Shading(p, o);
            judge.Export(p, o);
        }
        std::ostringstream said;
        said << family << " #" << c.seed << ": " << c.what << "\n  reference (cell " << Num(figures.cell) << " m):";
        for (size_t i = 0; i < built[0].size(); ++i)
            said << " " << c.earthworks[built[0][i]].name << " cut " << Num(std::round(figures.cut[i])) << " fill "
                 << Num(std::round(figures.fill[i])) << " (+-" << Num(std::round(errors.cut[i] + errors.fill[i]))
                 << ")";
        said << "; all cut " << Num(std::round(figures.totalCut)) << " fill " << Num(std::round(figures.totalFill));
        said << "\n  checked: " << judge.heights << " heights, " << judge.daylight << " daylight vertices, "
             << judge.faces << " shaded faces, " << judge.exported << " exported points over the three positions";
        said << "\n  product:";
        for (const auto& f : local.features)
            said << " " << f.first << " cut " << Num(std::round(f.second.first)) << " fill "
                 << Num(std::round(f.second.second));
        for (const Finding& f : judge.Out().findings) said << "\n  FAILS " << f.check << ": " << f.text;
        if (!judge.Out().findings.empty()) {
            for (size_t r = 0; r < runs.size(); ++r) {
                const std::string path =
                    folder + "/" + family + "-" + std::to_string(c.seed) + "-" + std::to_string(r) + ".script";
                std::string reference = said.str().substr(0, said.str().find("\n  product"));
                for (size_t at = reference.find('\n'); at != std::string::npos; at = reference.find('\n', at + 1))
                    reference.replace(at, 1, "\n#");
                std::ofstream(path) << runs[r].script << "\n# what the suite's reference gives, local coordinates:\n# "
                                    << reference << "\nprint volumes T\nrelease\n";
                std::ofstream(path.substr(0, path.size() - 7) + ".log") << runs[r].log;
                for (size_t t = 0; t < runs[r].refusals.size(); ++t) {
                    const std::string base = path.substr(0, path.size() - 7) + "-refused" + std::to_string(t + 1);
                    std::ofstream(base + ".script") << runs[r].refusals[t].first;
                    std::ofstream(base + ".log") << runs[r].refusals[t].second;
                }
            }
            said << "\n  scripts: " << folder << "/" << family << "-" << c.seed << "-{0,1,2}.script";
        }
        if (const char* at = std::getenv("LODRAVIX_EARTHWORK_SUITE_POINT")) {
            // The reference at one point, and round it, for a person looking into a difference.
            double x = 0, y = 0;
            std::sscanf(at, "%lf,%lf", &x, &y);
            for (const double d : {0.0, 0.01, -0.01, 0.1, -0.1}) {
                std::vector<double> h;
                site.Heights(x + d, y, &h);
                std::cout << "  reference at (" << Num(x + d) << ", " << Num(y) << "):";
                for (double z : h) std::cout << " " << Num(z);
                for (size_t f = 0; f < site.Count(); ++f)
                    for (const bool cut : {true, false})
                        std::cout << " {" << site.At(f).name << (cut ? " cut" : " fill")
                                  << site.Pieces(f, {x + d, y}, cut) << "}";
                std::cout << "\n";
            }
        }
        if (!local.grid.empty())
            Picture(c, site, local, folder + "/" + family + "-" + std::to_string(c.seed) + "-difference.pgm");
        std::cout << said.str() << "\n";
        largestVolumeDifference = std::max(largestVolumeDifference, judge.largestVolumeDifference);
        for (const Finding& f : judge.Out().findings) {
            Tally& t = tally[f.check];
            ++t.cases;
            t.worst = std::max(t.worst, f.worst);
            if (t.examples.size() < 3) t.examples.push_back("#" + std::to_string(c.seed) + " " + f.text);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream table;
    table << "family " << family << ": " << n << " case(s), 3 positions each, " << Num(std::round(seconds)) << " s\n";
    for (const char* check : kChecks) {
        const auto it = tally.find(check);
        const KnownFailure* known = Known(family, check);
        table << "  " << check << ": ";
        if (it == tally.end()) {
            table << "pass " << n << "/" << n;
            if (std::string(check) == "volumes")
                table << ", the largest difference " << Num(std::round(largestVolumeDifference * 1e5) / 1e3)
                      << " % (of the figures of 100 m3 or more)";
            table << "\n";
            if (known != nullptr)
                ADD_FAILURE() << family << " " << check << " passes now: take it off the known failures ("
                              << known->reason << ")";
            continue;
        }
        table << "FAIL " << it->second.cases << "/" << n << ", worst " << Num(it->second.worst)
              << (known != nullptr ? std::string(" (known: ") + known->reason + ")" : "") << "\n";
        for (const std::string& e : it->second.examples) table << "      " << e << "\n";
        if (known == nullptr)
            ADD_FAILURE() << family << " fails " << check << " in " << it->second.cases << " of " << n << " cases";
    }
    std::cout << table.str();
    // One line for the suite's report: each check's failing cases of the family's.
    std::cout << "TABLE " << family;
    for (const char* check : kChecks) {
        const auto it = tally.find(check);
        std::cout << " | " << check << " " << (it == tally.end() ? 0 : it->second.cases) << "/" << n;
    }
    std::cout << " | volumes off by up to " << Num(std::round(largestVolumeDifference * 1e5) / 1e3) << " %\n";
}

INSTANTIATE_TEST_SUITE_P(Families, EarthworkSuite, ::testing::ValuesIn(kFamilies), Family);

// One case of a family that a deeper run met, kept: its site at each position against its site at (0, 0).
class EarthworkSuiteCase : public EarthworkSuite {
protected:
    // A walls case placed at the origin, where it must build, and at kOffsets[at]: what the offsets check finds between
    // the two, each finding prefixed with the seed. `far` receives the placement at kOffsets[at].
    std::vector<std::string> WallsAgainstTheOrigin(uint32_t seed, size_t at, Product* far) {
        const Case c = MakeCase("walls", seed);
        const std::vector<P2> samples = Samples(c);
        const Product local = Place(c, kOffsets[0], samples);
        if (!local.earthworks[0].built)
            return {std::to_string(seed) + " at the origin: " + local.earthworks[0].refusal};
        if (local.walls != std::vector<std::string>{""})
            return {std::to_string(seed) + ": a wall refused at the origin"};
        *far = Place(c, kOffsets[at], samples);
        Judge judge(c, nullptr, nullptr);
        judge.Offsets(*far, local, kOffsets[at]);
        std::vector<std::string> out;
        for (const Finding& f : judge.Out().findings) out.push_back(std::to_string(seed) + ": " + f.text);
        return out;
    }
    // A case of one earthwork placed at the origin against the reference: its volumes, heights and export.
    std::vector<std::string> LocalAgainstTheReference(const Case& c, Product* local) {
        *local = Place(c, kOffsets[0], Samples(c));
        if (!local->earthworks[0].built) return {"refused: " + local->earthworks[0].refusal};
        const Ground ground(local->terrain);
        Feature f;
        std::string why;
        if (!ReferenceFeature(c.earthworks[0], local->earthworks[0].cut, c.walls, 0, ground, kOffsets[0], &f, &why))
            return {"no reference: " + why};
        Site site(ground, {f});
        Site::Figures figures, errors;
        ReferenceFigures(site, &figures, &errors);
        Judge judge(c, &figures, &errors);
        judge.Against(&site);
        judge.Volumes(*local, {0});
        judge.Heights(*local, kOffsets[0]);
        judge.Export(*local, kOffsets[0]);
        std::vector<std::string> out;
        for (const Finding& x : judge.Out().findings) out.push_back(x.check + ": " + x.text);
        return out;
    }
};

TEST_F(EarthworkSuiteCase, AWallBesideAGradedRoadLeavesOneFillWhereverTheSiteLies) {
    // A road on one straight grade with a wall beside its fill slope: the chords of that run lie on one plane, but
    // their planes were alike only to their points' rounding, and at some positions the line between two of them
    // ran across the slope instead of along its steepest line. The wall's shadow, seen from the chord's end there,
    // then took a sliver of fill (4.7 m3) that it leaves elsewhere.
    const Case c = MakeCase("walls", 113430414u);
    const std::vector<P2> samples = Samples(c);
    const Product local = Place(c, kOffsets[0], samples);
    ASSERT_FALSE(local.features.empty()) << local.calculation;
    for (size_t r = 1; r < std::size(kOffsets); ++r) {
        const Product p = Place(c, kOffsets[r], samples);
        Judge judge(c, nullptr, nullptr);
        judge.Offsets(p, local, kOffsets[r]);
        for (const Finding& f : judge.Out().findings) ADD_FAILURE() << f.text;
    }
}

TEST_F(EarthworkSuiteCase, AWallRoundAPlateauStandsOnTheGroundAlongItsInnerFace) {
    // A wall closed round a plateau, standing outside it: its inner face was split only where the outer ring cut the
    // terrain, so ran straight from corner to corner, below the ground where the cut slope meets the ground along
    // it, and the ground over the band gave way down to that chord (0.76 m; 7 m3 more cut than the reference's).
    const Case c = MakeCase("walls", 113430429u);
    Product local;
    for (const std::string& f : LocalAgainstTheReference(c, &local)) ADD_FAILURE() << f;
    EXPECT_EQ(local.walls, std::vector<std::string>{""});
}

TEST_F(EarthworkSuiteCase, AWallClosedRoundAPlateauIsMadeWhereverTheSiteLies) {
    // Two walls closed round a plateau that were refused at 500000/6600000 alone ("the mesh's solid is not closed"):
    // #113430423, a sample square beside a terrain edge that passes a hair from its corner, whose crossing, rounded
    // as the triangulation made it, took the square's side out of the cut; #113430443, a near face whose offset
    // came back starting at a corner, so that its far face was offset as an open path and never closed.
    for (const uint32_t seed : {113430423u, 113430443u}) {
        Product p;
        for (const std::string& f : WallsAgainstTheOrigin(seed, 1, &p)) ADD_FAILURE() << f;
        EXPECT_EQ(p.walls, std::vector<std::string>{""}) << seed;
    }
}

TEST_F(EarthworkSuiteCase, AWallStoppedPlateauBuildsFarFromTheOrigin) {
    // Plateaus whose slopes a wall stops, refused at 900000/7900000 alone ("cannot be built"): the body's rim kept
    // two corners a few nanometres apart, which the solid made of it welded into a fold.
    for (const uint32_t seed : {113430435u, 113430440u, 113430450u}) {
        Product far;
        for (const std::string& f : WallsAgainstTheOrigin(seed, 2, &far))
            if (f.find("cut") != std::string::npos || f.find("origin") != std::string::npos) ADD_FAILURE() << f;
        EXPECT_EQ(far.walls, std::vector<std::string>{""}) << seed;
        ASSERT_FALSE(far.earthworks.empty()) << seed;
        EXPECT_TRUE(far.earthworks[0].built) << seed << ": " << far.earthworks[0].refusal;
    }
}

TEST_F(EarthworkSuiteCase, AWallPastAPlateauCornerLeavesTheCornersSlopeWholeWhereverTheSiteLies) {
    // A wall along a plateau's side that runs on past its corner: the side of the shadow it casts on the corner's
    // slope parts that one slope's pieces, a hair apart or not at all as the rounding of the site's position falls.
    // At (0, 0) the hair split the fill's top at the corner into two fans, and the smaller, a whole face of the
    // slope, was left out: 18,911 m3 of fill there, 18,914 m3 at the projected positions.
    Product p;
    for (const std::string& f : WallsAgainstTheOrigin(113430434u, 1, &p)) ADD_FAILURE() << f;
}

TEST_F(EarthworkSuiteCase, AWallRoundAPlateauLeavesItsPlatformLevelWhereverTheSiteLies) {
    // A wall drawn round a plateau a metre outside its edges has its corners on the corners' mitres. Seen from a
    // corner, the side of such a corner's shadow ran along the mitre to the rounding of the points, and cut the
    // mitre's slope a few micrometres off the corner at one position and not at another: the platform's face took
    // that point, a few micrometres down the slope, and leant (#113430435 by 2.5e-6 m, #113430438 by 3.2e-6 m).
    for (const uint32_t seed : {113430435u, 113430438u}) {
        Product far;
        for (const std::string& f : WallsAgainstTheOrigin(seed, 2, &far)) ADD_FAILURE() << f;
    }
}

TEST_F(EarthworkSuiteCase, AFillPlateausNotchKeepsTheSlopeAlongItsSideWhereTheMitresPartUnevenly) {
    // A plateau whose outline has a notch 21 m wide, a pit beyond it: the mitre from the notch's inner corner runs
    // far out (the slope beside it reaches down into the pit), the one from its other corner stops short, and the
    // two crossed beyond that end. The slope between them was given an outline bent inwards there, which left out
    // the fill along the notch's side (5,904 m3 against 6,187; 3.19 m low beside its edge).
    const Case c = MakeCase("first-daylight", 67683416u);
    Product local;
    for (const std::string& f : LocalAgainstTheReference(c, &local)) ADD_FAILURE() << f;
}

TEST_F(EarthworkSuiteCase, AnOpenWallEndingAtAPlateausCornersLeavesThemWhereverTheSiteLies) {
    // An open wall ending at a plateau's corners leaves the corner and its slope's a micrometre apart. The solid
    // links welded points as far apart as 1e-12 of the largest coordinate, micrometres far from the origin, and
    // took those corners for one there alone: #113430433's cut 3.696834 m3 at (0, 0), 3.696824 m3 at the projected
    // positions; #113430416's platform 1.4e-6 m lower at one point of it.
    const std::pair<uint32_t, size_t> cases[] = {{113430433u, 1}, {113430433u, 2}, {113430416u, 1}};
    for (const auto& [seed, at] : cases) {
        Product far;
        for (const std::string& f : WallsAgainstTheOrigin(seed, at, &far)) ADD_FAILURE() << f;
    }
}

TEST_F(EarthworkSuiteCase, ASlopeAgainstAnEarlierEarthworksUprightEndMeetsTheGroundFarFromTheOrigin) {
    // RAIL4's fill runs against the upright side of ROAD2's fill, where its slope ends short of ROAD1. Far from the
    // origin the rounding of that face's points tilts it a hair up, so the ground the later earthworks meet keeps it
    // as a triangle: RAIL4's daylight was drawn up the face, 0.58 m under the ground beside it, at both projected
    // positions and never at (0, 0).
    const Case c = MakeCase("overlapping", 77668417u);
    const Offset& far = kOffsets[2];
    const Product p = Place(c, far, Samples(c));
    const Ground ground(p.terrain);
    std::vector<Feature> features;
    std::vector<size_t> built;
    for (size_t i = 0; i < c.earthworks.size(); ++i) {
        Feature f;
        std::string why;
        ASSERT_TRUE(p.earthworks[i].built) << c.earthworks[i].name << ": " << p.earthworks[i].refusal;
        ASSERT_TRUE(ReferenceFeature(c.earthworks[i], p.earthworks[i].cut, c.walls, i, ground, far, &f, &why)) << why;
        features.push_back(std::move(f));
        built.push_back(i);
    }
    Site site(ground, std::move(features));
    site.Integrate(600);
    Judge judge(c, nullptr, nullptr);
    judge.Against(&site);
    judge.Daylight(p, far, built);
    for (const Finding& f : judge.Out().findings) ADD_FAILURE() << f.text;
}

TEST_F(EarthworkSuiteCase, ARoadsFillSlopeInsideASharpBendStandsBesideItsEdge) {
    // A road on a high fill across a valley, turning 80 degrees: inside the bend the rays where the slopes part
    // crossed a hair past the end of one and short of the other's, and the slope beside the next chord folded over
    // itself and covered nothing of a wedge along its edge. The ground there kept its height, 11 m below the road
    // (343 m3 of fill missing).
    const Case c = MakeCase("road-profile-creased", 49620424u);
    Product local;
    for (const std::string& f : LocalAgainstTheReference(c, &local)) ADD_FAILURE() << f;
}

TEST_F(EarthworkSuiteCase, ARoadDrapedUpGroundSteeperThanItsSlopesIsRefusedForThatReason) {
    // A road set on a valley's side, draped: its edges climb the ground at 25 degrees, its left fill slope is 24. No
    // slope holds such an edge, the host builds no body, and the user heard only that its parameters give it none.
    const Case c = MakeCase("road-profile-creased", 49620423u);
    for (const Offset& o : kOffsets) {
        const Product p = Place(c, o, Samples(c));
        ASSERT_EQ(p.earthworks.size(), 1u);
        if (p.earthworks[0].built) continue;
        EXPECT_NE(p.earthworks[0].refusal.find("ROAD1 cannot be built: an edge rises as steeply as its slope"),
                  std::string::npos)
            << o.name << ": " << p.earthworks[0].refusal;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The example of many earthworks on one terrain (examples/many_earthworks.script): roads, a railway and plateaus on
// creased ground, its volumes the reference's. The example is made from this site: the test checks that its figures
// are the reference's, and LODRAVIX_EARTHWORK_SUITE_EXAMPLE=write writes it and its points again.

// Where the example lies: where its survey would, at a projected position (UTM-like).
const Offset kExampleProjected = {512000, 6603000, "512000/6603000"};
const Offset kExampleOffset = kExampleProjected;
const char* const kExampleScript = "/examples/many_earthworks.script";
const char* const kExamplePoints = "/examples/data/many_earthworks.xyz";

Case ExampleCase(uint32_t seed) {
    Generator g("example", seed);
    g.Terrain(320, 320, 12, 0);
    const char* creases[] = {"valley", "ridge", "bank"};
    for (int k = 0; k < 3; ++k) {
        Shape s;
        s.kind = k == 0 ? Shape::Valley : k == 1 ? Shape::Ridge : Shape::Bank;
        s.at = {g.U(100, 220), g.U(100, 220)};
        const double angle = g.U(0, Pi);
        s.dx = std::cos(angle);
        s.dy = std::sin(angle);
        s.height = k == 2 ? g.U(3, 6) : g.U(0.08, 0.2);
        s.size = k == 2 ? g.U(8, 14) : 1;
        g.AddShape(s, creases[k]);
    }
    // What a user types and clicks: centimetres, widths to a decimetre, levels to a centimetre.
    const auto road = [&](Kind kind, int vertices, double width, bool draped) {
        EarthworkSpec e = g.Road(kind, 2, 0, draped, 30);
        e.width = width;
        g.Polyline(vertices, 30, 55, 60, 30, 2.5 * width + 4, &e.path);
        if (!draped) {
            e.grade = std::round(e.grade * 1000) / 1000;
            e.z0 = std::round(g.Get().terrain.At(e.path[0].x, e.path[0].y) + 2);
        }
        return e;
    };
    Case& c = g.Get();
    c.earthworks.push_back(road(Kind::Road, 6, 8, true));
    c.earthworks.push_back(road(Kind::Road, 2, 7, false));
    c.earthworks.push_back(road(Kind::Road, 4, 6, true));
    c.earthworks.push_back(road(Kind::Railway, 3, 6, true));
    c.earthworks.push_back(g.Plateau({g.U(100, 220), g.U(100, 220)}, g.U(20, 30), false, false));
    c.earthworks.push_back(g.Plateau({g.U(100, 220), g.U(100, 220)}, g.U(18, 26), true, true));
    for (size_t i = 0; i < c.earthworks.size(); ++i) {
        EarthworkSpec& e = c.earthworks[i];
        e.name = (e.kind == Kind::Road ? "ROAD" : e.kind == Kind::Railway ? "RAIL" : "PLAT") + std::to_string(i + 1);
        for (P2& q : e.path) q = {std::round(q.x * 100) / 100, std::round(q.y * 100) / 100};
        e.level = std::round(e.level * 100) / 100;
        e.inclineDeg = std::round(e.inclineDeg * 10) / 10;
        e.slopeFrom = {std::round(e.slopeFrom.x * 100) / 100, std::round(e.slopeFrom.y * 100) / 100};
        e.slopeTo = {std::round(e.slopeTo.x * 100) / 100, std::round(e.slopeTo.y * 100) / 100};
    }
    std::string what = c.terrain.kind + " terrain";
    for (const EarthworkSpec& e : c.earthworks) what += ", " + Describe(e);
    c.what = what;
    return c;
}
constexpr uint32_t kExampleSeed = 6;

// A script's comment, its lines wrapped at 116 columns.
std::string Comment(const std::string& text) {
    std::string out, line = "#";
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (line.size() + 1 + word.size() > 116) out += line + "\n", line = "#";
        line += " " + word;
    }
    return out + line + "\n";
}

// The example: the suite's script of the site at the example's position, the terrain's points read from a file
// beside it, and the volume calculation's figures checked.
std::string ExampleText(const Case& c, const Product& local, const Site::Figures& figures, const Site::Figures& errors,
                        const std::vector<size_t>& built) {
    const Offset& o = kExampleOffset;
    std::ostringstream s;
    const bool projected = o.x != 0 || o.y != 0;
    s << Comment(std::string("Many earthworks on one terrain") +
                 (projected ? std::string(" where its survey lies (UTM-like, ") + o.name + ")" : "") +
                 ", on creased ground: roads, a railway and plateaus placed as a user places them (a road along each "
                 "drawn polyline, one of them given a designed profile by hand, a plateau on each hatch, a sloped one "
                 "along two clicks), then the volume calculation. Its figures are those of "
                 "tests/earthworks/suite/EarthworkReference.hpp (an integration of the earthworks' definitions over "
                 "the terrain's own triangles, each slope ending where it first meets the ground the earlier "
                 "earthworks leave), each within 0.5 % (the reference's own error is under 0.05 %): "
                 "earthwork_suite_test.cpp checks that they are, and writes this file again with "
                 "LODRAVIX_EARTHWORK_SUITE_EXAMPLE=write.");
    if (!projected)
        s << Comment(std::string("The survey lies at (0, 0) for now: at a projected position the module still "
                                 "refuses these roads and the railway, or the calculation ends in \"Calculation "
                                 "error.\"; the test puts the site back at ") +
                     kExampleProjected.name + " once they build there.");
    s << "#\n" << Comment("The site: " + c.what + ".");
    s << "library load \"@module/library\"\nload\nexpect loaded\n";
    s << "# The survey's points, a grid of about 12 m on a valley, a ridge and a bank.\nmesh-points T "
         "\"data/many_earthworks.xyz\"\n";
    s << "userdata T 5 \"53=T_001\"\nmenu 32501 1\ndialog 32400 click 3\n";
    std::map<std::string, int> made;
    for (size_t i = 0; i < c.earthworks.size(); ++i) {
        const EarthworkSpec& e = c.earthworks[i];
        std::string place = PlaceScript(e, i, o);
        place = place.substr(place.find('\n') + 1);  // its echo line left out
        s << "\n# " << Describe(e) << "\n" << place;
        const std::string part = PartOf(e.kind);
        for (int k = 0; k < 3; ++k) s << "name " << e.name << "CFR"[k] << " " << part << " " << ++made[part] << "\n";
        if (!e.draped) {
            std::string profile = EarthworkSuite::ProfileScriptFor(e, local.earthworks[i].cut);
            s << profile;
        }
    }
    s << "expect alerts 0\n";
    s << "\n# \"Volume calculation\": each feature's fill and cut (negative) in the contour-line object, the newest "
         "first.\ndialog 32400 click 5\ndialog 32404 click 1\nname CL VY_CONTOURLINES\n";
    for (size_t k = built.size(); k-- > 0;) {
        const size_t row = built.size() - k;
        s << "# " << c.earthworks[built[k]].name << ": fill " << Num(std::round(figures.fill[k])) << " m3, cut "
          << Num(std::round(figures.cut[k])) << " m3\n";
        s << "expect param-cell CL quantita " << row << " 1 " << Num(std::round(figures.fill[k] * 10) / 10) << " "
          << Num(std::ceil(Tolerance(figures.fill[k], errors.fill[k]))) << "\n";
        s << "expect param-cell CL quantita " << row << " 2 "
          << Num(figures.cut[k] < 0.05 ? 0.0 : -std::round(figures.cut[k] * 10) / 10) << " "
          << Num(std::ceil(Tolerance(figures.cut[k], errors.cut[k]))) << "\n";
    }
    s << "expect param-cells CL quantita " << 2 * built.size() << "\nsummary T CL\nrelease\nexpect unloaded\n";
    return s.str();
}

class EarthworkSuiteExample : public EarthworkSuite {};

TEST_F(EarthworkSuiteExample, TheManyEarthworksExampleHoldsTheReferencesFigures) {
    const Case c = ExampleCase(kExampleSeed);
    const std::vector<P2> samples;
    const Product local = Place(c, kOffsets[0], samples);
    const Ground ground(local.terrain);
    std::vector<Feature> features;
    std::vector<size_t> built;
    std::string why;
    for (size_t i = 0; i < c.earthworks.size(); ++i) {
        ASSERT_TRUE(local.earthworks[i].built)
            << c.earthworks[i].name << " is not built at (0, 0): " << local.earthworks[i].refusal;
        Feature f;
        ASSERT_TRUE(
            ReferenceFeature(c.earthworks[i], local.earthworks[i].cut, c.walls, i, ground, kOffsets[0], &f, &why))
            << why;
        features.push_back(std::move(f));
        built.push_back(i);
    }
    Site site(ground, std::move(features));
    Site::Figures figures, errors;
    ReferenceFigures(site, &figures, &errors);
    const std::string text = ExampleText(c, local, figures, errors, built);
    std::string points;
    for (const P3& p : c.terrain.points)
        points += Num(p.x + kExampleOffset.x) + " " + Num(p.y + kExampleOffset.y) + " " + Num(p.z) + "\n";
    const char* write = std::getenv("LODRAVIX_EARTHWORK_SUITE_EXAMPLE");
    if (write != nullptr && std::string(write) == "write") {
        std::ofstream(std::string(LODRAVIX_SOURCE_DIR) + kExampleScript) << text;
        std::ofstream(std::string(LODRAVIX_SOURCE_DIR) + kExamplePoints) << points;
    }
    const auto read = [](const char* name) {
        std::ifstream in(std::string(LODRAVIX_SOURCE_DIR) + name);
        std::stringstream file;
        file << in.rdbuf();
        return file.str();
    };
    EXPECT_EQ(read(kExampleScript), text) << "the example's figures are not the reference's: write it again";
    EXPECT_EQ(read(kExamplePoints), points) << "the example's points are not the site's: write them again";
    // Placed where its survey lies, the module and the host give it the same figures.
    std::cout << "the example at (0, 0):";
    for (size_t k = 0; k < built.size(); ++k) {
        const auto it = local.features.find(c.earthworks[built[k]].name);
        std::cout << " " << c.earthworks[built[k]].name << " cut " << Num(std::round(figures.cut[k])) << " ("
                  << (it == local.features.end() ? std::string("none") : Num(std::round(it->second.first))) << ") fill "
                  << Num(std::round(figures.fill[k])) << " ("
                  << (it == local.features.end() ? std::string("none") : Num(std::round(it->second.second))) << ")";
    }
    std::cout << "\n";
}

// ---------------------------------------------------------------------------------------------------------------
// The reference itself against closed forms, so that what the suite measures by is known right.

// A terrain of squares `step` apart over [0, size]^2, each split on one diagonal, at height(x, y).
template <typename F>
Ground GridGround(double size, double step, F height) {
    std::vector<Triangle> t;
    for (double x = 0; x < size - 1e-9; x += step)
        for (double y = 0; y < size - 1e-9; y += step) {
            const P3 a{x, y, height(x, y)}, b{x + step, y, height(x + step, y)};
            const P3 c{x + step, y + step, height(x + step, y + step)}, d{x, y + step, height(x, y + step)};
            t.push_back({a, b, c});
            t.push_back({a, c, d});
        }
    return Ground(t);
}

Feature LevelPlateau(const std::vector<P2>& outline, double level, double cutTan, double fillTan) {
    Feature f;
    f.name = "P";
    f.deck = FillPolygon(outline, [level](double, double) { return level; });
    EdgeLine e;
    for (const P2& q : outline) e.points.push_back({q.x, q.y, level});
    e.closed = true;
    e.outward = Generator::Area(outline) > 0 ? -1.0 : 1.0;
    e.tanCut = cutTan;
    e.tanFill = fillTan;
    f.edges = {e};
    return f;
}

TEST(EarthworkReference, APlateauInFlatGroundCutsItsPrismatoid) {
    // A rectangle a x b, d below flat ground, its slopes r = d / t out, mitred: d (ab + (a + b) r + 4 r^2 / 3); an L
    // of right angles grows by its perimeter alike, each reflex corner taking back what a convex one adds.
    const Ground flat = GridGround(200, 20, [](double, double) { return 100.0; });
    const double a = 40, b = 20, d = 3, t = 1.5, r = d / t;
    Site box(flat, {LevelPlateau({{80, 90}, {80 + a, 90}, {80 + a, 90 + b}, {80, 90 + b}}, 100 - d, t, 1.0)});
    const Site::Figures f = box.Integrate(800);
    EXPECT_NEAR(f.cut[0], d * (a * b + (a + b) * r + 4 * r * r / 3), 2e-3 * f.cut[0]);
    EXPECT_NEAR(f.fill[0], 0.0, 1e-9);
    const std::vector<P2> l = {{70, 80}, {110, 80}, {110, 95}, {85, 95}, {85, 110}, {70, 110}};
    Site ell(flat, {LevelPlateau(l, 100 + d, 1.0, t)});
    const Site::Figures g = ell.Integrate(800);
    EXPECT_NEAR(g.fill[0], d * (40 * 15 + 15 * 15 + 140 * r / 2 + 4 * r * r / 3), 2e-3 * g.fill[0]);
    // The final ground: the platform, the slope halfway out, the ground beyond.
    double z = 0;
    ASSERT_TRUE(box.Final(100, 100, &z));
    EXPECT_NEAR(z, 97.0, 1e-12);
    ASSERT_TRUE(box.Final(80 + a + r / 2, 100, &z));
    EXPECT_NEAR(z, 97.0 + t * r / 2, 1e-9);
    ASSERT_TRUE(box.Final(80 + a + r + 1, 100, &z));
    EXPECT_NEAR(z, 100.0, 1e-12);
}

TEST(EarthworkReference, ASlopeStopsAtItsFirstDaylightAndAtAWall) {
    // Ground at 100 with a knoll (a cone 20 high, 15 in radius) 30 m east of a square cut 4 deep at a slope of 0.5:
    // the slope meets the ground 8 m out, so the knoll beyond keeps every metre of its height, though the slope's
    // plane runs into it.
    const auto knoll = [](double x, double y) {
        return 100.0 + 20.0 * std::max(0.0, 1.0 - std::hypot(x - 150, y - 100) / 15.0);
    };
    const Ground ground = GridGround(240, 2, knoll);
    const std::vector<P2> square = {{90, 90}, {110, 90}, {110, 110}, {90, 110}};
    Site site(ground, {LevelPlateau(square, 96, 0.5, 0.5)});
    const double r = 8, expected = 4 * (400 + 40 * r + 4 * r * r / 3);
    EXPECT_NEAR(site.Integrate(600).cut[0], expected, 2e-3 * expected);
    double z = 0;
    ASSERT_TRUE(site.Final(150, 100, &z));
    EXPECT_NEAR(z, 120.0, 1e-9);
    // A wall 2 m out along the east side stops that side's slope and its corners: 2 m of the 8 stay.
    Feature walled = LevelPlateau(square, 96, 0.5, 0.5);
    walled.obstacles.push_back({{112, 60}, {112, 140}});
    Site stopped(ground, {walled});
    const double t = 0.5, e = 2;
    const double pastEast = t * ((20 + 2 * r) * (r - e) * (r - e) / 2 - std::pow(r - e, 3) / 3);
    EXPECT_NEAR(stopped.Integrate(600).cut[0], expected - pastEast, 2e-3 * expected);
    // The wall, 0.5 thick on the east, stands on the slope's height at its near face (a millimetre inside its path),
    // the ground over its band giving way: along the side and 1.999 past each corner h = t (r - 1.999) deep, then
    // along each mitre out to the daylight h down to 0. The plateau's own cut stays; the final ground takes
    // 0.5 h (20 + 1.999 + r) more.
    Feature footed = walled;
    footed.footings.push_back({walled.obstacles[0], 0.5, -1.0});
    Site standing(ground, {footed});
    const double near = e - 0.001, h = t * (r - near);
    const Site::Figures f = standing.Integrate(2400);
    EXPECT_NEAR(f.cut[0], expected - pastEast, 2e-3 * expected);
    EXPECT_NEAR(f.totalCut, expected - pastEast + 0.5 * h * (20 + near + r), 2e-3 * expected);
    for (const double y : {95.0, 100.0, 111.0}) {
        ASSERT_TRUE(standing.Final(112.25, y, &z));
        EXPECT_NEAR(z, 100 - h, 1e-9);
    }
    ASSERT_TRUE(standing.Final(112.25, 110 + near + 2, &z));
    EXPECT_NEAR(z, 100 - h + t * 2, 1e-9);
    ASSERT_TRUE(standing.Final(112.6, 100, &z));
    EXPECT_NEAR(z, 100.0, 1e-12);
}

TEST(EarthworkReference, AWallRoundACornerStandsOnItsNearFacesCorner) {
    // The square cut of above, a wall round its north-east corner 3 m east and 2 m north of it, standing outside:
    // its near face, a millimetre inside both paths, turns at (112.999, 111.999), on the east slope. Past the wall's
    // corner the band's underside lies level at that point's height on either side of the mitre, as along the east
    // side: no step where the two segments' bands meet, none of it measured at a point off the face.
    const Ground flat = GridGround(200, 20, [](double, double) { return 100.0; });
    const double t = 0.5;
    Feature walled = LevelPlateau({{90, 90}, {110, 90}, {110, 110}, {90, 110}}, 96, t, t);
    walled.obstacles.push_back({{113, 60}, {113, 112}, {60, 112}});
    walled.footings.push_back({walled.obstacles[0], 0.5, -1.0});
    Site site(flat, {walled});
    const double corner = 96 + t * 2.999;
    double z = 0;
    for (const P2& p :
         std::vector<P2>{{113.3, 112.2}, {113.2, 112.3}, {113.25, 112.25}, {113.4, 112.05}, {113.25, 100}}) {
        ASSERT_TRUE(site.Final(p.x, p.y, &z));
        EXPECT_NEAR(z, corner, 1e-9) << "(" << p.x << ", " << p.y << ")";
    }
    // Along the north path, over the north slope, its own height a millimetre in.
    ASSERT_TRUE(site.Final(100, 112.25, &z));
    EXPECT_NEAR(z, 96 + t * 1.999, 1e-9);
}

TEST(EarthworkSuiteJudge, AnExportedPointIsOnePointWhereverTheSiteLies) {
    // Points written to 4 decimals at each position, read back less its offset: the same written point always has
    // one place, and points a step of the last decimal apart (or a millimetre, as a wall's top and foot) never
    // share one.
    std::mt19937 rng(20261215u);
    std::uniform_real_distribution<double> u(0, 300);
    const auto written = [](double v, double offset) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f", v + offset);
        return std::strtod(buf, nullptr) - offset;
    };
    for (int k = 0; k < 20000; ++k) {
        const double x = u(rng), y = u(rng);
        for (const Offset& o : kOffsets) {
            const double wx = written(x, o.x), wy = written(y, o.y);
            ASSERT_EQ(ExportedAt(wx, wy), ExportedAt(written(wx, o.x), written(wy, o.y))) << x << ", " << y;
            for (const double step : {1e-4, 1e-3})
                for (const double dx : {-step, 0.0, step}) {
                    const double dy = dx == 0 ? step : 0.0;
                    ASSERT_NE(ExportedAt(wx, wy), ExportedAt(written(wx + dx, o.x), written(wy + dy, o.y)))
                        << "(" << x << ", " << y << ") at " << o.name << " and " << step << " m away";
                }
        }
    }
}

// A straight road between two points of each edge, both ends upright, its slopes at t either way.
Feature StraightRoad(const std::vector<P3>& left, const std::vector<P3>& right, double t) {
    Feature road;
    road.name = "R";
    road.deck = ZipStrip(left, right);
    const P2 a = {left[0].x, left[0].y}, b = {right[0].x, right[0].y}, c = {left[1].x, left[1].y},
             d = {right[1].x, right[1].y};
    road.ends = {{a, b, c}, {c, d, a}};
    EdgeLine l;
    l.points = left;
    l.outward = 1.0;
    l.tanCut = l.tanFill = t;
    l.start = 0;
    l.end = 1;
    l.endChords = 1;
    EdgeLine r = l;
    r.points = right;
    r.outward = -1.0;
    road.edges = {l, r};
    return road;
}

TEST(EarthworkReference, AShortStripStandsUprightAtBothItsEnds) {
    // One chord, rising at g, cut deep into flat ground: its cut slope's steepest lines lean forward by g / k, so
    // beside the deck its plane runs on past the end's line. The end stands upright across the deck there too, as
    // at the start: past it the ground keeps its height, before it the slope holds.
    const Ground flat = GridGround(200, 20, [](double, double) { return 100.0; });
    const double g = 0.1, t = 0.5, k = std::sqrt(t * t - g * g);
    const Feature road =
        StraightRoad({{50, 104, 80}, {150, 104, 80 + 100 * g}}, {{50, 96, 80}, {150, 96, 80 + 100 * g}}, t);
    Site site(flat, {road});
    double z = 0;
    for (const double out : {0.5, 2.0, 6.0}) {
        ASSERT_TRUE(site.Final(150.01, 104 + out, &z));
        EXPECT_NEAR(z, 100.0, 1e-12) << out << " m out, past the end";
        ASSERT_TRUE(site.Final(149.99, 96 - out, &z));
        EXPECT_NEAR(z, 80 + g * 99.99 + k * out, 1e-9) << out << " m out, before the end";
    }
}

TEST(EarthworkReference, ASlopeOverAnEarlierTrenchEndsWhereItFirstMeetsItsSide) {
    // A level road 8 deep in flat ground at 100, its north slope 92 + 0.5 (y - 104), ending upright at x = 100. A
    // plateau beside it at 93.1 (x up to 98) cuts that slope, its east side rising 1 a metre: along y = 110 it meets
    // the road's slope (95) at x = 99.9, runs 0.1 m in the air above it, and at the road's end the ground steps up to
    // 100 over the plateau's slope. The ground beyond that sliver is past the first daylight and keeps its height.
    const Ground flat = GridGround(200, 20, [](double, double) { return 100.0; });
    const Feature road = StraightRoad({{50, 104, 92}, {100, 104, 92}}, {{50, 96, 92}, {100, 96, 92}}, 0.5);
    const Feature plateau = LevelPlateau({{78, 100}, {98, 100}, {98, 120}, {78, 120}}, 93.1, 1.0, 1.0);
    Site site(flat, {road, plateau});
    site.Integrate(800);
    double z = 0;
    ASSERT_TRUE(site.Final(99.5, 110, &z));
    EXPECT_NEAR(z, 94.6, 1e-9) << "before the meeting: the plateau's slope";
    for (const double x : {100.05, 100.3, 101.0}) {
        ASSERT_TRUE(site.Final(x, 110, &z));
        EXPECT_NEAR(z, 100.0, 1e-9) << x << ": past the first daylight";
    }
}

TEST(EarthworkReference, ALevelRoadAcrossAValleyFillsItsPrismAndSlopeWedges) {
    // A valley g |x - 100| above 50 along y; a level road w wide along x across it, h above the bottom. Over 2 h / g
    // it holds h - g |x - 100| of earth, and each side's slope a triangle (h - g |x - 100|)^2 / (2 t): w h^2 / g +
    // 2 h^3 / (3 g t) of fill. Beyond, out to its upright ends, it cuts the flanks that rise past it (q = L / 2 -
    // h / g of them on each side): w g q^2 + 2 g^2 q^3 / (3 t).
    const double g = 0.2, w = 8, h = 6, t = 1.0, length = 160, q = length / 2 - h / g;
    const Ground valley = GridGround(200, 10, [&](double x, double) { return 50 + g * std::fabs(x - 100); });
    const double z = 50 + h;
    const Feature road = StraightRoad({{20, 104, z}, {180, 104, z}}, {{20, 96, z}, {180, 96, z}}, t);
    Site site(valley, {road});
    const Site::Figures f = site.Integrate(800);
    const double middle = w * h * h / g + 2 * h * h * h / (3 * g * t);
    const double flanks = w * g * q * q + 2 * g * g * q * q * q / (3 * t);
    EXPECT_NEAR(f.fill[0], middle, 3e-3 * middle);
    EXPECT_NEAR(f.cut[0], flanks, 3e-3 * flanks);
}

}  // namespace earthwork_suite_test
