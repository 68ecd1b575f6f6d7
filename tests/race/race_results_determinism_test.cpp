// One race run twice in one process, the second time through a scene reload as Retry does, gives
// the same state hash at every physics step: nothing of the first race (physics world, statics,
// the clock) leaks into the second. The race is the shipped sprint with six computer cars, for the
// first seconds after the start; the generator is given the same seed before each load, since a
// seed names the whole run's random numbers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"
#include "platform/runtime/command_line.h"
#include "tests/race/race_test_support.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 7;
// 12 s: the 4.5 s countdown and 7.5 s of racing, with the cars close together on the first corners.
// A whole number of 0.1 s (six frames, five physics steps), so that the retry's scene loads at the
// same point of the physics step cycle as the first race's: the fixed steps are counted from the
// start of the application, and a load between two such points shifts which frame each step
// follows.
constexpr int kFrames = 720;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void HashEveryStepTo(const fs::path& file) {
    const std::string path = file.string();
    const char* argv[] = {"vantor", "--hash-every-step", path.c_str()};
    RunOptions options;
    if (ParseCommandLine(3, argv, options).kind != ParseResult::Kind::Run) {
        throw std::runtime_error("the command line was refused");
    }
}

class RaceDeterminism : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vantor-determinism-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        dir_ = pattern;
        EngineConfig config;
        config.headless = true;
        config.resourcesDir = test::ShippedResources();
        config.projectSettingsFile = config.resourcesDir / "project.json";
        config.seed = kSeed;
        engine_ = std::make_unique<Engine>(config);
        engine_->AddModule(std::make_unique<PhysicsModule>());
        std::string error;
        for (const char* assignment :
             {"_RaceManager/Race_Manager.HumanRacerPrefab=null", "_RaceManager/Race_Manager.RaceLaps=1"}) {
            ASSERT_TRUE(engine_->AddFieldOverride(assignment, error)) << error;
        }
    }

    void TearDown() override {
        engine_.reset();
        const char* argv[] = {"vantor"};
        RunOptions options;
        ParseCommandLine(1, argv, options);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Loads the sprint afresh and runs it; its step hashes go to FILE.
    void RunRace(const fs::path& file) {
        HashEveryStepTo(file);
        Random::SetSeed(kSeed);
        ASSERT_TRUE(engine_->LoadSceneNow("Demo-Sprint"));
        engine_->RunFrames(kFrames);
    }

    test::TempSettings settings_;
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(RaceDeterminism, ARaceAndItsRetryHashTheSameAtEveryStep) {
    RunRace(dir_ / "first.txt");
    RunRace(dir_ / "retry.txt");
    engine_.reset();  // the end of the scene puts the lines on disk

    const std::vector<std::string> first = Lines(dir_ / "first.txt");
    const std::vector<std::string> retry = Lines(dir_ / "retry.txt");
    ASSERT_GE(first.size(), static_cast<size_t>(kFrames * 5 / 6 - 1));
    ASSERT_EQ(first.size(), retry.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], retry[i]) << "the races part at step " << i + 1;
    }
}

}  // namespace
}  // namespace vtr
