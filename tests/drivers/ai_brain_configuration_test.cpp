// The driver configuration files: the keys, the partial application of a broken file, the
// locale-free numbers, the choice of file by skill level and the three shipped files.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <map>
#include <string>

#include "drivers/ai_brain.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "tests/race/race_test_support.h"

namespace vtr {
namespace {

// The tests write small JSON files into a temporary resource folder, have an AI_Brain load them,
// and compare its fields with those of a newly built brain. kFullFile is the shared reference:
// ConfigText renders it with entries replaced or dropped, while ChangedKeys and KeysBefore answer
// in its key names and its order. A file broken at one key can therefore be expected to change
// exactly the keys listed before it. Captured log entries show whether a fault was reported,
// recognised by the prefix below. A new key has to be added to kFullFile and at the same place in
// ChangedKeys.
constexpr std::string_view kInvalid = "INVALID AI CONFIG FILE!";

// Every key with a value unlike the component's default, in reading order.
const std::vector<std::pair<std::string, std::string>> kFullFile = {
    {"collision_avoid_factor", "\"0.5\""},
    {"speed_factor", "\"1.5\""},
    {"steer_factor", "\"2.5\""},
    {"escape_factor", "\"3.5\""},
    {"softbrake_factor", "\"-0.25\""},
    {"hardbrake_factor", "\"-0.75\""},
    {"dedection_radius", "\"6\""},
    {"dedection_frequency", "\"0.2\""},
    {"collision_avoid_angle", "\"20\""},
    {"collision_avoid_time", "\"2\""},
    {"forward_sensor_distance", "\"25\""},
    {"forward_sensor_angle", "\"9\""},
    {"side_sensor_distance", "\"12\""},
    {"side_sensor_angle", "\"40\""},
    {"wall_sensor_distance", "\"1.5\""},
    {"enable_obstacle_avoid", "false"},
    {"obstacle_dedection_distance", "\"30\""},
    {"obstacle_avoid_factor", "\"0.4\""},
};

// A configuration file: the marker, then the keys, one per line; REPLACE changes or (with an empty
// value) drops keys.
std::string ConfigText(const std::map<std::string, std::string>& replace = {}, bool marker = true) {
    // The leading comment line and the CRLF line ends put both into every generated file, so each
    // test that loads one also relies on the reader coping with them.
    std::string text = "// driver configuration\r\n{\r\n";
    // The marker is kept out of kFullFile because no brain field is compared for it. Without it, a
    // file is expected to be passed over silently instead of being reported.
    if (marker) text += "  \"seperation_factor\": \"1\",\r\n";
    bool first = true;
    for (const auto& [key, value] : kFullFile) {
        // Values are inserted verbatim, quotes included, so a case can choose the JSON type:
        // "\"0.5\"" writes a string and "0.5" a bare number.
        const auto changed = replace.find(key);
        const std::string written = changed != replace.end() ? changed->second : value;
        if (written.empty()) continue;
        // The comma goes in front of an entry, and only once another has been written, so dropping
        // the first, a middle or the last key still leaves valid JSON.
        if (!first) text += ",\r\n";
        text += "  \"" + key + "\": " + written;
        first = false;
    }
    return text + "\r\n}\r\n";
}

// Which of the brain's configurable values differ from a fresh brain's.
std::vector<std::string> ChangedKeys(const AI_Brain& brain) {
    // Defaults come from a live brain instead of literals, so they may change without edits here.
    // A file value equal to the default would count as unchanged, even if it was read.
    const AI_Brain fresh;
    std::vector<std::string> changed;
    // Exact comparison suits this, since an untouched field holds the very same default. A NaN
    // that got through would also be listed, because NaN differs from everything.
    auto check = [&](const char* key, float value, float original) {
        if (value != original) changed.push_back(key);
    };
    check("collision_avoid_factor", brain.CollisionAvoidFactor, fresh.CollisionAvoidFactor);
    check("speed_factor", brain.AISpeedFactor, fresh.AISpeedFactor);
    check("steer_factor", brain.AISteerFactor, fresh.AISteerFactor);
    check("escape_factor", brain.AIEscapeFactor, fresh.AIEscapeFactor);
    check("softbrake_factor", brain.AISoftBrakeFactor, fresh.AISoftBrakeFactor);
    check("hardbrake_factor", brain.AIHardBrakeFactor, fresh.AIHardBrakeFactor);
    check("dedection_radius", brain.DedectionRadius, fresh.DedectionRadius);
    check("dedection_frequency", brain.DedectionFrequency, fresh.DedectionFrequency);
    check("collision_avoid_angle", brain.CollisionAvoidAngle, fresh.CollisionAvoidAngle);
    check("collision_avoid_time", brain.CollisionAvoidTime, fresh.CollisionAvoidTime);
    check("forward_sensor_distance", brain.ForwardSensorDistance, fresh.ForwardSensorDistance);
    check("forward_sensor_angle", brain.ForwardSensorAngle, fresh.ForwardSensorAngle);
    check("side_sensor_distance", brain.SideSensorDistance, fresh.SideSensorDistance);
    check("side_sensor_angle", brain.SideSensorAngle, fresh.SideSensorAngle);
    check("wall_sensor_distance", brain.WallSensorDistance, fresh.WallSensorDistance);
    // The flag is no float, so it bypasses check, but it keeps its place in the sequence: the
    // tests compare whole vectors, where order counts.
    if (brain.ObstacleAvoidingEnabled != fresh.ObstacleAvoidingEnabled)
        changed.push_back("enable_obstacle_avoid");
    check("obstacle_dedection_distance", brain.ObstacleDetectionDistance, fresh.ObstacleDetectionDistance);
    check("obstacle_avoid_factor", brain.ObstacleAvoidFactor, fresh.ObstacleAvoidFactor);
    return changed;
}

// The keys of kFullFile before the one named UNTIL (all of them for "").
std::vector<std::string> KeysBefore(const std::string& until) {
    // "escape_factor" yields collision_avoid_factor, speed_factor and steer_factor. A misspelled
    // name matches no entry and returns the full list, just as "" does.
    std::vector<std::string> keys;
    for (const auto& entry : kFullFile) {
        if (entry.first == until) break;
        keys.push_back(entry.first);
    }
    return keys;
}

// Only errors that begin with kInvalid count, whatever text follows the prefix. Callers also
// compare the total number of entries, so that an unrelated message does not go unnoticed.
int InvalidLines(const Log::Capture& log) {
    int count = 0;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.level == LogLevel::Error && entry.text.starts_with(kInvalid)) ++count;
    }
    return count;
}

