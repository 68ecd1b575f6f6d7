#include "platform/runtime/runner.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/debug.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/project_settings.h"
#include "platform/io/paths.h"
#include "platform/io/player_settings.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/runtime/backends.h"
#include "platform/runtime/command_line.h"
#include "platform/runtime/override_objects.h"
#include "platform/runtime/player_settings_effects.h"
#include "platform/runtime/run_log.h"
#include "platform/runtime/version.h"

namespace vtr {
namespace fs = std::filesystem;

namespace {

// A display is present when X11 or Wayland says so, or when SDL was told which video driver to use
// (SDL_VIDEODRIVER=offscreen renders without any display).
bool DisplayPresent() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

fs::path DefaultResourcesDir() {
    // An installed game keeps its resources beside the executable; a build tree uses the sources'.
    std::error_code error;
    const fs::path beside = fs::read_symlink("/proc/self/exe", error).parent_path() / "resources";
    if (!error && fs::is_regular_file(beside / "project.json", error)) return beside;
    return fs::path(VANTOR_SOURCE_RESOURCES_DIR);
}

// A windowed game, or a headless one played by an input script, starts on the start screen
// (build-list scene 0) when no scene is named.
std::string WindowedDefaultScene() {
    return "0";
}

// A run with no one at the controls shows a race that ends and reports, whichever scene a
// windowed run starts on: menus would wait for a player forever.
constexpr const char* kUnattendedDefaultScene = "Demo-Circuit";

// One line listing the build list, for a scene name or index that is not in it.
std::string BuildListText(const Engine& engine) {
    std::string text;
    for (const BuildScene& scene : engine.Project().BuildList())
        text += (text.empty() ? "" : ", ") + std::to_string(scene.index) + " \"" + scene.name + "\"";
    return text.empty() ? "the build list is empty" : "the build list has " + text;
}

}  // namespace

int RunApplication(int argc, char** argv) {
    RunOptions options;
    const ParseResult parsed = ParseCommandLine(argc, argv, options);
    if (parsed.kind == ParseResult::Kind::Exit) return parsed.exitCode;

    Log::SetStderrEnabled(true);
    if (!options.settingsDir.empty()) Paths::SetConfigDir(options.settingsDir);
    const fs::path resources =
        options.resourcesDir.empty() ? DefaultResourcesDir() : fs::path(options.resourcesDir);
    Paths::SetResourcesDir(resources);
    Resources::SetRoot(resources);
    const fs::path logFile = OpenRunLog(options.logFile);

    options.headless = options.headlessForced || !DisplayPresent();
    if (options.headless && !options.headlessForced) Log::Info("No display found: running headless");
    if (options.headless) Debug::SetBreaksEnabled(false);

    const uint64_t seed = options.seed ? *options.seed : Random::SeedFromEntropy();
    Random::SetSeed(seed);

    LogFacts(std::string("Vantor Racing ") + kVersion + " (" + kBuildType + ")", LibraryVersions());
    LogFacts("Paths", {{"config", Paths::ConfigDir().string()},
                       {"data", Paths::DataDir().string()},
                       {"resources", resources.string()},
                       {"log", logFile.empty() ? std::string("(stderr only)") : logFile.string()}});
    LogFacts("Run", {{"mode", options.headless ? "headless" : "windowed"}, {"seed", std::to_string(seed)}});

    Settings::Open(Paths::ConfigDir());
    PlayerSettings::Current() = PlayerSettings::Load();
    if (!options.headless) {
        // The stored screen, unless the command line's switches (overrides of the store) said otherwise.
        options.windowWidth = PlayerSettings::Current().screenWidth;
        options.windowHeight = PlayerSettings::Current().screenHeight;
        options.fullscreen = PlayerSettings::Current().fullscreen;
        options.vsync = PlayerSettings::Current().vsync;
    }
    Application::SetPhone(options.mobile);

    EngineConfig config;
    config.headless = options.headless;
    // An input script replays against game time: with one, the windowed game also advances the
    // fixed frame time every frame, so a script drives the same race whatever the frame rate.
    const bool fixedFrames = options.headless || !options.inputScript.empty();
    config.fixedFrameTime = fixedFrames ? options.frameTime : 0.0f;
    config.resourcesDir = resources;
    config.projectSettingsFile = resources / "project.json";
    config.seed = seed;
    config.debugOverlay = options.debugOverlay;
    config.unattended = options.headless && options.inputScript.empty();

    int exitCode = 1;
    {
        Engine engine(config);
        if (const int failed = AddBackends(engine, options); failed != 0) {
            Settings::Close();
            return failed;
        }
        ApplyPlayerSettings(PlayerSettings::Current(), engine);
        ApplyStoredBindings();
        bool overridesValid = true;
        for (const std::string& assignment : options.fieldOverrides) {
            std::string error;
            if (!engine.AddFieldOverride(assignment, error)) {
                Log::Error(error);
                overridesValid = false;
            }
        }
        const std::string scene = !options.scene.empty() ? options.scene
                                  : config.unattended    ? kUnattendedDefaultScene
                                                         : WindowedDefaultScene();
        if (!overridesValid) {
            exitCode = 2;
        } else if (!engine.LoadSceneNow(scene)) {
            Log::Error("The scene \"" + scene + "\" could not be loaded; " + BuildListText(engine));
        } else if (const std::string unknown = UnknownOverrideObject(engine, options.fieldOverrides);
                   !unknown.empty()) {
            Log::Error(unknown);
            exitCode = 2;
        } else {
            exitCode = engine.Run(options.frames, options.seconds);
        }
    }
    Settings::Close();
    Log::Info("Exit code " + std::to_string(exitCode));
    Log::CloseFile();
    return exitCode;
}

}  // namespace vtr
