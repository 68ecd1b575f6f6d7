#pragma once
// The race-level sounds that belong to no car: countdown beeps, the start signal, the checkpoint
// chime, the win and loss jingles, and the music playlist, played by two players under the race
// camera so that they are heard at the listener. The race manager finds it on its own scene object
// and initialises it at set-up. The "Mute" button toggles music and effects for the rest of the race.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/random.h"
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
    std::shared_ptr<AudioClip> RaceWon;
    std::shared_ptr<AudioClip> RaceLost;
    std::vector<std::shared_ptr<AudioClip>> BackgroundMusic;  // the playlist
    bool RandomBackground = true;        // pick the next track at random (a track may repeat)
    bool LoopBackground = true;          // in playlist order, start again after the last track
    float BackgroundMusicVolume = 0.7f;  // clamped to 0..1 when applied
    float EffectsSoundVolume = 0.7f;     // clamped to 0..1 when applied
    bool MuteAllSounds = false;
    Ref<AudioSource> BackgroundMusicPlayer;  // created by InitAudio
    Ref<AudioSource> RaceSoundsPlayer;       // created by InitAudio
    bool IsBackgroundMusicStarted = false;   // the music is wanted
    int LastPlayedIndex = 0;                 // next playlist index in order
    bool IsAudioEnabled = true;              // false once set-up found no camera

    void Fields(FieldVisitor& f) override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // Creates the music and effects players under the camera; runs again create a fresh pair.
    void InitAudio();
    void PlayCountDownAudio();
    void PlayStartAudio();
    void PlayCheckPointAudio();
    void PlayRaceWon();
    void PlayRaceLost();
    void PlayBackgroundMusic(bool Play);

private:
    // A child "audiosource_" + AudioSourceName of Parent at its origin, with a source that does not
    // loop and has started (empty).
    AudioSource& CreateAudioSource(Node& Parent, std::string_view AudioSourceName);
    // Restarts the effects player with CLIP, cutting off any effect still playing.
    void PlayEffect(const std::shared_ptr<AudioClip>& clip);
    // Starts the next track when the music player is idle and music is wanted.
    void NextTrack(AudioSource& music);

    // A "Mute" press seen by a frame, waiting for the next physics step to take it: a frame
    // without a step keeps it, and the steps of one frame take it once.
    bool mutePressed_ = false;
    Rng playlistRandom_;
};

}  // namespace vtr
