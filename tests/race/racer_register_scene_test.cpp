// The registration component of a car, step by step: registration and names, the remaining
// distance along the distance points, laps at the finish trigger, checkpoints, the wrong-way bands,
// knockout and the hand-over to the computer driver.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/vtr_car_ai_controller.h"
#include "control/vtr_car_human_controller.h"
#include "drivers/vtr_racer_basic_ai.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/io/settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh_3d.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"
#include "tests/race/race_scene_support.h"
#include "tests/race/race_test_doubles.h"
#include "track/check_point_item.h"
#include "track/container_order.h"

namespace vtr {
namespace {

using test::json;
using test::ManagerFields;
using test::ObjectAt;

// One box trigger in the scene's JSON form, sized 20 × 4 × 1 on x, y and z. A braced list of pairs
// that start with a string becomes a JSON object, while the size list stays an array. The result
// is a new value per call, so the objects it is added to share nothing.
json Trigger() {
    return {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {20, 4, 1}}}}};
}

// The grid fixture with trigger volumes on the start, the finish and the checkpoints.
void AddTriggers(json& scene) {
    // ObjectAt throws when a path is missing, so a renamed fixture object fails at load and not
    // later in an expectation. An object without a "components" list gets one here, because
    // push_back turns the null that operator[] inserts into an array.
    for (const char* path : {"Track/Start", "Track/Finish", "Track/CheckPoints/1", "Track/CheckPoints/2"}) {
        ObjectAt(scene, path)["components"].push_back(Trigger());
    }
    // The start and the finish keep whatever tag the fixture gives them; the checkpoint tests rely
    // on that difference.
    for (const char* path : {"Track/CheckPoints/1", "Track/CheckPoints/2"}) {
        ObjectAt(scene, path)["tag"] = "CheckPoint";
    }
}

// Searches the live scene, so it works after Load. The path must name an object with a collider,
// such as the four that AddTriggers extends, because neither lookup is checked before it is
// dereferenced.
Collider& TriggerOf(std::string_view path) {
    return *FindObject(path)->GetComponent<Collider>();
}

// Tests get a running race from Load, pick a car with Player or Computer, and then hand trigger
// volumes straight to CheckTriggeredThings. No car has to be driven through a volume, and a test
// can set the race clock, the lap flags or the target point immediately before a crossing.
class RacerRegister : public test::RaceSceneTest {
protected:
    // The grid fixture with triggers, edited further by EDIT, started.
    Race_Manager& Load(const std::function<void(json&)>& edit = {}) {
        // The base loader applies this edit to the JSON before any object is created, so spawning
        // already sees the changed fields.
        Race_Manager& manager = RaceSceneTest::Load("race_grid.json", [&](json& scene) {
            // The triggers go in first, so that a test's own edit finds them and can change them.
            AddTriggers(scene);
            // Calling an empty std::function throws, and most tests that change nothing pass none.
            if (edit) edit(scene);
        });
        manager_ = &manager;
        // Cars are spawned and registered once this frame has run; Player and Computer would find
        // no usable car before it.
        Start();
        return manager;
    }

    // Hands out a reference and throws when there is no match, which gtest reports as a failed
    // test. A scene loaded without a human prefab must not call it.
    static Racer_Register& Player() {
        for (Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
            if (car->IsPlayer) return *car;
        }
        throw std::runtime_error("no player car");
    }

    // With several computer cars this is the first in the search's order, so a test may not assume
    // a particular grid place or name.
    static Racer_Register& Computer() {
        for (Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
            if (!car->IsPlayer) return *car;
        }
        throw std::runtime_error("no computer car");
    }

    // Four distance points of the car's own at x = 0, 10, 20, 30 (at the distance checker's height),
    // each facing +X; the car stands facing +X too.
    void UseFourPointLine(Racer_Register& car) {
        // Replaces the points taken from the track. The target and last point indices are left
        // alone, so a test that needs a particular target sets them itself.
        car.DistanceArray.clear();
        for (int i = 0; i < 4; ++i) {
            Object& point = CreateObject(std::to_string(i));
            point.GetNode().SetPositionAndRotation({10.0f * static_cast<float>(i), 0.5f, 0},
                                                   Quaternion::Euler(0, 90, 0));
            car.DistanceArray.emplace_back(&point.GetNode());
        }
        // The length is a separate field that does not follow the vector, so the two have to be
        // changed together.
        car.DistanceArrayLenght = 4;
        // CheckerAt sets the position alone and counts on this yaw: the checker is 1 m ahead of
        // the root, so a root at x = 3 puts it at x = 4.
        car.GetNode().SetRotation(Quaternion::Euler(0, 90, 0));
    }

    // Puts the car's distance checker (1 m ahead of its root) at x.
    static void CheckerAt(Racer_Register& car, float x) { car.GetNode().SetPosition({x - 1.0f, 0, 0}); }

