#pragma once
// A sound to play: 16-bit samples, mono or stereo, at a given rate. Clips come from WAV files in
// the resource store by name (scene fields name them that way) or are made in code from float
// samples. A clip never changes once made, so every source may share it. A clip from a file
// knows its length from the file's header and reads its samples only when a backend that renders
// sound first asks for them, so a headless run, which plays every clip silently, keeps none.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/wav_file.h"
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
    // The clip of the WAV file FILE, which has LAYOUT; its samples are read on first use.
    AudioClip(std::string name, std::filesystem::path file, const WavLayout& layout);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    float Length() const;  // seconds
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    int64_t FrameCount() const { return frameCount_; }
    // Interleaved; always FrameCount() × Channels() of them. The first call of a clip from a file
    // reads the file; one that can no longer be read as it was loaded gives silence, with one
    // warning.
    const std::vector<int16_t>& Samples() const;
    // Unique for the life of the process; backends key their device buffers by it.
    uint64_t Serial() const { return serial_; }

private:
    std::string name_;
    mutable std::filesystem::path file_;  // where the samples are still to be read from; empty once read
    WavLayout layout_;
    mutable std::vector<int16_t> samples_;
    int channels_;
    int frequency_;
    int64_t frameCount_;
    uint64_t serial_;
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr std::string_view kind = "AudioClip";
};

}  // namespace vtr
