#pragma once
// The set-up a whole-race benchmark shares: the shipped resources of the source tree, settings,
// saved data and state in a scratch folder (never the user's), the global generator seeded, and
// the headless run options and engine configuration at a fixed frame time.

#include <cstdint>
#include <filesystem>

#include "platform/base/debug.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/io/paths.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/runtime/command_line.h"

namespace vtr::bench {

struct HeadlessRace {
    RunOptions run;
    EngineConfig config;
};

// RESOURCES is the source tree's resources folder; FRAME_TIME in seconds.
inline HeadlessRace PrepareHeadlessRace(const std::filesystem::path& resources, const std::filesystem::path& scratch,
                                        float frameTime, uint64_t seed) {
    Paths::SetResourcesDir(resources);
    Paths::SetConfigDir(scratch);
    Paths::SetDataDir(scratch);
    Paths::SetStateDir(scratch);
    Resources::SetRoot(resources);
    Settings::Open(scratch);
    Debug::SetBreaksEnabled(false);
    Random::SetSeed(seed);

    HeadlessRace race;
    race.run.headless = true;
    race.run.headlessForced = true;
    race.run.frameTime = frameTime;
    race.config.headless = true;
    race.config.fixedFrameTime = frameTime;
    race.config.resourcesDir = resources;
    race.config.projectSettingsFile = resources / "project.json";
    race.config.seed = seed;
    return race;
}

}  // namespace vtr::bench
