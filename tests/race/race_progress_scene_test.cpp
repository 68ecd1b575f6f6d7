// A kinematic car driven round the circuit fixture (tests/fixtures/race/scenes/race_circuit.json)
// through its start, checkpoint and finish triggers: registration, laps, lap times, checkpoint
// speeds, the remaining distance as it goes, and the wrong-way sign.
//
// The track is an oval of about 700 m whose first waypoint lies on the finish line, so the
// distance points run from the line once round back to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/race/race_scene_support.h"
#include "tests/race/race_test_doubles.h"

namespace vtr {
namespace {

constexpr float kSpeed = 35.0f;  // m/s
constexpr float kKmh = kSpeed * 3.6f;
// Long enough for the run-up and two laps.
constexpr int kRaceFrames = 60 * 50;

class RaceProgress : public test::RaceSceneTest {
protected:
    void SetUp() override {
        manager_ = &Load("race_circuit.json");
        Start();
        car_ = FindObjectOfType<Racer_Register>();
        ASSERT_NE(car_, nullptr);
        driver_ = car_->GetComponent<test::TestPathDriver>();
        ASSERT_NE(driver_, nullptr);
        ASSERT_GT(manager_->DistanceMeasurementObjects.size(), 2u);
        // Round the distance points; the last one (the finish) is where the first one lies.
        for (const Ref<Node>& point : manager_->DistanceMeasurementObjects) lap_.push_back(point->Position());
        driver_->speed = kSpeed;
        driver_->Follow(lap_);
    }

    // The race starts now, without the countdown; the race clock counts from here.
    void StartRace() {
        manager_->StartGame();
        clockStart_ = Time::GameTime();
        driver_->driving = true;
    }

    // One frame; afterwards the race clock shows the time since StartRace (the manager's own
    // clock, where it runs, shows the same).
    void Frame() {
        engine_->RunFrame();
        if (manager_->IsRaceStarted) manager_->TimeTotal = Time::GameTime() - clockStart_;
    }

    const Racer_Detail& Record() const { return *car_->RacerDetail; }

    Race_Manager* manager_ = nullptr;
    Racer_Register* car_ = nullptr;
    test::TestPathDriver* driver_ = nullptr;
    std::vector<Vector3> lap_;
    float clockStart_ = 0.0f;
};

TEST_F(RaceProgress, CarDrivesTwoLapsAndFinishes) {
    ASSERT_TRUE(car_->IsPlayer);
    ASSERT_TRUE(car_->RacerDetail);
    EXPECT_EQ(manager_->RegisteredRacers().size(), 1u);
    const float lapLength = manager_->RaceLength;
    EXPECT_GT(lapLength, 650.0f);
    EXPECT_LT(lapLength, 750.0f);
    // The distance checker stands 19 m behind the line (and 0.5 m up): the run-up, then two laps.
    Frame();
    EXPECT_NEAR(Record().RacerDistance, 19.0f + 2.0f * lapLength, 0.05f);
    // The arrow's children are shown, and before the start it points at the first checkpoint.
    EXPECT_TRUE(FindObject("CheckpointArrow")->GetNode().Find("Arrow")->GetObject().ActiveSelf());
    const Node& arrow = FindObject("CheckpointArrow")->GetNode();
    EXPECT_GT(Vector3::Dot(arrow.Forward(), (Vector3(100, 0, 0) - arrow.Position()).Normalized()), 0.9999f);

    StartRace();
    std::vector<float> crossingClocks;  // race clock at each lap's crossing
    float previous = Record().RacerDistance;
    float clockBefore = 0.0f;
    int frame = 0;
    for (; frame < kRaceFrames && !Record().RacerFinished; ++frame) {
        clockBefore = manager_->TimeTotal;
        const size_t lapsBefore = Record().RacerLapTimes.size();
        Frame();
        if (Record().RacerLapTimes.size() != lapsBefore) crossingClocks.push_back(clockBefore);
        if (Record().RacerFinished) break;
        ASSERT_LE(Record().RacerDistance, previous + 1e-2f)
            << "frame " << frame << ", lap " << car_->GamerCurrentLap;
        previous = Record().RacerDistance;
    }
    ASSERT_TRUE(Record().RacerFinished)
        << "after " << frame << " frames, " << Record().RacerDistance << " to go";
    EXPECT_TRUE(car_->IsRacerStarted);
    EXPECT_TRUE(car_->IsRacerFinished);
    EXPECT_FALSE(car_->IsRacerDestroyed);

    // Laps: the first is the race clock at its crossing, the second is measured from there.
    ASSERT_EQ(crossingClocks.size(), 2u);
    const std::vector<float>& laps = Record().RacerLapTimes;
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[0], crossingClocks[0]);
    EXPECT_EQ(laps[1], crossingClocks[1] - laps[0]);
    EXPECT_NEAR(laps[1], lapLength / kSpeed, 0.1f);
    EXPECT_GT(laps[0], laps[1]) << "the first lap includes the run-up";
    EXPECT_EQ(Record().RacerBestTime, laps[1]);
    EXPECT_EQ(Record().RacerLastTime, laps[1]);
    EXPECT_EQ(Record().RacerTotalTime, crossingClocks[1]);
    EXPECT_EQ(Record().RacerLap, 3.0);
    EXPECT_EQ(manager_->TimePlayerLast, laps[1]);
    EXPECT_EQ(manager_->TimePlayerBest, laps[1]);
    EXPECT_EQ(manager_->CurrentTimeFixForPlayer, crossingClocks[1]);
    EXPECT_EQ(manager_->RaceActiveLap, 2);

