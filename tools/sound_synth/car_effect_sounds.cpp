// The car's other sounds: turbo blow-off, backfires, the gear clunk, the crash, wind, tyre skids
// and the rolling noise of each surface. Loops are closed with a cross-fade (noise) or wrapped
// round (rhythmic hits), so they join without a click.

#include <algorithm>
#include <cmath>

#include "tools/sound_synth/clip_catalogue.h"

namespace vtr::synth {
namespace {

constexpr float kSeamSeconds = 0.08f;
// Levels (RMS) of the loops every car plays at up to full volume: wind and rolling noise are a bed
// under the engines, a skid stands out of it. The event sounds also play at full volume, so their
// peaks stay near half scale: a pack of cars at the start must not clip.
constexpr float kBedLevel = 0.06f;
constexpr float kSkidLevel = 0.15f;

float Seconds(int frame) {
    return static_cast<float>(frame) / static_cast<float>(kRate);
}

// A loop of SECONDS whose every frame comes from SAMPLE(t), closed by a cross-fade.
template <class Sample>
Samples NoiseLoop(float seconds, Sample sample) {
    const int seam = Frames(kSeamSeconds);
    Samples out(static_cast<size_t>(Frames(seconds) + seam));
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(Seconds(static_cast<int>(i)));
    CloseLoop(out, seam);
    return out;
}

// A pop of an exhaust: a burst of low-passed noise over a low thump.
void AddPop(Samples& out, Noise& noise, float start, float gain) {
    LowPass body(1400.0f);
    const int first = Frames(start);
    for (int i = 0; first + i < static_cast<int>(out.size()); ++i) {
        const float t = Seconds(i);
        if (t > 0.15f) break;
        const float burst = body.Process(noise.Next()) * 3.0f * Decay(t, 0.001f, 0.02f);
        const float thump = std::sin(kTwoPi * 70.0f * t) * Decay(t, 0.002f, 0.035f);
        out[static_cast<size_t>(first + i)] += gain * (burst + thump);
    }
}

// A short decaying partial of HERTZ from START, added (wrapped round a loop when WRAP).
void AddRing(Samples& out, float start, float hertz, float gain, float tau, bool wrap) {
    AddNote(out, Note{start, std::min(6.0f * tau, 2.0f), hertz, gain, 1, 1.0f, 0.001f, tau}, wrap);
}

Samples TurboBlowOff() {
    Noise noise(101);
    BandPass band(4000.0f, 2.0f);
    Samples out(static_cast<size_t>(Frames(0.7f)));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        band.Set(4000.0f - 2800.0f * std::min(1.0f, t / 0.5f), 2.0f);  // the hiss falls as the valve empties
        out[i] = band.Process(noise.Next()) * Decay(t, 0.01f, 0.18f);
    }
    Normalise(out, 0.4f);
    return out;
}

Samples TurboWastegate() {
    Noise noise(103);
    BandPass band(1800.0f, 1.5f);
    Samples out(static_cast<size_t>(Frames(0.5f)));
    float whinePhase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float flutter = 0.5f + 0.5f * std::sin(kTwoPi * 22.0f * t);
        // The spool winding down under the flutter.
        whinePhase += kTwoPi * (5200.0f - 2600.0f * t / 0.5f) / static_cast<float>(kRate);
        out[i] = (band.Process(noise.Next()) * flutter * flutter * 2.0f + 0.15f * std::sin(whinePhase)) *
                 Decay(t, 0.005f, 0.15f);
    }
    Normalise(out, 0.35f);
    return out;
}

Samples BackfireShort() {
    Noise noise(107);
    Samples out(static_cast<size_t>(Frames(0.15f)));
    AddPop(out, noise, 0.0f, 1.0f);
    Normalise(out, 0.5f);
    return out;
}

Samples BackfireLong() {
    Noise noise(109);
    Samples out(static_cast<size_t>(Frames(0.5f)));
    const float starts[] = {0.0f, 0.09f, 0.2f, 0.33f};
    const float gains[] = {1.0f, 0.7f, 0.85f, 0.5f};
    for (int p = 0; p < 4; ++p) AddPop(out, noise, starts[p], gains[p]);
    Normalise(out, 0.5f);
    return out;
}

