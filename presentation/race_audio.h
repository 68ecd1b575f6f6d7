#pragma once
// The race-level sounds that belong to no car: countdown beeps, the start signal and the
// checkpoint chime, played by an effects player under the race camera so that they are heard at
// the listener. The race manager finds it on its own scene object and initialises it at set-up.

#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class AudioClip;
class AudioSource;
class Node;
class Object;

class Race_Audio : public Component {
public:
    Ref<Object> GameCamera;  // carries the players; "_GameCamera" when not set
    std::shared_ptr<AudioClip> RaceCountDown;
    std::shared_ptr<AudioClip> RaceCheckpoint;
    std::shared_ptr<AudioClip> RaceStart;
    Ref<AudioSource> BackgroundMusicPlayer;  // created by InitAudio
    Ref<AudioSource> RaceSoundsPlayer;       // created by InitAudio
    bool IsBackgroundMusicStarted = false;   // the music is wanted
    bool IsAudioEnabled = true;              // false once set-up found no camera

    void Fields(FieldVisitor& f) override;

    // Creates the music and effects players under the camera; runs again create a fresh pair.
    void InitAudio();
    void PlayCountDownAudio();
    void PlayStartAudio();
    void PlayCheckPointAudio();

private:
    // A child "audiosource_" + AudioSourceName of Parent at its origin, with a source that does not
    // loop and has started (empty).
    AudioSource& CreateAudioSource(Node& Parent, std::string_view AudioSourceName);
    // Restarts the effects player with CLIP, cutting off any effect still playing.
    void PlayEffect(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace vtr
