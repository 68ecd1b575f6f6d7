#pragma once
// The audio sources of a car's sounds: each on its own child object of the car at the car's
// origin, so that the 3D audio places it at the car. A car is heard at full volume up to the
// distance of the chase camera, and falls off beyond it.

#include <memory>
#include <string_view>

#include "platform/audio/audio_source.h"

namespace vtr {

class AudioClip;
class Node;

// Metres: full volume up to here (the chase camera follows about 10 m from the car).
inline constexpr float kCarSoundFullVolumeDistance = 10.0f;

struct AudioChannelSettings {
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    std::shared_ptr<AudioClip> clip = nullptr;
    bool playNow = false;
    AudioBus bus = AudioBus::Effects;
};

// A new child NAME of CAR at its origin, with no rotation, carrying a source set as SETTINGS says.
AudioSource& CreateAudioChannel(Node& car, std::string_view name, const AudioChannelSettings& settings);

}  // namespace vtr