    // The loaded race's computer car, started on the four-point line with distance point TARGET as
    // its target and its checker at x.
    Racer_Register& StartedOnTheLine(int target, float x) {
        Load();
        Racer_Register& car = Computer();
        UseFourPointLine(car);
        // While this is false, measuring resets the target to the first point, and the TARGET set
        // below would be lost.
        car.IsRacerStarted = true;
        car.CurrentDistancePointIndex = target;
        CheckerAt(car, x);
        return car;
    }

    // Drives the checker from x = FROM to TO in small steps, measuring at each; the distances fall.
    static void DriveAlongTheLine(Racer_Register& car, float from, float to) {
        // Infinity lets the first measurement pass whatever it is, so each call starts a new
        // falling sequence.
        float previous = std::numeric_limits<float>::infinity();
        // A step of 0.25 is exact in binary, so x lands on TO without drift: from -2 to 29.5 is
        // 126 steps and 127 measurements. The step is far below the 10 m between points, so none
        // is jumped over.
        for (float x = from; x <= to; x += 0.25f) {
            CheckerAt(car, x);
            const float remaining = car.CalculateRemainingDistance();
            // The small allowance covers float rounding where the target changes from one point to
            // the next.
            EXPECT_LE(remaining, previous + 1e-4f) << "at x = " << x;
            previous = remaining;
        }
    }

    Race_Manager* manager_ = nullptr;
};

TEST_F(RacerRegister, APlayerWithoutANameRacesAsPlayer) {
    // The name has to be absent before Load, because registration happens in the frame that Load
    // runs.
    Settings::DeleteKey("KelvaneUserName");
    Load();
    EXPECT_EQ(Player().RacerDetail->RacerName, "Player");
}

TEST_F(RacerRegister, RegistersNamesAndLabels) {
    Settings::SetString("KelvaneUserName", "Ana");
    Race_Manager& manager = Load();
    // An assertion and not an expectation, since the loop below indexes this list with the cars'
    // own indices.
    ASSERT_EQ(manager.RegisteredRacers().size(), 6u);
    Racer_Register& player = Player();
    EXPECT_EQ(player.RacerName, "Ana");
    EXPECT_EQ(player.RacerDetail->RacerName, "Ana");
    EXPECT_TRUE(player.RacerDetail->IsPlayer);
    EXPECT_TRUE(player.RacerTagNotFound) << "the player's car has no labels, and no warning for it";

    for (const Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
        const Racer_Detail& record = *car->RacerDetail;
        // Compares addresses: car and manager must share one record, so that what either writes is
        // seen by the other.
        EXPECT_EQ(manager.RegisteredRacers()[static_cast<size_t>(car->RaceManagerRacerIndex)].get(), &record);
        EXPECT_EQ(car->RacerID, record.ID);
        // stoi throws on text that does not start with a number, so this line also checks the form
        // of the ID.
        const int id = std::stoi(record.ID);
        EXPECT_GE(id, 1000);
        EXPECT_LE(id, 49999);
        EXPECT_EQ(record.RacerLap, 1.0);
        EXPECT_EQ(car->GamerCurrentLap, 1);
        EXPECT_TRUE(car->GamerDistanceChecker);
        EXPECT_TRUE(car->IsCheckPointSystemEnabled);
        EXPECT_EQ(car->CheckpointArray.size(), 2u);
        if (car->IsPlayer) continue;
        EXPECT_EQ(car->RacerName, record.RacerName) << "a computer driver takes the name it was given";
        // Both labels are dereferenced later, so a missing one must end the test here.
        ASSERT_TRUE(car->RacerTagName);
        ASSERT_TRUE(car->RacerTagPlace);
        EXPECT_EQ(car->RacerTagName->Text(), record.RacerName);
    }
    EXPECT_EQ(log_.CountAt(LogLevel::Warning), 0);
    EXPECT_EQ(Racer_Register::GetChildTransforms(&manager.CheckPoints->GetNode()),
              ContainerOrder(manager.CheckPoints.Get()));
    EXPECT_TRUE(Racer_Register::GetChildTransforms(nullptr).empty());

    // The position label follows the record's standing.
    Racer_Register& computer = Computer();
    // OnFrame is called directly and not through the engine, so no other component runs between
    // writing the standing and reading the label.
    computer.RacerDetail->RacerStanding = 3;
    computer.OnFrame();
    EXPECT_EQ(computer.RacerTagPlace->Text(), "3");
    EXPECT_EQ(computer.RacerStanding, 3);
    EXPECT_EQ(computer.RacerDetail->RacerPostionOnMap, computer.GetNode().Position());
}

