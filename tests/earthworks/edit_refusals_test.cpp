// A placed plateau's and road's parameters edited by hand in their own settings, as the user does, many times over:
// an edit whose set would build no body is refused with the reason a new plateau or road gets (the edited object
// takes the set back from its partners), any other is carried to its partners. The expectation comes from the
// edit's value alone: a slope angle builds strictly between 0 and 90 degrees, a level within 10 km of the terrain's
// heights (the plane below runs from 100 to 126).
#include "ScriptRunFixture.hpp"

#include <cmath>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace edit_refusals_test {

const char* const Prologue = R"(library load "@module/library"
load
expect loaded
mesh-points T "0,0,100 0,30,101.5 0,60,103 0,90,104.5 0,120,106 40,0,104 40,30,105.5 40,60,107 40,90,108.5 40,120,110 80,0,108 80,30,109.5 80,60,111 80,90,112.5 80,120,114 120,0,112 120,30,113.5 120,60,115 120,90,116.5 120,120,118 160,0,116 160,30,117.5 160,60,119 160,90,120.5 160,120,122 200,0,120 200,30,121.5 200,60,123 200,90,124.5 200,120,126"
userdata T 5 "53=T_001"
place fill H "20,20 60,20 60,40 20,40"
select H
menu 32501 1
dialog 32553 set 8 105
dialog 32553 set 43 PAD
dialog 32553 click 1
dialog 32400 click 3
dialog 32402 click 3
name PCUT VY_PLATEAU 1
name PFILL VY_PLATEAU 2
name PLAT VY_PLATEAU 3
place polyline P "20,90 180,90"
select P
dialog 32554 set 8 6
dialog 32554 set 43 LANE
dialog 32554 click 1
dialog 32402 click 4
name RCUT VY_ROAD 1
name RFILL VY_ROAD 2
name ROAD VY_ROAD 3
expect alerts 0
)";

constexpr double Deg = 3.14159265358979323846 / 180.0;
const char* const TakenBack = " The edit was taken back: its objects keep their earlier parameters.";

// One kind of edit: the object edited, the partner that shows what the set holds, the parameter, its value before
// the first edit and the reason a refused value is given.
struct Edited {
    const char* object;
    const char* partner;
    const char* param;
    double held;
    std::string refusal;
};

