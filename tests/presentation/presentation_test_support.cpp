/*
 * Creates and drives the engine behind the presentation tests and assembles scratch resource
 * folders for them. Load has to come first in a test, since frames, button overrides and recorder
 * lookups all work on the engine it makes.
 */
#include "tests/presentation/presentation_test_support.h"

#include <unistd.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/gui/gui_module.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_module.h"

namespace vtr::test {

std::filesystem::path SourceDir() {
    return VANTOR_SOURCE_DIR;
}

std::filesystem::path ShippedResources() {
    return SourceDir() / "resources";
}

std::filesystem::path PresentationFixtures() {
    return SourceDir() / "tests/presentation/fixtures";
}

FixtureResources::FixtureResources() {
    static int made = 0;
    // The process id keeps parallel test runs apart and the counter keeps objects within one run
    // apart.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("vantor_presentation_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    // A folder left by an earlier process with the same id would make the copies below fail, as
    // they do not overwrite.
    std::filesystem::remove_all(dir_);
    const auto options = std::filesystem::copy_options::recursive;
    // Copying a folder creates only its last level, so textures must exist before textures/hud is
    // copied.
    std::filesystem::create_directories(dir_ / "textures");
    std::filesystem::copy(PresentationFixtures(), dir_, options);
    std::filesystem::copy(ShippedResources() / "skins", dir_ / "skins", options);
    std::filesystem::copy(ShippedResources() / "textures/hud", dir_ / "textures/hud", options);
    std::filesystem::copy_file(ShippedResources() / "project.json", dir_ / "project.json");
}

FixtureResources::~FixtureResources() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void PresentationScene::Load(std::string_view sceneJson, const std::filesystem::path& resources) {
    // A later Load in the same test reuses the engine, so its resources argument has no effect.
    if (!engine) {
        EngineConfig config;
        config.headless = true;
        config.resourcesDir = resources;
        config.projectSettingsFile = ShippedResources() / "project.json";
        config.seed = 11;
        engine = std::make_unique<Engine>(config);
        engine->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        engine->AddModule(std::make_unique<PhysicsModule>());
        engine->AddModule(std::make_unique<GuiModule>(GuiBackend::Recording));
    }
    if (!engine->LoadSceneFromText(sceneJson, "scenes/presentation_test.json"))
        throw std::runtime_error("the test scene did not load");
}

void PresentationScene::Hold(std::string_view button, bool held) {
    InputState::Current().SetButtonOverride(button, held);
}

void PresentationScene::Press(std::string_view button) {
    Hold(button, true);
    Frame();
    Hold(button, false);
    Frame();
}

GuiRecorder& PresentationScene::Recorder() {
    return engine->FindModule<GuiModule>()->Recorder();
}

const GuiRecordedItem& PresentationScene::Item(std::string_view text) {
    const GuiRecordedItem* item = Recorder().Find(text);
    if (item == nullptr) {
        ADD_FAILURE() << "nothing drawn with text \"" << text << "\"; drawn:\n" << Recorder().Describe();
        // ADD_FAILURE does not end the test and a reference must still be returned, so the caller
        // gets a blank item that lives on.
        static const GuiRecordedItem none;
        return none;
    }
    return *item;
}

}  // namespace vtr::test
