/*
 * Drives one running game: it sets up the process-wide services from the configuration, loads
 * scenes and templates from JSON, and advances time, physics, components and modules frame by
 * frame. A scene load resolves its target to a file, builds the new scene completely and then
 * swaps it in, so bad input leaves the old scene in place. Loads requested during a frame wait in
 * the shared State until that frame's end. Templates are built in a scratch scene and moved into
 * the current one before their creation steps run. The loop, the modules and the free functions at
 * the end meet in the single instance behind gCurrent.
 */
#include "platform/core/engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/base/log.h"
#include "platform/base/parse.h"
#include "platform/base/random.h"
#include "platform/core/frame_rate_meter.h"
#include "platform/core/gizmos.h"
#include "platform/core/lifecycle.h"
#include "platform/core/project_settings.h"
#include "platform/core/saved_templates.h"
#include "platform/core/scene.h"
#include "platform/core/scene_builder.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/time_control.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"
#include "platform/io/resources.h"

namespace vtr {
namespace {

// Set by the constructor and cleared as the destructor's last step, so code that runs during
// teardown still finds the engine.
Engine* gCurrent = nullptr;

// Scene and template files: the shipped scenes are about 350 KB.
constexpr std::size_t kMostSceneBytes = 32u << 20;

// The scene or template FILE into TEXT; false with WHY ("is larger than 32 MB ...") otherwise.
bool ReadSceneFile(const std::filesystem::path& file, std::string& text, std::string& why) {
    std::optional<std::string> contents = vtr::ReadWholeFile(file, kMostSceneBytes, &why);
    if (!contents) return false;
    text = std::move(*contents);
    return true;
}

std::string StemOf(std::string_view path) {
    return std::filesystem::path(std::string(path)).stem().string();
}

// Active objects of the subtree of ROOT in scene order.
void CollectActive(Object& root, std::vector<Object*>& out) {
    // An inactive object ends the walk for its whole subtree. Parents go into the list ahead of
    // their children, which sets the order handed to CreateObjects.
    if (!root.ActiveInHierarchy()) return;
    out.push_back(&root);
    for (Node* child : root.GetNode().Children()) CollectActive(child->GetObject(), out);
}

}  // namespace

// Members are destroyed in reverse order, so both scenes go before the lifecycle they point to.
// Keep lifecycle declared above them.
struct Engine::State {
    ProjectSettings project;
    std::string startupError;
    Lifecycle lifecycle;
    std::unique_ptr<Scene> current;
    std::unique_ptr<Scene> persistent;
    std::vector<FieldOverride> overrides;
    std::map<std::string, std::shared_ptr<Template>, std::less<>> templates;
    // One target but several operations: a later request in the same frame replaces the target,
    // while the operations of the earlier ones stay and are completed too.
    struct PendingLoad {
        std::string target;
        std::vector<std::shared_ptr<AsyncOperation>> operations;
    };
    std::optional<PendingLoad> pendingLoad;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    bool inFrame = false;
};

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (gCurrent != nullptr) {
        // Scenes, time and handles are process-wide: two engines would share them.
        std::fprintf(stderr, "vantor: a second engine was created while one exists\n");
        std::abort();
    }
    gCurrent = this;
    state_ = std::make_unique<State>();
    // The resource root has to be set before the settings are looked for, since the default
    // settings path is built from it.
    if (!config_.resourcesDir.empty()) Resources::SetRoot(config_.resourcesDir);

    const bool defaultFile = config_.projectSettingsFile.empty();
    const std::filesystem::path settingsFile =
        defaultFile ? Resources::Root() / "project.json" : config_.projectSettingsFile;
    std::error_code ec;
    // A missing default file is just a warning and leaves startupError empty. A file named in the
    // configuration goes to LoadFile even when it does not exist, so that its failure is reported
    // as an error.
    if (defaultFile && !std::filesystem::exists(settingsFile, ec)) {
        Log::Warning(settingsFile.string() + ": no project settings; using the built-in defaults");
    } else if (!ProjectSettings::LoadFile(settingsFile, state_->project, state_->startupError)) {
        Log::Error(state_->startupError);
    }
    detail::SetCurrentProjectSettings(&state_->project);
    TimeControl::Reset(state_->project.PhysicsStep(), state_->project.MaxFrameTime());
    Random::SetSeed(config_.seed);
    AssetLoaders::Register<Template>(&vtr::LoadTemplate);