TEST_F(RacerRegister, CarWithoutHelperNodesIsRegisteredButNotMeasured) {
    Load([](json& scene) {
        // The braces make a list of one template, the form this field takes, while
        // HumanRacerPrefab on the manager is a plain string.
        ManagerFields(scene)["AIRacerPrefab"] = {"templates/ai_car_bare"};
        // One player and one bare car: the counts of one below come from that single car, and
        // Computer() can return no other.
        ManagerFields(scene)["RacePlayers"] = 2;
    });
    EXPECT_EQ(log_.Count(LogLevel::Error, VtrMessages::DistanceCheckerMissing), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, VtrMessages::RacerTagObjectsMissing), 1);
    Racer_Register& bare = Computer();
    ASSERT_TRUE(bare.RacerDetail);
    EXPECT_TRUE(bare.RacerTagNotFound);
    // Ten further frames would raise the counts if the messages were logged per frame.
    engine_->RunFrames(10);
    EXPECT_EQ(bare.CalculateRemainingDistance(), 0.0f);
    EXPECT_EQ(bare.RacerDetail->RacerDistance, 0.0f) << "one lap, nothing measured";
    EXPECT_EQ(log_.CountAt(LogLevel::Error), 1) << "the error is logged once, on start";
}

TEST_F(RacerRegister, RemainingDistanceOnTheFourPointLine) {
    Racer_Register& car = StartedOnTheLine(1, 4.0f);
    // The checker at 4 is 6 short of point 1 at x = 10, and from there it is 20 to the last point
    // at x = 30.
    EXPECT_FLOAT_EQ(car.CalculateRemainingDistance(), 26.0f);
    EXPECT_EQ(car.CurrentDistancePointIndex, 1) << "the target is 6 ahead: no advance";

    // Before the start the target is the first point, whatever it was.
    car.IsRacerStarted = false;
    // A leftover target that the measurement has to discard. Going straight from -4 to point 2
    // would give 24 + 10, the same 34 as by way of point 0, so the index check is what proves the
    // reset.
    car.CurrentDistancePointIndex = 2;
    CheckerAt(car, -4.0f);
    EXPECT_FLOAT_EQ(car.CalculateRemainingDistance(), 4.0f + 30.0f);
    EXPECT_EQ(car.CurrentDistancePointIndex, 0);
}

TEST_F(RacerRegister, RemainingDistanceFollowsPointsThatMoveOrChange) {
    Racer_Register& car = StartedOnTheLine(1, 4.0f);
    // Measuring once before anything changes means that lengths kept from this call would show up
    // as stale results below.
    EXPECT_FLOAT_EQ(car.CalculateRemainingDistance(), 26.0f);

    car.DistanceArray[3]->SetPosition({40.0f, 0.5f, 0});
    // 6 to point 1, 10 to point 2 and now 20 to the moved last point.
    EXPECT_FLOAT_EQ(car.CalculateRemainingDistance(), 36.0f) << "the last point moved 10 on";

    Object& nearer = CreateObject("3");
    nearer.GetNode().SetPosition({25.0f, 0.5f, 0});
    // Here the node itself is exchanged, not moved, and the sum becomes 6 + 10 + 5.
    car.DistanceArray[3] = Ref<Node>(&nearer.GetNode());
    EXPECT_FLOAT_EQ(car.CalculateRemainingDistance(), 21.0f) << "another last point, 5 short of the old";
}

TEST_F(RacerRegister, LapCountsOnlyAfterReachingTheLastPointStepByStep) {
    Race_Manager& manager = Load();
    Racer_Register& car = Computer();
    UseFourPointLine(car);
    car.IsRacerStarted = true;
    // Passes the points at 0, 10 and 20 in turn and stops half a metre short of the last one,
    // which is enough to count as reached.
    DriveAlongTheLine(car, -2.0f, 29.5f);
    EXPECT_EQ(car.CurrentDistancePointIndex, 3);
    EXPECT_TRUE(car.HitLastDP);
    EXPECT_TRUE(car.DistanceCheckingStuffLocked);

    // Set by hand right before the crossing with no frame between, so the lap time is exactly 40.
    manager.TimeTotal = 40.0f;
    car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    EXPECT_EQ(car.GamerCurrentLap, 2);
    EXPECT_EQ(car.RacerDetail->RacerLap, 2.0);
    EXPECT_EQ(car.RacerDetail->RacerLapTimes, std::vector<float>{40.0f});
    EXPECT_EQ(car.CurrentDistancePointIndex, 0);
    EXPECT_FALSE(car.HitLastDP);
    EXPECT_FALSE(car.DistanceCheckingStuffLocked);

    // A car that jumps to the last point (after going back, the next advance re-locates to the
    // nearest point) has not driven the lap.
    Racer_Register& other = Player();
    UseFourPointLine(other);
    other.IsRacerStarted = true;
    other.CurrentDistancePointIndex = 1;
    // A last index above the target is the state of a car that has gone back.
    other.LastDistancePointIndex = 2;
    CheckerAt(other, 30.5f);
    other.CalculateRemainingDistance();
    // The checker stands beyond the last point, yet the target goes to 2 first and to 3 on the
    // next measurement. HitLastDP stays down throughout, and that flag decides whether the
    // crossing counts.
    EXPECT_EQ(other.CurrentDistancePointIndex, 2);
    EXPECT_TRUE(other.From4);
    other.CalculateRemainingDistance();
    EXPECT_EQ(other.CurrentDistancePointIndex, 3);
    EXPECT_FALSE(other.HitLastDP);
    other.CheckTriggeredThings(TriggerOf("Track/Finish"));
    EXPECT_EQ(other.GamerCurrentLap, 1);
    EXPECT_TRUE(other.RacerDetail->RacerLapTimes.empty());
    // At the last point without the lap, the target starts the lap again.
    other.CalculateRemainingDistance();
    EXPECT_EQ(other.CurrentDistancePointIndex, 0);
}

