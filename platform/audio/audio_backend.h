#pragma once
// What the mixer (audio_mixer.h) needs of a sound device: a fixed number of channels, each
// playing one clip at a time, and a listener. The mixer decides which playing sources get a
// channel; a backend only renders what it is told. Backends also receive every call the game
// makes on sources and the listener, which the recording backend keeps for tests.
//
// Positions are world positions in the engine's left-handed axes (+X right, +Y up, +Z forward).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/vector3.h"

namespace vtr {

class AudioClip;

// How one channel sounds this frame. GAIN already holds volume, mute, a non-positive pitch
// (silence) and the master volume; PITCH is always above 0.
struct ChannelParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Vector3 position;
    float minDistance = 1.0f;    // metres: full volume up to here
    float maxDistance = 500.0f;  // metres: no further attenuation beyond
};

struct ListenerPose {
    Vector3 position;
    Vector3 forward = Vector3::forward;
    Vector3 up = Vector3::up;
};

enum class AudioEventKind {
    Play,         // clipName = the clip, "" for none
    PlayOneShot,  // clipName, value = the one-shot's volume
    Stop,
    Finished,  // a clip that does not loop reached its end
    Pause,
    UnPause,
    Clip,            // the clip was changed: clipName
    Volume,          // value
    Pitch,           // value, as given (0 and below are silent)
    Mute,            // value 1 or 0
    Loop,            // value 1 or 0
    ListenerVolume,  // value; sourceId 0
    ListenerPause,   // value 1 or 0; sourceId 0
};

const char* AudioEventKindName(AudioEventKind kind);

struct AudioEvent {
    int64_t frame = 0;       // Time::FrameCount() when the call was made
    int sourceId = 0;        // the source's instance id; 0 for the listener
    std::string sourceName;  // the source's object name
    AudioEventKind kind = AudioEventKind::Play;
    float value = 0.0f;
    std::string clipName;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Channels are numbered 0..ChannelCount()−1; the count never changes.
    virtual int ChannelCount() const = 0;
    // Starts CLIP (never null) on CHANNEL at OFFSET seconds into it, replacing what it played.
    virtual void StartChannel(int channel, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                              const ChannelParams& params) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual void UpdateChannel(int channel, const ChannelParams& params) = 0;
    // Every channel at once: the listener's pause.
    virtual void SetPaused(bool paused) = 0;
    virtual void SetListener(const ListenerPose& pose) = 0;
    // The calls the game makes; only the recording backend keeps them (and says so here, so that
    // other backends cost nothing).
    virtual bool Records() const { return false; }
    virtual void Record(const AudioEvent& event) { (void)event; }
    // SECONDS of the run have passed with the channels as they are now (called once per frame,
    // after the channels were updated; also while paused). Only backends that render for
    // themselves (the mixdown recorder) use it.
    virtual void Advance(float seconds) { (void)seconds; }
};

}  // namespace vtr