    // An empty scene stands in until the first load, because CurrentScene and AddModule
    // dereference the pointer without a null test. Its index of -1 means that it is not in the
    // build list.
    state_->current = std::make_unique<Scene>("", -1, "");
    state_->persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, "");
    state_->current->lifecycle_ = &state_->lifecycle;
    state_->persistent->lifecycle_ = &state_->lifecycle;
    state_->lifecycle.SetScenes(state_->current.get(), state_->persistent.get());
}

Engine::~Engine() {
    // Scenes are torn down while the modules and the lifecycle still exist, since destroy steps
    // may call on both. Modules hear of the current scene's end after its objects were destroyed,
    // and are then released one by one from the back, the last added first.
    Lifecycle& lifecycle = state_->lifecycle;
    lifecycle.DestroyScene(*state_->current);
    for (const auto& module : modules_) module->OnSceneDestroyed(*state_->current);
    lifecycle.DestroyScene(*state_->persistent);
    lifecycle.Routines().StopEverything();
    while (!modules_.empty()) modules_.pop_back();
    state_->templates.clear();
    DebugDraw::Clear();
    detail::SetCurrentProjectSettings(nullptr);
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (gCurrent == nullptr) {
        std::fprintf(stderr, "vantor: no engine is running\n");
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() {
    return gCurrent;
}

const ProjectSettings& Engine::Project() const {
    return state_->project;
}
const std::string& Engine::StartupError() const {
    return state_->startupError;
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    EngineModule& added = *module;
    modules_.push_back(std::move(module));
    // Called after the push, so the module can already be found through FindModule during this
    // hook.
    added.OnSceneCreated(*state_->current);
}

Scene& Engine::CurrentScene() {
    return *state_->current;
}
Scene& Engine::PersistentScene() {
    return *state_->persistent;
}
Lifecycle& Engine::GetLifecycle() {
    return state_->lifecycle;
}

void Engine::MakePersistent(Object& object) {
    // The move applies to the topmost ancestor, so passing a child takes its parents and siblings
    // along. The old scene is noted before the subtree changes owner, and no lifecycle step is
    // dispatched here. An object that is already persistent is left alone.
    Object& root = object.GetNode().Root().GetObject();
    Scene& from = root.GetScene();
    Scene& to = *state_->persistent;
    if (&from == &to) return;
    from.RemoveRoot(root);
    from.MoveSubtree(root, to);
    to.AddRoot(root);
}

bool Engine::AddFieldOverride(std::string_view assignment, std::string& error) {
    FieldOverride parsed;
    if (!ParseFieldOverride(assignment, state_->project, parsed, error)) return false;
    state_->overrides.push_back(std::move(parsed));
    return true;
}

bool Engine::HasFieldOverride(std::string_view componentType, std::string_view field) const {
    for (const FieldOverride& assignment : state_->overrides) {
        // Just a path of one element counts: an override that reaches into a nested part of the
        // field does not make this true.
        if (assignment.componentType == componentType && assignment.fieldPath.size() == 1 &&
            assignment.fieldPath.front() == field)
            return true;
    }
    return false;
}

bool Engine::LoadSceneNow(std::string_view indexNameOrPath) {
    // Swapping the scene here would destroy objects that a dispatch further up the call stack is
    // still working on. RunFrame's own deferred load calls PerformLoad directly, as inFrame is
    // still true at that point.
    if (state_->inFrame) {
        Log::Error("LoadSceneNow(\"" + std::string(indexNameOrPath) +
                   "\") was called inside a frame; SceneManager::LoadScene loads at the end of the frame");
        return false;
    }
    return PerformLoad(indexNameOrPath);
}

bool Engine::PerformLoad(std::string_view target) {
    const ProjectSettings& project = state_->project;
    const BuildScene* entry = nullptr;
    // A target that parses as a number is taken as a build index and nothing else: if "7" is not
    // in the list, the load fails without trying a scene name or a file called "7".
    if (const std::optional<int> index = ParseInt(target)) {
        entry = project.FindBuildScene(*index);
        if (entry == nullptr) {
            Log::Error("Scene " + std::string(target) + " is not in the build list of the project settings");
            return false;
        }
    } else {
        entry = project.FindBuildScene(target);
    }
    std::string shown;
    std::filesystem::path file;
    if (entry != nullptr) {
        shown = entry->file;
        file = Resources::Root() / entry->file;
    } else {
        shown = std::string(target);
        file = std::filesystem::path(shown);
        std::error_code ec;
        // A relative path is tried against the working directory first, then under the resource
        // root. The second choice is not tested here; if it is missing too, the read below fails
        // and reports it.
        if (!std::filesystem::exists(file, ec) && file.is_relative()) file = Resources::Root() / file;
        // A path that is a build-list file keeps its index and name.
        for (const BuildScene& scene : project.BuildList()) {
            if (scene.file == shown) entry = &scene;
        }
    }
    std::string text;
    std::string why;
    if (!ReadSceneFile(file, text, why)) {
        Log::Error(shown + ": cannot read the scene file (" + file.string() + ": " + why + ")");
        return false;
    }
    return LoadParsed(text, shown, entry != nullptr ? entry->index : -1,
                      entry != nullptr ? entry->name : StemOf(shown));
}

bool Engine::LoadSceneFromText(std::string_view json, std::string_view sourceName) {
    const std::string source(sourceName);
    int index = -1;
    std::string name = StemOf(source);
    for (const BuildScene& scene : state_->project.BuildList()) {
        if (scene.file == source) {
            index = scene.index;
            name = scene.name;
        }
    }
    return LoadParsed(json, source, index, std::move(name));
}

bool Engine::LoadParsed(std::string_view json, const std::string& sourceName, int buildIndex,
                        std::string name) {
    JsonParseResult parsed = ParseJson(json);
    if (!parsed) {
        Log::Error(sourceName + ": " + parsed.error);
        return false;
    }
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex, sourceName);
    SceneBuilder builder(state_->project, state_->overrides);
    std::string error;
    // Everything that can fail happens before Install, while the new scene is still a local object
    // with no link to the lifecycle. An error return therefore drops it and leaves the current
    // scene untouched.
    if (!builder.BuildScene(*parsed.value, sourceName, *scene, error)) {
        Log::Error(error);
        return false;
    }
    Install(std::move(scene));
    return true;
}

void Engine::Install(std::unique_ptr<Scene> scene) {
    // The order matters. The old scene is destroyed and the modules are told while state_->current
    // still refers to it. The new scene then gets its lifecycle link, and modules learn of it
    // before any creation step runs, so those steps can rely on module data for the scene.
    Lifecycle& lifecycle = state_->lifecycle;
    lifecycle.DestroyScene(*state_->current);
    for (const auto& module : modules_) module->OnSceneDestroyed(*state_->current);
    scene->lifecycle_ = &lifecycle;
    state_->current = std::move(scene);
    lifecycle.SetScenes(state_->current.get(), state_->persistent.get());
    TimeControl::SceneLoaded();
    Scene& current = *state_->current;
    for (const auto& module : modules_) module->OnSceneCreated(current);
    // The list is complete before CreateObjects starts, so objects that creation steps instantiate
    // are not in it; Instantiate runs the creation steps for those itself. Objects inactive at
    // this point are left out.
    std::vector<Object*> objects;
    for (Object* root : current.Roots()) CollectActive(*root, objects);
    lifecycle.CreateObjects(objects);
    lifecycle.DispatchSceneLoaded(current.BuildIndex());
}

void Engine::RequestSceneLoad(std::string target, std::shared_ptr<AsyncOperation> operation) {
    // If a frame asks for scene A and then for scene B, emplace runs once, B overwrites A, and
    // both operations wait for the load of B.
    if (!state_->pendingLoad) state_->pendingLoad.emplace();
    state_->pendingLoad->target = std::move(target);
    if (operation != nullptr) state_->pendingLoad->operations.push_back(std::move(operation));
}

Object& Engine::Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation) {
    // The scratch scene has no lifecycle, so nothing reacts while the objects are half built.
    // Field overrides are left out on purpose of the empty list: they apply to loaded scenes, not
    // to instances.
    Scene scratch("", -1, "");
    SceneBuilder builder(state_->project, {});
    std::string error;
    Object* root = builder.BuildTemplate(source, scratch, error);
    if (root == nullptr) {
        // Templates are checked when they load, so this is a resource that vanished since.
        Log::Error(error);
        // The function returns a reference and has no way to report failure, so the caller gets an
        // empty object named after the template instead.
        root = &scratch.NewObject(StemOf(source.Name()));
    }
    // Placed before CreateObjects, so that creation steps already see the final position and
    // rotation.
    root->GetNode().SetPositionAndRotation(position, rotation);
    Scene& current = *state_->current;
    scratch.RemoveRoot(*root);
    scratch.MoveSubtree(*root, current);
    current.AddRoot(*root);
    std::vector<Object*> objects;
    CollectActive(*root, objects);
    state_->lifecycle.CreateObjects(objects);
    return *root;
}

