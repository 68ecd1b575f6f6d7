// The measurements the clip tests and the mix check rely on, on signals whose answer is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sound_synth/clip_catalogue.h"
#include "tools/sound_synth/dsp.h"
#include "tools/sound_synth/sound_analysis.h"

namespace vtr::synth {
namespace {

constexpr int kTestRate = 44100;

std::vector<float> Harmonics(float hertz, float seconds, std::initializer_list<float> amplitudes) {
    std::vector<float> out(static_cast<size_t>(seconds * kTestRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kTestRate;
        int k = 1;
        for (const float a : amplitudes) out[i] += a * std::sin(kTwoPi * hertz * static_cast<float>(k++) * t);
    }
    return out;
}

TEST(SoundAnalysis, FundamentalOfToneAndHarmonicSeriesEvenWithAWeakFirstHarmonic) {
    struct Case {
        float hertz;
        std::vector<float> out;
    };
    const Case cases[] = {
        {100.0f, Harmonics(100.0f, 0.3f, {1.0f})},
        {220.0f, Harmonics(220.0f, 0.3f, {0.2f, 1.0f, 0.6f, 0.3f})},
        {57.3f, Harmonics(57.3f, 0.3f, {1.0f, 0.5f, 0.33f})},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Fundamental(c.out, kTestRate, 40.0f, 600.0f), c.hertz, c.hertz * 0.005f) << c.hertz;
    }
}

TEST(SoundAnalysis, NoiseAndSilenceHaveNoFundamental) {
    Noise noise(5);
    std::vector<float> hiss(8000);
    for (float& s : hiss) s = noise.Next();
    EXPECT_EQ(Fundamental(hiss, kTestRate, 40.0f, 600.0f), 0.0f);
    EXPECT_EQ(Fundamental(std::vector<float>(8000, 0.0f), kTestRate, 40.0f, 600.0f), 0.0f);
}

TEST(SoundAnalysis, LevelAndToneOfASine) {
    const std::vector<float> sine = Harmonics(880.0f, 0.5f, {0.5f});
    EXPECT_NEAR(Rms(sine), 0.5f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(ToneLevel(sine, kTestRate, 880.0f), 0.5f, 0.01f);
    EXPECT_LT(ToneLevel(sine, kTestRate, 1760.0f), 0.01f);
}

Samples ClipSamples(const std::string& name) {
    for (const Recipe& recipe : Recipes()) {
        if (recipe.shape.name == name) return recipe.make();
    }
    ADD_FAILURE() << "no clip " << name;
    return {};
}

// The race's countdown as a recording has it, over an engine: four beeps 55 frames apart (at 60
// frames a second), the fifth cut off one frame after it sets in by the start signal, since the
// race's effects share one player. Wherever the frames fall against the measuring windows, the
// last beep and the start signal are both found, each at its own time.
TEST(SoundAnalysis, ToneOnsetsTellTheLastBeepFromTheStartSignalOneFrameLater) {
    const Samples beep = ClipSamples("sounds/countdown_beep");
    const Samples signal = ClipSamples("sounds/race_start");
    const Samples engine = ClipSamples("sounds/engine_sports_2_on");
    ASSERT_FALSE(beep.empty() || signal.empty() || engine.empty());
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr float kEffectsVolume = 0.7f;
    constexpr float kTolerance = 0.011f;  // s
    const auto add = [](Samples& mix, const Samples& clip, float at, float seconds, float gain) {
        const auto first = static_cast<size_t>(Frames(at));
        const auto count = std::min(clip.size(), static_cast<size_t>(Frames(seconds)));
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) mix[first + i] += gain * clip[i];
    };
    for (int shiftMs = 0; shiftMs < 20; ++shiftMs) {
        const float firstBeep = 0.5f + 0.001f * static_cast<float>(shiftMs);
        Samples mix(static_cast<size_t>(Frames(6.5f)));
        for (size_t i = 0; i < mix.size(); ++i) mix[i] = 0.5f * engine[i % engine.size()];
        std::vector<float> beeps;
        for (int k = 0; k < 5; ++k) beeps.push_back(firstBeep + static_cast<float>(55 * k) * kFrame);
        for (int k = 0; k < 5; ++k)
            add(mix, beep, beeps[static_cast<size_t>(k)], k < 4 ? 1.0f : kFrame, kEffectsVolume);
        const float start = beeps.back() + kFrame;
        add(mix, signal, start, 1.0f, kEffectsVolume);

        const std::vector<float> foundBeeps = ToneOnsets(mix, kRate, 880.0f);
        const std::vector<float> foundStart = ToneOnsets(mix, kRate, 1760.0f);
        EXPECT_EQ(foundBeeps.size(), beeps.size()) << "shifted by " << shiftMs << " ms";
        for (size_t k = 0; k < std::min(beeps.size(), foundBeeps.size()); ++k)
            EXPECT_NEAR(foundBeeps[k], beeps[k], kTolerance)
                << "beep " << k << ", shifted by " << shiftMs << " ms";
        EXPECT_EQ(foundStart.size(), 1u) << "shifted by " << shiftMs << " ms";
        if (!foundStart.empty()) {
            EXPECT_NEAR(foundStart[0], start, kTolerance) << "shifted by " << shiftMs << " ms";
        }
    }
}

TEST(SoundAnalysis, LoopJoinRatioTellsAClickFromASeamlessJoin) {
    // 100 Hz over exactly 0.1 s joins; cut at a quarter period it jumps.
    EXPECT_LE(LoopJoinRatio(Harmonics(100.0f, 0.1f, {0.5f})), 1.0f);
    EXPECT_GT(LoopJoinRatio(Harmonics(100.0f, 0.1025f, {0.5f})), 5.0f);
}

}  // namespace
}  // namespace vtr::synth
