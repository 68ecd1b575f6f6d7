#pragma once
// The process-wide model of what is playing: every live source and listener, the one-shots, the
// master volume and the pause. The audio module calls Update once per frame; it advances the play
// heads, ends finished clips and hands the backend's fixed channels to the loudest playing sounds.
// Sounds beyond the channel count are virtual: they go on playing (IsPlaying, play head) unheard,
// and get a channel at their current play head as soon as they are among the loudest again.
//
// With no backend installed every call still works and nothing is heard.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"

namespace vtr {

class AudioSource;
class AudioListener;

class AudioMixer {
public:
    static AudioMixer& Instance();

    // The backend the mixer drives, or nullptr; the caller keeps it alive while installed.
    void SetBackend(AudioBackend* backend);
    AudioBackend* Backend() const { return backend_; }

    // Advances playback by SECONDS of real time and updates the channels.
    void Update(float seconds);

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // The volume of one channel, 0..1 (1 at start).
    float BusVolume(AudioBus bus) const { return busVolumes_[static_cast<size_t>(bus)]; }
    void SetBusVolume(AudioBus bus, float volume);
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

    // Sources that hold a channel now.
    int HeardCount() const;
    // False on a device with no channels that keeps no log (a headless run): sources still play
    // (clips, playheads, natural ends), but their volume reaches nobody, so a component may leave
    // out the volume and pitch maths of a looping sound.
    bool Listened() const {
        return backend_ != nullptr && (backend_->ChannelCount() > 0 || backend_->Records());
    }

    // Called by sources and listeners.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    void StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volume);
    void EndOneShots(const AudioSource& source);
    void ReleaseChannel(AudioSource& source);
    void Record(const AudioSource* source, AudioEventKind kind, float value, const AudioClip* clip);

private:
    AudioMixer();

    struct OneShot {
        AudioSource* owner = nullptr;
        std::shared_ptr<AudioClip> clip;
        float volume = 1.0f;
        double playhead = 0.0;
        int channel = -1;
        uint64_t order = 0;  // start order: the oldest gives way when all slots are taken
    };
    // A sound that wants a channel this frame, loudest first.
    struct Candidate {
        float loudness;
        uint64_t order;       // ties: sources in registration order, then one-shots by start
        AudioSource* source;  // the source's own clip, or
        OneShot* oneShot;     // one of its one-shots
    };
    static constexpr int kMaxOneShots = 32;

    void Advance(float seconds);
    void AssignChannels();
    ListenerPose CurrentListener() const;
    ChannelParams ParamsOf(const AudioSource& source, float volume, const ListenerPose& listener) const;
    float Loudness(const ChannelParams& params, const ListenerPose& listener) const;
    void FreeChannel(int& channel);

    AudioBackend* backend_ = nullptr;
    float masterVolume_ = 1.0f;
    std::array<float, kAudioBusCount> busVolumes_{1.0f, 1.0f, 1.0f};
    bool paused_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::array<OneShot, kMaxOneShots> oneShots_;
    uint64_t oneShotOrder_ = 0;
    std::vector<Candidate> candidates_;  // scratch, kept to avoid allocation per frame
    std::vector<bool> channelBusy_;
};

}  // namespace vtr
