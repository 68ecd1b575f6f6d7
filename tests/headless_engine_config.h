#pragma once
// The engine settings most scene tests start from: headless, a fixed frame time, their own resource
// folder and seed.

#include <cstdint>
#include <filesystem>

#include "platform/core/engine.h"

namespace vtr::test {

// PROJECTFILE defaults to RESOURCES/project.json.
inline EngineConfig HeadlessConfig(const std::filesystem::path& resources, float frameTime, uint64_t seed,
                                   const std::filesystem::path& projectFile = {}) {
    EngineConfig config;
    config.headless = true;
    config.fixedFrameTime = frameTime;
    config.resourcesDir = resources;
    config.projectSettingsFile = projectFile.empty() ? resources / "project.json" : projectFile;
    config.seed = seed;
    return config;
}

}  // namespace vtr::test
