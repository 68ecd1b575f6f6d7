#include "presentation/race_audio.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "race/vtr_messages.h"

namespace vtr {

VTR_COMPONENT(Race_Audio);

void Race_Audio::Fields(FieldVisitor& f) {
    f("GameCamera", GameCamera);
    f("RaceCountDown", RaceCountDown);
    f("RaceCheckpoint", RaceCheckpoint);
    f("RaceStart", RaceStart);
    f("RaceWon", RaceWon);
    f("RaceLost", RaceLost);
    f("BackgroundMusic", BackgroundMusic);
    f("RandomBackground", RandomBackground);
    f("LoopBackground", LoopBackground);
    f("BackgroundMusicVolume", BackgroundMusicVolume);
    f("EffectsSoundVolume", EffectsSoundVolume);
    f("MuteAllSounds", MuteAllSounds);
    f("IsBackgroundMusicStarted", IsBackgroundMusicStarted);
    f("LastPlayedIndex", LastPlayedIndex);
    f("IsAudioEnabled", IsAudioEnabled);
}

void Race_Audio::InitAudio() {
    // The playlist's own generator, seeded from a copy of the global one: the run's seed decides
    // the tracks, and the race's other random draws stay as they were.
    Rng copy = Random::Global();
    playlistRandom_.Seed(copy.NextU32() ^ 0x6D757369u);
    if (!GameCamera) GameCamera = FindObject("_GameCamera");
    Object* camera = GameCamera.Get();
    if (camera == nullptr) {
        Log::Warning(VtrMessages::GameCameraNotAttached);
        IsAudioEnabled = false;
        return;
    }
    // A race sets up unpaused: a restart from the pause menu would otherwise stay silent, since
    // the listener's pause outlives the scene.
    AudioListener::SetPause(false);
    BackgroundMusicPlayer = &CreateAudioSource(camera->GetNode(), "background");
    RaceSoundsPlayer = &CreateAudioSource(camera->GetNode(), "effects");
    BackgroundMusicPlayer->SetBus(AudioBus::Music);
}

AudioSource& Race_Audio::CreateAudioSource(Node& Parent, std::string_view AudioSourceName) {
    Object& holder = CreateObject("audiosource_" + std::string(AudioSourceName));
    holder.GetNode().SetParent(&Parent, false);
    holder.GetNode().SetLocalPosition(Vector3::zero);
    holder.GetNode().SetLocalRotation(Quaternion::Identity());
    AudioSource& source = holder.AddComponent<AudioSource>();
    // Heard at the listener, wherever the camera is.
    source.SetSpatialBlend(0.0f);
    source.SetLoop(false);
    source.Play();
    return source;
}

void Race_Audio::OnFrame() {
    if (Input::GetButtonDown("Mute")) mutePressed_ = true;
}

void Race_Audio::OnPhysicsStep() {
    if (mutePressed_) {
        mutePressed_ = false;
        MuteAllSounds = !MuteAllSounds;
    }
    if (!IsAudioEnabled) return;
    if (AudioSource* music = BackgroundMusicPlayer.Get()) {
        NextTrack(*music);
        if (!BackgroundMusic.empty()) {
            music->SetVolume(Mathf::Clamp01(BackgroundMusicVolume));
            music->SetMute(MuteAllSounds);
        }
    }
    if (AudioSource* effects = RaceSoundsPlayer.Get()) {
        effects->SetVolume(Mathf::Clamp01(EffectsSoundVolume));
        effects->SetMute(MuteAllSounds);
    }
}

void Race_Audio::NextTrack(AudioSource& music) {
    if (music.IsPlaying() || !IsBackgroundMusicStarted || BackgroundMusic.empty()) return;
    const int count = static_cast<int>(BackgroundMusic.size());
    if (RandomBackground) {
        music.SetClip(BackgroundMusic[static_cast<size_t>(playlistRandom_.RangeIntExclusive(0, count))]);
        music.Play();
        return;
    }
    // In order. Without looping the index stays past the last track once it has played, and the
    // music ends there; the volume and mute steps go on.
    if (LastPlayedIndex < 0) LastPlayedIndex = 0;
    if (LastPlayedIndex >= count) {
        if (!LoopBackground) return;
        LastPlayedIndex = 0;
    }
    music.SetClip(BackgroundMusic[static_cast<size_t>(LastPlayedIndex)]);
    music.Play();
    LastPlayedIndex += 1;
    if (LoopBackground && LastPlayedIndex >= count) LastPlayedIndex = 0;
}

void Race_Audio::PlayEffect(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* player = RaceSoundsPlayer.Get();
    if (!clip || player == nullptr) return;
    player->SetClip(clip);
    player->Play();
}

void Race_Audio::PlayCountDownAudio() {
    PlayEffect(RaceCountDown);
}

void Race_Audio::PlayStartAudio() {
    PlayEffect(RaceStart);
}

void Race_Audio::PlayCheckPointAudio() {
    PlayEffect(RaceCheckpoint);
}

void Race_Audio::PlayRaceWon() {
    PlayEffect(RaceWon);
}

void Race_Audio::PlayRaceLost() {
    PlayEffect(RaceLost);
}

void Race_Audio::PlayBackgroundMusic(bool Play) {
    IsBackgroundMusicStarted = Play;
}

}  // namespace vtr