TEST_F(RacerRegister, TargetSentBackToTheFirstPointFindsItsWayForward) {
    // A car spinning just past the first point finds that point nearest and is sent back to it;
    // the next advance re-locates instead of leaving the target there for the rest of the race.
    Racer_Register& car = StartedOnTheLine(0, 12.0f);
    // Last index 1 with target 0 stands for the car having been sent back.
    car.LastDistancePointIndex = 1;
    // The car does not move between the calls, so the target has to recover by itself. It ends at
    // point 2 at x = 20, the first one ahead of x = 12.
    for (int i = 0; i < 3; ++i) car.CalculateRemainingDistance();
    EXPECT_EQ(car.CurrentDistancePointIndex, 2);
    DriveAlongTheLine(car, 12.0f, 29.5f);
    EXPECT_TRUE(car.HitLastDP) << "the lap still counts";
}

TEST_F(RacerRegister, LapTimesBestLapAndTheFinish) {
    // Two laps, so that the second crossing is also the finish.
    Race_Manager& manager = Load([](json& scene) { ManagerFields(scene)["RaceLaps"] = 2; });
    // Matches the length of the four-point line; the distance after the finish is checked against
    // it.
    manager.RaceLength = 30.0f;
    Racer_Register& car = Player();
    UseFourPointLine(car);
    car.CheckTriggeredThings(TriggerOf("Track/Start"));
    EXPECT_TRUE(car.IsRacerStarted);
    EXPECT_TRUE(car.isTriggerLocked);
    // Lets the lock from the start trigger run out. Without these frames the first crossing of the
    // finish would be ignored.
    engine_->RunFrames(61);
    EXPECT_FALSE(car.isTriggerLocked) << "the lock lasts a second";
    EXPECT_EQ(car.triggerLockTime, 1.0f);

    const float crossings[] = {40.0f, 75.0f};
    for (const float clock : crossings) {
        // Puts the car back before the first point for each lap. That works because a counted
        // crossing resets the target to point 0 and lowers HitLastDP.
        DriveAlongTheLine(car, -1.0f, 29.5f);
        // Overwrites whatever the clock gained in the frames above, so that the lap times come out
        // as exact numbers.
        manager.TimeTotal = clock;
        car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    }
    const Racer_Detail& record = *car.RacerDetail;
    // The first lap is the race clock at the crossing, the second is measured from it.
    EXPECT_EQ(record.RacerLapTimes, (std::vector<float>{40.0f, 35.0f}));
    // The smaller of 40 and 35, which is also the last lap, so the best and last times agree here.
    EXPECT_EQ(record.RacerBestTime, 35.0f);
    EXPECT_EQ(record.RacerLastTime, 35.0f);
    // The clock at the latest crossing, from which a further lap would be measured.
    EXPECT_EQ(car.MyTimeFix, 75.0f);
    EXPECT_TRUE(car.IsRacerFinished);
    EXPECT_TRUE(record.RacerFinished);
    EXPECT_FALSE(record.RacerDestroyed);
    EXPECT_EQ(record.RacerTotalTime, 75.0f);
    // The car's own counter does go past the two laps of the race.
    EXPECT_EQ(car.GamerCurrentLap, 3);
    // The player's lap data on the race manager; the lap of the finish is not counted up.
    EXPECT_EQ(manager.CurrentTimeFixForPlayer, 75.0f);
    EXPECT_EQ(manager.TimePlayerLast, 35.0f);
    EXPECT_EQ(manager.TimePlayerBest, 35.0f);
    EXPECT_EQ(manager.RaceActiveLap, 2);

    // Finished: nothing left on the lap, and one lap fewer to start than the race has.
    engine_->RunFrame();
    // Lap counter 3 in a race of 2 laps, with 30 m per lap and nothing remaining: (2 - 3) × 30.
    EXPECT_EQ(record.RacerDistance, -30.0f);
    // Later triggers change nothing.
    car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    car.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    EXPECT_EQ(record.RacerLapTimes.size(), 2u);
    // The sample list does not exist until a first sample is taken, so the null pointer proves the
    // checkpoint was ignored.
    EXPECT_FALSE(record.RacerSectorSpeedAndTime);
}

