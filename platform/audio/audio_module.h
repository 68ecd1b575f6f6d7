#pragma once
// The audio module of the loop: installs a backend into the mixer at construction and, once per
// frame after everything else of the frame (EndFrame), advances playback by the unscaled frame
// time and places every heard sound at its node.
//
//   AudioModule(AudioBackendKind::Device)     the sound card through OpenAL; with no device, a
//                                             warning once and silent playback, never a failure
//   AudioModule(AudioBackendKind::Silent)     headless runs: silent, nothing kept
//   AudioModule(AudioBackendKind::Recording)  tests: silent, every call logged
//
// Given a file to record to, the chosen backend is wrapped in a MixdownRecorder that writes the
// mixed sound of the run there as well (mixdown_recorder.h).

#include <filesystem>
#include <memory>

#include "platform/core/engine_module.h"

namespace vtr {

class AudioBackend;
class MixdownRecorder;
class RecordingAudioBackend;

enum class AudioBackendKind { Device, Silent, Recording };

class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioBackendKind kind, const std::filesystem::path& recordTo = {});
    // Drives BACKEND (tests: a loopback device they render).
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;

    void EndFrame() override;

    AudioBackend& Backend() const { return *backend_; }
    // The log of calls when the backend records, else nullptr.
    RecordingAudioBackend* Recording() const;
    // The recorder of the mixed sound when there is one, else nullptr.
    MixdownRecorder* Mixdown() const;

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace vtr
