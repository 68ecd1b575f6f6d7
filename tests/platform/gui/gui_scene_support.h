#pragma once
// A headless engine with the GUI module (recording backend, scripted input) and an empty scene,
// for tests that need components: retained UI, screen textures, the per-component reset.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"

namespace vtr::test {

// Draws the label "Over" across the 960 × 640 screen in the GUI pass.
class LabelDrawer : public Component {
public:
    void OnGui() override;
};

// Sets colour, depth and matrix like a screen fade, draws "Fade", and restores nothing.
class TintingDrawer : public Component {
public:
    void OnGui() override;
};

class GuiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
        engine = std::make_unique<Engine>(config);
        auto module = std::make_unique<GuiModule>(GuiBackend::Recording);
        gui = module.get();
        gui->SetDefaultSkin(GuiSkin::BuiltIn());
        input = &gui->UseScriptedInput();
        engine->AddModule(std::move(module));
        ASSERT_TRUE(engine->LoadSceneFromText(R"({"objects": []})", "scenes/gui_test.json"));
    }
    void TearDown() override { engine.reset(); }

    GuiRecorder& Recorder() { return gui->Recorder(); }

    std::unique_ptr<Engine> engine;
    GuiModule* gui = nullptr;
    ScriptedGuiInput* input = nullptr;
};

}  // namespace vtr::test
