#pragma once
// A race scene for the HUD tests: "_RaceManager" with the race manager and a standard HUD, a race
// camera without a target, and an empty grid. After set-up the manager's frame step is switched
// off and the countdown armed as set-up does it; tests then set the manager's state and its racer
// records directly, as the race would.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gui/gui_recorder.h"
#include "platform/math/rect.h"
#include "presentation/hud_standard.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr::test {

// What tells the two standard HUDs apart.
struct HudMember {
    const char* type;
    int placementId;
    int timeId;
    int countdownId;
    int goId;
    int resultsId;
    int checkPointId;
    int wrongWayId;
    float distanceColumnWidth;
};
inline constexpr HudMember kRaceUI{"Race_UI", 50, 1, 70, 80, 90, 100, 110, 60.0f};
inline constexpr HudMember kRaceUISample{"RaceUISample", 0, 1, 3, 3, 4, 5, 6, 55.0f};

inline constexpr float kScreenWidth = 960.0f;  // the headless screen
inline constexpr float kScreenHeight = 640.0f;

inline void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class HudScene : public PresentationScene {
protected:
    // Loads the race scene with the HUD TYPE; HUDFIELDS and MANAGERFIELDS are added to the scene's
    // fields of the two components. Runs two frames: set-up, then the armed countdown.
    void LoadRace(std::string_view type, const nlohmann::json& hudFields = nlohmann::json::object(),
                  const nlohmann::json& managerFields = nlohmann::json::object());

    // The same with the race manager at work: its set-up arms the countdown and its frame step runs
    // it. Runs the first frame.
    void LoadRunningRace(std::string_view type, const nlohmann::json& hudFields = nlohmann::json::object());

    Race_Manager& Manager();
    StandardRaceHud& Hud();
    // A record appended to the race order, as a registered car's.
    Racer_Detail& AddRacer(std::string name, float distance);

    // Items of the last pass in window ID (the window itself excluded), bottom first.
    std::vector<const GuiRecordedItem*> InWindow(int id);
    // The window item of ID, or nullptr.
    const GuiRecordedItem* Window(int id);
    // Texts of the items in window ID whose rectangle starts at window-local x, top to bottom.
    std::vector<std::string> Column(int id, float localX);

private:
    void LoadScene(std::string_view type, const nlohmann::json& hudFields,
                   const nlohmann::json& managerFields);
};

// The same race scene with the phone HUD and its skin, on a phone.
class PhoneHudScene : public HudScene {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace vtr::test
