// vantor_mix_check FILE.wav: what a recorded run sounds like, by measurement. Prints, second by
// second, the level (RMS in dBFS) and the clearest fundamental between 40 and 600 Hz (the
// engines' range), then the times at which a countdown beep (880 Hz) and the start signal
// (1760 Hz) set in.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/wav_file.h"
#include "tools/sound_synth/sound_analysis.h"

namespace {

float Decibels(float rms) {
    return rms > 0.0f ? 20.0f * std::log10(rms) : -120.0f;
}

void PrintOnsets(const std::vector<float>& mono, int rate, float hertz, const char* what) {
    std::printf("%s (%.0f Hz) sets in at:", what, static_cast<double>(hertz));
    for (const float at : vtr::synth::ToneOnsets(mono, rate, hertz))
        std::printf(" %.2f s", static_cast<double>(at));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor_mix_check FILE.wav\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto wav = vtr::ParseWav(bytes, error);
    if (!wav) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<float> mono(wav->samples.size() / static_cast<size_t>(wav->channels));
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < wav->channels; ++c)
            sum += wav->samples[i * static_cast<size_t>(wav->channels) + static_cast<size_t>(c)];
        mono[i] = sum / (32768.0f * static_cast<float>(wav->channels));
    }
    const int rate = wav->frequency;
    std::printf("%s: %.2f s, %d Hz, %d channels\n", argv[1], static_cast<double>(mono.size()) / rate, rate,
                wav->channels);
    std::printf("second  level dBFS  fundamental Hz (clarity)\n");
    for (size_t second = 0; (second + 1) * static_cast<size_t>(rate) <= mono.size(); ++second) {
        const std::span<const float> whole(mono.data() + second * static_cast<size_t>(rate),
                                           static_cast<size_t>(rate));
        // The clearest pitch among five 0.1 s windows of the second: where several engines sound
        // at once, one of them usually stands out for a moment.
        float pitch = 0.0f;
        float clarity = 0.0f;
        for (int w = 0; w < 5; ++w) {
            const std::span<const float> part =
                whole.subspan(static_cast<size_t>(rate) * (2 * w) / 10 + static_cast<size_t>(rate) / 20,
                              static_cast<size_t>(rate) / 10);
            float partClarity = 0.0f;
            const float partPitch = vtr::synth::Fundamental(part, rate, 40.0f, 600.0f, &partClarity);
            if (partClarity > clarity) {
                clarity = partClarity;
                pitch = partPitch;
            }
        }
        std::printf("%6zu  %10.1f  %8.1f (%.2f)\n", second,
                    static_cast<double>(Decibels(vtr::synth::Rms(whole))), static_cast<double>(pitch),
                    static_cast<double>(clarity));
    }
    PrintOnsets(mono, rate, 880.0f, "countdown beep");
    PrintOnsets(mono, rate, 1760.0f, "start signal");
    return 0;
}
