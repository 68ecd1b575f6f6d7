/*
 * Owns an audio backend, installs it in the shared mixer and steps the mixer from EndFrame, so the
 * mixer's raw pointer stays valid while the module lives.
 */
#include "platform/audio/audio_module.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/openal_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/base/log.h"
#include "platform/core/time.h"

namespace vtr {
namespace {

std::unique_ptr<AudioBackend> MakeBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Device) {
        if (auto device = OpenAlBackend::Open()) return device;
        Log::Warning("OpenAL has no loopback device either; audio calls are recorded, not heard");
    }
    return std::make_unique<RecordingAudioBackend>();
}

}  // namespace

AudioModule::AudioModule(AudioBackendKind kind) : AudioModule(MakeBackend(kind)) {}

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    AudioMixer::Instance().SetBackend(backend_.get());
}

// A backend that someone else installed later stays in place. The mixer lets go here, before the
// member is destroyed, because SetBackend still calls StopChannel on the old backend.
AudioModule::~AudioModule() {
    if (AudioMixer::Instance().Backend() == backend_.get()) AudioMixer::Instance().SetBackend(nullptr);
}

void AudioModule::EndFrame() {
    AudioMixer::Instance().Update(Time::UnscaledFrameTime());
}

RecordingAudioBackend* AudioModule::Recording() const {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

}  // namespace vtr
