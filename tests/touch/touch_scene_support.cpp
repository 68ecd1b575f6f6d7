/*
 * Sets up a fresh engine for each touch test, with a fixed step of a 60th of a second, no input
 * backend and a GUI that records, then loads a fixture scene and finds objects by path. Field
 * overrides go to the engine before the scene loads.
 */
#include "tests/touch/touch_scene_support.h"

#include "platform/core/node.h"
#include "platform/core/screen.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input_module.h"

namespace vtr::test {

void TouchSceneTest::SetUp() {
    Screen::SetSize(960, 640);
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.projectSettingsFile = VANTOR_SOURCE_DIR "/resources/project.json";
    engine = std::make_unique<Engine>(config);
    engine->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
    auto module = std::make_unique<GuiModule>(GuiBackend::Recording);
    // The engine takes the module over, so the plain pointer is taken before the move and is good
    // only while the engine lives.
    gui = module.get();
    gui->SetDefaultSkin(GuiSkin::BuiltIn());
    engine->AddModule(std::move(module));
}

void TouchSceneTest::TearDown() {
    engine.reset();
    Screen::SetSize(960, 640);
}

Object* TouchSceneTest::ObjectAt(const std::string& path) {
    const size_t slash = path.find('/');
    Object* root = FindObject(path.substr(0, slash));
    // Without a slash the whole path names the root, and npos + 1 would wrap to 0.
    if (root == nullptr || slash == std::string::npos) return root;
    Node* node = root->GetNode().Find(path.substr(slash + 1));
    return node != nullptr ? &node->GetObject() : nullptr;
}

void TouchSceneTest::Load(const std::string& fixture, std::initializer_list<std::string> overrides) {
    for (const std::string& assignment : overrides) {
        std::string error;
        ASSERT_TRUE(engine->AddFieldOverride(assignment, error)) << error;
    }
    ASSERT_TRUE(engine->LoadSceneNow(VANTOR_SOURCE_DIR "/tests/fixtures/touch/" + fixture));
    Frame();  // the start steps: the manager lays the items out, the items find it
}

}  // namespace vtr::test
