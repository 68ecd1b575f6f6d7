#pragma once
// Measurements of sound: level, fundamental and the jump where a loop joins. The synthesiser's
// tests check the clips with them, and the mix check (mix_check_main.cpp) reads a recorded race.

#include <span>
#include <vector>

namespace vtr::synth {

// Root mean square of SAMPLES (full scale 1); 0 for none.
float Rms(std::span<const float> samples);

// The fundamental frequency (Hz) of SAMPLES at RATE between MINHZ and MAXHZ by normalised
// autocorrelation: the shortest lag whose correlation peak reaches 0.85 of the best one. 0 when
// nothing in the range repeats (noise, silence). CLARITY, when given, gets the best peak (0..1).
float Fundamental(std::span<const float> samples, int rate, float minHz, float maxHz,
                  float* clarity = nullptr);

// The magnitude of SAMPLES at HERTZ (Goertzel), scaled so that a full-scale sine reads 1.
float ToneLevel(std::span<const float> samples, int rate, float hertz);

// The times (s) at which a tone of HERTZ sets in within SAMPLES at RATE: where it stands well
// above the rest of the sound after a moment where it did not. A tone drowned for a moment within
// half a second of its onset is the same tone.
std::vector<float> ToneOnsets(std::span<const float> samples, int rate, float hertz);

// How far a loop jumps where its end runs into its start, against the largest step between
// neighbouring samples inside it: at most 1 for a loop that joins without a click.
float LoopJoinRatio(std::span<const float> samples);

}  // namespace vtr::synth