std::string Number(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

using EditRefusalsTest = EmbeddedLibraryScriptFixture;

TEST_F(EditRefusalsTest, AnEditThatBuildsNoBodyIsRefusedWithItsReasonAndAnyOtherIsKept) {
    const std::string angle = " cannot be built: a slope angle is not above 0 and below 90 degrees.";
    const std::string level = " cannot be built: its level lies more than 10 km off the terrain's heights.";
    Edited edits[] = {
        {"PCUT", "PLAT", "slope_angle_cut", 60 * Deg, "PAD" + angle},
        {"PLAT", "PFILL", "slope_angle_fill", 45 * Deg, "PAD" + angle},
        {"RCUT", "ROAD", "slope_SX_cut", 60 * Deg, "LANE" + angle},
        {"ROAD", "RFILL", "slope_DX_fill", 45 * Deg, "LANE" + angle},
        {"PFILL", "PCUT", "livello", 105.0, "PAD" + level},
    };
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> degrees(-60.0, 200.0);
    std::uniform_real_distribution<double> levels(-25000.0, 25000.0);
    std::ostringstream script;
    script << Prologue;
    int alerts = 0, refused = 0, kept = 0;
    for (int i = 0; i < 24; ++i) {
        Edited& e = edits[i % 5];
        const bool isLevel = std::string(e.param) == "livello";
        double value = isLevel ? levels(rng) : degrees(rng) * Deg;
        // Far enough from the limits that the judgement is not a rounding's.
        if (isLevel && (std::fabs(value - 10126.0) < 100.0 || std::fabs(value + 9900.0) < 100.0)) value += 300.0;
        const bool builds =
            isLevel ? value > 100.0 - 1e4 && value < 126.0 + 1e4 : value > 0.5 * Deg && value < 89.5 * Deg;
        script << "change " << e.object << " param " << e.param << " " << Number(value) << "\n";
        if (builds) {
            ++kept;
            e.held = value;
            script << "expect alerts " << alerts << "\n";
        } else {
            ++refused;
            script << "expect alerts " << ++alerts << "\n";
            script << "expect alert \"" << e.refusal << TakenBack << "\"\n";
        }
        script << "expect param " << e.object << " " << e.param << " " << Number(e.held) << "\n";
        script << "expect param " << e.partner << " " << e.param << " " << Number(e.held) << "\n";
    }
    ASSERT_GT(refused, 5);
    ASSERT_GT(kept, 5);
    script << "release\n";
    EXPECT_TRUE(Run(script.str())) << output;
}

// A road on the plane z = 100 + 0.1 x + 0.05 y (x and y from the site's corner at 512000 / 6603000), its left edge's
// second point at 109.4.
std::string ProjectedRoad() {
    std::ostringstream s;
    s << "library load \"@module/library\"\nload\nexpect loaded\nmesh-points T \"";
    for (int x = 0; x <= 200; x += 40)
        for (int y = 0; y <= 120; y += 30)
            s << (x || y ? " " : "") << 512000 + x << "," << 6603000 + y << "," << Number(100 + 0.1 * x + 0.05 * y);
    s << "\"\nuserdata T 5 \"53=T_001\"\nplace polyline R \"512020,6603105 512180,6603105\"\nselect R\nmenu 32501 1\n"
         "dialog 32554 set 8 6\ndialog 32554 set 43 LANE\ndialog 32554 click 1\ndialog 32400 click 3\n"
         "dialog 32402 click 4\nname RCUT VY_ROAD 1\nname RFILL VY_ROAD 2\nname ROAD VY_ROAD 3\n"
         "expect param-cell ROAD road_SX 2 3 109.4 1e-9\nexpect alerts 0\n";
    return s.str();
}

// A designed profile typed into the road's edge tables whole is judged once, as the user left it: level at 150 m,
// each table is kept on all three objects without a word, where the same heights typed row by row pass through a
// row standing 40 m over its neighbour 20 m away (steeper than any of its slopes), and that first row is refused.
TEST_F(EditRefusalsTest, AProfileTypedWholeIsJudgedAsLeftNotRowByRow) {
    const std::string steep = "LANE cannot be built: an edge rises as steeply as its slope or more steeply.";
    std::ostringstream script;
    script << ProjectedRoad() << "change ROAD param-cell road_SX 1 3 150\nexpect alerts 1\nexpect alert \"" << steep
           << TakenBack << "\"\nexpect param-cell ROAD road_SX 1 3 107.4 1e-9\n";
    std::string level;
    for (int row = 0; row < 9; ++row) level += row == 0 ? "150" : " 150";
    for (const char* object : {"RCUT", "RFILL", "ROAD"})
        for (const char* edge : {"road_SX", "road_DX"})
            script << "change " << object << " param-column " << edge << " 3 \"" << level << "\"\n";
    script << "expect alerts 1\n";
    for (const char* object : {"RCUT", "RFILL", "ROAD"})
        for (const char* edge : {"road_SX", "road_DX"})
            script << "expect param-cells-equal " << object << " " << edge << " 150 9\n";
    script << "release\n";
    EXPECT_TRUE(Run(script.str())) << output;
}

// The height of the left edge's second point of each object of the road, as the script printed it (NaN: not shown).
double EdgeHeight(const std::string& output, const std::string& object) {
    const std::regex printed("road_SX of " + object + R"( = \[[^\]]*\] \[[^,]*,[^,]*, ([-0-9.e]+)\])");
    std::smatch m;
    return std::regex_search(output, m, printed) ? std::stod(m[1]) : std::nan("");
}

class EditWithoutModelTest : public InProcessHostTest {
protected:
    static std::vector<std::string> Alerts() {
        std::vector<std::string> alerts;
        for (const DGDriver::LogRecord& r : DGDriver::Log()) {
            if (r.kind != "alert") continue;
            std::string joined;
            for (const std::string& text : r.texts) joined += text + " ";
            alerts.push_back(joined);
        }
        return alerts;
    }
};

// An edge height lifted by hand, which builds, while the host gives no 3D model (each of its first calls alone, from
// one on, every call): the set follows the edit, or the update fails, taken back whole, and the edit stays as the
// user made it, the partners as before, and the user is told. Never a refusal that takes the edit back for a failed
// read, never a set half in step.
TEST_F(EditWithoutModelTest, ABuildableEditIsFollowedOrLeftAsMadeAndTold) {
    const std::string prologue = ProjectedRoad();
    std::vector<std::string> forms;
    for (int n = 1; n <= 4; ++n) forms.push_back("call " + std::to_string(n));
    forms.insert(forms.end(), {"from 1", "from 2", ""});
    int followed = 0, leftAsMade = 0;
    for (const char* edited : {"ROAD", "RCUT", "RFILL"})
        for (const std::string& form : forms) {
            const std::string what =
                std::string(edited) + " edited, Element_Get3DInfo failing " + (form.empty() ? "at every call" : form);
            bool passed = false;
            const std::string output =
                RunAfresh(prologue + "fail Element_Get3DInfo -1 " + form + "\nchange " + edited +
                              " param-cell road_SX 2 3 112\nfail clear\nprint param RCUT road_SX\n"
                              "print param RFILL road_SX\nprint param ROAD road_SX\nrelease\n",
                          "edit_without_model", &passed);
            // The error alert some forms show is judged below, not named in the script: the run fails for it alone.
            const bool onlyAlertUnnamed = output.find("FAILED (line") == std::string::npos &&
                output.find("showed an error alert no `expect alert` names") != std::string::npos;
            ASSERT_TRUE(passed || onlyAlertUnnamed) << what << "\n" << output;
            const std::vector<std::string> alerts = Alerts();
            for (const std::string& alert : alerts)
                EXPECT_EQ(alert.find("taken back"), std::string::npos) << what << ": " << alert;
            EXPECT_DOUBLE_EQ(EdgeHeight(output, edited), 112.0) << what;
            int inStep = 0;
            for (const char* object : {"RCUT", "RFILL", "ROAD"}) {
                if (object == std::string(edited)) continue;
                const double h = EdgeHeight(output, object);
                if (h == 112.0)
                    ++inStep;
                else
                    EXPECT_NEAR(h, 109.4, 1e-9) << what << ": " << object;
            }
            if (inStep == 2) {
                ++followed;
            } else {
                ++leftAsMade;
                EXPECT_EQ(inStep, 0) << what << ": the set is half in step";
                EXPECT_FALSE(alerts.empty()) << what << ": the edit stayed as made untold";
            }
        }
    // Both ends are met.
    EXPECT_GT(followed, 0);
    EXPECT_GT(leftAsMade, 0);
}

}  // namespace edit_refusals_test