    // Both checkpoints on both laps, at the car's speed; each in the player's order with its bonus.
    ASSERT_TRUE(Record().RacerSectorSpeedAndTime);
    const auto& samples = *Record().RacerSectorSpeedAndTime;
    ASSERT_EQ(samples.size(), 4u);
    const int sampleLaps[] = {1, 1, 2, 2};
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].Lap, sampleLaps[i]) << i;
        EXPECT_NEAR(samples[i].SectorSpeed, kKmh, 0.5f) << i;
    }
    EXPECT_NEAR(Record().RacerHighestSpeed(), kKmh, 0.5f);
    EXPECT_EQ(manager_->TimeTotalCheckPoint, 30.0f + 4 * 5.0f);
    EXPECT_EQ(FindObject("_RaceManager")->GetComponent<test::TestRaceHud>()->checkpointsPassed, 4);
    EXPECT_EQ(car_->CurrentCheckpointIndexInContainer, 0);

    // Finished: nothing left on the lap and one lap fewer to start than the race has; the
    // finish line and the checkpoints count no more.
    for (int i = 0; i < 60 * 25; ++i) Frame();
    EXPECT_EQ(Record().RacerDistance, -lapLength);
    EXPECT_EQ(Record().RacerLapTimes.size(), 2u);
    EXPECT_EQ(Record().RacerSectorSpeedAndTime->size(), 4u);
    EXPECT_FALSE(Record().RacerWrongWay);
}

TEST_F(RaceProgress, TurningAroundShowsTheWrongWaySign) {
    const test::TestRaceHud& hud = *FindObject("_RaceManager")->GetComponent<test::TestRaceHud>();
    StartRace();
    // Past the start line and down the straight, then back against the track, then on again.
    driver_->Follow({{0, 0, 0}, {60, 0, 0}, {20, 0, 0}});
    for (int i = 0; i < 60 * 3; ++i) Frame();
    EXPECT_TRUE(car_->IsRacerStarted);
    EXPECT_LT(car_->GetNode().Position().x, 50.0f) << "driving back";
    EXPECT_NEAR(car_->GetNode().EulerAngles().y, 270.0f, 1e-2f);
    EXPECT_TRUE(car_->IsWrongWay);
    EXPECT_TRUE(Record().RacerWrongWay);
    EXPECT_TRUE(hud.showWrongWay);

    driver_->Follow({{150, 0, 0}});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(car_->IsWrongWay);
    EXPECT_FALSE(Record().RacerWrongWay);
    EXPECT_FALSE(hud.showWrongWay);
}

}  // namespace
}  // namespace vtr
