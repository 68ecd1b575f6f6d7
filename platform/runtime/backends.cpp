/*
 * Builds the set of modules for one run, choosing a windowed or a headless variant of each from
 * the run options, and lists the versions of the libraries in use. AddBackends creates and
 * configures one module at a time, then moves it into the engine, so whatever later steps need
 * from a module is taken before its move. Input and audio follow the headless option, while
 * drawing follows what the renderer reports once it is built. An early return does not take back
 * the modules already added.
 */
#include "platform/runtime/backends.h"

#include <SDL.h>
#include <imgui.h>
#include <sqlite3.h>

#include <LinearMath/btScalar.h>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_module.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/gui/device_gui_input.h"
#include "platform/gui/gui_module.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/input/key_code.h"
#include "platform/io/paths.h"
#include "platform/physics/physics_module.h"
#include "platform/render/quality.h"
#include "platform/render/render_module.h"
#include "platform/runtime/command_line.h"
#include "platform/runtime/inspector_overlay.h"
#include "platform/services/services_module.h"

namespace vtr {

// Registered during static initialisation, so it is known before the command line is parsed.
// AddBackends reads the value back by the same flag text, so both spellings must match.
VTR_COMMAND_LINE_OPTION(audioOut, "--audio-out", "FILE.wav",
                        "Record the run's mixed sound (16-bit PCM, 44.1 kHz, stereo); headless at game time");

VTR_COMMAND_LINE_OPTION(recordInput, "--record-input", "FILE",
                        "Write the run's input to FILE as an input script that --input-script replays");

namespace {

// F12 saves the frame as a PNG in <data>/screenshots, named by the time it was taken.
class ScreenshotKey : public EngineModule {
public:
    // The engine owns the renderer; this reference is good only as long as that module exists.
    explicit ScreenshotKey(RenderModule& renderer) : renderer_(renderer) {}

    void RefreshInput() override {
        if (!Input::GetKeyDown(KeyCode::F12)) return;
        const std::filesystem::path folder = Paths::ScreenshotDir();
        if (!Paths::CreateDirectories(folder)) {
            Log::Warning("Cannot create the screenshot folder " + folder.string());
            return;
        }
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r fills the caller's struct, unlike localtime, which returns a shared buffer.
        localtime_r(&now, &local);
        // The longest result, such as "vantor-20300131-235959", is 22 characters, well within the
        // 64.
        char name[64];
        std::strftime(name, sizeof name, "vantor-%Y%m%d-%H%M%S", &local);
        // The frame number keeps two shots taken within the same second from sharing a name.
        const std::filesystem::path file = folder / (std::string(name) + "-" + std::to_string(Time::FrameCount()) + ".png");
        renderer_.SaveScreenshotNow(file.string());
    }

private:
    RenderModule& renderer_;
};

}  // namespace

int AddBackends(Engine& engine, const RunOptions& options) {
    const bool windowed = !options.headless;

    // Input first: its events decide whether the frame goes on, and the GUI reads its state.
    auto input = std::make_unique<InputModule>(windowed ? InputBackendKind::Sdl : InputBackendKind::None);
    // Script and recording are set up while this function still owns the module: after the move
    // below, input is null.
    if (!options.inputScript.empty() && !input->LoadScript(options.inputScript)) return 2;
    if (const auto record = CommandLine::Value("--record-input"); record && !input->RecordTo(*record)) {
        return 2;
    }
    engine.AddModule(std::move(input));

    engine.AddModule(std::make_unique<PhysicsModule>());

    RenderConfig render;
    render.headless = !windowed;
    render.window.width = options.windowWidth;
    render.window.height = options.windowHeight;
    render.window.fullscreen = options.fullscreen;
    render.window.vsync = options.vsync;
    auto renderer = std::make_unique<RenderModule>(render);
    if (!options.screenshotFile.empty()) {
        // ParseCommandLine already refuses --screenshot together with --headless. This catches a
        // run that is headless without that switch.
        if (!renderer->Windowed()) {
            Log::Error("--screenshot needs a window; this run is headless (no display found)");
            return 2;
        }
        renderer->RequestScreenshot(options.screenshotFile, options.screenshotFrame);
    }
    const bool drawing = renderer->Windowed();
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference stays valid after the move; the pointer itself does not.
    RenderModule& renderModule = *renderer;
    engine.AddModule(std::move(renderer));
    if (drawing) engine.AddModule(std::make_unique<ScreenshotKey>(renderModule));
    if (options.quality) {
        // The project's levels are known once the renderer has read them.
        if (*options.quality >= Quality::LevelCount()) {
            std::string names;
            for (int level = 0; level < Quality::LevelCount(); ++level) {
                names += (level > 0 ? ", " : "") + std::to_string(level) + " " +
                         std::string(Quality::LevelName(level));
            }
            Log::Error("--quality must be a quality level index (" + names + "), got \"" +
                       std::to_string(*options.quality) + "\"");
            return 2;
        }
        Quality::SetLevel(*options.quality);
    }

    auto gui = std::make_unique<GuiModule>(drawing ? GuiBackend::Window : GuiBackend::Recording);
    // A headless run without a script gets no input source, as no device or script could feed it.
    if (windowed || !options.inputScript.empty()) gui->SetInputSource(std::make_unique<DeviceGuiInput>());
    // Before the GUI module: the inspector draws in its pass, after every component's GUI.
    engine.AddModule(std::make_unique<InspectorOverlay>(engine, *gui, options.debugOverlay));
    // Moved only now because the overlay above is built from *gui, which would be null after the
    // move.
    engine.AddModule(std::move(gui));

    const std::string audioOut = CommandLine::Value("--audio-out").value_or("");
    engine.AddModule(std::make_unique<AudioModule>(
        windowed ? AudioBackendKind::Device : AudioBackendKind::Silent, audioOut));

    ServicesModuleOptions services;
    services.headless = !windowed;
    engine.AddModule(std::make_unique<ServicesModule>(std::move(services)));
    return 0;
}

// SDL and SQLite are asked at run time and name the library actually loaded; the ImGui and JSON
// versions are macros fixed when this was compiled. Bullet packs its version into one number: 325
// gives 325 / 100 = 3 and 325 % 100 = 25, shown as "3.25".
std::vector<std::pair<std::string, std::string>> LibraryVersions() {
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    const std::string json = std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." +
                             std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
                             std::to_string(NLOHMANN_JSON_VERSION_PATCH);
    return {
        {"SDL", std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch)},
        {"Bullet", std::to_string(btGetVersion() / 100) + "." + std::to_string(btGetVersion() % 100) +
                       (btIsDoublePrecision() ? " (double)" : " (single)")},
        {"Dear ImGui", IMGUI_VERSION},
        {"SQLite", sqlite3_libversion()},
        {"nlohmann-json", json},
    };
}

}  // namespace vtr
