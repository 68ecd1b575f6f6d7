#pragma once
// Every clip the game plays, synthesised from nothing: engine loops by character, rpm band and
// load, the car's event and surface sounds, the race's signals, jingles and music loops. Each clip
// carries what it is meant to be (length, loop, level, fundamental), so that the generated samples
// can be measured against it.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/sound_synth/dsp.h"

namespace vtr::synth {

// The engine speeds (rpm) the engine loops are synthesised at, band by band: a band plays its loop
// at pitch rpm / this speed, so the car templates' pitch ranges are worked out from the same numbers
// (tools/track_builder/car_builder.py, ENGINE_LOOP_RPM).
inline constexpr std::array<float, 4> kEngineLoopRpm = {1500.0f, 3000.0f, 4500.0f, 6000.0f};

// An engine's voice: its firing frequency is rpm / 60 × cylinders / 2.
struct EngineCharacter {
    const char* name;  // "hatch", "sports", "muscle"
    int cylinders;
    float exhaustHz;    // resonance of the exhaust that lifts the harmonics near it
    float roughness;    // 0..1, cycle-to-cycle unevenness
    float subHarmonic;  // 0..1, level of the half-order rumble (uneven firing)
    float brightness;   // added to the harmonics' fall-off: lower is brighter
    unsigned seed;
};
const std::vector<EngineCharacter>& EngineCharacters();

struct ClipShape {
    std::string name;            // resource name without extension ("sounds/countdown_beep")
    bool loop = false;           // played looping: its end must run into its start
    float seconds = 0.0f;        // length
    float fundamentalHz = 0.0f;  // 0: no pitch to speak of (noise, chords)
    float pitchWindow = 0.0f;    // seconds from the start the fundamental is heard over; 0: all
    float rmsLow = 0.0f;         // level (RMS, full scale 1) the clip is meant to lie within
    float rmsHigh = 1.0f;
};

// The shape of the clip NAME: SECONDS long, at a level between RMSLOW and RMSHIGH, its fundamental
// HZ (0: none) heard over its first PITCHWINDOW seconds (0: all of it).
ClipShape Shape(std::string name, bool loop, float seconds, float rmsLow, float rmsHigh, float hz = 0.0f,
                float pitchWindow = 0.0f);

struct Recipe {
    ClipShape shape;
    std::function<Samples()> make;  // kRate mono samples, shape.seconds long
};

// Every clip, in a fixed order.
const std::vector<Recipe>& Recipes();

// The three groups the catalogue is built from.
void AddEngineRecipes(std::vector<Recipe>& recipes);
void AddCarEffectRecipes(std::vector<Recipe>& recipes);
void AddRaceRecipes(std::vector<Recipe>& recipes);

}  // namespace vtr::synth
