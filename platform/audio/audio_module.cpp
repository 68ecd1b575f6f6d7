/*
 * Picks the backend, wraps it for recording if asked, and lends a plain pointer to the single
 * mixer while the module keeps ownership. The destructor takes that pointer back before the
 * backend goes. EndFrame only passes frame time on; the mixer does the work.
 */
#include "platform/audio/audio_module.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/mixdown_recorder.h"
#include "platform/audio/openal_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/base/log.h"
#include "platform/core/time.h"

namespace vtr {
namespace {

std::unique_ptr<AudioBackend> MakeBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Device) {
        if (auto device = OpenAlBackend::Open()) return device;
        // With no device the code runs on to the last return, as Device is not Silent.
        Log::Warning("OpenAL has no loopback device either; audio calls are recorded, not heard");
    }
    if (kind == AudioBackendKind::Silent) return std::make_unique<SilentAudioBackend>();
    return std::make_unique<RecordingAudioBackend>();
}

std::unique_ptr<AudioBackend> MakeBackend(AudioBackendKind kind, const std::filesystem::path& recordTo) {
    std::unique_ptr<AudioBackend> backend = MakeBackend(kind);
    if (recordTo.empty()) return backend;
    return std::make_unique<MixdownRecorder>(std::move(backend), recordTo);
}

}  // namespace

AudioModule::AudioModule(AudioBackendKind kind, const std::filesystem::path& recordTo)
    : AudioModule(MakeBackend(kind, recordTo)) {}

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    AudioMixer::Instance().SetBackend(backend_.get());
}

AudioModule::~AudioModule() {
    // Clears the mixer only while it still points here, so a backend installed since by another
    // module stays.
    if (AudioMixer::Instance().Backend() == backend_.get()) AudioMixer::Instance().SetBackend(nullptr);
}

void AudioModule::EndFrame() {
    AudioMixer::Instance().Update(Time::UnscaledFrameTime());
}

RecordingAudioBackend* AudioModule::Recording() const {
    // Looks through the recorder, since the wrapped backend may be the one keeping the log.
    if (const MixdownRecorder* mixdown = Mixdown())
        return dynamic_cast<RecordingAudioBackend*>(&mixdown->Inner());
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

MixdownRecorder* AudioModule::Mixdown() const {
    return dynamic_cast<MixdownRecorder*>(backend_.get());
}

}  // namespace vtr
