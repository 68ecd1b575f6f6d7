// The lap telemetry of a kinematic car driven twice round the oval fixture
// (tests/fixtures/race/scenes/race_circuit.json): each lap samples the whole lap once per slot,
// from the line to the line, at rising distances and the car's speed; nothing before the start or
// after the finish.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "race/lap_telemetry.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/race/race_scene_support.h"
#include "tests/race/race_test_doubles.h"

namespace vtr {
namespace {

constexpr float kSpeed = 35.0f;  // m/s
constexpr float kKmh = kSpeed * 3.6f;

class LapTelemetryScene : public test::RaceSceneTest {};

TEST_F(LapTelemetryScene, EachLapOfTheOvalIsSampledAlongItsWholeLength) {
    Race_Manager& manager = Load("race_circuit.json");
    Start();
    Racer_Register* car = FindObjectOfType<Racer_Register>();
    ASSERT_NE(car, nullptr);
    auto* driver = car->GetComponent<test::TestPathDriver>();
    ASSERT_NE(driver, nullptr);
    std::vector<Vector3> lap;
    for (const Ref<Node>& point : manager.DistanceMeasurementObjects) lap.push_back(point->Position());
    driver->speed = kSpeed;
    driver->Follow(lap);

    // Standing behind the line before the start: nothing yet.
    engine_->RunFrame();
    const LapTelemetry& telemetry = car->RacerDetail->Telemetry;
    EXPECT_TRUE(telemetry.RecordedLaps().empty());
    EXPECT_EQ(telemetry.LapLength(), manager.RaceLength);

    manager.StartGame();
    driver->driving = true;
    for (int frame = 0; frame < 60 * 60 && !car->RacerDetail->RacerFinished; ++frame) engine_->RunFrame();
    ASSERT_TRUE(car->RacerDetail->RacerFinished);
    for (int frame = 0; frame < 60 * 5; ++frame) engine_->RunFrame();

    const float slot = manager.RaceLength / LapTelemetry::kSamplesPerLap;
    const std::vector<const LapTelemetryLap*> laps = telemetry.RecordedLaps();
    ASSERT_EQ(laps.size(), 2u) << "the run-up and the drive after the finish add no lap";
    for (const LapTelemetryLap* record : laps) {
        SCOPED_TRACE(record->lap);
        const std::vector<LapTelemetrySample>& samples = record->samples;
        // The car moves about a quarter of a slot per frame, so it reaches every slot.
        EXPECT_GE(samples.size(), static_cast<size_t>(LapTelemetry::kSamplesPerLap) - 1);
        EXPECT_LE(samples.size(), static_cast<size_t>(LapTelemetry::kSamplesPerLap) + 1);
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(samples.front().distance, 2.0f * slot);
        EXPECT_GT(samples.back().distance, manager.RaceLength - 2.0f * slot);
        for (size_t i = 1; i < samples.size(); ++i) {
            ASSERT_GT(samples[i].distance, samples[i - 1].distance) << "sample " << i;
        }
        for (const LapTelemetrySample& sample : samples) {
            // A step that turns at a point of the path moves the car along the chord, a little shorter.
            ASSERT_NEAR(sample.speed, kKmh, 0.05f * kKmh) << "at " << sample.distance;
            // The fixture car has no engine: released pedals, neutral.
            ASSERT_EQ(sample.throttle, 0.0f);
            ASSERT_EQ(sample.gear, 0);
        }
    }
}

}  // namespace
}  // namespace vtr