TEST(AiConfiguration, FullFileSetsEveryValue) {
    test::TempResources resources;
    resources.Write("driver.json", ConfigText());
    AI_Brain brain;
    Log::Capture log;
    brain.LoadAiConfiguration("driver");
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(ChangedKeys(brain), KeysBefore(""));
    EXPECT_EQ(brain.AISpeedFactor, 1.5f);
    EXPECT_EQ(brain.AIHardBrakeFactor, -0.75f);
    EXPECT_FALSE(brain.ObstacleAvoidingEnabled);
    // 0.4 has no exact binary form, so this equality requires the reader to round to the same
    // float as the compiler does.
    EXPECT_EQ(brain.ObstacleAvoidFactor, 0.4f);
}

// Values are applied one by one until the first bad key. With steer_factor written as "2,5",
// collision_avoid_factor and speed_factor still become 0.5 and 1.5, while steer_factor and all
// later keys keep their defaults.
TEST(AiConfiguration, BrokenFilesKeepWhatWasReadBefore) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> changed;  // keys that took the file's value
        bool logged;
    };
    // Numbers must be quoted and the flag must not be: a bare 0.5 and a quoted "false" are both
    // faults. An object lacking the marker is ignored quietly, whereas an array is reported even
    // though it contains the marker's name.
    const Case cases[] = {
        // Files without a configuration change nothing and are no fault.
        {"empty file", "", {}, false},
        {"only comment lines", "// one\n// two\r\n", {}, false},
        {"only blanks and comments", "  \n// one\n\t\r\n", {}, false},
        {"no marker key", ConfigText({}, false), {}, false},
        {"top level not an object", "[\"seperation_factor\"]", {}, true},
        {"numbers written bare", ConfigText({{"collision_avoid_factor", "0.5"}}), {}, true},
        {"a key missing", ConfigText({{"escape_factor", ""}}), KeysBefore("escape_factor"), true},
        {"nan", ConfigText({{"speed_factor", "\"nan\""}}), KeysBefore("speed_factor"), true},
        {"infinity", ConfigText({{"dedection_radius", "\"inf\""}}), KeysBefore("dedection_radius"), true},
        {"comma decimal", ConfigText({{"steer_factor", "\"2,5\""}}), KeysBefore("steer_factor"), true},
        {"trailing text", ConfigText({{"side_sensor_angle", "\"40deg\""}}), KeysBefore("side_sensor_angle"),
         true},
        {"flag as text", ConfigText({{"enable_obstacle_avoid", "\"false\""}}),
         KeysBefore("enable_obstacle_avoid"), true},
        {"last key broken", ConfigText({{"obstacle_avoid_factor", "\"\""}}),
         KeysBefore("obstacle_avoid_factor"), true},
        {"not JSON", "{\"seperation_factor\": \"1\", \"collision_avoid_factor\": ", {}, true},
        {"bare slashes are not a comment", "//\n" + ConfigText(), {}, true},
    };
    for (const Case& c : cases) {
        // Folder, brain and capture are new for each case, so neither values nor log entries carry
        // over although every case uses the file name "driver".
        test::TempResources resources;
        resources.Write("driver.json", c.text);
        AI_Brain brain;
        Log::Capture log;
        brain.LoadAiConfiguration("driver");
        EXPECT_EQ(ChangedKeys(brain), c.changed) << c.what;
        EXPECT_EQ(InvalidLines(log), c.logged ? 1 : 0) << c.what;
        // Together with the line above, this demands a single report per broken file and no other
        // message of any level.
        EXPECT_EQ(log.Entries().size(), c.logged ? 1u : 0u) << c.what;
    }
}

