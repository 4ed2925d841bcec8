// A railway whose fill body meets the ground where the terrain's solid cannot simply be joined to it (a suite site
// at 900000 / 7900000): the volume calculation measures its fill, or names it with the reason; it never reports a
// fill of 0 as measured.
#include "ScriptRunFixture.hpp"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace railway_ground_contact_test {

class RailwayGroundContactTest : public EmbeddedLibraryScriptFixture {};

TEST_F(RailwayGroundContactTest, ItsFillIsMeasuredOrItIsNamedWithTheReason) {
    std::ifstream in(std::string(LODRAVIX_SOURCE_DIR) + "/tests/data/earthworks/railway_ground_contact.script");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    withHostLog = true;
    Run(text.str());
    std::smatch m;
    const std::regex measured("feature RAIL1: cut ([0-9,]+) m3, fill ([0-9,]+) m3");
    if (std::regex_search(output, m, measured)) {
        // The same railway placed at (0, 0) fills 53 m3.
        EXPECT_EQ(m[2].str(), "53") << output;
        return;
    }
    EXPECT_TRUE(Holds("Not measured: RAIL1: the host could not join its body to the terrain")) << output;
}

}  // namespace railway_ground_contact_test
