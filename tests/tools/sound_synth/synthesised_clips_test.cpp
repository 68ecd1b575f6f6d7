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
namespace {

}  // namespace

void PrintTo(const Recipe& recipe, std::ostream* out) {
    *out << recipe.spec.name;
}

namespace {

class SynthesisedClip : public ::testing::TestWithParam<Recipe> {};

TEST_P(SynthesisedClip, HasItsLengthLevelFundamentalAndJoin) {
    const ClipSpec& spec = GetParam().spec;
    const Samples samples = GetParam().make();
    const float seconds = static_cast<float>(samples.size()) / kRate;
    EXPECT_NEAR(seconds, spec.seconds, 0.001f);

    const float level = Rms(samples);
    EXPECT_GE(level, spec.rmsLow);
    EXPECT_LE(level, spec.rmsHigh);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::fabs(s) <= 1.0f; }));

    if (spec.fundamentalHz > 0.0f) {
        const size_t frames = spec.pitchWindow > 0.0f ? static_cast<size_t>(spec.pitchWindow * kRate)
                                                      : std::min(samples.size(), static_cast<size_t>(kRate / 2));
        const std::span<const float> heard(samples.data(), frames);
        const float measured = Fundamental(heard, kRate, 0.4f * spec.fundamentalHz, 2.5f * spec.fundamentalHz);
        EXPECT_NEAR(measured, spec.fundamentalHz, 0.02f * spec.fundamentalHz);
    }
    if (spec.loop) {
        EXPECT_LE(LoopJoinRatio(samples), 1.0f);
    }
}

TEST_P(SynthesisedClip, IsTheSameOnEveryRun) {
    EXPECT_EQ(GetParam().make(), GetParam().make());
}

std::string ClipName(const ::testing::TestParamInfo<Recipe>& info) {
    std::string name = info.param.spec.name.substr(info.param.spec.name.find('/') + 1);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SynthesisedClip, ::testing::ValuesIn(Recipes()), ClipName);

std::set<std::string> CatalogueNames() {
    std::set<std::string> names;
    for (const Recipe& recipe : Recipes()) names.insert(recipe.spec.name);
    return names;
}

TEST(SynthesisedClips, EngineLoopsOfOneCharacterRiseWithTheBandAndLoadChangesTheLevel) {
    for (const EngineCharacter& engine : EngineCharacters()) {
        float previousHz = 0.0f;
        for (size_t band = 1; band <= kEngineLoopRpm.size(); ++band) {
            const std::string base = std::string("sounds/engine_") + engine.name + "_" + std::to_string(band);
            const auto find = [&](const std::string& name) {
                return *std::find_if(Recipes().begin(), Recipes().end(),
                                     [&](const Recipe& r) { return r.spec.name == name; });
            };
            const Recipe& on = find(base + "_on");
            const Recipe& off = find(base + "_off");
            EXPECT_GT(on.spec.fundamentalHz, previousHz) << base;
            EXPECT_EQ(on.spec.fundamentalHz, off.spec.fundamentalHz) << base;
            previousHz = on.spec.fundamentalHz;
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
    for (const char* agreed : {"sounds/surface_asphalt", "sounds/surface_kerb", "sounds/surface_grass",
                               "sounds/surface_gravel", "sounds/surface_dirt", "sounds/skid_asphalt",
                               "sounds/skid_loose"}) {
        used.insert(agreed);
    }
    EXPECT_GT(used.size(), 20u);  // the race scenes and car templates are read
    const std::set<std::string> made = CatalogueNames();
    for (const std::string& name : used) EXPECT_TRUE(made.contains(name)) << name;
}

}  // namespace
}  // namespace vtr::synth