Samples GearChange() {
    Noise noise(113);
    Samples out(static_cast<size_t>(Frames(0.18f)));
    AddRing(out, 0.0f, 210.0f, 0.8f, 0.03f, false);
    AddRing(out, 0.0f, 1300.0f, 0.4f, 0.012f, false);
    AddRing(out, 0.0f, 2900.0f, 0.25f, 0.006f, false);
    for (int i = 0; i < Frames(0.003f); ++i) out[static_cast<size_t>(i)] += 0.5f * noise.Next();
    Normalise(out, 0.35f);
    return out;
}

Samples HardCrash() {
    Noise noise(127);
    LowPass body(2500.0f);
    Samples out(static_cast<size_t>(Frames(1.4f)));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        out[i] = body.Process(noise.Next()) * 2.5f * Decay(t, 0.002f, 0.25f) +
                 std::sin(kTwoPi * 55.0f * t) * Decay(t, 0.003f, 0.12f);
    }
    // Bent metal rings at inharmonic partials; debris ticks after the hit.
    const float metal[] = {523.0f, 1187.0f, 1893.0f, 2741.0f, 3612.0f};
    for (int k = 0; k < 5; ++k) AddRing(out, 0.0f, metal[k], 0.3f / static_cast<float>(k + 1), 0.35f, false);
    for (int d = 0; d < 14; ++d) {
        AddRing(out, 0.2f + noise.Unit(), 2000.0f + 3000.0f * noise.Unit(), 0.15f * noise.Unit(), 0.008f,
                false);
    }
    Normalise(out, 0.7f);
    return out;
}

Samples Wind() {
    Noise noise(131);
    BandPass band(700.0f, 0.7f);
    LowPass rumble(250.0f);
    Samples out = NoiseLoop(3.0f, [&](float t) {
        // Gusts: whole cycles in the loop's 3 s.
        const float gust = 0.75f + 0.15f * std::sin(kTwoPi * t / 3.0f) + 0.1f * std::sin(kTwoPi * t / 1.5f);
        return gust * (band.Process(noise.Next()) * 1.5f + rumble.Process(noise.Next()) * 2.0f);
    });
    NormaliseLevel(out, kBedLevel, 0.3f);
    return out;
}

Samples SurfaceAsphalt() {
    Noise noise(137);
    LowPass roar(380.0f);
    BandPass tread(1100.0f, 1.0f);
    Samples out = NoiseLoop(
        2.0f, [&](float) { return roar.Process(noise.Next()) * 3.0f + tread.Process(noise.Next()) * 0.6f; });
    NormaliseLevel(out, kBedLevel, 0.35f);
    return out;
}

// Bumps at a steady rate (kerbs: 16 a second) or random clicks (stones), on a rumble bed.
Samples RumbleLoop(unsigned seed, float bedHz, float bedGain, int bumps, float bumpHz, int clicks,
                   float clickGain) {
    constexpr float seconds = 2.0f;
    Noise noise(seed);
    LowPass bed(bedHz);
    Samples out = NoiseLoop(seconds, [&](float) { return bed.Process(noise.Next()) * bedGain; });
    for (int b = 0; b < bumps; ++b) {
        AddRing(out, seconds * static_cast<float>(b) / static_cast<float>(bumps), bumpHz, 0.6f, 0.02f, true);
    }
    for (int c = 0; c < clicks; ++c) {
        AddRing(out, seconds * noise.Unit(), 1500.0f + 3500.0f * noise.Unit(),
                clickGain * (0.3f + noise.Unit()), 0.004f, true);
    }
    NormaliseLevel(out, kBedLevel, 0.35f);
    return out;
}

Samples SurfaceGrass() {
    Noise noise(149);
    BandPass swish(2500.0f, 0.7f);
    LowPass bed(200.0f);
    Samples out = NoiseLoop(2.0f, [&](float t) {
        const float sway = 0.6f + 0.4f * std::sin(kTwoPi * 1.5f * t);
        return sway * swish.Process(noise.Next()) + bed.Process(noise.Next()) * 1.5f;
    });
    NormaliseLevel(out, kBedLevel, 0.35f);
    return out;
}

