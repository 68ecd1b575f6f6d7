#pragma once
// The audio module of the loop: installs a backend into the mixer at construction and, once per
// frame after everything else of the frame (EndFrame), advances playback by the unscaled frame
// time and places every heard sound at its node.
//
//   AudioModule(AudioBackendKind::Device)     the sound card through OpenAL; with no device, a
//                                             warning once and silent playback, never a failure
//   AudioModule(AudioBackendKind::Recording)  headless runs and tests: silent, every call logged

#include <memory>

#include "platform/core/engine_module.h"

namespace vtr {

class AudioBackend;
class RecordingAudioBackend;

enum class AudioBackendKind { Device, Recording };

class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioBackendKind kind);
    // Drives BACKEND (tests: a loopback device they render).
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;

    void EndFrame() override;

    AudioBackend& Backend() const { return *backend_; }
    // The log of calls when the backend records, else nullptr.
    RecordingAudioBackend* Recording() const;

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace vtr