std::shared_ptr<Template> Engine::LoadTemplate(std::string_view name) {
    // A cached template is returned before any check of the name or the disk, so a changed file is
    // not noticed until ForgetTemplate drops the entry.
    auto cached = state_->templates.find(name);
    if (cached != state_->templates.end()) return cached->second;
    if (!Resources::IsValidName(name)) {
        AssetLoaders::SetLastError("\"" + std::string(name) + "\" is not a valid resource name");
        return nullptr;
    }
    std::string shown = "scenes/" + std::string(name) + ".json";
    std::filesystem::path file = Resources::Root() / shown;
    const std::filesystem::path saved = SavedTemplateFile(config_.savedTemplatesDir, name);
    std::error_code ignored;
    // A file system error makes this test false, so an unreadable saved template location falls
    // back to the shipped file without a message.
    if (!saved.empty() && std::filesystem::is_regular_file(saved, ignored)) {
        const bool replacesShipped = std::filesystem::exists(file, ignored);
        file = saved;
        shown = saved.string();
        Log::Info("Template \"" + std::string(name) + "\" is the saved one, " + shown +
                  (replacesShipped ? ", in the place of the shipped one" : ""));
    }
    std::string text;
    std::string why;
    if (!ReadSceneFile(file, text, why)) {
        AssetLoaders::SetLastError(shown + ": cannot read the template file (" + why + ")");
        return nullptr;
    }
    JsonParseResult parsed = ParseJson(text);
    if (!parsed) {
        AssetLoaders::SetLastError(shown + ": " + parsed.error);
        return nullptr;
    }
    auto loaded = std::make_shared<Template>(std::string(name), shown, std::move(*parsed.value));
    // Cached before the check, so that a template that refers to itself finds itself.
    state_->templates.emplace(std::string(name), loaded);
    // A trial build, whose result is not kept, finds errors at load time rather than at the first
    // Instantiate. On failure the cache entry is removed again, so the next request reads the file
    // afresh instead of returning the bad template.
    Scene scratch("", -1, "");
    SceneBuilder builder(state_->project, {});
    std::string error;
    if (builder.BuildTemplate(*loaded, scratch, error) == nullptr) {
        state_->templates.erase(std::string(name));
        AssetLoaders::SetLastError(error);
        return nullptr;
    }
    return loaded;
}