TEST(AiConfiguration, MissingFileChangesNothingAndSaysWhich) {
    test::TempResources resources;
    AI_Brain brain;
    Log::Capture log;
    brain.LoadAiConfiguration("ai_setup_absent");
    EXPECT_TRUE(ChangedKeys(brain).empty());
    // This has to be an ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(InvalidLines(log), 1);
    EXPECT_NE(log.Entries()[0].text.find("ai_setup_absent"), std::string::npos) << log.Entries()[0].text;
}

// A comma-decimal number format must not change how the files read.
class CommaDecimal : public std::numpunct<char> {
protected:
    // This covers C++ streams and facets that use the global locale; the C functions follow
    // std::setlocale, which the test below switches separately.
    char do_decimal_point() const override { return ','; }
};

TEST(AiConfiguration, CommaDecimalLocaleReadsPointDecimals) {
    test::TempResources resources;
    resources.Write("driver.json", ConfigText({{"speed_factor", "\"1.0\""}, {"escape_factor", "\"2.25\""}}));
    // A null name only queries the setting. The result is copied into a string because later
    // setlocale calls may overwrite the buffer it points to.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // Locale names vary between systems. A failed call returns null and changes nothing, so where
    // none of these is installed only the C++ half of the test uses a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) break;
    }
    // The new locale owns the facet and deletes it with its last reference, so there is no
    // matching delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    AI_Brain brain;
    // 1.0 is also the default speed factor, so a read that failed would look like success.
    // Starting from 7 makes the assignment visible, and 2.25 shows that the digits after the point
    // are kept.
    brain.AISpeedFactor = 7.0f;
    brain.LoadAiConfiguration("driver");
    std::locale::global(previous);
    // Installing a named C++ locale also resets the C locale, so LC_NUMERIC is put back after it,
    // not before.
    std::setlocale(LC_NUMERIC, previousC.c_str());
    EXPECT_EQ(brain.AISpeedFactor, 1.0f);
    EXPECT_EQ(brain.AIEscapeFactor, 2.25f);
}

// Each file carries its own speed factor, so the resulting value tells which one was read; 1 means
// none was.
TEST(AiConfiguration, SkillLevelPicksTheFile) {
    test::TempResources resources;
    resources.Write("ai_setup_novice.json", ConfigText({{"speed_factor", "\"3\""}}));
    resources.Write("ai_setup_intermediate.json", ConfigText({{"speed_factor", "\"2\""}}));
    resources.Write("ai_setup_pro.json", ConfigText({{"speed_factor", "\"1.25\""}}));
    resources.Write("my_driver.json", ConfigText({{"speed_factor", "\"0.5\""}}));
    struct Case {
        eAIProLevel level;
        std::string configFile;
        float speedFactor;
        std::string configFileAfter;
    };
    // The three fixed levels overwrite the configured name: Novice with "my_driver" ends at 3 and
    // "ai_setup_novice". Custom keeps the name. Custom without a name, and the value 7 outside the
    // listed levels, read nothing and log nothing.
    const Case cases[] = {
        {eAIProLevel::Novice, "my_driver", 3.0f, "ai_setup_novice"},
        {eAIProLevel::Intermediate, "", 2.0f, "ai_setup_intermediate"},
        {eAIProLevel::Pro, "", 1.25f, "ai_setup_pro"},
        {eAIProLevel::Custom, "my_driver", 0.5f, "my_driver"},
        {eAIProLevel::Custom, "", 1.0f, ""},
        {static_cast<eAIProLevel>(7), "my_driver", 1.0f, "my_driver"},
    };
    for (const Case& c : cases) {
        AI_Brain brain;
        brain.AILevelBehavior = c.level;
        brain.AiConfigFile = c.configFile;
        Log::Capture log;
        brain.BuildAICoefficiencies();
        EXPECT_EQ(brain.AISpeedFactor, c.speedFactor) << static_cast<int>(c.level);
        EXPECT_EQ(brain.AiConfigFile, c.configFileAfter) << static_cast<int>(c.level);
        EXPECT_EQ(log.Entries().size(), 0u);
    }
}

