/*
 * Holds a source's settings and playback state, while the mixer does the sounding. The calls here
 * log an event, change flags and the play head, and give back the channel; Play itself starts no
 * sound, which waits for the mixer's next update. Construction registers the source with the mixer
 * and destruction removes it, so the mixer's list follows its lifetime.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/fields.h"
#include "platform/math/mathf.h"

namespace vtr {

VTR_COMPONENT(AudioSource);

namespace {
// Below this a distance is a point: the inverse-distance law needs a positive minimum.
constexpr float kSmallestDistance = 0.01f;
}  // namespace

AudioSource::AudioSource() {
    AudioMixer::Instance().Add(*this);
}

AudioSource::~AudioSource() {
    AudioMixer::Instance().Remove(*this);
}

// Visits settings only; the playing and paused flags, play head and channel stay out.
void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip_);
    f("loop", loop_);
    f("volume", volume_);
    f("pitch", pitch_);
    f("mute", mute_);
    f("playOnAwake", playOnAwake_);
    f("bus", bus_);
    f("spatialBlend", spatialBlend_);
    f("minDistance", minDistance_);
    f("maxDistance", maxDistance_);
}

// Volume is clamped in place because SetVolume would log an event. Play comes last, once the
// values are in range.
void AudioSource::OnCreate() {
    // Scene values bypass the setters: bring them into range once.
    volume_ = std::isnan(volume_) ? 0.0f : Mathf::Clamp01(volume_);
    SetSpatialBlend(spatialBlend_);
    SetDistances(minDistance_, maxDistance_);
    if (playOnAwake_ && Enabled()) Play();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves playback untouched. One-shots go on even when the clip
    // changes.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    AudioMixer& mixer = AudioMixer::Instance();
    mixer.Record(this, AudioEventKind::Clip, 0.0f, clip_.get());
    playing_ = false;
    paused_ = false;
    playhead_ = 0.0;
    mixer.ReleaseChannel(*this);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    AudioMixer::Instance().Record(this, AudioEventKind::Loop, loop ? 1.0f : 0.0f, nullptr);
}

void AudioSource::SetVolume(float volume) {
    // Clamping before the comparison keeps the log to real changes: 1.5 on a source already at 1
    // becomes 1 and logs nothing.
    volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
    if (volume == volume_) return;
    volume_ = volume;
    AudioMixer::Instance().Record(this, AudioEventKind::Volume, volume, nullptr);
}

void AudioSource::SetPitch(float pitch) {
    // NaN never equals itself, so unreplaced it would count as a change on each call.
    if (std::isnan(pitch)) pitch = 0.0f;
    if (pitch == pitch_) return;
    pitch_ = pitch;
    AudioMixer::Instance().Record(this, AudioEventKind::Pitch, pitch, nullptr);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    AudioMixer::Instance().Record(this, AudioEventKind::Mute, mute ? 1.0f : 0.0f, nullptr);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::isnan(blend) ? 1.0f : Mathf::Clamp01(blend);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    // The minimum is settled first because it bounds the maximum: (10, 4) gives 10 and 10, and (0,
    // -5) gives 0.01 and 0.01.
    minDistance_ = std::isnan(minDistance) ? 1.0f : std::max(minDistance, kSmallestDistance);
    maxDistance_ = std::isnan(maxDistance) ? minDistance_ : std::max(maxDistance, minDistance_);
}

void AudioSource::Play() {
    AudioMixer& mixer = AudioMixer::Instance();
    mixer.Record(this, AudioEventKind::Play, 0.0f, clip_.get());
    playing_ = true;
    paused_ = false;
    playhead_ = 0.0;
    // The next frame update starts it again from the top on a channel.
    mixer.ReleaseChannel(*this);
}

void AudioSource::Stop() {
    AudioMixer& mixer = AudioMixer::Instance();
    mixer.Record(this, AudioEventKind::Stop, 0.0f, nullptr);
    playing_ = false;
    paused_ = false;
    playhead_ = 0.0;
    mixer.ReleaseChannel(*this);
    mixer.EndOneShots(*this);
}

void AudioSource::Pause() {
    AudioMixer& mixer = AudioMixer::Instance();
    // Logged before the check, so a call that changes nothing still shows in the log. The play
    // head is kept for UnPause.
    mixer.Record(this, AudioEventKind::Pause, 0.0f, nullptr);
    if (!playing_ || paused_) return;
    paused_ = true;
    mixer.ReleaseChannel(*this);
}

void AudioSource::UnPause() {
    AudioMixer::Instance().Record(this, AudioEventKind::UnPause, 0.0f, nullptr);
    // Leaves playing_ alone, so a stopped source stays stopped.
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    if (clip == nullptr) return;
    AudioMixer& mixer = AudioMixer::Instance();
    const float clamped = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
    // Must come before StartOneShot, which is handed the clip by move.
    mixer.Record(this, AudioEventKind::PlayOneShot, clamped, clip.get());
    mixer.StartOneShot(*this, std::move(clip), clamped);
}

}  // namespace vtr
