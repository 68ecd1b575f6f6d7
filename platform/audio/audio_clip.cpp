/*
 * Makes clips whose samples are either converted from floats at once or left in a WAV file until
 * first asked for. Load checks the name, size and layout and builds a clip that holds only a path;
 * Samples() later fills the buffer and clears that path, so an empty path means the samples are in
 * memory. A table of weak pointers lets later loads find a clip still in use without keeping it
 * alive.
 */
#include "platform/audio/audio_clip.h"

#include <atomic>
#include <cmath>
#include <map>

#include "platform/audio/wav_file.h"
#include "platform/base/log.h"
#include "platform/io/resources.h"

namespace vtr {
namespace {

constexpr int kMaxFrequency = 384000;
// Larger files are refused instead of read whole: a race needs a few megabytes of sound.
constexpr std::uintmax_t kMaxWavBytes = 256u << 20;

// Counting starts at 1, so 0 is free to mean no clip; the atomic keeps numbers distinct across
// threads.
std::atomic<uint64_t> nextSerial{1};

// Loaded clips by resource name, so that two fields naming one file share the clip (the game
// compares clips by identity as well as by name).
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& LoadedClips() {
    // Built on first call, so it is ready even during static initialisation. std::less<> lets find
    // take a string_view without building a string.
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

[[maybe_unused]] const bool registered = [] {
    AssetLoaders::Register<AudioClip>(&AudioClip::Load);
    return true;
}();

}  // namespace

// CHANNELS must not be 0, as it divides here; Create checks that first. The count reads the member
// samples_, already filled because it is declared before frameCount_: 6 stereo samples give 3
// frames.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      frameCount_(static_cast<int64_t>(samples_.size()) / channels),
      serial_(nextSerial.fetch_add(1)) {}

AudioClip::AudioClip(std::string name, std::filesystem::path file, const WavLayout& layout)
    : name_(std::move(name)),
      file_(std::move(file)),
      layout_(layout),
      channels_(layout.channels),
      frequency_(layout.frequency),
      frameCount_(layout.FrameCount()),
      serial_(nextSerial.fetch_add(1)) {}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (file_.empty()) return samples_;
    std::string error;
    if (auto read = ReadWavSamples(file_, layout_, error)) {
        samples_ = std::move(*read);
    } else {
        Log::Warning("Audio clip \"" + name_ + "\" cannot be read from " + file_.string() + " any more (" +
                     error + "); it plays silent");
        // Silence of the promised size keeps FrameCount() true for callers that index by it: 1000
        // stereo frames become 2000 zeros.
        samples_.assign(static_cast<size_t>(frameCount_ * channels_), 0);
    }
    // Cleared after a failure too, so the file is not tried again and the warning comes once.
    file_.clear();
    return samples_;
}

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
    // Needs the channel check above, since a remainder by 0 is undefined. No samples at all passes
    // and gives a clip of length 0.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Warning("Audio clip \"" + name + "\" not made: " + std::to_string(samples.size()) +
                     " samples are not whole frames of " + std::to_string(channels) + " channels");
        return nullptr;
    }
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // NaN is tested first because fmin and fmax ignore it: it would come out as 1, a
        // full-scale click.
        const float s = std::isnan(samples[i]) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, samples[i]));
        // Scaling is symmetric: 1 gives 32767, −1 gives −32767 and 0.5 gives 16384, so nothing
        // overflows 16 bits.
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    auto& loaded = LoadedClips();
    if (auto it = loaded.find(name); it != loaded.end()) {
        // An entry whose clip has died locks to null, and the file is then looked up afresh.
        if (auto clip = it->second.lock()) return clip;
    }
    const auto fail = [](std::string why) {
        AssetLoaders::SetLastError(std::move(why));
        return std::shared_ptr<AudioClip>();
    };
    if (!Resources::IsValidName(name))
        return fail("\"" + std::string(name) + "\" is not a valid resource name");
    const std::string shown = std::string(name) + ".wav";
    const auto path = Resources::ResolvePath(name, {".wav"});
    if (!path) return fail("no file " + shown + " in the resources");
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(*path, sizeError);
    if (sizeError) return fail(shown + ": " + sizeError.message());
    if (size > kMaxWavBytes) return fail(shown + ": larger than 256 MiB");
    std::string error;
    const auto layout = ReadWavLayout(*path, error);
    if (!layout) return fail(shown + ": " + error);
    auto clip = std::make_shared<AudioClip>(std::string(name), *path, *layout);
    // Replaces a dead entry of the same name. Failures are not stored, so a later call tries
    // again.
    loaded[std::string(name)] = clip;
    return clip;
}

}  // namespace vtr
