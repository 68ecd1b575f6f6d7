#pragma once
// The backend of headless runs: no channels and nothing heard, nothing kept. The mixer still
// plays its sources (playheads, natural ends), so the game behaves as with a sound card.

#include "platform/audio/audio_backend.h"

namespace vtr {

class SilentAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    int ChannelCount() const override { return 0; }
    void StartChannel(int, const std::shared_ptr<AudioClip>&, float, const ChannelParams&) override {}
    void StopChannel(int) override {}
    void UpdateChannel(int, const ChannelParams&) override {}
    void SetPaused(bool) override {}
    void SetListener(const ListenerPose&) override {}
};

}  // namespace vtr
