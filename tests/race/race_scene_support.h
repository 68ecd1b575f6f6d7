#pragma once
// The harness of the race scene tests: a fixture scene of tests/fixtures/race, edited as JSON per
// test, loaded into a headless engine with physics, with its own settings store and a log capture.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "tests/race/race_test_support.h"

namespace vtr {
class Race_Manager;
}

namespace vtr::test {

using nlohmann::json;

// Layers of the fixture project.
inline constexpr int kAiLayer = 8;
inline constexpr int kIgnoreLayer = 9;

// tests/fixtures/race/scenes/FILE.
json ReadFixtureScene(std::string_view file);
// The object at PATH ("Track/Waypoints") of a scene description; throws when there is none.
json& ObjectAt(json& scene, std::string_view path);
json& ComponentOf(json& object, std::string_view type);
void RemoveComponent(json& object, std::string_view type);
// The fields of the Race_Manager on "_RaceManager".
json& ManagerFields(json& scene);

class RaceSceneTest : public ::testing::Test {
protected:
    void TearDown() override;

    void CreateEngine(const char* project = "project.json");
    // Creates an engine (unless one was made for this scene) and loads the edited fixture
    // (creation steps); the start steps run on the first frame.
    Race_Manager& Load(std::string_view sceneFile, const std::function<void(json&)>& edit = {},
                       const char* project = "project.json");
    // Runs the start steps: the race manager's set-up and the spawned cars' registration.
    void Start() { engine_->RunFrame(); }

    TempSettings settings_;
    Log::Capture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace vtr::test