TEST_F(RacerRegister, TriggersBeforeTheStartAndDuringTheLockAreIgnored) {
    Load();
    Racer_Register& car = Player();
    UseFourPointLine(car);
    // Raised by hand so that the missing start is the sole reason the lap is refused. It stays up
    // through the locked crossing as well, which is why the last crossing counts.
    car.HitLastDP = true;
    car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    car.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    EXPECT_EQ(car.GamerCurrentLap, 1) << "not started";
    EXPECT_FALSE(car.RacerDetail->RacerSectorSpeedAndTime);

    car.CheckTriggeredThings(TriggerOf("Track/Start"));
    car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    car.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    EXPECT_EQ(car.GamerCurrentLap, 1) << "locked";
    EXPECT_FALSE(car.RacerDetail->RacerSectorSpeedAndTime);
    engine_->RunFrames(61);
    car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    EXPECT_EQ(car.GamerCurrentLap, 2);
}

TEST_F(RacerRegister, CheckpointSamplesAndThePlayersSequence) {
    Race_Manager& manager = Load();
    EXPECT_EQ(manager.TimeTotalCheckPoint, 30.0f);
    Racer_Register& player = Player();
    Racer_Register& computer = Computer();
    // Setting the flag directly avoids the start trigger and with it the lock that would swallow
    // the next triggers.
    for (Racer_Register* car : {&player, &computer}) car->IsRacerStarted = true;

    // The start and finish triggers take no speed sample.
    player.CheckTriggeredThings(TriggerOf("Track/Finish"));
    EXPECT_FALSE(player.RacerDetail->RacerSectorSpeedAndTime);

    // Checkpoint "2" is not the one expected: a sample, but no bonus and no advance.
    player.CheckTriggeredThings(TriggerOf("Track/CheckPoints/2"));
    ASSERT_TRUE(player.RacerDetail->RacerSectorSpeedAndTime);
    ASSERT_EQ(player.RacerDetail->RacerSectorSpeedAndTime->size(), 1u);
    // Index 0 still expects checkpoint "1".
    EXPECT_EQ(player.CurrentCheckpointIndexInContainer, 0);
    EXPECT_EQ(manager.TimeTotalCheckPoint, 30.0f);

    // A reference to the live HUD, so the count read after the loop includes its passes.
    const test::TestRaceHud& hud = *FindObject("_RaceManager")->GetComponent<test::TestRaceHud>();
    for (const char* checkpoint : {"Track/CheckPoints/1", "Track/CheckPoints/2", "Track/CheckPoints/1"}) {
        player.CheckTriggeredThings(TriggerOf(checkpoint));
    }
    EXPECT_EQ(player.CurrentCheckpointIndexInContainer, 1) << "1, 2, then 1 again after the wrap";
    // The three passes in turn add 15 seconds together; the earlier pass out of turn added
    // nothing.
    EXPECT_EQ(manager.TimeTotalCheckPoint, 45.0f);
    // The player went through four checkpoints in this test, but the HUD hears just of the three
    // taken in turn.
    EXPECT_EQ(hud.checkpointsPassed, 3);
    // Checkpoint "1" a second time in the same lap gives no second sample.
    const auto& samples = *player.RacerDetail->RacerSectorSpeedAndTime;
    // Checkpoint "2" was sampled on its pass out of turn and "1" on its first pass, so the later
    // passes through both add nothing.
    ASSERT_EQ(samples.size(), 2u);
    for (const auto& sample : samples) {
        EXPECT_EQ(sample.Lap, 1);
        EXPECT_EQ(sample.SectorTime, 0.0f);
        EXPECT_EQ(sample.SectorSpeed, 0.0f) << "a car without a rigid body stands still";
    }

    // A computer driver's car samples but runs no sequence.
    computer.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    EXPECT_EQ(computer.RacerDetail->RacerSectorSpeedAndTime->size(), 1u);
    EXPECT_EQ(computer.CurrentCheckpointIndexInContainer, 0);
    EXPECT_EQ(manager.TimeTotalCheckPoint, 45.0f);
}

