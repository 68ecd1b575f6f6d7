/*
 * Checks how a player's settings travel between the PlayerSettings struct and the Settings store
 * on disk. Each test opens the store on its own temporary folder, loads a PlayerSettings, changes
 * a copy, and hands the loaded one back to SaveChanges as the baseline, so that just the differing
 * values are written. Reading the values again after closing and reopening the store shows what
 * reached the file. Settings is used through static calls, so the fixture closes it and clears the
 * overrides after each test.
 */
#include "platform/io/player_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/io/settings.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr {
namespace {

using testing::TempDir;
using testing::WriteText;

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Open(dir_.Path()); }
    void TearDown() override {
        Settings::Close();
        Settings::ClearOverrides();
    }
    // Closing and reopening the same folder makes the next Load read from the file instead of
    // values still held in memory, as a new run of the program would.
    void Restart() {
        Settings::Close();
        Settings::Open(dir_.Path());
    }
    // ENTRIES is the inside of the JSON array: one or more objects joined by commas, without the
    // brackets. The store is closed before the text is written, because closing saves pending
    // changes and could overwrite it.
    void WriteFile(const std::string& entries) {
        Settings::Close();
        WriteText(dir_ / "settings.json", R"({"format": 1, "entries": [)" + entries + "]}");
        Settings::Open(dir_.Path());
    }
    TempDir dir_;
};

TEST_F(PlayerSettingsTest, ChangedValuesSurviveARestart) {
    const PlayerSettings loaded = PlayerSettings::Load();
    EXPECT_EQ(loaded, PlayerSettings{});
    PlayerSettings changed = loaded;
    changed.screenWidth = 1280;
    changed.screenHeight = 720;
    changed.fullscreen = true;
    changed.vsync = false;
    changed.frameRateCap = 144;
    changed.musicVolume = 0.25f;
    changed.engineVolume = 0.5f;
    changed.hudScale = 1.5f;
    changed.padDeadZone = 0.3f;
    changed.tiltNeutralAngle = -20.0f;
    changed.mirrorTouchLayout = true;
    ASSERT_TRUE(changed.SaveChanges(loaded));
    Restart();
    EXPECT_EQ(PlayerSettings::Load(), changed);
}

TEST_F(PlayerSettingsTest, UnchangedValuesAreNotWritten) {
    const PlayerSettings loaded = PlayerSettings::Load();
    PlayerSettings changed = loaded;
    changed.hudScale = 0.75f;
    ASSERT_TRUE(changed.SaveChanges(loaded));
    EXPECT_TRUE(Settings::HasKey("HudScale"));
    EXPECT_FALSE(Settings::HasKey("MasterVolume"));
}

// A hand-edited file: each bad value falls back to its default with one warning naming its key,
// and the good value beside it is kept.
TEST_F(PlayerSettingsTest, ABadValueTakesItsDefaultAndTheRestIsKept) {
    // BAD is one whole entry of the file; KEY is the name that its warning must quote.
    struct Case {
        const char* bad;
        const char* key;
    };
    const Case cases[] = {
        {R"({"key": "MusicVolume", "float": "3.5"})", "MusicVolume"},
        {R"({"key": "MusicVolume", "float": "-0.1"})", "MusicVolume"},
        {R"({"key": "MusicVolume", "string": "loud"})", "MusicVolume"},
        {R"({"key": "ScreenWidth", "int": 12})", "ScreenWidth"},
        {R"({"key": "ScreenHeight", "int": 20000})", "ScreenHeight"},
        {R"({"key": "ScreenWidth", "float": "1280.5"})", "ScreenWidth"},
        {R"({"key": "Fullscreen", "int": 2})", "Fullscreen"},
        {R"({"key": "TiltRange", "int": 200})", "TiltRange"},
        {R"({"key": "HudScale", "float": "0.1"})", "HudScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        // The good entry follows the bad one, so reading has to carry on past the failure to reach
        // the 0.4.
        WriteFile(std::string(c.bad) + R"(, {"key": "EffectsVolume", "float": "0.4"})");
        Log::Capture log;
        const PlayerSettings loaded = PlayerSettings::Load();
        PlayerSettings expected;
        expected.effectsVolume = 0.4f;
        EXPECT_EQ(loaded, expected);
        EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, std::string("\"") + c.key + "\""), 1);
    }
}

// The file keeps the type with the value: "int": 40 here, where a saved fraction would be a
// "float" entry. For this field both are accepted, and 40 becomes 40.0f.
TEST_F(PlayerSettingsTest, AWholeNumberIsReadForAFractionalValue) {
    WriteFile(R"({"key": "TiltRange", "int": 40})");
    EXPECT_EQ(PlayerSettings::Load().tiltRange, 40.0f);
}

TEST_F(PlayerSettingsTest, TheCommandLineOverridesForOneRunAndIsNeverWrittenBack) {
    PlayerSettings stored;
    stored.screenWidth = 1600;
    stored.vsync = true;
    ASSERT_TRUE(stored.SaveChanges(PlayerSettings{}));
    Settings::SetOverride(PlayerSettingKeys::ScreenWidth, "800");
    Settings::SetOverride(PlayerSettingKeys::Vsync, "0");

    const PlayerSettings loaded = PlayerSettings::Load();
    EXPECT_EQ(loaded.screenWidth, 800);
    EXPECT_FALSE(loaded.vsync);
    // The copy carries the overridden width of 800, but so does the baseline, so the two differ in
    // masterVolume alone. Saving against PlayerSettings{} instead would write 800 over the stored
    // 1600.
    PlayerSettings changed = loaded;
    changed.masterVolume = 0.5f;
    ASSERT_TRUE(changed.SaveChanges(loaded));

    Settings::ClearOverrides();
    Restart();
    const PlayerSettings next = PlayerSettings::Load();
    EXPECT_EQ(next.screenWidth, 1600);
    EXPECT_TRUE(next.vsync);
    EXPECT_EQ(next.masterVolume, 0.5f);
}

TEST_F(PlayerSettingsTest, ResetToDefaultsForgetsEveryValue) {
    PlayerSettings changed;
    changed.hudScale = 2.0f;
    changed.fullscreen = true;
    ASSERT_TRUE(changed.SaveChanges(PlayerSettings{}));
    PlayerSettings::ResetToDefaults();
    Restart();
    EXPECT_EQ(PlayerSettings::Load(), PlayerSettings{});
}

}  // namespace
}  // namespace vtr
