#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"

namespace vtr::test {

// Counts the presses of "Mute" seen in physics steps and records the frames whose frame step saw one.
class MuteReader : public Component {
public:
    void OnPhysicsStep() override {
        EXPECT_TRUE(Time::InPhysicsStep());
        if (Input::GetButtonDown("Mute")) ++physicsPresses;
    }
    void OnFrame() override {
        if (Input::GetButtonDown("Mute")) framesWithPress.push_back(Time::FrameCount());
        if (Input::GetKey(KeyCode::UpArrow)) framesWithUpHeld.push_back(Time::FrameCount());
    }
    int physicsPresses = 0;
    std::vector<int64_t> framesWithPress;
    std::vector<int64_t> framesWithUpHeld;
};

}  // namespace vtr::test

VTR_COMPONENT(vtr::test::MuteReader);

namespace vtr::test {
namespace {

// CTest runs test cases as parallel processes: each writes its scripts under its own name.
std::filesystem::path WriteScript(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(::testing::TempDir()) / (std::to_string(getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path;
}

class InputModuleTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = GetParam();
        config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
        engine = std::make_unique<Engine>(config);
        auto module = std::make_unique<InputModule>(InputBackendKind::None);
        input = module.get();
        engine->AddModule(std::move(module));
        reader = &CreateObject("reader").AddComponent<MuteReader>();
    }
    void TearDown() override { engine.reset(); }

    std::unique_ptr<Engine> engine;
    InputModule* input = nullptr;
    MuteReader* reader = nullptr;
};

TEST_P(InputModuleTest, ScriptedPressesReachEachPhysicsStepOnceAndTheirFrame) {
    // Mute is tapped three times, once with press and release in one frame; with 1/60 s frames some
    // frames have no physics step, with 1/20 s frames some have three.
    ASSERT_TRUE(input->LoadScript(WriteScript("mute.json", R"({"events": [
        {"frame": 3, "key": "M", "down": true}, {"frame": 5, "key": "M", "down": false},
        {"frame": 9, "key": "M", "down": true}, {"frame": 9, "key": "M", "down": false},
        {"frame": 20, "key": "M", "down": true}, {"frame": 21, "key": "M", "down": false},
        {"frame": 2, "key": "UpArrow", "down": true}, {"frame": 4, "key": "UpArrow", "down": false}
    ]})")));
    const int64_t first = Time::FrameCount() + 1;  // the frame count of the script's frame 0
    engine->RunFrames(30);
    EXPECT_EQ(reader->physicsPresses, 3);
    EXPECT_EQ(reader->framesWithPress, (std::vector<int64_t>{first + 3, first + 9, first + 20}));
    EXPECT_EQ(reader->framesWithUpHeld, (std::vector<int64_t>{first + 2, first + 3}));
    EXPECT_TRUE(input->ScriptFinished());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, InputModuleTest, ::testing::Values(1.0f / 60.0f, 1.0f / 20.0f));

TEST(InputModuleScriptTest, BadScriptGivesOneError) {
    EngineConfig config;
    config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
    Engine engine(config);
    InputModule module(InputBackendKind::None);
    Log::Capture log;
    const auto path = WriteScript("bad.json", R"({"events": [{"frame": 1, "key": "Up", "down": true}]})");
    EXPECT_FALSE(module.LoadScript(path));
    ASSERT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(log.Entries()[0].text,
              "Input script \"" + path.string() + "\": /events/0/key: \"Up\" is not a key name");
    EXPECT_FALSE(module.HasScript());
}

}  // namespace
}  // namespace vtr::test
