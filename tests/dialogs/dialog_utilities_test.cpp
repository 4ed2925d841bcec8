// The shared helpers of the tool dialogs: paths, sort order, the font popup, section removal, the spot height store.
#include "dialogs/tools/DialogUtilities.hpp"

#include "DGDriver.hpp"
#include "ProjectHost.hpp"
#include "TestSupport.hpp"
#include "elements/HostFonts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dialog_utilities_test {

// The font popup, the section removal and the spot height dialog's store, through the host.

struct Popup {
    std::vector<std::string> texts;
    int32_t selected = -1;
};

int16_t FillCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
    auto* run = reinterpret_cast<std::pair<const char*, Popup>*>(userData);
    if (message == DG_MSG_INIT) {
        FillFontPopup(dialId, 4, QV_String(run->first));
        for (int32_t i = 1; i <= DGPopUpGetItemCount(dialId, 4); ++i)
            run->second.texts.push_back(DGPopUpGetItemText(dialId, 4, i).ToUtf8());
        run->second.selected = DGPopUpGetSelected(dialId, 4);
    }
    return message == DG_MSG_CLICK ? item : 0;
}

class DialogUtilitiesHostTest : public ProjectHostTest {
protected:
    void SetUp() override {
        ProjectHostTest::SetUp();
        DGDriver::Reset();
        ASSERT_TRUE(FillHostFontList());  // the project's fonts: Arial (the default text's) and Courier New
    }
    void TearDown() override {
        EXPECT_TRUE(DGDriver::Errors().empty()) << DGDriver::LogText();
        HostFontList.Clear();
        DGDriver::Reset();
        ProjectHostTest::TearDown();
    }
    Popup Fill(const char* current) {
        std::pair<const char*, Popup> run(current, Popup());
        DGModalDialog(TestSupport::TestResources(), 32000, InvalidResModule, FillCallback,
                      reinterpret_cast<DGUserData>(&run));
        return run.second;
    }
};

using Names = std::vector<std::string>;

TEST_F(DialogUtilitiesHostTest, FontPopupSelectsTheRecordsFontElseTheDefaultTextsElseTheFirst) {
    QV_String name;
    GetDefaultAttributeName(name);
    EXPECT_EQ(name.ToStdString(), "Arial");
    Popup p = Fill("courier NEW");
    EXPECT_EQ(p.texts, (Names{"Arial", "Courier New"}));
    EXPECT_EQ(p.selected, 2);
    // A font no longer there: the default text's, wherever the name order puts it.
    std::strcpy(HostFontList[1].head.name, "Aaa");
    p = Fill("Gone");
    EXPECT_EQ(p.texts, (Names{"Aaa", "Arial"}));
    EXPECT_EQ(p.selected, 2);

    // Fonts of another set are left out; the default text's font among them leaves entry 1.
    HostFontList[0].familyType += 7;
    p = Fill("Arial");
    EXPECT_EQ(p.texts, (Names{"Aaa"}));
    EXPECT_EQ(p.selected, 1);

    // Without the default text nothing can be offered.
    ASSERT_TRUE(host->FailCall("Element_GetDefaults", -1, APIERR_GENERAL));
    GetDefaultAttributeName(name);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(Fill("Arial").texts.empty());
    host->ClearFailures();
}

}  // namespace dialog_utilities_test
