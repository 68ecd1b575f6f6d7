// The game's race skins define every style their screens look up.

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/log.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/resources.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr {
namespace {

// Loads the game's own skins and checks that each listed style is found and that loading logs no
// warning. Both tests set the shared resource root first, load while a log capture is open, and
// then set the root back to empty.
TEST(RaceHudSkin, DefinesEveryStyleOfTheStandardHud) {
    Resources::SetRoot(test::ShippedResources());
    Log::Capture log;
    const std::shared_ptr<GuiSkin> skin = GuiSkin::Load("skins/race_hud");
    // Reset ahead of the ASSERT, which would leave the test at once if the skin were missing.
    Resources::SetRoot({});
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    for (const char* name : {"PlacementWindowStyle", "LapWindowStyle", "CountDownWindowStyle",
                             "TransparentWindow", "ResultsWindowStyle", "CountDownText", "CheckPointTimerText", "PL_LapLabel_Gray",
                             "PL_LapLabelBig_White", "PL_Time_White", "PL_Label_White"}) {
        // EXPECT carries on after a failure, so one run names all the missing styles.
        EXPECT_NE(skin->FindStyle(name), nullptr) << name;
    }
}

TEST(RaceHudSkin, DefinesEveryStyleOfTheRaceOverlaysAndTheSpeedometer) {
    struct Case {
        const char* skin;
        std::vector<const char*> styles;
    };
    const Case cases[] = {
        // The progress bar, the minimap and the race type's countdown line use the HUD's skin.
        {"skins/race_hud", {"ProgressBG", "MapWindow", "RaceTypeLine"}},
        {"skins/speedometer", {"GearText", "SpeedoText", "UnitText", "RPMText"}},
    };
    Resources::SetRoot(test::ShippedResources());
    for (const Case& c : cases) {
        // A new capture for each skin counts a warning against the skin that caused it.
        Log::Capture log;
        const std::shared_ptr<GuiSkin> skin = GuiSkin::Load(c.skin);
        ASSERT_NE(skin, nullptr) << c.skin;
        EXPECT_EQ(log.CountAt(LogLevel::Warning), 0) << c.skin;
        for (const char* name : c.styles) EXPECT_NE(skin->FindStyle(name), nullptr) << c.skin << ": " << name;
    }
    Resources::SetRoot({});
}

}  // namespace
}  // namespace vtr
