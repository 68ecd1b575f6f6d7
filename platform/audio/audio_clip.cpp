#include "platform/audio/audio_clip.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/audio/wav_file.h"
#include "platform/base/log.h"
#include "platform/io/resources.h"

namespace vtr {
namespace {

constexpr int kMaxFrequency = 384000;
// Larger files are refused instead of read whole: a race needs a few megabytes of sound.
constexpr std::uintmax_t kMaxWavBytes = 256u << 20;

std::atomic<uint64_t> nextSerial{1};

// Loaded clips by resource name, so that two fields naming one file share the clip (the game
// compares clips by identity as well as by name).
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& LoadedClips() {
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

[[maybe_unused]] const bool registered = [] {
    AssetLoaders::Register<AudioClip>(&AudioClip::Load);
    return true;
}();

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      serial_(nextSerial.fetch_add(1)) {}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(frequency_));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Warning("Audio clip \"" + name + "\" not made: " + std::to_string(channels) +
                     " channels; only mono and stereo are played");
        return nullptr;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        Log::Warning("Audio clip \"" + name + "\" not made: a sample rate of " + std::to_string(frequency) +
                     " Hz is outside 1..384000");
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Warning("Audio clip \"" + name + "\" not made: " + std::to_string(samples.size()) +
                     " samples are not whole frames of " + std::to_string(channels) + " channels");
        return nullptr;
    }
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::isnan(samples[i]) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, samples[i]));
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    auto& loaded = LoadedClips();
    if (auto it = loaded.find(name); it != loaded.end()) {
        if (auto clip = it->second.lock()) return clip;
    }
    const std::string shown(name);
    const auto path = Resources::ResolvePath(name, {".wav"});
    if (!path) {
        Log::Warning("Audio clip \"" + shown + "\" not found: no " + shown + ".wav in the resources");
        return nullptr;
    }
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(*path, sizeError);
    if (sizeError || size > kMaxWavBytes) {
        Log::Warning("Audio clip \"" + shown + "\" not loaded from \"" + path->string() +
                     "\": " + (sizeError ? sizeError.message() : "larger than 256 MiB"));
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(*path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Warning("Audio clip \"" + shown + "\" not loaded: \"" + path->string() + "\" cannot be read");
        return nullptr;
    }
    std::string error;
    auto wav = ParseWav(bytes, error);
    if (!wav) {
        Log::Warning("Audio clip \"" + shown + "\" not loaded from \"" + path->string() + "\": " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(shown, std::move(wav->samples), wav->channels, wav->frequency);
    loaded[shown] = clip;
    return clip;
}

}  // namespace vtr
