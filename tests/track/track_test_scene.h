#pragma once
// A headless engine with physics running one scene given as JSON text, for the track tests.

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"

namespace vtr::test {

inline std::unique_ptr<Engine> MakeTrackEngine(std::string_view sceneJson) {
    const std::filesystem::path fixtures = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/fixtures/race";
    EngineConfig config;
    config.headless = true;
    config.resourcesDir = fixtures;
    config.projectSettingsFile = fixtures / "project.json";
    auto engine = std::make_unique<Engine>(config);
    engine->AddModule(std::make_unique<PhysicsModule>());
    if (!engine->LoadSceneFromText(sceneJson, "track_test.json")) return nullptr;
    return engine;
}

}  // namespace vtr::test
