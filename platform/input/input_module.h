#pragma once
// The input module of the loop. At construction it resets the input state and loads the input map
// from the project settings' "input" section. Every frame:
//   PollEvents    the devices' events (SDL backend) or nothing (none backend: everything stays
//                 released), then the script's events due in this frame, if one is loaded;
//   Integrate     after each physics step: clears the physics latch of edges;
//   RefreshInput  after the physics steps, before the frame steps: the frame's input state.
// A recording counts its frames at each RefreshInput, as a script does.
// With a script, SDL still delivers window, quit and suspend events but the devices are ignored.

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine_module.h"
#include "platform/input/input_map.h"

union SDL_Event;

namespace vtr {

class InputRecorder;
class InputScript;
class SdlInput;

enum class InputBackendKind { Sdl, None };

class InputModule : public EngineModule {
public:
    explicit InputModule(InputBackendKind kind);
    ~InputModule() override;

    // Replaces the input map with SECTION; false with one error line naming SOURCE and the JSON
    // path of the fault (the old map stays).
    static bool LoadMap(const nlohmann::json& section, std::string_view source);
    // The map as the project settings (or the last LoadMap) have it, before the player's bindings.
    static const InputMap& ProjectMap() { return ProjectMapStore(); }

    // Feeds the timeline in FILE from the next frame on (see input_script.h); false with one error
    // line naming the file and the JSON path of the fault.
    bool LoadScript(const std::filesystem::path& file);
    bool HasScript() const { return script_ != nullptr; }
    bool ScriptFinished() const;

    // Records this run's input from the next frame on and writes it to FILE as an input script when
    // the module goes (input_recorder.h); false with one error line when FILE's folder is missing.
    bool RecordTo(const std::filesystem::path& file);

    // Every SDL event, before the input module handles it (the GUI backend).
    void AddSdlEventListener(std::function<void(const SDL_Event&)> listener);

    bool PollEvents() override;
    void Integrate(float stepSeconds) override;
    void RefreshInput() override;
    void OnApplicationPause(bool paused) override;

private:
    static InputMap& ProjectMapStore();
    std::unique_ptr<SdlInput> sdl_;
    std::unique_ptr<InputScript> script_;
    std::unique_ptr<InputRecorder> recorder_;
    std::filesystem::path recordFile_;
    int64_t scriptFrame_ = 0;
    double scriptSeconds_ = 0.0;
};

}  // namespace vtr