void Engine::ForgetTemplate(std::string_view name) {
    const auto cached = state_->templates.find(name);
    if (cached != state_->templates.end()) state_->templates.erase(cached);
}

// The plain function that the constructor registers with AssetLoaders. It finds the engine at call
// time, so a request made while none is running gets an error text and null rather than the abort
// in Current().
std::shared_ptr<Template> LoadTemplate(std::string_view name) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        AssetLoaders::SetLastError("no engine is running");
        return nullptr;
    }
    return engine->LoadTemplate(name);
}

void Engine::RunFrame() {
    State& state = *state_;
    Lifecycle& lifecycle = state.lifecycle;
    state.inFrame = true;
    for (const auto& module : modules_) {
        // Quit just sets a flag: this frame still runs to its end, and the loops in Run and
        // RunFrames stop before the next one.
        if (!module->PollEvents()) Quit(0);
    }

    double realSeconds = config_.fixedFrameTime;
    const auto now = std::chrono::steady_clock::now();
    if (config_.fixedFrameTime <= 0.0f)
        realSeconds = std::chrono::duration<double>(now - state.lastFrame).count();
    // Updated with a fixed frame time as well, so lastFrame always holds the start of the latest
    // frame.
    state.lastFrame = now;
    TimeControl::BeginFrame(realSeconds);

    // Starts are run here, before each physics step and again before the frame step, because any
    // step in between can create or enable components that must start before their own first step.
    lifecycle.RunPendingStarts();

    // Fixed physics steps catch up with game time; none while the time scale is 0.
    const double gameTime = Time::GameTimeDouble();
    const double step = Time::StepLength();
    // With a step of 0.02, physics time at 0.10 and game time at 0.15, the steps to 0.12 and 0.14
    // run and the one to 0.16 does not; the remaining 0.01 carries over to the next frame. The
    // 1e-9 keeps rounding in the sums from delaying a step that is due.
    while (TimeControl::PhysicsTime() + step <= gameTime + 1e-9) {
        TimeControl::BeginPhysicsStep(TimeControl::PhysicsTime() + step);
        lifecycle.RunPendingStarts();
        lifecycle.DispatchPhysicsStep();
        // Routines waiting for a physics step resume before Integrate, so what they change still
        // counts in this step, as it does for the component steps.
        lifecycle.Routines().ResumePhysicsStepWaits(TimeControl::PhysicsStepCount());
        for (const auto& module : modules_) module->Integrate(static_cast<float>(step));
        TimeControl::EndPhysicsStep();
    }

    for (const auto& module : modules_) module->RefreshInput();
    lifecycle.RunPendingStarts();
    lifecycle.DispatchFrame();
    lifecycle.Routines().ResumeFrameWaits(Time::FrameCount());
    lifecycle.DispatchLateFrame();
    // Each hook is a pass over all modules before the next hook begins, so the GUI is drawn over
    // the finished rendering of every module.
    for (const auto& module : modules_) module->Render();
    for (const auto& module : modules_) module->BeginGui();
    lifecycle.DispatchGui(modules_);
    for (const auto& module : modules_) module->EndGui();
    if (config_.debugOverlay) {
        for (const auto& module : modules_) module->DrawGizmos();
    }
    // Pending destroys wait until drawing is done, so the passes above can still use those
    // objects. They also come before a deferred load, which then starts from a settled scene.
    lifecycle.ProcessPendingDestroys();
    for (const auto& module : modules_) module->EndFrame();
    DebugDraw::Age(Time::UnscaledFrameTime());

    if (state.pendingLoad) {
        // Taken out and reset before loading, so a request made by the new scene's creation steps
        // is stored as a fresh one and served at the end of the next frame. Clearing it afterwards
        // would lose that request.
        State::PendingLoad load = std::move(*state.pendingLoad);
        state.pendingLoad.reset();
        const bool loaded = PerformLoad(load.target);
        // Operations complete even when the load failed, so nothing keeps waiting on them.
        for (const auto& operation : load.operations) operation->Complete();
        if (!loaded && config_.headless) Quit(1);
    }
    state.inFrame = false;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

int Engine::Run(int64_t frames, double seconds) {
    const double start = Time::RealTime();
    // A windowed run says how fast it drew when it quits.
    std::unique_ptr<FrameRateMeter> meter;
    if (!config_.headless) {
        meter = std::make_unique<FrameRateMeter>();
        // Called once before the loop to give the meter a starting point for the first frame.
        meter->FrameEnded();
    }
    int64_t done = 0;
    const bool fixedFrames = config_.fixedFrameTime > 0.0f;
    while (!quitRequested_) {
        // The clock adds exactly the fixed frame time, so the same sum tells ahead of the frame.
        const double realAfter = Time::RealTime() + static_cast<double>(config_.fixedFrameTime);
        // With a limit of 3 frames, done is 2 ahead of the third and the flag is set for it. With
        // a limit of 1 second and a fixed 0.25, it is set at 0.75, ahead of the fourth.
        finalFrame_ = (frames > 0 && done + 1 >= frames) ||
                      (seconds > 0.0 && fixedFrames && realAfter - start >= seconds - 1e-9);
        RunFrame();
        if (meter) meter->FrameEnded();
        ++done;
        if (finalFrame_) break;
        // Covers the real clock, where a frame's length is unknown until it has run; such a run
        // ends without finalFrame_ having been set by the seconds limit.
        if (seconds > 0.0 && Time::RealTime() - start >= seconds - 1e-9) break;
    }
    finalFrame_ = false;
    if (meter) Log::Info(meter->Line());
    return exitCode_;
}

void Engine::Quit(int exitCode) {
    // Nothing clears the request, so a later call of Run returns at once with the same code.
    if (quitRequested_) return;  // the first request's code stands
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Engine::DispatchTriggerEnter(Object& receiver, Collider& other) {
    // The lambda holds OTHER by reference, so it must be called before this function returns and
    // not be stored for later. The same goes for the collision below.
    state_->lifecycle.DispatchToObject(receiver, kCallsTriggerEnter,
                                       [&other](Component& c) { c.OnTriggerEnter(other); });
}

void Engine::DispatchTriggerExit(Object& receiver, Collider& other) {
    state_->lifecycle.DispatchToObject(receiver, kCallsTriggerExit,
                                       [&other](Component& c) { c.OnTriggerExit(other); });
}

void Engine::DispatchCollisionEnter(Object& receiver, const Collision& collision) {
    state_->lifecycle.DispatchToObject(receiver, kCallsCollisionEnter,
                                       [&collision](Component& c) { c.OnCollisionEnter(collision); });
}

void Engine::DispatchPostRender(Object& cameraObject) {
    state_->lifecycle.DispatchToObject(cameraObject, kCallsPostRender,
                                       [](Component& c) { c.OnPostRender(); });
}

void Engine::DispatchApplicationPause(bool paused) {
    for (const auto& module : modules_) module->OnApplicationPause(paused);
    state_->lifecycle.DispatchApplicationPause(paused);
}

void Engine::DispatchGizmos(Gizmos& gizmos) {
    state_->lifecycle.DispatchGizmos(gizmos);
}

namespace Application {
namespace {
// Belongs to the process, not to an engine: it can be set before one exists and keeps its value
// when one is destroyed.
bool gPhone = false;
}
void Quit(int exitCode) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Quit(exitCode);
}
bool IsHeadless() {
    const Engine* engine = Engine::CurrentOrNull();
    // Without an engine the answer is true, so callers that would open a window or play sound hold
    // back.
    return engine == nullptr || engine->Config().headless;
}
bool IsPhone() {
    return gPhone;
}
void SetPhone(bool phone) {
    gPhone = phone;
}
}  // namespace Application

}  // namespace vtr
