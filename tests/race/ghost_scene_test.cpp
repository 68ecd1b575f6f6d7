// The ghost of the best lap in the oval fixture (tests/fixtures/race/scenes/race_circuit.json), a
// kinematic car driven twice round it at a steady speed: the race records each lap, keeps the faster
// one in the data folder and, in the next race, drives it as a ghost that covers the car lap for lap
// where it drove the same; stored ghosts that do not fit are refused with one warning each; the
// copy of the car is drawn translucent and meets nothing.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/io/atomic_file.h"
#include "platform/io/paths.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/runtime/version.h"
#include "race/ghost_car.h"
#include "race/ghost_file.h"
#include "race/race_ghost.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/race/ghost_scene_support.h"
#include "tests/race/race_test_doubles.h"

namespace vtr {
namespace {

using test::GhostScene;

TEST_F(GhostScene, TheBestLapIsKeptAndDrivesAsAGhostInTheNextRace) {
    Race_Manager& first = LoadOval();
    Race(first);
    const std::vector<float> lapTimes = Car().RacerDetail->RacerLapTimes;
    ASSERT_EQ(lapTimes.size(), 2u);
    const Race_Ghost& kept = Ghost();
    ASSERT_TRUE(kept.HasBestLap());
    const GhostLap& best = kept.BestLap();
    const int bestLap = lapTimes[1] < lapTimes[0] ? 2 : 1;
    EXPECT_EQ(best.lap, bestLap);
    EXPECT_EQ(best.lapTime, lapTimes[static_cast<size_t>(bestLap - 1)]);
    EXPECT_EQ(best.identity.build, kVersion);
    EXPECT_EQ(best.identity.car, "ScriptedCar");
    EXPECT_EQ(best.identity.track, SceneManager::CurrentSceneName());
    // A sample every five steps of the lap.
    EXPECT_NEAR(best.Duration(), best.lapTime, 0.15f);
    EXPECT_EQ(best.Parts(), 0) << "the fixture car has no wheels";
    EXPECT_EQ(log_.CountContaining(LogLevel::Info, "The ghost of lap " + std::to_string(bestLap)), 1);

    // The file holds the same lap.
    ASSERT_EQ(kept.File(), GhostPath(data_, best.identity));
    const std::optional<std::string> bytes = ReadWholeFile(kept.File());
    ASSERT_TRUE(bytes);
    GhostLap read;
    std::string why;
    ASSERT_TRUE(DecodeGhost(*bytes, read, why)) << why;
    EXPECT_EQ(read, best);
    const GhostLap stored = best;

    // The next race drives it: in the lap the ghost recorded the same drive, it covers the car.
    log_.Clear();
    Race_Manager& second = LoadOval();
    std::vector<float> apart;
    Race(second, [&] {
        const Race_Ghost& ghost = Ghost();
        if (ghost.RecordingLap() != stored.lap || !ghost.Car().Shown()) return;
        const Node& shown = ghost.Car().Root()->GetNode();
        apart.push_back(Vector3::Distance(shown.Position(), Car().GetNode().Position()));
    });
    EXPECT_EQ(log_.CountContaining(LogLevel::Info, "The ghost of the best lap on "), 1);
    EXPECT_EQ(log_.CountAt(LogLevel::Warning), 0);
    ASSERT_GT(apart.size(), static_cast<size_t>(60 * 8)) << "the ghost drives its whole lap";
    std::sort(apart.begin(), apart.end());
    // Between two samples the ghost cuts the oval's tight corners by a little; elsewhere it is
    // where the car is.
    EXPECT_LT(apart.back(), 0.5f);
    EXPECT_LT(apart[apart.size() / 2], 0.01f);
    // The same drive is no better: the stored lap stays.
    EXPECT_EQ(Ghost().BestLap(), stored);
}

TEST_F(GhostScene, AStoredGhostThatDoesNotFitIsRefusedWithOneWarning) {
    GhostLap lap;
    lap.Prepare(0, 2);
    lap.lap = 1;
    lap.lapTime = 30.0f;
    lap.sampleSeconds = 0.1f;
    lap.Add({}, nullptr);
    lap.Add({{1, 0, 0}, {}}, nullptr);
    struct Case {
        const char* what;
        GhostIdentity identity;  // empty names: this race's
        std::string bytes;       // instead of the lap, when given
        std::string why;
    };
    const std::vector<Case> cases = {
        {"another car", {"", "", "car_hatch"}, "", "is of the car \"car_hatch\", not \"ScriptedCar\""},
        {"another track",
         {"", "Demo-Sprint", ""},
         "",
         "is of the track \"Demo-Sprint\", not \"race_circuit\""},
        {"another build", {"0.0.1", "", ""}, "", "was recorded by build 0.0.1, not " + std::string(kVersion)},
        {"a damaged file", {}, "VTRGHOST\x01\x00\x00", "is truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        LoadOval();
        const GhostIdentity race{kVersion, SceneManager::CurrentSceneName(), "ScriptedCar"};
        ASSERT_EQ(race.track, "race_circuit");
        lap.identity = {c.identity.build.empty() ? race.build : c.identity.build,
                        c.identity.track.empty() ? race.track : c.identity.track,
                        c.identity.car.empty() ? race.car : c.identity.car};
        const std::filesystem::path file = GhostPath(data_, race);
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(WriteFileAtomic(file, c.bytes.empty() ? EncodeGhost(lap) : c.bytes));
        Start();
        engine_->RunFrame();
        EXPECT_FALSE(Ghost().HasBestLap());
        EXPECT_EQ(log_.CountAt(LogLevel::Warning), 1);
        EXPECT_EQ(log_.Count(LogLevel::Warning, "VANTOR WARNING\r\nThe ghost \"" + file.string() + "\" " +
                                                    c.why + "! It is not shown"),
                  1);
    }
}

TEST_F(GhostScene, WithShowGhostOffNothingIsRecordedOrRead) {
    Race_Manager& manager = Load("race_circuit.json", [](test::json& scene) {
        test::ObjectAt(scene, "_RaceManager")["components"].push_back(
            {{"type", "Race_Ghost"}, {"fields", {{"ShowGhost", false}}}});
    });
    Race(manager);
    EXPECT_FALSE(Ghost().HasBestLap());
    EXPECT_FALSE(std::filesystem::exists(data_ / "ghosts"));
}

TEST_F(GhostScene, TheCopyOfTheCarIsDrawnTranslucentAndMeetsNothing) {
    LoadOval("templates/drawn_car");
    Start();
    const Object& car = Car().GetObject();
    GhostCar ghost;
    ghost.Build(car, true, "_TestGhost");
    Object* root = ghost.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(ghost.Shown()) << "hidden until posed";
    EXPECT_FALSE(root->ActiveSelf());

    // The one drawn part that is shown, where it sits on the car.
    std::vector<MeshRenderer*> drawn = root->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_EQ(drawn.size(), 1u);
    MeshRenderer& shell = *drawn[0];
    EXPECT_EQ(shell.GetObject().Name(), "Shell");
    EXPECT_FALSE(shell.CastShadows());
    ASSERT_EQ(shell.DrawnMaterials().size(), 1u);
    const Material& paint = *shell.DrawnMaterials()[0];
    EXPECT_FLOAT_EQ(paint.GetColor().a, GhostCar::kAlpha);
    EXPECT_TRUE(paint.IsBlended());
    EXPECT_EQ(paint.GetShader().Name(), "Diffuse") << "lit like the car";
    EXPECT_EQ(root->GetComponentsInChildren<Collider>(true).size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<Rigidbody>(true).size(), 0u);
    EXPECT_EQ(root->Tag(), "Untagged");

    const GhostPose at{{5, 1, -3}, Quaternion::Euler(0, 30, 0)};
    ghost.Show(at, nullptr, 0);
    EXPECT_TRUE(root->ActiveSelf());
    const Node& carShell = *car.GetNode().Find("Body/Shell");
    const GhostPose inCar = GhostCar::PoseInCar(car.GetNode(), carShell);
    const Vector3 expected = at.position + at.rotation * inCar.position;
    EXPECT_NEAR(Vector3::Distance(shell.GetNode().Position(), expected), 0.0f, 1e-4f);
    ghost.Hide();
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(GhostScene, APlayersCarTakenOutOfTheRaceEndsItsLap) {
    Race(LoadOval());  // keeps a ghost
    Race_Manager& manager = LoadOval();
    Start();
    manager.StartGame();
    for (int frame = 0; frame < 30; ++frame) engine_->RunFrame();
    ASSERT_EQ(Ghost().RecordingLap(), 1);
    Destroy(Car().GetObject());
    for (int frame = 0; frame < 30; ++frame) engine_->RunFrame();
    EXPECT_EQ(Ghost().RecordingLap(), 0);
    EXPECT_FALSE(Ghost().Car().Shown());
}

}  // namespace
}  // namespace vtr
