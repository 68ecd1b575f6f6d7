// The project settings file: the shipped one loads, lookups by name and index, and bad files give
// one error naming the JSON path.

#include <gtest/gtest.h>

#include "platform/core/project_settings.h"

namespace vtr {
namespace {

// Loads project settings from the shipped file and from inline JSON, then queries layers, tags,
// scenes and collision pairs. Parsing reports through its return value: on success it fills the
// settings object, on failure it fills the error text and leaves the settings as they were. The
// tests therefore check the return value before they rely on a lookup.
TEST(ProjectSettingsTest, TheShippedFileHasTheGameLayersTagsAndScenes) {
    ProjectSettings settings;
    std::string error;
    ASSERT_TRUE(ProjectSettings::LoadFile(VANTOR_TEST_PROJECT_FILE, settings, error)) << error;
    for (const char* layer : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "AI", "IGNORE",
                              "OBSTACLE", "Racer", "Terrain", "Road"}) {
        // An unknown name gives -1, so any index from 0 up means that the layer is defined.
        EXPECT_GE(settings.NameToIndex(layer), 0) << layer;
    }
    EXPECT_EQ(settings.NameToIndex("Water"), 4);
    EXPECT_EQ(settings.NameToIndex("Nope"), -1);
    EXPECT_EQ(settings.IndexToName(0), "Default");
    // Index 3 lies inside the range of 0 to 31 and 40 outside it. Both give the same result, so a
    // caller cannot tell an unnamed layer from an index out of range.
    EXPECT_EQ(settings.IndexToName(3), "");
    EXPECT_EQ(settings.IndexToName(40), "");
    for (const char* tag :
         {"Untagged", "Player", "CheckPoint", "OBSTACLE", "MainCamera", "Respawn", "Finish"}) {
        EXPECT_TRUE(settings.HasTag(tag)) << tag;
    }
    ASSERT_NE(settings.FindBuildScene("Demo-Circuit"), nullptr);
    EXPECT_EQ(settings.FindBuildScene("Demo-Circuit")->index, 2);
    EXPECT_EQ(settings.FindBuildScene(0)->file, "scenes/start_screen.json");
    EXPECT_FLOAT_EQ(settings.PhysicsStep(), 0.02f);
    EXPECT_EQ(settings.QualityLevels(), (std::vector<std::string>{"Good", "Beautiful"}));
    EXPECT_TRUE(settings.Input().is_object());
    EXPECT_TRUE(settings.DefaultCollides(8, 9));
}

TEST(ProjectSettingsTest, IgnoredPairsDoNotCollideEitherWay) {
    ProjectSettings settings;
    std::string error;
    // The pair AI and IGNORE is listed once, in one order, yet has to block both (8, 9) and (9,
    // 8). A layer can also ignore itself, as 9 does; 8 is not paired with itself and keeps
    // colliding.
    ASSERT_TRUE(ProjectSettings::Parse(R"({"layers": {"0": "Default", "8": "AI", "9": "IGNORE"},
        "collisions": {"ignore": [["AI", "IGNORE"], ["IGNORE", "IGNORE"]]}})",
                                       "p.json", settings, error))
        << error;
    EXPECT_FALSE(settings.DefaultCollides(8, 9));
    EXPECT_FALSE(settings.DefaultCollides(9, 8));
    EXPECT_FALSE(settings.DefaultCollides(9, 9));
    EXPECT_TRUE(settings.DefaultCollides(8, 8));
}

TEST(ProjectSettingsTest, BadFilesGiveOneErrorWithTheJsonPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The paths count from 0: "/collisions/ignore/0/0" is the first name of the first pair. That
    // file defines no layer "AI", so parsing stops there and never reports "Nope".
    const Case cases[] = {
        {R"({"layers": {"40": "Far"}})", "p.json: /layers/40: a layer index is a number from 0 to 31"},
        {R"({"layers": {"0": "A", "1": "A"}})", "p.json: /layers/1: layer \"A\" is defined twice"},
        {R"({"tags": ["Player"]})", "p.json: /tags: the tags must include \"Untagged\""},
        {R"({"collisions": {"ignore": [["AI", "Nope"]]}})",
         "p.json: /collisions/ignore/0/0: unknown layer \"AI\""},
        {R"({"scenes": [{"index": 0, "name": "A"}]})", "p.json: /scenes/0: a scene needs \"file\""},
        {R"({"time": {"physicsStep": 0}})", "p.json: /time/physicsStep: expected a number of seconds"},
        {R"({"colour": 1})", "p.json: /colour: unknown key \"colour\""},
        {R"({"layers": )", "p.json: line 1"},
    };
    for (const Case& c : cases) {
        ProjectSettings settings;
        std::string error;
        EXPECT_FALSE(ProjectSettings::Parse(c.json, "p.json", settings, error)) << c.json;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        // New settings already have "Default" at index 0. The second case names layer 0 "A", so a
        // partly applied file would show up here.
        EXPECT_EQ(settings.NameToIndex("Default"), 0);  // unchanged on failure
    }
}

}  // namespace
}  // namespace vtr
