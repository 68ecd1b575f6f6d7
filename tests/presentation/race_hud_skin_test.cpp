// The game's race HUD skin defines every style the standard HUDs look up.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/resources.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr {
namespace {

// Loads the shipped skin once and looks up ten style names in it, so that a renamed or dropped
// style fails here under its own name.
TEST(RaceHudSkin, DefinesEveryStyleOfTheStandardHud) {
    Resources::SetRoot(test::ShippedResources());
    Log::Capture log;
    const std::shared_ptr<GuiSkin> skin = GuiSkin::Load("skins/race_hud");
    // The resource root is put back before the first assertion, because a failed ASSERT leaves the
    // test at once.
    Resources::SetRoot({});
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    for (const char* name : {"PlacementWindowStyle", "LapWindowStyle", "CountDownWindowStyle",
                             "TransparentWindow", "ResultsWindowStyle", "CountDownText", "PL_LapLabel_Gray",
                             "PL_LapLabelBig_White", "PL_Time_White", "PL_Label_White"}) {
        EXPECT_NE(skin->FindStyle(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace vtr
