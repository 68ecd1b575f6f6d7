#pragma once
// A headless engine for the presentation tests: physics, input driven by button overrides, and the
// recording GUI, over a resources folder (the game's own unless a test names another).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/gui/gui_recorder.h"

namespace vtr::test {

std::filesystem::path SourceDir();
// The game's resources folder, and the presentation fixtures folder.
std::filesystem::path ShippedResources();
std::filesystem::path PresentationFixtures();

// A scratch resources folder holding the game's project settings, HUD skin and HUD textures beside
// the presentation fixtures (scenes, templates, materials); removed with the object.
class FixtureResources {
public:
    FixtureResources();
    ~FixtureResources();
    FixtureResources(const FixtureResources&) = delete;
    FixtureResources& operator=(const FixtureResources&) = delete;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

class PresentationScene : public ::testing::Test {
protected:
    void TearDown() override { engine.reset(); }

    // Makes the engine (once per test) and loads SCENEJSON as the current scene; the start steps
    // run with the first frame. Throws when the scene does not load.
    void Load(std::string_view sceneJson, const std::filesystem::path& resources = ShippedResources());
    void Frame() { engine->RunFrame(); }
    void Frames(int count) { engine->RunFrames(count); }
    // Holds or releases a named input button from the next frame on.
    void Hold(std::string_view button, bool held);
    // Runs two frames: the button goes down in the first and up in the second.
    void Press(std::string_view button);

    GuiRecorder& Recorder();
    // The first item drawn with TEXT in the last GUI pass; a failure listing the pass without one.
    const GuiRecordedItem& Item(std::string_view text);

    std::unique_ptr<Engine> engine;
};

}  // namespace vtr::test
