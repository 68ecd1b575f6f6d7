// Every synthesised clip measured on its samples against what it is meant to be: length, level,
// fundamental, a loop's seamless join, the same samples on every run; and every clip name the
// shipped scenes and car templates use is one the synthesiser makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/sound_synth/clip_catalogue.h"
#include "tools/sound_synth/sound_analysis.h"

namespace vtr::synth {
namespace {}  // namespace

void PrintTo(const Recipe& recipe, std::ostream* out) {
    *out << recipe.shape.name;
}

namespace {

class SynthesisedClip : public ::testing::TestWithParam<Recipe> {};

TEST_P(SynthesisedClip, HasItsLengthLevelFundamentalAndJoin) {
    const ClipShape& shape = GetParam().shape;
    const Samples samples = GetParam().make();
    const float seconds = static_cast<float>(samples.size()) / kRate;
    EXPECT_NEAR(seconds, shape.seconds, 0.001f);

    const float level = Rms(samples);
    EXPECT_GE(level, shape.rmsLow);
    EXPECT_LE(level, shape.rmsHigh);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::fabs(s) <= 1.0f; }));

    if (shape.fundamentalHz > 0.0f) {
        const size_t frames = shape.pitchWindow > 0.0f
                                  ? static_cast<size_t>(shape.pitchWindow * kRate)
                                  : std::min(samples.size(), static_cast<size_t>(kRate / 2));
        const std::span<const float> heard(samples.data(), frames);
        const float measured =
            Fundamental(heard, kRate, 0.4f * shape.fundamentalHz, 2.5f * shape.fundamentalHz);
        EXPECT_NEAR(measured, shape.fundamentalHz, 0.02f * shape.fundamentalHz);
    }
    if (shape.loop) {
        EXPECT_LE(LoopJoinRatio(samples), 1.0f);
    }
}

TEST_P(SynthesisedClip, IsTheSameOnEveryRun) {
    EXPECT_EQ(GetParam().make(), GetParam().make());
}

std::string ClipName(const ::testing::TestParamInfo<Recipe>& info) {
    std::string name = info.param.shape.name.substr(info.param.shape.name.find('/') + 1);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SynthesisedClip, ::testing::ValuesIn(Recipes()), ClipName);

std::set<std::string> CatalogueNames() {
    std::set<std::string> names;
    for (const Recipe& recipe : Recipes()) names.insert(recipe.shape.name);
    return names;
}

TEST(SynthesisedClips, EngineLoopsOfOneCharacterRiseWithTheBandAndLoadChangesTheLevel) {
    for (const EngineCharacter& engine : EngineCharacters()) {
        float previousHz = 0.0f;
        for (size_t band = 1; band <= kEngineLoopRpm.size(); ++band) {
            const std::string base = std::string("sounds/engine_") + engine.name + "_" + std::to_string(band);
            const auto find = [&](const std::string& name) {
                return *std::find_if(Recipes().begin(), Recipes().end(),
                                     [&](const Recipe& r) { return r.shape.name == name; });
            };
            const Recipe& on = find(base + "_on");
            const Recipe& off = find(base + "_off");
            EXPECT_GT(on.shape.fundamentalHz, previousHz) << base;
            EXPECT_EQ(on.shape.fundamentalHz, off.shape.fundamentalHz) << base;
            previousHz = on.shape.fundamentalHz;
            // On throttle the engine is louder and brighter: more of its level lies above 1 kHz.
            const Samples loud = on.make();
            const Samples soft = off.make();
            EXPECT_GT(Rms(loud), 1.3f * Rms(soft)) << base;
            const auto roughness = [](const Samples& s) {
                Samples steps(s.size() - 1);
                for (size_t i = 1; i < s.size(); ++i) steps[i - 1] = s[i] - s[i - 1];
                return Rms(steps) / Rms(s);
            };
            EXPECT_GT(roughness(loud), roughness(soft)) << base;
        }
    }
}

// Every "sounds/..." string in a JSON value.
void CollectSoundNames(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.starts_with("sounds/")) names.insert(text);
    } else if (value.is_structured()) {
        for (const auto& item : value) CollectSoundNames(item, names);
    }
}

TEST(SynthesisedClips, EverySoundTheShippedScenesNameIsSynthesised) {
    const std::filesystem::path scenes = std::filesystem::path(VANTOR_SOURCE_DIR) / "resources" / "scenes";
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        CollectSoundNames(nlohmann::json::parse(in), used);
    }
    // The surface records name these too.
    for (const char* agreed :
         {"sounds/surface_asphalt", "sounds/surface_kerb", "sounds/surface_grass", "sounds/surface_gravel",
          "sounds/surface_dirt", "sounds/skid_asphalt", "sounds/skid_loose"}) {
        used.insert(agreed);
    }
    EXPECT_GT(used.size(), 20u);  // the race scenes and car templates are read
    const std::set<std::string> made = CatalogueNames();
    for (const std::string& name : used) EXPECT_TRUE(made.contains(name)) << name;
}

// In every car template the heard engine note is the firing frequency of the car's engine speed:
// each band's loop (made at its band's rpm) plays at rpm / that rpm, so the note rises with the rpm
// through a gear and drops with it at an up-shift, across the cross-fades too.
TEST(SynthesisedClips, CarTemplatesPlayTheEngineLoopsAtTheFiringFrequencyOfTheRpm) {
    const std::filesystem::path templates =
        std::filesystem::path(VANTOR_SOURCE_DIR) / "resources" / "scenes" / "templates";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(templates)) {
        std::ifstream in(entry.path());
        const nlohmann::json car = nlohmann::json::parse(in);
        for (const auto& component : car["components"]) {
            if (component["type"] != "VtrCar_CarAudioAdvanced") continue;
            const auto& bands = component["fields"]["RPMLevels"];
            ASSERT_EQ(bands.size(), kEngineLoopRpm.size()) << entry.path();
            for (size_t b = 0; b < bands.size(); ++b) {
                const std::string clip = bands[b]["onSound"];
                const auto engine = std::find_if(
                    EngineCharacters().begin(), EngineCharacters().end(), [&](const EngineCharacter& e) {
                        return clip.starts_with(std::string("sounds/engine_") + e.name + "_");
                    });
                ASSERT_NE(engine, EngineCharacters().end()) << clip;
                EXPECT_EQ(clip,
                          std::string("sounds/engine_") + engine->name + "_" + std::to_string(b + 1) + "_on");
                const float low = bands[b]["rpmLow"], high = bands[b]["rpmHigh"];
                const float pitchMin = bands[b]["pitchMin"], pitchMax = bands[b]["pitchMax"];
                // Neighbours overlap, so the note never falls silent between two bands.
                if (b + 1 < bands.size()) {
                    EXPECT_GT(high, float(bands[b + 1]["rpmLow"])) << clip;
                }
                ASSERT_EQ(bands[b]["pitchCurve"], nlohmann::json::parse("[[0, 0, 1, 1], [1, 1, 1, 1]]"))
                    << clip;
                for (float rpm = low; rpm < high; rpm += 100.0f) {
                    const float t = (rpm - low) / (high - low);
                    const float heard = (pitchMin + (pitchMax - pitchMin) * t) * kEngineLoopRpm[b];
                    EXPECT_NEAR(heard, rpm, 0.005f * rpm) << clip << " at " << rpm << " rpm";
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vtr::synth
