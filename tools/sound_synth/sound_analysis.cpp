#include "tools/sound_synth/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vtr::synth {

float Rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (const float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float Fundamental(std::span<const float> samples, int rate, float minHz, float maxHz, float* clarity) {
    if (clarity != nullptr) *clarity = 0.0f;
    const auto shortest = static_cast<size_t>(std::floor(static_cast<float>(rate) / maxHz));
    const auto longest = static_cast<size_t>(std::ceil(static_cast<float>(rate) / minHz));
    if (shortest < 1 || samples.size() < 2 * longest) return 0.0f;
    // Normalised square difference: 2·r(τ) / (m(τ)), 1 for a perfect repeat at lag τ.
    std::vector<float> nsdf(longest + 2, 0.0f);
    const size_t n = samples.size();
    for (size_t lag = shortest; lag <= longest + 1; ++lag) {
        double r = 0.0, m = 0.0;
        for (size_t i = 0; i + lag < n; ++i) {
            r += static_cast<double>(samples[i]) * samples[i + lag];
            m += static_cast<double>(samples[i]) * samples[i] +
                 static_cast<double>(samples[i + lag]) * samples[i + lag];
        }
        nsdf[lag] = m > 0.0 ? static_cast<float>(2.0 * r / m) : 0.0f;
    }
    float best = 0.0f;
    for (size_t lag = shortest + 1; lag <= longest; ++lag) {
        if (nsdf[lag] > nsdf[lag - 1] && nsdf[lag] >= nsdf[lag + 1]) best = std::max(best, nsdf[lag]);
    }
    if (best < 0.3f) return 0.0f;
    if (clarity != nullptr) *clarity = best;
    for (size_t lag = shortest + 1; lag <= longest; ++lag) {
        if (!(nsdf[lag] > nsdf[lag - 1] && nsdf[lag] >= nsdf[lag + 1]) || nsdf[lag] < 0.85f * best) continue;
        // A parabola through the peak and its neighbours places it between samples.
        const float a = nsdf[lag - 1], b = nsdf[lag], c = nsdf[lag + 1];
        const float denominator = a - 2.0f * b + c;
        const float shift = denominator != 0.0f ? 0.5f * (a - c) / denominator : 0.0f;
        return static_cast<float>(rate) / (static_cast<float>(lag) + shift);
    }
    return 0.0f;
}

float ToneLevel(std::span<const float> samples, int rate, float hertz) {
    if (samples.empty()) return 0.0f;
    const double w = 2.0 * 3.14159265358979 * hertz / rate;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (const float x : samples) {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return static_cast<float>(2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size()));
}

std::vector<float> ToneOnsets(std::span<const float> samples, int rate, float hertz) {
    // Windows of 20 ms (narrow enough in frequency to keep engine harmonics out) every 5 ms: a tone
    // that sounds for only one frame at 60 frames a second (the last countdown beep, cut off by the
    // start signal) fills at least 15 ms of one of them wherever the frame falls. Windows laid end
    // to end could split it in two halves that each drown in what comes before or after.
    const auto window = static_cast<size_t>(rate / 50);
    const auto hop = static_cast<size_t>(rate / 200);
    const auto holdOff = static_cast<size_t>(rate / 2);
    std::vector<float> onsets;
    bool on = false;
    size_t lastOnset = 0;
    for (size_t start = 0; start + window <= samples.size(); start += hop) {
        const std::span<const float> part = samples.subspan(start, window);
        const float tone = ToneLevel(part, rate, hertz) / std::sqrt(2.0f);
        const bool now = tone > 0.01f && tone > 0.6f * Rms(part);
        if (now && !on && (onsets.empty() || start - lastOnset >= holdOff)) {
            onsets.push_back(static_cast<float>(static_cast<double>(start) / rate));
            lastOnset = start;
        }
        on = now;
    }
    return onsets;
}

float LoopJoinRatio(std::span<const float> samples) {
    if (samples.size() < 2) return 0.0f;
    float largest = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    const float join = std::fabs(samples.front() - samples.back());
    return largest > 0.0f ? join / largest : 0.0f;
}

}  // namespace vtr::synth
