/*
 * Plays the countdown, start and checkpoint sounds through one audio source placed under the
 * camera. InitAudio has to run first, since it finds the camera and creates the sources. Until
 * then the Play calls return without a sound, as they do for a clip that is not set.
 */
#include "presentation/race_audio.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "race/vtr_messages.h"

namespace vtr {

VTR_COMPONENT(Race_Audio);

void Race_Audio::Fields(FieldVisitor& f) {
    f("GameCamera", GameCamera);
    f("RaceCountDown", RaceCountDown);
    f("RaceCheckpoint", RaceCheckpoint);
    f("RaceStart", RaceStart);
}

void Race_Audio::InitAudio() {
    // The object found is kept in the field, so a later InitAudio can use it without searching
    // again.
    if (!GameCamera) GameCamera = FindObject("_GameCamera");
    Object* camera = GameCamera.Get();
    if (camera == nullptr) {
        Log::Warning(VtrMessages::GameCameraNotAttached);
        // PlayEffect does not read this flag; on a first run it stays silent because
        // RaceSoundsPlayer is still unset.
        IsAudioEnabled = false;
        return;
    }
    BackgroundMusicPlayer = &CreateAudioSource(camera->GetNode(), "background");
    RaceSoundsPlayer = &CreateAudioSource(camera->GetNode(), "effects");
}

AudioSource& Race_Audio::CreateAudioSource(Node& Parent, std::string_view AudioSourceName) {
    Object& holder = CreateObject("audiosource_" + std::string(AudioSourceName));
    holder.GetNode().SetParent(&Parent, false);
    // Set after parenting, so the zero position and rotation are relative to the camera.
    holder.GetNode().SetLocalPosition(Vector3::zero);
    holder.GetNode().SetLocalRotation(Quaternion::Identity());
    AudioSource& source = holder.AddComponent<AudioSource>();
    source.SetLoop(false);
    source.Play();
    return source;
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

}  // namespace vtr
