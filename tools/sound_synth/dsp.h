#pragma once
// The building blocks of the synthesised clips: a seeded noise source, simple filters, envelopes
// and the helpers that make a loop join without a click. Everything is plain arithmetic on floats
// with fixed seeds, so a clip comes out with the same samples on every build.
//
// Samples are mono floats in −1..1 at kRate frames per second; times are seconds, frequencies Hz.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vtr::synth {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

using Samples = std::vector<float>;

// Frames in SECONDS at kRate (rounded).
int Frames(float seconds);

// White noise in −1..1 from a fixed seed (xorshift): the same sequence for the same seed.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float Next();
    // Uniform in 0..1.
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    uint64_t state_;
};

// One-pole low-pass with a cut-off in Hz.
class LowPass {
public:
    explicit LowPass(float cutoffHz) { SetCutoff(cutoffHz); }
    void SetCutoff(float cutoffHz);
    float Process(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Band-pass biquad (constant 0 dB peak gain) around CENTRE Hz with quality Q.
class BandPass {
public:
    BandPass(float centreHz, float q) { Set(centreHz, q); }
    void Set(float centreHz, float q);
    float Process(float x);

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// exp(−t / TAU) after a linear attack of ATTACK seconds: the shape of a struck or blown sound.
float Decay(float t, float attack, float tau);

// Scales SAMPLES so that the largest magnitude is PEAK (nothing for silence).
void Normalise(Samples& samples, float peak);

// Scales SAMPLES to the level RMS, or less where that would take a sample's magnitude above PEAK.
void NormaliseLevel(Samples& samples, float rms, float peak);

// Turns SAMPLES of a loop's length plus FADE extra frames into a loop of the loop's length whose
// end runs into its start: the first FADE frames are cross-faded with the extra tail (equal power),
// so the sample after the last is the continuation the signal itself had.
void CloseLoop(Samples& samples, int fadeFrames);

// Adds VALUE at FRAME of a loop of SAMPLES.size() frames, wrapping round: sounds that overrun the
// loop's end continue at its start (music and rhythmic loops).
inline void AddWrapped(Samples& samples, int64_t frame, float value) {
    const auto n = static_cast<int64_t>(samples.size());
    samples[static_cast<size_t>(((frame % n) + n) % n)] += value;
}

// A short note: a sum of harmonics of HERTZ with amplitudes 1/k^SLOPE (HARMONICS of them) under an
// attack/decay envelope, added at START seconds into SAMPLES (wrapped round when WRAP) at GAIN.
struct Note {
    float start = 0.0f;
    float seconds = 0.2f;
    float hertz = 440.0f;
    float gain = 0.5f;
    int harmonics = 1;
    float slope = 1.0f;
    float attack = 0.005f;
    float tau = 0.1f;
};
void AddNote(Samples& samples, const Note& note, bool wrap);

}  // namespace vtr::synth
