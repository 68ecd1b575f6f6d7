#pragma once
// The engine: the current scene, the loop, the modules, and the dispatch of every lifecycle step.
// One engine exists at a time (Engine::Current()); tests make their own headless one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_module.h"

namespace vtr {

class Scene;
class Object;
class Collider;
struct Collision;
class Gizmos;
class Lifecycle;
class ProjectSettings;
class Template;
class AsyncOperation;
struct Vector3;
struct Quaternion;

struct EngineConfig {
    bool headless = true;
    // Seconds each frame advances in a headless run; 0 uses the real clock.
    float fixedFrameTime = 1.0f / 60.0f;
    std::filesystem::path projectSettingsFile;  // default: <resources>/project.json
    std::filesystem::path resourcesDir;         // default: the resources folder of the source tree or install
    uint64_t seed = 0;                          // seeds the engine-wide generator (Random::Global)
    bool debugOverlay = false;
    // No one at the controls: a headless run without an input script. The race then hands the
    // player's car to a computer driver, so that the race ends by itself.
    bool unattended = false;
    // The folder of the templates the player saved (saved_templates.h); a template found there is
    // taken before a shipped one of the same name. Empty: shipped templates only.
    std::filesystem::path savedTemplatesDir;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineConfig& Config() const { return config_; }
    // The project settings in force; the built-in defaults when the file was missing or bad.
    const ProjectSettings& Project() const;
    // Empty, or the error line of a project settings file that could not be read.
    const std::string& StartupError() const;
    // Modules get their hooks in the order they were added; a module added after construction is
    // told about the current scene at once (OnSceneCreated).
    void AddModule(std::unique_ptr<EngineModule> module);
    template <class M>
    M* FindModule() const {
        for (const auto& module : modules_) {
            if (auto* found = dynamic_cast<M*>(module.get())) return found;
        }
        return nullptr;
    }

    // Loads a scene at once (runners and tests; not from inside a frame, where SceneManager's
    // deferred loads are the way); false with one error line naming the file and the JSON path on
    // bad input, and the current scene stays. A bare number is a build index, then a build-list
    // name, else a file path (as given, else under the resources folder).
    bool LoadSceneNow(std::string_view indexNameOrPath);
    bool LoadSceneFromText(std::string_view json, std::string_view sourceName);
    // Deferred load at the end of the current frame (SceneManager's LoadScene); the last request
    // of a frame wins and completes every OPERATION of that frame. A failed deferred load keeps
    // the current scene; a headless run then quits with exit code 1.
    void RequestSceneLoad(std::string indexNameOrPath, std::shared_ptr<AsyncOperation> operation = nullptr);
    // Values applied to every scene loaded from now on: "OBJECT/Component.Field=VALUE".
    bool AddFieldOverride(std::string_view assignment, std::string& error);
    // An override names FIELD (a top-level field) of COMPONENTTYPE on some object.
    bool HasFieldOverride(std::string_view componentType, std::string_view field) const;

    void RunFrame();
    void RunFrames(int count);
    // Runs until Quit, or until FRAMES frames or SECONDS simulated seconds have passed (0 = no
    // limit); returns the exit code. A windowed run logs its frame rate at the end (FrameRateMeter).
    int Run(int64_t frames, double seconds);
    // True while Run's time limit allows this frame and no more: known ahead with a frame limit,
    // or with a seconds limit and a fixed frame time. Components that report at the end (the
    // standings so far) do so in this frame.
    bool IsFinalFrameOfRun() const { return finalFrame_; }
    void Quit(int exitCode);
    bool QuitRequested() const { return quitRequested_; }
    int ExitCode() const { return exitCode_; }

    Scene& CurrentScene();
    // Holds the roots marked DontDestroyOnLoad.
    Scene& PersistentScene();
    // Moves the root of OBJECT, with its subtree, into the persistent scene.
    void MakePersistent(Object& object);
    // world.h's Instantiate.
    Object& Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation);
    // The template loader behind AssetLoaders' "Template" kind (template.h); cached for the
    // engine's lifetime.
    std::shared_ptr<Template> LoadTemplate(std::string_view name);
    // Drops NAME from that cache, so that the next load reads its file again (a template just
    // saved); instances and fields that hold the old one keep it.
    void ForgetTemplate(std::string_view name);
    bool DebugOverlay() const { return config_.debugOverlay; }
    void SetDebugOverlay(bool on) { config_.debugOverlay = on; }

    // Called by the modules at the moments their hooks name; each reaches only enabled components
    // of active objects.
    void DispatchTriggerEnter(Object& receiver, Collider& other);
    void DispatchTriggerExit(Object& receiver, Collider& other);
    void DispatchCollisionEnter(Object& receiver, const Collision& collision);
    void DispatchPostRender(Object& cameraObject);
    // From the module that notices a suspension or resumption: every module's OnApplicationPause,
    // then the components'.
    void DispatchApplicationPause(bool paused);
    // From a module's DrawGizmos: every OnGizmos, drawing into GIZMOS.
    void DispatchGizmos(Gizmos& gizmos);

    // The core's own machinery (lifecycle steps, dispatch lists, routines).
    Lifecycle& GetLifecycle();

private:
    struct State;
    bool PerformLoad(std::string_view indexNameOrPath);
    bool LoadParsed(std::string_view json, const std::string& sourceName, int buildIndex, std::string name);
    void Install(std::unique_ptr<Scene> scene);

    EngineConfig config_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<State> state_;
    bool quitRequested_ = false;
    bool finalFrame_ = false;
    int exitCode_ = 0;
};

// Process-wide facts and requests of the running application.
namespace Application {
void Quit(int exitCode = 0);
bool IsHeadless();
// A phone build, or the desktop run with --mobile.
bool IsPhone();
void SetPhone(bool phone);
// The authoring environment (an editor) is never present in this engine.
inline bool IsAuthoringEnvironment() {
    return false;
}
}  // namespace Application

}  // namespace vtr
