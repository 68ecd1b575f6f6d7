#include "platform/runtime/runner.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/debug.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/project_settings.h"
#include "platform/core/saved_templates.h"
#include "platform/io/paths.h"
#include "platform/io/player_settings.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/runtime/backends.h"
#include "platform/runtime/command_line.h"
#include "platform/runtime/crash_report.h"
#include "platform/runtime/override_objects.h"
#include "platform/runtime/player_settings_effects.h"
#include "platform/runtime/run_log.h"
#include "platform/runtime/version.h"
#include "platform/services/leaderboard_store.h"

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

fs::path ExecutableDir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

// An installed game (GNU layout: <prefix>/bin/vantor) keeps its data in <prefix>/share/vantor:
// the resources and, apart, the generated resources the build made. Empty when not installed.
fs::path InstalledDataDir() {
    const fs::path data = ExecutableDir() / VANTOR_INSTALLED_DATA_FROM_BIN;
    std::error_code error;
    return fs::is_regular_file(data / "resources" / "project.json", error) ? data.lexically_normal()
                                                                           : fs::path();
}

fs::path DefaultResourcesDir(const fs::path& installed) {
    if (!installed.empty()) return installed / "resources";
    // A game copied with its resources beside it; else a build tree, which uses the sources'.
    const fs::path beside = ExecutableDir() / "resources";
    std::error_code error;
    if (fs::is_regular_file(beside / "project.json", error)) return beside;
    return fs::path(VANTOR_SOURCE_RESOURCES_DIR);
}

std::string PathText(const fs::path& path) {
    return path.empty() ? std::string("(none)") : path.string();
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
    const fs::path installed = InstalledDataDir();
    const fs::path resources =
        options.resourcesDir.empty() ? DefaultResourcesDir(installed) : fs::path(options.resourcesDir);
    Paths::SetResourcesDir(resources);
    Resources::SetRoot(resources);
    if (!installed.empty()) Resources::SetGeneratedRoot(installed / "generated-resources");
    const fs::path logFile = OpenRunLog(options.logFile);
    Paths::EnsureStateDir();
    CrashReport::Install(Paths::StateDir(), logFile);

    options.headless = options.headlessForced || !DisplayPresent();
    if (options.headless && !options.headlessForced) Log::Info("No display found: running headless");
    if (options.headless) Debug::SetBreaksEnabled(false);

    const uint64_t seed = options.seed ? *options.seed : Random::SeedFromEntropy();
    Random::SetSeed(seed);

    LogFacts(std::string("Vantor Racing ") + kVersion + " (" + kBuildType + ")", LibraryVersions());
    LogFacts("Paths", {{"settings", (Paths::ConfigDir() / std::string(Settings::kFileName)).string()},
                       {"leaderboard", (Paths::DataDir() / std::string(kLeaderboardFileName)).string()},
                       {"screenshots", Paths::ScreenshotDir().string()},
                       {"saved templates", (Paths::DataDir() / std::string(kSavedTemplatesFolder)).string()},
                       {"log", logFile.empty() ? std::string("(stderr only)") : logFile.string()},
                       {"crash report", CrashReport::FileIn(Paths::StateDir()).string()},
                       {"resources", resources.string()},
                       {"generated resources", PathText(Resources::GeneratedRoot())}});
    CrashReport::AnnouncePrevious(Paths::StateDir());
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
    // fixed frame time every frame, so a script drives the same race whatever the frame rate. A
    // recorded run steps the same way, so that its script replays it.
    const bool fixedFrames =
        options.headless || !options.inputScript.empty() || CommandLine::Value("--record-input").has_value();
    config.fixedFrameTime = fixedFrames ? options.frameTime : 0.0f;
    config.resourcesDir = resources;
    config.projectSettingsFile = resources / "project.json";
    config.seed = seed;
    config.debugOverlay = options.debugOverlay;
    config.unattended = options.headless && options.inputScript.empty();
    config.savedTemplatesDir = Paths::DataDir() / std::string(kSavedTemplatesFolder);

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
