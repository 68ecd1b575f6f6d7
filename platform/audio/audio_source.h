#pragma once
// A sound player on a scene object. It plays one clip at a time (plus one-shots on top), placed in
// 3D at its node every frame, or heard at the listener when spatialBlend is 0.
//
// Playback runs on the audio module's clock: every frame the play head advances by the unscaled
// frame time × pitch, unless the source or the listener is paused, so IsPlaying() is the same in a
// headless run as with a sound card. The time scale does not touch audio; only the listener's
// pause does. Play() with no clip plays an empty clip: IsPlaying() is true until the audio module's
// next frame update ends it, or for as long as the source loops.
//
// A pitch of 0 or below is accepted and kept (Pitch() returns it), plays silently and holds the
// play head still. Volume is clamped to 0..1. A source that is disabled, or whose object is
// inactive, is stopped at the next frame update.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace vtr {

class AudioClip;

// The volume channel a source plays on; the mixer scales each by its own volume (the player's
// sound settings) and all by the master volume.
enum class AudioBus { Effects = 0, Music = 1, Engine = 2 };
inline constexpr int kAudioBusCount = 3;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    void Fields(FieldVisitor& fields) override;
    void OnCreate() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A different clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    AudioBus Bus() const { return bus_; }
    void SetBus(AudioBus bus) { bus_ = bus; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // 0 = heard at the listener (2D), 1 = placed at the node (3D, the default); values between
    // place the sound that fraction of the way from the listener to the node.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Full volume up to MIN metres, falling off as MIN / distance up to MAX metres.
    float MinDistance() const { return minDistance_; }
    float MaxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance);

    // Plays the clip from its start (also when it is already playing).
    void Play();
    void Stop();  // also ends the one-shots
    void Pause();
    void UnPause();
    // Playing and not paused by Pause(); the listener's pause does not change it.
    bool IsPlaying() const { return playing_ && !paused_; }
    // Seconds into the clip.
    float PlaybackTime() const { return static_cast<float>(playhead_); }
    // Plays CLIP once at VOLUME × the source's volume, on top of the source's own clip; nothing for
    // no clip. At most 32 one-shots sound at once in the process; the oldest gives way.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume = 1.0f);

private:
    friend class AudioMixer;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = false;
    AudioBus bus_ = AudioBus::Effects;
    float spatialBlend_ = 1.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;

    // Playback state, advanced by the mixer.
    bool playing_ = false;
    bool paused_ = false;
    double playhead_ = 0.0;  // seconds into the clip
    int channel_ = -1;       // the backend channel while heard
};

}  // namespace vtr

VTR_ENUM(vtr::AudioBus, Effects, Music, Engine);
