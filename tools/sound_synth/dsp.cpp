/*
 * Generates seeded noise, filters it, sums enveloped harmonics into notes, and brings finished
 * buffers to a level. The filters and the noise source carry state from one sample to the next, so
 * samples must be processed in order. CloseLoop belongs before the scaling functions, because its
 * cross-fade changes the samples they measure.
 */
#include "tools/sound_synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace vtr::synth {

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * static_cast<float>(kRate)));
}

float Noise::Next() {
    // Shifts and exclusive-ors turn zero into zero, so a state of 0 would stay there and give a
    // constant −1.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint64_t value = state_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits as a float in −1..1.
    return static_cast<float>(value >> 40) / 8388608.0f - 1.0f;
}

void LowPass::SetCutoff(float cutoffHz) {
    // The share of the remaining distance covered per sample: 1000 Hz gives about 0.13, and higher
    // cut-offs approach 1, where the input passes unchanged.
    a_ = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(kRate));
}

void BandPass::Set(float centreHz, float q) {
    const float w = kTwoPi * centreHz / static_cast<float>(kRate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w) / a0;
    a2_ = (1.0f - alpha) / a0;
}

float BandPass::Process(float x) {
    // There is no x1_ term because its coefficient is zero in this filter; x1_ is kept only to
    // become x2_.
    const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float Decay(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // With an attack of 0 this is false for every remaining t, so the division is not reached.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

void Normalise(Samples& samples, float peak) {
    float largest = 0.0f;
    for (const float s : samples) largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

void NormaliseLevel(Samples& samples, float rms, float peak) {
    double sum = 0.0;
    float largest = 0.0f;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
        largest = std::max(largest, std::fabs(s));
    }
    if (largest <= 0.0f) return;
    const auto level = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    // The smaller scale wins: level 0.1 and largest 0.5 with targets 0.2 and 0.7 allow 2 and 1.4,
    // so 1.4 is used and the level ends at 0.14.
    const float scale = std::min(rms / level, peak / largest);
    for (float& s : samples) s *= scale;
}

void CloseLoop(Samples& samples, int fadeFrames) {
    // SAMPLES must hold at least fadeFrames frames, or this unsigned subtraction wraps round.
    const size_t length = samples.size() - static_cast<size_t>(fadeFrames);
    for (int i = 0; i < fadeFrames; ++i) {
        // At i = 0 the tail (the signal just after the loop's end) has all the weight.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(fadeFrames);
        const float head = std::sin(0.5f * kPi * x);
        const float tail = std::cos(0.5f * kPi * x);
        const size_t at = static_cast<size_t>(i);
        samples[at] = head * samples[at] + tail * samples[length + at];
    }
    samples.resize(length);
}

void AddNote(Samples& samples, const Note& note, bool wrap) {
    const int first = Frames(note.start);
    const int count = Frames(note.seconds);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        // A short release so that a note cut at its length does not click.
        const float release = std::min(1.0f, (note.seconds - t) / 0.01f);
        const float envelope = Decay(t, note.attack, note.tau) * release * note.gain;
        float value = 0.0f;
        for (int k = 1; k <= note.harmonics; ++k) {
            const float hz = note.hertz * static_cast<float>(k);
            // Stops at 19845 Hz, short of half the sample rate, above which harmonics would fold
            // back as false pitches; a 5000 Hz note gets at most three.
            if (hz >= 0.45f * static_cast<float>(kRate)) break;
            value += std::sin(kTwoPi * hz * t) / std::pow(static_cast<float>(k), note.slope);
        }
        const int64_t frame = first + i;
        if (wrap) {
            AddWrapped(samples, frame, envelope * value);
        } else if (frame >= 0 && frame < static_cast<int64_t>(samples.size())) {
            samples[static_cast<size_t>(frame)] += envelope * value;
        }
    }
}

}  // namespace vtr::synth
