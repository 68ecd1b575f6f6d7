// Engine loops: a sum of the firing frequency's harmonics, lifted near the exhaust's resonance,
// with a half-order rumble for uneven firing, cycle-to-cycle unevenness, exhaust noise pulsed by
// the firing and intake noise. On throttle the harmonics fall off slowly (a hard, bright note) and
// the noise is strong; off throttle the note is darker and quieter, so a listener hears the load.

#include <cmath>
#include <string>

#include "tools/sound_synth/clip_catalogue.h"

namespace vtr::synth {
namespace {

constexpr float kLoopSeconds = 1.2f;  // about: a whole number of firing cycles
constexpr float kSeamSeconds = 0.05f;
constexpr float kTopHarmonicHz = 7000.0f;
constexpr int kMaxHarmonics = 64;

float FiringHz(const EngineCharacter& engine, float rpm) {
    return rpm / 60.0f * static_cast<float>(engine.cylinders) / 2.0f;
}

// Whole firing cycles closest to the loop length, so the note's phase meets itself at the seam.
float LoopSeconds(float firingHz) {
    return std::round(kLoopSeconds * firingHz) / firingHz;
}

Samples EngineLoop(const EngineCharacter& engine, float rpm, bool onThrottle) {
    const float f0 = FiringHz(engine, rpm);
    const int length = Frames(LoopSeconds(f0));
    const int seam = Frames(kSeamSeconds);
    const int total = length + seam;

    Noise noise(engine.seed * 131u + static_cast<unsigned>(rpm));
    // Harmonic amplitudes and phases, fixed per engine.
    const float slope = (onThrottle ? 0.75f : 1.45f) + engine.brightness;
    const float formantGain = onThrottle ? 2.2f : 1.0f;
    float amplitude[kMaxHarmonics];
    float phase[kMaxHarmonics];
    int harmonics = 0;
    for (int k = 1; k <= kMaxHarmonics && static_cast<float>(k) * f0 < kTopHarmonicHz; ++k) {
        const float hz = static_cast<float>(k) * f0;
        const float d = (hz - engine.exhaustHz) / (0.6f * engine.exhaustHz);
        amplitude[k - 1] = (1.0f + formantGain * std::exp(-d * d)) / std::pow(static_cast<float>(k), slope);
        phase[k - 1] = kTwoPi * noise.Unit();
        harmonics = k;
    }
    const float subPhase = kTwoPi * noise.Unit();
    // The burble of uneven firing belongs to the engine under load; coasting, it is a murmur.
    const float rumbleGain = engine.subHarmonic * (onThrottle ? 1.0f : 0.4f);

    BandPass exhaust(engine.exhaustHz, 1.2f);
    BandPass intake(2600.0f, 0.8f);
    const float exhaustGain = onThrottle ? 0.35f : 0.15f;
    const float intakeGain = onThrottle ? 0.18f : 0.04f;
    // Unevenness: each firing cycle gets its own strength, eased from one cycle to the next.
    float cycleStrength = 1.0f;
    float target = 1.0f;
    int cycle = -1;

    Samples out(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float cycles = f0 * t;
        const int thisCycle = static_cast<int>(cycles);
        if (thisCycle != cycle) {
            cycle = thisCycle;
            target = 1.0f + engine.roughness * noise.Next();
        }
        cycleStrength += 0.02f * (target - cycleStrength);

        float tone = 0.0f;
        for (int k = 0; k < harmonics; ++k) {
            tone += amplitude[k] * std::sin(kTwoPi * static_cast<float>(k + 1) * cycles + phase[k]);
        }
        const float rumble = rumbleGain * (std::sin(kPi * cycles + subPhase) +
                                           0.5f * std::sin(3.0f * kPi * cycles + 2.0f * subPhase));
        const float pulse = 0.5f + 0.5f * std::cos(kTwoPi * cycles);
        const float hiss = noise.Next();
        out[static_cast<size_t>(i)] = cycleStrength * (tone + rumble) +
                                      exhaustGain * pulse * pulse * exhaust.Process(hiss) * 4.0f +
                                      intakeGain * intake.Process(noise.Next()) * 3.0f;
    }
    CloseLoop(out, seam);
    // Off throttle the engine is about half as loud (−6 dB). Peaks stay well below full scale: a
    // grid of engines sounds at once.
    NormaliseLevel(out, onThrottle ? 0.2f : 0.1f, 0.7f);
    return out;
}

}  // namespace

const std::vector<EngineCharacter>& EngineCharacters() {
    static const std::vector<EngineCharacter> characters = {
        // A small four: thin and buzzy, the intake heard.
        {"hatch", 4, 520.0f, 0.06f, 0.0f, 0.1f, 11u},
        // A six revving high: smooth and bright.
        {"sports", 6, 950.0f, 0.03f, 0.0f, -0.1f, 23u},
        // A big eight: deep, with the burble of uneven firing.
        {"muscle", 8, 170.0f, 0.12f, 0.3f, 0.2f, 37u},
    };
    return characters;
}

void AddEngineRecipes(std::vector<Recipe>& recipes) {
    for (const EngineCharacter& engine : EngineCharacters()) {
        for (size_t band = 0; band < kEngineLoopRpm.size(); ++band) {
            const float rpm = kEngineLoopRpm[band];
            for (const bool on : {true, false}) {
                const float firingHz = FiringHz(engine, rpm);
                recipes.push_back(
                    {Shape(std::string("sounds/engine_") + engine.name + "_" + std::to_string(band + 1) +
                               (on ? "_on" : "_off"),
                           true, LoopSeconds(firingHz), on ? 0.15f : 0.07f, on ? 0.25f : 0.12f, firingHz),
                     [&engine, rpm, on] { return EngineLoop(engine, rpm, on); }});
            }
        }
    }
}

}  // namespace vtr::synth
