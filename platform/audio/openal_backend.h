#pragma once
// The sound-card backend on OpenAL Soft: up to 64 AL sources as channels, one AL buffer per clip
// (uploaded when first played), the inverse-distance law clamped between a source's minimum and
// maximum distance, no Doppler. Positions are mirrored along Z into OpenAL's right-handed axes.
// Stereo clips play as they are, without placement.

#include <memory>

#include "platform/audio/audio_backend.h"

namespace vtr {

class OpenAlBackend : public AudioBackend {
public:
    static constexpr int kMaxChannels = 64;

    // The default sound device. With none (no sound card, a CI machine), one warning per process
    // and a loopback device that is never rendered: every call works and nothing is heard.
    // Nothing when OpenAL cannot even do that.
    static std::unique_ptr<OpenAlBackend> Open();
    // A loopback device that the caller renders with Render() (tests of what is heard).
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int frequency = 48000);
    ~OpenAlBackend() override;

    const char* Name() const override;
    int ChannelCount() const override;
    void StartChannel(int channel, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                      const ChannelParams& params) override;
    void StopChannel(int channel) override;
    void UpdateChannel(int channel, const ChannelParams& params) override;
    void SetPaused(bool paused) override;
    void SetListener(const ListenerPose& pose) override;

    bool IsLoopback() const;
    // Loopback devices only: mixes FRAMES stereo float frames into OUT (2 × FRAMES floats).
    void Render(float* out, int frames);

private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vtr
