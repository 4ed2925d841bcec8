// A sidewalk's volumes: its fill is the earth brought under its pavement, its cut the earth taken from above its
// underside, and its pavement (its area times its thickness) a figure of its own, which the summary names. The walk
// lies 120 m by 30 m across the plane z = 120 - 0.1 x + 0.05 y, its first edge (x = 40) on the ground and the
// second level with it, so the ground falls away under it across x: with u = x - 40 and the thickness t, the earth
// cut is 30 * integral of max(0, t - 0.1 u) and the earth fill 30 * integral of max(0, 0.1 u - t), u from 0 to 120.
#include "ScriptRunFixture.hpp"

#include <sstream>
#include <string>

namespace sidewalk_volume_test {

const char* const Walk = R"(library load "@module/library"
load
expect loaded
mesh-points T "0,0,120 0,30,121.5 0,60,123 0,90,124.5 0,120,126 40,0,116 40,30,117.5 40,60,119 40,90,120.5 40,120,122 80,0,112 80,30,113.5 80,60,115 80,90,116.5 80,120,118 120,0,108 120,30,109.5 120,60,111 120,90,112.5 120,120,114 160,0,104 160,30,105.5 160,60,107 160,90,108.5 160,120,110 200,0,100 200,30,101.5 200,60,103 200,90,104.5 200,120,106"
userdata T 5 "53=T_001"
place fill S "40,60 160,60 160,90 40,90"
select S
menu 32501 1
dialog 32552 click 1
click 100 60
click 100 90
dialog 32400 click 3
dialog 32402 click 7
name WALK VY_SIDEWALK 3
expect param WALK thck 0.15
dialog 32400 click 5
dialog 32404 click 1
name CL VY_CONTOURLINES
)";

using SidewalkVolumeTest = EmbeddedLibraryScriptFixture;

TEST_F(SidewalkVolumeTest, TheFillIsEarthAndThePavementIsAFigureOfItsOwn) {
    const double t = 0.15, length = 120.0, across = 30.0;
    const double cut = across * 5.0 * t * t;  // integral of t - 0.1 u from 0 to 10 t
    const double fill = across * (0.05 * length * length - t * length + 5.0 * t * t);
    const double pavement = length * across * t;
    std::ostringstream script;
    script.precision(12);
    script << Walk << "expect param-cells CL quantita 3\n"
           << "expect param-cell CL quantita 1 1 " << fill << " " << 1e-4 * fill << "\n"
           << "expect param-cell CL quantita 1 2 " << -cut << " 0.01\n"
           << "expect param-cell CL quantita 1 3 " << pavement << " 1e-6\n"
           << "summary T CL\nrelease\n";
    ASSERT_TRUE(Run(script.str())) << output;
    EXPECT_TRUE(Holds("feature SIDEWALK: cut 3 m3, fill 21,063 m3, pavement 540 m3")) << output;
    EXPECT_TRUE(Holds("added up: cut 3 m3, fill 21,063 m3, pavement 540 m3")) << output;
    EXPECT_FALSE(Holds("older than the model")) << output;
}

}  // namespace sidewalk_volume_test
