/*
 * Checks the names and the map behind named input: names must convert both ways, a faulty map must
 * be refused with an error that tells the place, and the project's own map must offer the names
 * and signs the controllers rely on. The project tests take the input section from the settings
 * file, build an InputMap from it and give that to an InputState. Events then go into the state,
 * and Refresh follows before an axis is read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/input/input_map.h"
#include "platform/input/input_state.h"

namespace vtr::test {
namespace {

TEST(InputMapTest, EveryKeyAndPadNameReadsBack) {
    // Going through the values by number means that a key added without a name fails here. Two
    // keys sharing one name fail as well, because the name can lead back to only one of them.
    for (int i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    for (int i = 0; i < kPadButtonCount; ++i) {
        const auto button = static_cast<PadButton>(i);
        EXPECT_EQ(PadButtonFromName(PadButtonName(button)), button) << PadButtonName(button);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::X), "X");
    EXPECT_EQ(KeyCodeName(KeyCode::M), "M");
    EXPECT_EQ(PadButtonName(PadButton::X), "X");
    EXPECT_EQ(PadAxisName(PadAxis::RightTrigger), "RightTrigger");
    // Short forms are not accepted: the key is called UpArrow, and "Up" gives an empty result.
    EXPECT_FALSE(KeyCodeFromName("Up"));
}

TEST(InputMapTest, FaultsNameTheJsonPath) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"([])", "the input section must be an object with \"axes\""},
        {R"({"axis": []})", "/axis: unknown field (known: axes)"},
        {R"({"axes": {}})", "/axes: a list of entries is expected"},
        {R"({"axes": [{"positive": ["W"]}]})", "/axes/0: the entry has no \"name\""},
        {R"({"axes": [{"name": "T", "positive": ["W", "UpArow"]}]})",
         "/axes/0/positive/1: \"UpArow\" is not a key or pad button name"},
        {R"({"axes": [{"name": "T", "positive": ["PadZ"]}]})",
         "/axes/0/positive/0: \"PadZ\" is not a key or pad button name"},
        {R"({"axes": [{"name": "T", "padAxis": "LeftZ"}]})",
         "/axes/0/padAxis: \"LeftZ\" is not a pad axis name"},
        {R"({"axes": [{"name": "T", "mouse": "Z"}]})", "/axes/0/mouse: \"X\" or \"Y\" is expected"},
        {R"({"axes": [{"name": "T", "positive": ["W"], "gravity": -1}]})",
         "/axes/0/gravity: -1 is outside 0..1000"},
        {R"({"axes": [{"name": "T", "padAxis": "LeftX", "deadZone": 1}]})",
         "/axes/0/deadZone: a dead zone must be below 1"},
        {R"({"axes": [{"name": "T", "positive": ["W"], "sensitivty": 2}]})",
         "/axes/0/sensitivty: unknown field"},
        {R"({"axes": [{"name": "T"}]})", "/axes/0: \"T\" is bound to nothing"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The texts are parsed before FromJson sees them, so each has to be valid JSON with its
        // fault in the content. The expected text is searched for within the error, which may say
        // more around it.
        EXPECT_FALSE(InputMap::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
}

// Nothing here returns an empty section: parse throws on the empty text of an unreadable file, and
// at throws when "input" is absent, so the calling test fails with an exception.
nlohmann::json ProjectInputSection() {
    std::ifstream in(VANTOR_TEST_PROJECT_FILE);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str()).at("input");
}

TEST(InputMapTest, ProjectMapCoversEveryNameTheGameReads) {
    std::string error;
    auto map = InputMap::FromJson(ProjectInputSection(), error);
    ASSERT_TRUE(map) << error;
    InputState state;
    state.SetMap(*map);
    for (const char* name : {"Throttle", "Brake", "Horizontal", "Vertical", "Handbrake", "ShiftUp",
                             "ShiftDown", "Lights", "ResetVehicle", "CameraBack", "CameraLeft", "CameraRight",
                             "CameraTargetChange", "CameraChange", "Mute", "Mouse X", "Mouse Y"}) {
        EXPECT_TRUE(state.HasName(name)) << name;
    }
}

TEST(InputMapTest, ProjectMapPedalsReadAsTheControllersExpect) {
    // Keyboard controllers take "Brake" > 0 as braking; the game-pad controllers take < 0.
    std::string error;
    auto map = InputMap::FromJson(ProjectInputSection(), error);
    ASSERT_TRUE(map) << error;
    InputState state;
    state.SetMap(*map);
    state.KeyEvent(KeyCode::DownArrow, true);
    // A whole second in one Refresh leaves time for an axis that moves gradually. Only signs are
    // checked, so the map's rates can change without breaking this test.
    state.Refresh(1.0f);
    EXPECT_GT(state.Axis("Brake"), 0.0f);
    // The key is let go before the triggers are pulled, so that the same axis is seen on both
    // sides of zero: above it from the key, below it from the left trigger.
    state.KeyEvent(KeyCode::DownArrow, false);
    state.PadAxisEvent(PadAxis::LeftTrigger, 1.0f);
    state.PadAxisEvent(PadAxis::RightTrigger, 1.0f);
    state.Refresh(1.0f);
    EXPECT_LT(state.Axis("Brake"), 0.0f);
    EXPECT_GT(state.Axis("Throttle"), 0.0f);
    // The stick reports -1 here while "Vertical" must read above 0, so the map has to turn the
    // sign round.
    state.PadAxisEvent(PadAxis::LeftY, -1.0f);  // stick pushed away from the player
    state.Refresh(1.0f);
    EXPECT_GT(state.Axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace vtr::test
