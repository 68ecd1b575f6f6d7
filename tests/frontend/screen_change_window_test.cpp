// In a real window (Xvfb, or SDL's offscreen driver): a window size applied from the pause menu's
// settings and kept resizes the window, the frame is drawn at the new size, and the pause menu and
// the settings pages lay themselves out on the new screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/pause_menu.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/io/player_settings.h"
#include "platform/io/settings.h"
#include "platform/render/render_module.h"
#include "platform/render/window.h"
#include "tests/platform/io/temp_dir.h"
#include "tests/platform/render/png_image.h"

namespace vtr::test {
namespace {

// One object carries both the camera and the pause menu, and the scene is loaded from this text,
// so the test needs no scene file of its own.
constexpr const char* kPauseScene = R"({"objects": [
  {"name": "_GameCamera", "components": [{"type": "Camera"}, {"type": "PauseMenu"}]}]})";

// Runs the engine with a real window instead of headless. The engine owns the modules; renderer
// and gui are borrowed pointers into them and are valid only until engine is reset.
class ScreenChangeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings must be open on the temporary folder before the engine is built, so that what
        // the menu saves lands there. The player settings are shared by the whole process and
        // start from their defaults here.
        Settings::Open(dir.Path());
        PlayerSettings::Current() = PlayerSettings{};
        EngineConfig config;
        config.fixedFrameTime = 1.0f / 60.0f;
        config.resourcesDir = VANTOR_TEST_FIXTURES;
        config.projectSettingsFile = VANTOR_TEST_FIXTURES "/project.json";
        engine = std::make_unique<Engine>(config);
        engine->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        RenderConfig render;
        render.headless = false;
        render.window.vsync = false;
        auto renderModule = std::make_unique<RenderModule>(render);
        // The pointer has to be taken before the move below, which leaves renderModule empty.
        renderer = renderModule.get();
        engine->AddModule(std::move(renderModule));
        auto guiModule = std::make_unique<GuiModule>(GuiBackend::Window);
        gui = guiModule.get();
        gui->SetDefaultSkin(GuiSkin::BuiltIn());
        gui->UseScriptedInput();
        engine->AddModule(std::move(guiModule));
    }
    // The engine goes first, while the settings are still open. Screen's size is static and
    // outlives the engine, so it is put back to the 960 pixels of width that the test expects at
    // its start.
    void TearDown() override {
        engine.reset();
        Screen::SetSize(960, 640);
        PlayerSettings::Current() = PlayerSettings{};
        Settings::Close();
    }
    // A failed ASSERT returns only from this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The two frames let the menu take the press and lay out what follows
    // before the next lookup.
    void Press(const char* button) {
        ASSERT_TRUE(gui->Recorder().PressButton(button)) << gui->Recorder().Describe();
        engine->RunFrames(2);
    }
    // The file is read only after one more frame has run. Each call overwrites the same picture in
    // the temporary folder.
    Image Shot() {
        const auto file = dir.Path() / "frame.png";
        renderer->SaveScreenshotNow(file.string());
        engine->RunFrame();
        return ReadPng(file);
    }

    // Declared before engine, so the folder is destroyed after it.
    testing::TempDir dir;
    std::unique_ptr<Engine> engine;
    RenderModule* renderer = nullptr;
    GuiModule* gui = nullptr;
};

TEST_F(ScreenChangeWindow, AKeptWindowSizeResizesTheWindowAndTheMenusFollow) {
    ASSERT_TRUE(engine->LoadSceneFromText(kPauseScene, "scenes/screen_change.json"));
    ASSERT_TRUE(renderer->Windowed()) << "no window could be opened (run under xvfb-run or SDL_VIDEODRIVER=offscreen)";
    engine->RunFrames(10);
    ASSERT_EQ(Screen::Width(), 960);
    // Key down and key up fall in separate frames, so the menu gets a whole frame in which Escape
    // is held.
    InputState::Current().KeyEvent(KeyCode::Escape, true);
    engine->RunFrame();
    InputState::Current().KeyEvent(KeyCode::Escape, false);
    engine->RunFrame();
    ASSERT_NO_FATAL_FAILURE(Press("Options"));

    // Several rows have a button labelled ">", so pressing by label would not say which one is
    // meant. The first one recorded is tapped at its centre instead.
    const auto steppers = gui->Recorder().FindAll(">");
    ASSERT_FALSE(steppers.empty()) << gui->Recorder().Describe();
    gui->Recorder().TapAt(steppers.front()->Center());  // the next window size
    engine->RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(Press("Apply"));
    ASSERT_NO_FATAL_FAILURE(Press("Keep"));
    EXPECT_EQ(gui->Recorder().Find("Keep this screen?"), nullptr) << gui->Recorder().Describe();

    const int width = PlayerSettings::Current().screenWidth;
    const int height = PlayerSettings::Current().screenHeight;
    // The exact number matters: had the change done nothing, the width would still be 960 and the
    // comparisons below would agree with each other all the same.
    ASSERT_EQ(width, 1280);
    EXPECT_EQ(Window::DrawableWidth(), width);
    EXPECT_EQ(Window::DrawableHeight(), height);
    EXPECT_EQ(Screen::Width(), width);
    EXPECT_EQ(Screen::Height(), height);
    // The picture's own dimensions show what was really drawn, independently of what Window and
    // Screen report.
    const Image frame = Shot();
    EXPECT_EQ(frame.width, width);
    EXPECT_EQ(frame.height, height);

    // The pause window covers the new screen, and the settings pages stand in its middle.
    const GuiRecordedItem* window = gui->Recorder().Find("", GuiItemKind::Window);
    ASSERT_NE(window, nullptr) << gui->Recorder().Describe();
    EXPECT_EQ(window->rect.width, static_cast<float>(width));
    EXPECT_EQ(window->rect.height, static_cast<float>(height));
    // The row of tabs runs from the left edge of the first to the right edge of the last. With a
    // width of 1280 the midpoint of those edges must lie between 632 and 648.
    const GuiRecordedItem* firstTab = gui->Recorder().Find("Screen", GuiItemKind::ToolbarCell);
    const GuiRecordedItem* lastTab = gui->Recorder().Find("Keys", GuiItemKind::ToolbarCell);
    ASSERT_NE(firstTab, nullptr) << gui->Recorder().Describe();
    ASSERT_NE(lastTab, nullptr);
    // Centred within the menu window's few pixels of border.
    EXPECT_NEAR((firstTab->rect.x + lastTab->rect.x + lastTab->rect.width) / 2.0f, width / 2.0f, 8.0f);

    // Leaving the pages saves the kept size.
    InputState::Current().KeyEvent(KeyCode::Escape, true);
    engine->RunFrame();
    InputState::Current().KeyEvent(KeyCode::Escape, false);
    engine->RunFrame();
    // Read from the settings store rather than from PlayerSettings, which already held the new
    // width before the pages were left.
    EXPECT_EQ(Settings::GetInt("ScreenWidth"), width);
}

}  // namespace
}  // namespace vtr::test
