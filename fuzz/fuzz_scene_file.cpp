// The scene-file loader on the game's headless engine: the shipped project settings and
// resources, every game component registered, one engine for the whole process.
//  - A load either succeeds and makes the file the current scene, or fails with exactly one
//    error line naming the file, leaving the current scene as it was. An asset that cannot load
//    fails the load through that line (its loader says why only there); assets that the game
//    replaces with a stand-in when they are damaged (materials, textures, skins) warn before it,
//    and a failed load brings no other line.
//  - Loading runs the creation steps of the new scene's components, so those run on odd values
//    too; frames are not run (play on such scenes is the soak's and the scene tests' business).
//  - After each input the engine is put back as it was: an empty current scene and only the
//    persistent objects of the first frame (the services overlay), so no input depends on another.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/debug.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/io/paths.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/runtime/backends.h"
#include "platform/runtime/command_line.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSource = "fuzz_scene.json";
constexpr std::string_view kCleanSource = "fuzz_clean.json";
constexpr std::string_view kCleanScene = R"({"objects": []})";
constexpr std::uint64_t kSeed = 1;

struct Harness {
    std::unique_ptr<vtr::Engine> engine;
    std::vector<vtr::Object*> persistentAtStart;

    Harness() {
        const fs::path resources = fs::path(VANTOR_SOURCE_DIR) / "resources";
        const fs::path home = vtr::fuzz::ProcessDir();
        vtr::Paths::SetConfigDir(home / "config");
        vtr::Paths::SetDataDir(home / "data");
        vtr::Paths::SetStateDir(home / "state");
        vtr::Paths::SetResourcesDir(resources);
        vtr::Resources::SetRoot(resources);
        vtr::Debug::SetBreaksEnabled(false);
        vtr::Random::SetSeed(kSeed);
        vtr::Settings::Open(home / "config");

        vtr::EngineConfig config;
        config.headless = true;
        config.resourcesDir = resources;
        config.projectSettingsFile = resources / "project.json";
        config.seed = kSeed;
        engine = std::make_unique<vtr::Engine>(config);
        vtr::RunOptions options;
        options.headless = true;
        VTR_FUZZ_EXPECT(vtr::AddBackends(*engine, options) == 0, "the headless backends did not start");
        VTR_FUZZ_EXPECT(engine->StartupError().empty(), engine->StartupError());
        VTR_FUZZ_EXPECT(engine->LoadSceneFromText(kCleanScene, kCleanSource), "the empty scene did not load");
        // The services module makes its overlay in the first frame.
        engine->RunFrame();
        persistentAtStart = engine->PersistentScene().Roots();
    }

    // An empty current scene, and no persistent object that the start did not make.
    void Clean() {
        VTR_FUZZ_EXPECT(engine->LoadSceneFromText(kCleanScene, kCleanSource), "the empty scene did not load");
        bool destroyed = false;
        for (vtr::Object* root : engine->PersistentScene().Roots()) {
            if (std::find(persistentAtStart.begin(), persistentAtStart.end(), root) !=
                persistentAtStart.end())
                continue;
            vtr::Destroy(*root);
            destroyed = true;
        }
        // Destroys take effect at the end of a frame.
        if (destroyed) engine->RunFrame();
    }
};

std::string RootNames(const vtr::Scene& scene) {
    std::string names;
    for (const vtr::Object* root : scene.Roots()) names += " \"" + root->Name() + "\"";
    return names;
}

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = TheHarness();
    vtr::Engine& engine = *harness.engine;
    vtr::Random::SetSeed(kSeed);

    bool loaded = false;
    {
        vtr::Log::Capture log;
        loaded = engine.LoadSceneFromText(vtr::fuzz::Text(data, size), kSource);
        if (!loaded) {
            const std::string lines = vtr::fuzz::Lines(log);
            VTR_FUZZ_EXPECT(log.CountAt(vtr::LogLevel::Error) == 1, lines);
            VTR_FUZZ_EXPECT(log.Entries().back().level == vtr::LogLevel::Error, lines);
            VTR_FUZZ_EXPECT(log.Entries().back().text.starts_with(std::string(kSource) + ": "), lines);
            VTR_FUZZ_EXPECT(log.CountAt(vtr::LogLevel::Info) == 0, lines);
        }
    }
    const vtr::Scene& current = engine.CurrentScene();
    if (loaded) {
        VTR_FUZZ_EXPECT(current.File() == kSource, "loaded, but the current scene is " + current.File());
    } else {
        VTR_FUZZ_EXPECT(current.File() == kCleanSource && current.Roots().empty(),
                        "a failed load changed the current scene to " + current.File());
    }

    harness.Clean();
    VTR_FUZZ_EXPECT(engine.CurrentScene().Roots().empty(), "the empty scene has objects");
    VTR_FUZZ_EXPECT(engine.PersistentScene().Roots() == harness.persistentAtStart,
                    "persistent objects after the clean-up:" + RootNames(engine.PersistentScene()));
    return 0;
}
