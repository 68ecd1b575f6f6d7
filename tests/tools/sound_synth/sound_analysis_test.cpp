// The measurements the clip tests and the mix check rely on, on signals whose answer is known.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

TEST(SoundAnalysis, LoopJoinRatioTellsAClickFromASeamlessJoin) {
    // 100 Hz over exactly 0.1 s joins; cut at a quarter period it jumps.
    EXPECT_LE(LoopJoinRatio(Harmonics(100.0f, 0.1f, {0.5f})), 1.0f);
    EXPECT_GT(LoopJoinRatio(Harmonics(100.0f, 0.1025f, {0.5f})), 5.0f);
}

}  // namespace
}  // namespace vtr::synth