TEST(AiConfiguration, ShippedFilesMakeThreeDistinctLevels) {
    Resources::SetRoot(test::ShippedResources());
    AI_Brain levels[3];
    const eAIProLevel order[3] = {eAIProLevel::Novice, eAIProLevel::Intermediate, eAIProLevel::Pro};
    Log::Capture log;
    for (int i = 0; i < 3; ++i) {
        levels[i].AILevelBehavior = order[i];
        levels[i].BuildAICoefficiencies();
        // Every shipped file, the pro's included, must move at least one value off its default,
        // otherwise it could not be told from a file that was never applied.
        EXPECT_EQ(ChangedKeys(levels[i]).empty(), false) << i;
    }
    // The root is shared by the whole process, so it is reset before later tests look up
    // resources.
    Resources::SetRoot({});
    EXPECT_EQ(log.Entries().size(), 0u);
    const AI_Brain& novice = levels[0];
    const AI_Brain& intermediate = levels[1];
    const AI_Brain& pro = levels[2];
    // A novice cuts the throttle most in bends and brakes hardest in the zones; a pro the least.
    EXPECT_GT(novice.AISpeedFactor, intermediate.AISpeedFactor);
    EXPECT_GT(intermediate.AISpeedFactor, pro.AISpeedFactor);
    // Brake factors are negative, so the smaller number brakes harder: -0.75 is stronger than
    // -0.25.
    EXPECT_LT(novice.AISoftBrakeFactor, intermediate.AISoftBrakeFactor);
    EXPECT_LT(intermediate.AISoftBrakeFactor, pro.AISoftBrakeFactor);
    EXPECT_LT(novice.AIHardBrakeFactor, intermediate.AIHardBrakeFactor);
    EXPECT_LT(intermediate.AIHardBrakeFactor, pro.AIHardBrakeFactor);
    // A novice keeps its distance (and drives wide); a pro drives close.
    EXPECT_GT(novice.DedectionRadius, pro.DedectionRadius);
    EXPECT_GT(novice.AIEscapeFactor, pro.AIEscapeFactor);
    for (const AI_Brain& brain : levels) {
        EXPECT_LT(brain.AISoftBrakeFactor, 0.0f);
        EXPECT_LT(brain.AIHardBrakeFactor, brain.AISoftBrakeFactor);
    }
}

// The computer cars of a race all read the same file: while a scene runs it is read and a fault
// reported once, every car taking the values read before the fault; the next scene reads it again.
TEST(AiConfiguration, ReadOncePerRunningScene) {
    test::TempResources resources;
    resources.Write("driver.json", ConfigText({{"escape_factor", ""}}));
    EngineConfig config;
    config.resourcesDir = resources.Dir();
    // The temporary folder holds only the driver file, so the project settings are taken from the
    // shipped resources.
    config.projectSettingsFile = test::ShippedResources() / "project.json";
    Engine engine(config);
    // Capturing starts after the engine is built, so nothing logged during its start enters the
    // counts below.
    Log::Capture log;
    AI_Brain cars[3];
    for (AI_Brain& car : cars) car.LoadAiConfiguration("driver");
    EXPECT_EQ(InvalidLines(log), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    for (const AI_Brain& car : cars) EXPECT_EQ(ChangedKeys(car), KeysBefore("escape_factor"));

    // The repaired file alone does not replace what the running scene has already read; loading
    // the next scene does.
    resources.Write("driver.json", ConfigText());
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": []})", "next race"));
    AI_Brain next;
    next.LoadAiConfiguration("driver");
    EXPECT_EQ(ChangedKeys(next), KeysBefore(""));
    // The capture spans both scenes, so a total of one means the second read added no message.
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
}  // namespace vtr