Samples SkidAsphalt() {
    Noise noise(157);
    BandPass scrub(1200.0f, 2.0f);
    // A squeal with vibrato; 700 Hz and 6 Hz both make whole cycles in the loop's 1.5 s.
    constexpr float hz = 700.0f;
    constexpr float depth = 0.03f;
    constexpr float rate = 6.0f;
    Samples out = NoiseLoop(1.5f, [&](float t) {
        const float phase = kTwoPi * hz * t - hz * depth / rate * std::cos(kTwoPi * rate * t);
        return std::sin(phase) + 0.35f * std::sin(2.0f * phase) + 0.15f * std::sin(3.0f * phase) +
               scrub.Process(noise.Next()) * 0.8f;
    });
    NormaliseLevel(out, kSkidLevel, 0.6f);
    return out;
}

Samples SkidLoose() {
    Noise noise(163);
    BandPass scrabble(600.0f, 0.8f);
    LowPass wobble(12.0f);
    Samples out = NoiseLoop(1.5f, [&](float) {
        const float level = 0.4f + 2.0f * std::fabs(wobble.Process(noise.Next()));
        return level * scrabble.Process(noise.Next()) * 2.0f;
    });
    for (int c = 0; c < 60; ++c) {
        AddRing(out, 1.5f * noise.Unit(), 1200.0f + 3000.0f * noise.Unit(), 0.3f * noise.Unit(), 0.005f,
                true);
    }
    NormaliseLevel(out, kSkidLevel, 0.6f);
    return out;
}

}  // namespace

void AddCarEffectRecipes(std::vector<Recipe>& recipes) {
    recipes.push_back({Shape("sounds/turbo_blowoff", false, 0.7f, 0.03f, 0.15f), TurboBlowOff});
    recipes.push_back({Shape("sounds/turbo_wastegate", false, 0.5f, 0.03f, 0.15f), TurboWastegate});
    recipes.push_back({Shape("sounds/backfire_short", false, 0.15f, 0.03f, 0.2f), BackfireShort});
    recipes.push_back({Shape("sounds/backfire_long", false, 0.5f, 0.03f, 0.2f), BackfireLong});
    recipes.push_back({Shape("sounds/gear_change", false, 0.18f, 0.015f, 0.15f), GearChange});
    recipes.push_back({Shape("sounds/crash", false, 1.4f, 0.05f, 0.35f), HardCrash});
    recipes.push_back({Shape("sounds/wind", true, 3.0f, 0.05f, 0.07f), Wind});
    recipes.push_back({Shape("sounds/surface_asphalt", true, 2.0f, 0.05f, 0.07f), SurfaceAsphalt});
    recipes.push_back({Shape("sounds/surface_kerb", true, 2.0f, 0.05f, 0.07f),
                       [] { return RumbleLoop(139, 300.0f, 1.0f, 32, 90.0f, 0, 0.0f); }});
    recipes.push_back({Shape("sounds/surface_grass", true, 2.0f, 0.05f, 0.07f), SurfaceGrass});
    recipes.push_back({Shape("sounds/surface_gravel", true, 2.0f, 0.05f, 0.07f),
                       [] { return RumbleLoop(151, 250.0f, 2.0f, 0, 0.0f, 400, 0.5f); }});
    recipes.push_back({Shape("sounds/surface_dirt", true, 2.0f, 0.05f, 0.07f),
                       [] { return RumbleLoop(153, 180.0f, 3.0f, 0, 0.0f, 90, 0.3f); }});
    recipes.push_back({Shape("sounds/skid_asphalt", true, 1.5f, 0.12f, 0.16f, 700.0f), SkidAsphalt});
    recipes.push_back({Shape("sounds/skid_loose", true, 1.5f, 0.08f, 0.16f), SkidLoose});
}

}  // namespace vtr::synth
