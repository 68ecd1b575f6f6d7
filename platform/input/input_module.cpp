/*
 * Feeds the current InputState from SDL and from an optional script, and hands it the map that
 * names the axes and buttons. PollEvents gathers events, Integrate ends each physics step, and
 * RefreshInput closes the frame by advancing the recorder and the script clock that the next
 * PollEvents reads. The project map sits in a static store beside the state's own copy, so it
 * stays readable as the project has it. The recording is written out only in the destructor.
 */
#include "platform/input/input_module.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/time.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/input/input_state.h"
#include "platform/input/sdl_input.h"
#include "platform/io/atomic_file.h"

namespace vtr {

InputModule::InputModule(InputBackendKind kind) {
    InputState& state = InputState::Current();
    state.Reset();
    const nlohmann::json& section = ProjectSettings::Current().Input();
    if (section.empty()) {
        // A project without an input section still runs: both the state and the static store get
        // an empty map, so neither keeps entries from an earlier module.
        Log::Warning(
            "The project settings have no input map (\"input\"); every named axis and button reads 0");
        state.SetMap({});
        ProjectMapStore() = {};
    } else {
        LoadMap(section, "project settings \"input\"");
    }
    if (kind == InputBackendKind::Sdl) sdl_ = std::make_unique<SdlInput>();
}

InputModule::~InputModule() {
    if (recorder_ == nullptr) return;
    // The state holds a plain pointer to the recorder, so it is unhooked before the unique_ptr
    // member frees the object.
    InputState::Current().SetRecorder(nullptr);
    if (WriteFileAtomic(recordFile_, recorder_->ScriptText(), 0644)) {
        Log::Info("Input recorded to " + recordFile_.string() + " (" +
                  std::to_string(recorder_->EventCount()) + " events in " +
                  std::to_string(recorder_->Frame()) + " frames)");
    } else {
        Log::Error("--record-input " + recordFile_.string() + ": the recorded input could not be written");
    }
}

bool InputModule::RecordTo(const std::filesystem::path& file) {
    // A bare name such as "run.json" has an empty parent path, so the current folder is checked
    // instead.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Log::Error("--record-input " + file.string() + ": the folder \"" + folder.string() +
                   "\" does not exist");
        return false;
    }
    recorder_ = std::make_unique<InputRecorder>();
    recordFile_ = file;
    InputState::Current().SetRecorder(recorder_.get());
    return true;
}

bool InputModule::LoadMap(const nlohmann::json& section, std::string_view source) {
    std::string error;
    auto map = InputMap::FromJson(section, error);
    if (!map) {
        Log::Error("Input map in " + std::string(source) + ": " + error);
        return false;
    }
    // Copy first, move second: the other way round the store would receive a moved-from map. A
    // parse error has already returned, with both old maps untouched.
    ProjectMapStore() = *map;
    InputState::Current().SetMap(std::move(*map));
    return true;
}

InputMap& InputModule::ProjectMapStore() {
    static InputMap map;
    return map;
}

bool InputModule::LoadScript(const std::filesystem::path& file) {
    std::string error;
    auto script = InputScript::Load(file, error);
    if (!script) {
        Log::Error(error);
        return false;
    }
    script_ = std::make_unique<InputScript>(std::move(*script));
    scriptFrame_ = 0;
    scriptSeconds_ = 0.0;
    return true;
}

bool InputModule::ScriptFinished() const {
    return script_ == nullptr || script_->Finished();
}

void InputModule::AddSdlEventListener(std::function<void(const SDL_Event&)> listener) {
    if (sdl_ != nullptr) sdl_->AddListener(std::move(listener));
}

bool InputModule::PollEvents() {
    InputState& state = InputState::Current();
    // The second argument is true only without a script, which is how a script shuts out the
    // devices while SDL is still polled for quit. Without SDL the loop is always told to go on.
    const bool keepRunning = sdl_ == nullptr || sdl_->Poll(state, script_ == nullptr);
    if (script_ != nullptr) script_->Feed(state, scriptFrame_, scriptSeconds_);
    return keepRunning;
}

void InputModule::Integrate(float stepSeconds) {
    (void)stepSeconds;
    InputState::Current().EndPhysicsStep();
}

void InputModule::RefreshInput() {
    const float seconds = Time::UnscaledFrameTime();
    InputState::Current().Refresh(seconds);
    if (recorder_ != nullptr) recorder_->NextFrame();
    if (script_ != nullptr) {
        // Advancing after the refresh means the first fed frame is frame 0 at 0.0 seconds; after
        // two frames of 0.02 s, Feed gets frame 2 and 0.04.
        ++scriptFrame_;
        scriptSeconds_ += seconds;
    }
}

void InputModule::OnApplicationPause(bool paused) {
    // A script's input does not depend on the application being in front.
    if (paused && script_ == nullptr) InputState::Current().ReleaseAll();
}

}  // namespace vtr