TEST_F(RacerRegister, BackAndForthThroughACheckpointGivesOneSamplePerLap) {
    Load();
    Racer_Register& computer = Computer();
    computer.IsRacerStarted = true;
    // Through the trap, back through it and forward again, or through two of its colliders.
    for (int pass = 0; pass < 4; ++pass) computer.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    computer.CheckTriggeredThings(TriggerOf("Track/CheckPoints/2"));
    computer.CheckTriggeredThings(TriggerOf("Track/CheckPoints/2"));
    // Refers to the record's own list, so the sample of the next lap shows up here without
    // fetching it again.
    const auto& samples = *computer.RacerDetail->RacerSectorSpeedAndTime;
    // Six passes in all, four through "1" and two through "2".
    ASSERT_EQ(samples.size(), 2u);
    // The next lap samples each checkpoint again.
    computer.GamerCurrentLap = 2;
    computer.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    computer.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples.back().Lap, 2);
}

TEST_F(RacerRegister, TimeAttackWithoutAPlayerRunsOnTheLeadersPace) {
    Race_Manager& manager = Load([](json& scene) {
        // A null prefab leaves the race without a human car, so the three cars are all computer
        // driven.
        ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
        ManagerFields(scene)["RacePlayers"] = 3;
        ManagerFields(scene)["RaceType"] = "TimeAttack";
    });
    // Read after loading, so the checks hold for whatever time the fixture starts with.
    const float start = manager.TimeTotalCheckPoint;
    std::vector<Racer_Register*> cars = FindObjectsOfType<Racer_Register>();
    ASSERT_EQ(cars.size(), 3u);
    for (Racer_Register* car : cars) car->IsRacerStarted = true;
    // The two are simply the first cars found. Who leads is decided by the order of the triggers
    // below, not by position on the track.
    Racer_Register& leader = *cars[0];
    Racer_Register& second = *cars[1];
    const float bonus =
        leader.CheckpointArray[0]->GetObject().GetComponent<CheckPointItem>()->CheckpointBonus;

    // The first car through checkpoint "1" earns its bonus; the next one through it does not.
    leader.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    EXPECT_EQ(manager.TimeTotalCheckPoint, start + bonus);
    second.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    EXPECT_EQ(manager.TimeTotalCheckPoint, start + bonus);
    // A pass in turn moves the car's own index even when another car has already earned the bonus.
    EXPECT_EQ(second.CurrentCheckpointIndexInContainer, 1) << "it follows its own sequence";
    // A checkpoint out of turn earns nothing; the one in turn for the car ahead does.
    second.CheckTriggeredThings(TriggerOf("Track/CheckPoints/1"));
    EXPECT_EQ(manager.TimeTotalCheckPoint, start + bonus);
    second.CheckTriggeredThings(TriggerOf("Track/CheckPoints/2"));
    // Checks for a gain without its size, because the bonus read above belongs to checkpoint "1".
    EXPECT_GT(manager.TimeTotalCheckPoint, start + bonus) << "now second is the first through \"2\"";
    // The leader's place in its sequence is untouched by the other car's progress.
    EXPECT_EQ(leader.CurrentCheckpointIndexInContainer, 1);
}

TEST_F(RacerRegister, WrongWayBands) {
    Load([](json& scene) {
        // This template has the rigid body that gives the car a speed.
        ManagerFields(scene)["AIRacerPrefab"] = {"templates/rolling_car"};
        ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
        ManagerFields(scene)["RacePlayers"] = 1;
    });
    Racer_Register& car = Computer();
    Rigidbody& body = *car.GetComponent<Rigidbody>();
    Object& point = CreateObject("0");
    point.GetNode().SetPosition({0, 0, 50});
    // With a single point as the whole track, turning that point sets the track's direction for
    // the car.
    car.DistanceArray = {Ref<Node>(&point.GetNode())};
    car.DistanceArrayLenght = 1;

    struct Case {
        float trackYaw;
        float kmh;
        bool on;     // wrong way afterwards, from either state
        bool holds;  // the state is kept instead
        // Rows that leave this out test a car with yaw 0.
        float carYaw = 0.0f;
    };
    // At 30 km/h the rows give off at 20, 25 and 60 degrees apart, unchanged at 100, and on at 125
    // and 180. At 5 km/h even 180 degrees keeps the state. Yaw 300 counts as 60 apart, and 355
    // against 20 as 25, not 335. The rows show the bands without fixing their exact limits.
    const Case cases[] = {
        {180, 30, true, false},
        {180, 5, false, true},
        {100, 30, false, true},
        {20, 30, false, false},
        {300, 30, false, false},
        // The yaws are compared round the short way: 35° and 270° are 125° apart, either way round.
        {35, 30, true, false, 270},
        {270, 30, true, false, 35},
        {355, 30, false, false, 20},
    };
    for (const Case& c : cases) {
        // Running from both states is what tells a kept state from one that is newly written.
        for (const bool before : {false, true}) {
            car.GetNode().SetPositionAndRotation(Vector3::zero, Quaternion::Euler(0, c.carYaw, 0));
            point.GetNode().SetRotation(Quaternion::Euler(0, c.trackYaw, 0));
            // Converts km/h to m/s, 30 km/h being about 8.33. The velocity points along world +Z
            // whatever the car's yaw.
            body.SetVelocity(Vector3::forward * (c.kmh / 3.6f));
            car.IsWrongWay = before;
            // The car and its record start out in agreement, so both checks below show what this
            // one update wrote.
            car.RacerDetail->RacerWrongWay = before;
            // Called directly, so no physics step changes the velocity or position set above.
            car.OnFrame();
            const bool expected = c.holds ? before : c.on;
            EXPECT_EQ(car.IsWrongWay, expected)
                << "track yaw " << c.trackYaw << ", " << c.kmh << " km/h, from " << before;
            EXPECT_EQ(car.RacerDetail->RacerWrongWay, expected) << "track yaw " << c.trackYaw;
        }
    }
}

