#pragma once
// A sound to play: 16-bit samples, mono or stereo, at a given rate. Clips come from WAV files in
// the resource store by name (scene fields name them that way) or are made in code from float
// samples. A clip never changes once made, so every source may share it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

namespace vtr {

class AudioClip {
public:
    // A clip from float samples in −1..1 (values outside are clipped, NaN reads as 0), interleaved
    // when CHANNELS is 2. Nothing, with one warning, for 0 or more than 2 channels, a rate outside
    // 1..384000 Hz, or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency);
    // The WAV resource NAME (NAME + ".wav"). Loading a name again while the first clip is still
    // used gives the same clip. Nothing when it is missing or unreadable; AssetLoaders::LastError()
    // then says why in one line naming the file (the scene loader puts it into its error line, so
    // nothing is logged here).
    static std::shared_ptr<AudioClip> Load(std::string_view name);

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    float Length() const;  // seconds
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    int64_t FrameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    const std::vector<int16_t>& Samples() const { return samples_; }  // interleaved
    // Unique for the life of the process; backends key their device buffers by it.
    uint64_t Serial() const { return serial_; }

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
    int frequency_;
    uint64_t serial_;
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr std::string_view kind = "AudioClip";
};

}  // namespace vtr
