// The lap telemetry's recording rules, fed by hand: one sample per slot of the lap, strictly rising
// distances, positions outside the lap or backwards ignored, and laps beyond the prepared room.

#include "race/lap_telemetry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vtr {
namespace {

constexpr float kLap = 600.0f;  // world units; slots of 2 units
constexpr float kSlot = kLap / LapTelemetry::kSamplesPerLap;

std::vector<float> Distances(const LapTelemetry& telemetry, int lap) {
    std::vector<float> distances;
    if (const LapTelemetryLap* record = telemetry.Lap(lap)) {
        for (const LapTelemetrySample& sample : record->samples) distances.push_back(sample.distance);
    }
    return distances;
}

TEST(LapTelemetry, KeepsTheFirstPositionInEachSlotOfTheLap) {
    struct Case {
        const char* what;
        std::vector<float> fed;
        std::vector<float> kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"one per slot",
         {0.0f, 0.5f * kSlot, kSlot, 1.5f * kSlot, 3.2f * kSlot},
         {0.0f, kSlot, 3.2f * kSlot}},
        {"backing up adds nothing",
         {5.0f * kSlot, 2.0f * kSlot, 5.5f * kSlot, 6.0f * kSlot},
         {5.0f * kSlot, 6.0f * kSlot}},
        {"behind the line and past its end", {-3.0f, 10.0f, kLap + 1.0f, kLap}, {10.0f, kLap}},
        {"not a number", {nan, 4.0f, nan}, {4.0f}},
    };
    for (const Case& c : cases) {
        LapTelemetry telemetry;
        telemetry.Prepare(2, kLap);
        for (const float distance : c.fed) telemetry.Record(1, distance, {});
        EXPECT_EQ(Distances(telemetry, 1), c.kept) << c.what;
        EXPECT_EQ(telemetry.Lap(2), nullptr) << c.what;
    }
}

TEST(LapTelemetry, AFullLapFillsItsRoomWithoutGrowingIt) {
    LapTelemetry telemetry;
    telemetry.Prepare(1, kLap);
    telemetry.Record(1, 0.0f, {});
    const LapTelemetryLap* before = telemetry.Lap(1);
    ASSERT_NE(before, nullptr);
    const LapTelemetrySample* room = before->samples.data();
    // A tenth of a slot per frame: every slot gets one sample, and the end of the line one more.
    for (int frame = 1; frame <= 10 * LapTelemetry::kSamplesPerLap; ++frame) {
        telemetry.Record(1, static_cast<float>(frame) * kSlot / 10.0f, {0.0f, 100.0f, 1.0f, 0.0f, 3});
    }
    telemetry.Record(1, kLap, {});
    const LapTelemetryLap* lap = telemetry.Lap(1);
    ASSERT_NE(lap, nullptr);
    EXPECT_EQ(lap->samples.size(), static_cast<size_t>(LapTelemetry::kSamplesPerLap) + 1);
    EXPECT_EQ(lap->samples.data(), room) << "the lap's room was reallocated";
    EXPECT_EQ(lap->samples.back().distance, kLap);
    EXPECT_EQ(lap->samples[1].gear, 3);
    EXPECT_EQ(lap->samples[1].speed, 100.0f);
}

TEST(LapTelemetry, LapsOutsideThePreparedOnesAreNotRecorded) {
    LapTelemetry telemetry;
    telemetry.Prepare(2, kLap);
    for (const int lap : {0, 1, 2, 3}) telemetry.Record(lap, 1.0f, {});
    const std::vector<const LapTelemetryLap*> laps = telemetry.RecordedLaps();
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[0]->lap, 1);
    EXPECT_EQ(laps[1]->lap, 2);

    // A race without distance points has no lap length: nothing is recorded.
    LapTelemetry unmeasured;
    unmeasured.Prepare(3, 0.0f);
    unmeasured.Record(1, 0.0f, {});
    EXPECT_TRUE(unmeasured.RecordedLaps().empty());
}

}  // namespace
}  // namespace vtr