TEST_F(RacerRegister, KnockedOutCarMovesToIgnoreAndLosesItsDriver) {
    Race_Manager& manager = Load();
    Racer_Register& car = Computer();
    Vtr_Racer_Pro_AI& pro = car.GetObject().AddComponent<Vtr_Racer_Pro_AI>();
    Vtr_Racer_Basic_AI& basic = car.GetObject().AddComponent<Vtr_Racer_Basic_AI>();
    engine_->RunFrame();
    // Shows the driver was running beforehand, so that its being disabled later is the knockout's
    // doing.
    ASSERT_TRUE(pro.Enabled());

    // The knockout is announced through the shared record, and the car acts on it in its next
    // frame.
    car.RacerDetail->RacerDestroyed = true;
    engine_->RunFrame();
    EXPECT_TRUE(car.IsRacerDestroyed);
    EXPECT_FALSE(pro.Enabled());
    EXPECT_FALSE(basic.Enabled());
    std::vector<Node*> below;
    car.GetNode().Descendants(below, true);
    // The layer loop would pass without checking anything if the car had no nodes below it.
    ASSERT_GE(below.size(), 4u);
    for (const Node* node : below) {
        EXPECT_EQ(node->GetObject().Layer(), test::kIgnoreLayer) << node->GetObject().Name();
    }
    EXPECT_EQ(car.GetObject().Layer(), 0) << "the root keeps its layer";
    EXPECT_TRUE(car.RacerDetail->RacerDestroyed);

    // Not moved when the race says so.
    Racer_Register& other = Player();
    // Changed during the race, after the first car was moved, so the setting has to be read when a
    // car is knocked out.
    manager.MoveKickedRacerToIgnoreLayer = false;
    other.RacerDetail->RacerDestroyed = true;
    engine_->RunFrame();
    EXPECT_EQ(other.GetNode().Find("_CameraTarget")->GetObject().Layer(), 0);
}

TEST_F(RacerRegister, WithoutTheIgnoreLayerTheKnockedOutCarKeepsItsLayers) {
    // Must come before Load, which keeps an engine that already exists and would otherwise create
    // one from the default project.
    CreateEngine("project_without_race_layers.json");
    Load();
    Racer_Register& car = Computer();
    car.RacerDetail->RacerDestroyed = true;
    // Several frames with one expected warning: it is logged at the knockout, not per frame.
    engine_->RunFrames(3);
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "Layer IGNORE is not defined"), 1);
    EXPECT_EQ(car.GetNode().Find("_RacerTag")->GetObject().Layer(), 0);
}

TEST_F(RacerRegister, LapKnockoutTakesTheMarkedCarOutAtTheLine) {
    Race_Manager& manager = Load([](json& scene) {
        ManagerFields(scene)["RaceType"] = "LapKnockout";
        // Three laps, so the first crossing cannot end the race for this car and the knockout is
        // the cause of its finish.
        ManagerFields(scene)["RaceLaps"] = 3;
    });
    Racer_Register& car = Computer();
    car.IsRacerStarted = true;
    car.HitLastDP = true;
    // Marks the car by its ID. No frame runs before the crossing, so nothing else can choose a
    // different last car.
    manager.LastRacerID = car.RacerID;
    manager.TimeTotal = 52.0f;
    car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    EXPECT_EQ(log_.Count(LogLevel::Info, car.RacerName + " destroyed"), 1);
    EXPECT_TRUE(car.IsRacerFinished);
    EXPECT_TRUE(car.IsRacerDestroyed);
    EXPECT_TRUE(car.RacerDetail->RacerFinished);
    EXPECT_TRUE(car.RacerDetail->RacerDestroyed);
    EXPECT_EQ(car.RacerDetail->RacerTotalTime, 52.0f);
}

