/*
 * Keeps each listener registered with the process-wide mixer for its lifetime, so the mixer can
 * pick an active one as the ear, and forwards the static volume and pause calls to the mixer.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_mixer.h"

namespace vtr {

VTR_COMPONENT(AudioListener);

AudioListener::AudioListener() {
    AudioMixer::Instance().Add(*this);
}

AudioListener::~AudioListener() {
    AudioMixer::Instance().Remove(*this);
}

void AudioListener::SetVolume(float volume) {
    AudioMixer::Instance().SetMasterVolume(volume);
}

float AudioListener::Volume() {
    return AudioMixer::Instance().MasterVolume();
}

void AudioListener::SetPause(bool paused) {
    AudioMixer::Instance().SetPaused(paused);
}

bool AudioListener::IsPaused() {
    return AudioMixer::Instance().Paused();
}

}  // namespace vtr
