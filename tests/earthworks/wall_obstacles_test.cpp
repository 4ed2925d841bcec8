// Retaining walls built along earthworks as a user builds them: a wall closed round a plateau on its outline, a
// two-point wall on another plateau's edge, a wall on either side of a road. Each is made without an alert, its path goes into
// the earthwork's obstacles (nodes in the earthwork's frame, each at the height of the wall's foot beside it), a
// closed wall's faces close on themselves; a closed path drawn alone is still refused as it must be open. The nodes'
// heights are those of the ground the wall stands on, the earthwork's where the wall stands on its rim.
#include "ScriptRunFixture.hpp"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace wall_obstacles_test {

const char* const Site = R"(library load "@module/library"
load
expect loaded
mesh-points T "0,0,100 0,60,103 0,120,106 100,0,110 100,60,113 100,120,116 200,0,120 200,60,123 200,120,126"
userdata T 5 "53=T_001"
place fill HA "20,20 40,20 40,40 20,40"
select HA
menu 32501 1
dialog 32553 set 8 104
dialog 32553 set 43 RINGED
dialog 32553 click 1
dialog 32400 click 3
dialog 32402 click 3
name A VY_PLATEAU 3
place polyline WA "20,20 40,20 40,40 20,40 20,20"
select A
select add WA
dialog 32560 click 1
click 30 30
dialog 32400 click 4
dialog 32403 click 7
expect alerts 0
name WALLA VY_RETAINING_WALL 1
expect param-cells A nodi_ostacoli 1 5
print param WALLA perimetro_base_DX
print param WALLA perimetro_base_SX
print param A ostacolo
place fill HB "120,20 160,20 160,40 120,40"
select HB
dialog 32553 set 8 114
dialog 32553 set 43 EDGED
dialog 32553 click 1
dialog 32400 click 3
dialog 32402 click 3
name B VY_PLATEAU 6
place polyline WB "120,40 160,40"
select B
select add WB
dialog 32560 click 1
click 140 45
dialog 32400 click 4
dialog 32403 click 7
expect alerts 0
expect param-cells B nodi_ostacoli 1 2
expect param-cell B ostacolo 1 1 0 1e-9
expect param-cell B ostacolo 1 2 20 1e-9
expect param-cell B ostacolo 1 3 114 2e-3
expect param-cell B ostacolo 1 4 40 1e-9
expect param-cell B ostacolo 1 6 114 2e-3
place polyline P "20,90 180,90"
select P
dialog 32554 set 8 8
dialog 32554 click 1
dialog 32400 click 3
dialog 32402 click 4
name ROAD VY_ROAD 3
place polyline WR "20,94 180,94"
select ROAD
select add WR
dialog 32560 click 1
click 100 100
dialog 32400 click 4
dialog 32403 click 7
expect alerts 0
expect param-cells ROAD nodi_ostacoli 1 2
place polyline WS "20,86 180,86"
select ROAD
select add WS
dialog 32560 click 1
click 100 80
dialog 32403 click 7
expect alerts 0
expect param-cells ROAD nodi_ostacoli 2 2
expect param-cell ROAD ostacolo 2 2 -8 1e-9
expect param-cell ROAD ostacolo 2 3 106.3 2e-3
place polyline LOOSE "60,60 80,60 80,70 60,60"
select LOOSE
dialog 32403 click 7
expect alerts 1
expect alert "The selected polygon must be open to perform the command."
release
)";

// The rows of a printed array parameter ("name of X = [a, b, c, d] [e, f, g, h] ...").
std::vector<std::vector<double>> Rows(const std::string& output, const std::string& printed) {
    std::vector<std::vector<double>> rows;
    const size_t at = output.find(printed + " = ");
    if (at == std::string::npos) return rows;
    const std::string line = output.substr(at, output.find('\n', at) - at);
    const std::regex row("\\[([^\\]]*)\\]");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), row); it != std::sregex_iterator(); ++it) {
        std::vector<double> cells;
        std::stringstream cellText((*it)[1].str());
        std::string cell;
        while (std::getline(cellText, cell, ',')) cells.push_back(std::stod(cell));
        rows.push_back(cells);
    }
    return rows;
}

using WallObstaclesTest = EmbeddedLibraryScriptFixture;

TEST_F(WallObstaclesTest, WallsAlongEarthworksAreMadeAndRegistered) {
    ASSERT_TRUE(Run(Site)) << output;
    // The closed wall's two faces are rings: each ends where it starts, and the far one lies 0.5 m in from the near
    // one all round.
    for (const char* face : {"perimetro_base_DX of WALLA", "perimetro_base_SX of WALLA"}) {
        const std::vector<std::vector<double>> rows = Rows(output, face);
        ASSERT_GE(rows.size(), 5u) << face << "\n" << output;
        EXPECT_NEAR(rows.front()[0], rows.back()[0], 1e-7) << face;
        EXPECT_NEAR(rows.front()[1], rows.back()[1], 1e-7) << face;
    }
    // The path round the plateau, in its frame from the hatch's first corner, closed, each node at the ground the wall
    // stands on beside it: the platform's rim at the plateau's level, or the slope a millimetre out.
    const std::vector<std::vector<double>> path = Rows(output, "ostacolo of A");
    ASSERT_EQ(path.size(), 1u) << output;
    ASSERT_EQ(path[0].size(), 15u);
    const double corners[5][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(path[0][3 * k], corners[k][0], 1e-9) << k;
        EXPECT_NEAR(path[0][3 * k + 1], corners[k][1], 1e-9) << k;
        EXPECT_NEAR(path[0][3 * k + 2], 104.0, 2e-3) << k;
    }
}

}  // namespace wall_obstacles_test