TEST_F(RacerRegister, FinishedPlayerIsHandedToTheComputerDriver) {
    Race_Manager& manager =
        Load([](json& scene) { ManagerFields(scene)["PlayerContinuesAfterFinish"] = true; });
    Racer_Register& car = Player();
    Object& object = car.GetObject();
    auto& driver = object.AddComponent<Vtr_Racer_Basic_AI>();
    auto& controller = object.AddComponent<VtrCar_AIController>();
    auto& human = object.AddComponent<VtrCar_HumanController>();
    // Both computer parts are switched off, which leaves the car as a human drives it: the human
    // controller alone is enabled.
    driver.SetEnabled(false);
    controller.SetEnabled(false);

    car.IsRacerStarted = true;
    car.HitLastDP = true;
    car.CheckTriggeredThings(TriggerOf("Track/Finish"));
    ASSERT_TRUE(car.IsRacerFinished) << "one lap";
    EXPECT_TRUE(driver.Enabled());
    EXPECT_TRUE(controller.Enabled());
    EXPECT_FALSE(human.Enabled());
    EXPECT_EQ(manager.RaceActiveLap, 1);

    // Without a basic driver there is nobody to hand the car to.
    human.SetEnabled(true);
    controller.SetEnabled(false);
    // The controllers were put back to their human state first, so a hand-over that still happened
    // would be visible. The frame that follows lets the removal complete before the switch is
    // tried.
    Destroy(driver);
    engine_->RunFrame();
    car.SwitchToAIMode();
    EXPECT_TRUE(human.Enabled());
    EXPECT_FALSE(controller.Enabled());
}

TEST_F(RacerRegister, TimeAttackEndFinishesThePlayersCar) {
    Race_Manager& manager = Load([](json& scene) { ManagerFields(scene)["RaceType"] = "TimeAttack"; });
    // Ends the race by hand; the next frame is where the player's car takes note of it.
    manager.IsRaceFinished = true;
    engine_->RunFrame();
    EXPECT_TRUE(Player().IsRacerFinished);
    EXPECT_FALSE(Computer().IsRacerFinished);
}

TEST_F(RacerRegister, PlayerWrongWayReachesTheHud) {
    Load([](json& scene) {
        ManagerFields(scene)["HumanRacerPrefab"] = "templates/rolling_car";
        ManagerFields(scene)["RacePlayers"] = 1;
        // The second component of "_RaceManager" has its own list of human prefabs. All three
        // entries name the same template, so any choice from the list gives the rolling car. The
        // index depends on the component order in the fixture.
        ObjectAt(scene, "_RaceManager")["components"][1]["fields"]["HumanRacerPrefab"] = {
            "templates/rolling_car", "templates/rolling_car", "templates/rolling_car"};
    });
    // The rolling car is not tagged "Player"; the test makes it the player's.
    Racer_Register& car = *FindObjectOfType<Racer_Register>();
    car.IsPlayer = true;
    car.GetNode().SetRotation(Quaternion::Euler(0, 270, 0));  // against the track's +X
    // 10 m/s is 36 km/h, fast enough to count, and with the yaw of 270 the car faces 180 degrees
    // away from the track.
    car.GetComponent<Rigidbody>()->SetVelocity({-10, 0, 0});
    const test::TestRaceHud& hud = *FindObject("_RaceManager")->GetComponent<test::TestRaceHud>();
    engine_->RunFrame();
    EXPECT_TRUE(car.IsWrongWay);
    EXPECT_FALSE(hud.showWrongWay) << "the HUD hears of it on the next frame";
    engine_->RunFrame();
    EXPECT_TRUE(hud.showWrongWay);
}

TEST(RacerRegisterAlone, CarWithoutRaceManagerDoesNothing) {
    // Declared before the engine, the settings store and the log capture are destroyed after it
    // and so cover its shutdown too.
    test::TempSettings settings;
    Log::Capture log;
    EngineConfig config;
    config.headless = true;
    config.resourcesDir = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/fixtures/race";
    config.projectSettingsFile = config.resourcesDir / "project.json";
    Engine engine(config);
    // Added before the scene is loaded, because the scene contains a collider.
    engine.AddModule(std::make_unique<PhysicsModule>());
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "Start", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
      {"name": "Car", "components": [{"type": "Racer_Register"}], "children": [{"name": "_DistancePoint"}]}
    ]})",
                                         "alone.json"));
    // Gives the car its start step and several frame steps with no race manager to find.
    engine.RunFrames(5);
    Racer_Register& car = *FindObjectOfType<Racer_Register>();
    EXPECT_FALSE(car.RaceManager);
    EXPECT_FALSE(car.RacerDetail);
    // Even the trigger named "Start" must leave the car unstarted, since there is no race and no
    // record to write to.
    car.CheckTriggeredThings(*FindObject("Start")->GetComponent<Collider>());
    car.OnFrame();
    EXPECT_FALSE(car.IsRacerStarted);
    EXPECT_EQ(car.CalculateRemainingDistance(), 0.0f);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

}  // namespace
}  // namespace vtr
