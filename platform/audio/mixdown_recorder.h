#pragma once
// Writes what a run sounds like to a WAV file (16-bit PCM, 44.1 kHz, stereo): an audio backend of
// its own that mixes its channels in software, placed around the listener (inverse distance
// clamped between a sound's minimum and maximum distance, equal-power panning of mono clips,
// stereo clips as they are) and kept below full scale by a limiter, as OpenAL Soft's output
// limiter keeps what the player hears, and passes every call on to the backend it wraps, which the player
// hears (or which records the calls, headless). Time advances with the mixer's frames, so a
// headless run of 20 s of game time writes 20 s of sound however fast it runs.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace vtr {

class MixdownRecorder : public AudioBackend {
public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxChannels = 64;  // as many as the sound-card backend gives at most

    // Records into FILE over INNER (never null). IsOpen() tells whether the file could be made.
    MixdownRecorder(std::unique_ptr<AudioBackend> inner, const std::filesystem::path& file);
    ~MixdownRecorder() override;  // completes the file's header

    bool IsOpen() const { return out_.is_open(); }
    AudioBackend& Inner() const { return *inner_; }
    int64_t FramesWritten() const { return framesWritten_; }

    const char* Name() const override { return inner_->Name(); }
    int ChannelCount() const override;
    void StartChannel(int channel, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                      const ChannelParams& params) override;
    void StopChannel(int channel) override;
    void UpdateChannel(int channel, const ChannelParams& params) override;
    void SetPaused(bool paused) override;
    void SetListener(const ListenerPose& pose) override;
    bool Records() const override { return inner_->Records(); }
    void Record(const AudioEvent& event) override { inner_->Record(event); }
    void Advance(float seconds) override;

private:
    struct Channel {
        std::shared_ptr<AudioClip> clip;  // null when idle
        double position = 0.0;            // frames into the clip
        ChannelParams params;
    };
    void Render(int frames);
    void MixChannel(Channel& channel, int frames);
    void WriteHeader();

    std::unique_ptr<AudioBackend> inner_;
    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<Channel> channels_;
    ListenerPose listener_;
    bool paused_ = false;
    double pendingFrames_ = 0.0;  // fractions of a frame carried to the next advance
    float limiterGain_ = 1.0f;    // the output limiter's gain, 0..1
    int64_t framesWritten_ = 0;
    std::vector<float> mix_;  // stereo scratch, kept between advances
    std::vector<int16_t> pcm_;
};

}  // namespace vtr
