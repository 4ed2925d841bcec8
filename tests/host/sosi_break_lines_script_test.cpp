// A SOSI terrain import as a user runs it in the stand-in host: a break line drawn over contour lines read before
// it keeps none of its crossing segments once the constraint upkeep has run, and the user is told which break
// lines lost what, the one that lost every segment among them.
#include "ScriptRunFixture.hpp"

#include <string>

namespace sosi_break_lines_script_test {

class SosiBreakLinesScriptTest : public ScriptRunFixture {};

TEST_F(SosiBreakLinesScriptTest, ABreakLineOverContoursIsToldAndOnlyItsUncrossedSegmentStays) {
    const std::string script = R"script(language NOR
library load "@module/library"
load
menu 32501 1
dialog 32400 click 2
dialog 32538 click 8
file-dialog )script" +
        TestSupport::DataDir() +
        R"script(/sosi/break_line_over_contours.sos
dialog 32543 set 34 1
dialog 32543 click 17 row 1 16
dialog 32543 click 17 row 1 47
dialog 32543 click 17 row 2 16
dialog 32543 click 17 row 2 47
dialog 32543 click 1
dialog 32544 click 1
dialog 32540 click 1
dialog 32407 click 5
expect alert "Break-line segments that cross earlier ones were left out, of 2 break lines: KURVE 21 (Bruddlinje), all its 3 segments; KURVE 22 (Bruddlinje), 1 of its 2 segments (4)"
expect elements 13 hotspot
expect elements 4 line
)script";
    withHostLog = true;
    EXPECT_TRUE(Run(script)) << output;
    EXPECT_EQ(failures, 0) << output;
    EXPECT_TRUE(Holds("import: 4 break-line segments cross earlier constraints and are left out, of 2 break lines: "
                      "KURVE 21 (Bruddlinje), all its 3 segments; KURVE 22 (Bruddlinje), 1 of its 2 segments"))
        << output;
}

}  // namespace sosi_break_lines_script_test
