// Computer cars racing the fixture oval: laps on the road, braking for speed zones, a faster car
// behind a slower one, backing away from a wall, recovery of a car stranded off the track, the
// skill levels, and the error guard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "control/vtr_car_c2_ai.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/drivers/driver_scene_support.h"
#include "vehicle/car_engine.h"

namespace vtr::test {

// Counts the collisions of its car with other computer cars.
class RivalContactCounter : public Component {
public:
    int contacts = 0;
    void OnCollisionEnter(const Collision& collision) override {
        if (collision.object != nullptr &&
            collision.object->GetComponentInParent<Vtr_Racer_Pro_AI>() != nullptr) {
            ++contacts;
        }
    }
};
VTR_COMPONENT(RivalContactCounter);

namespace {

using nlohmann::json;

json& RaceFields(json& scene) {
    return ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager");
}

// Puts the car at POSITION on the ground, facing YAW degrees, at rest.
void Place(const AiCar& car, const Vector3& position, float yawDegrees, float rollDegrees = 0.0f) {
    car.root->GetNode().SetPositionAndRotation(position, Quaternion::Euler(0.0f, yawDegrees, rollDegrees));
    car.body->SetVelocity(Vector3::zero);
    car.body->SetAngularVelocity(Vector3::zero);
}

// Errors logged, and the text of the first.
struct ErrorLines {
    int count = 0;
    std::string first;
};
ErrorLines Errors(const Log::Capture& log) {
    ErrorLines errors;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.level != LogLevel::Error) continue;
        if (errors.count++ == 0) errors.first = entry.text;
    }
    return errors;
}

// A wall on the obstacle layer.
json Wall(const json& position, const json& size) {
    return {{"name", "Wall"},
            {"layer", "OBSTACLE"},
            {"position", position},
            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", size}}}}}}};
}

float Sum(const std::vector<float>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

class SceneProDriver : public DriverScene {
protected:
    // One car on the grid; the race starts at once.
    AiCar LoadOneCar(const std::function<void(json&)>& editScene = {}) {
        LoadOval([&](json& scene) {
            RaceFields(scene)["RacePlayers"] = 1;
            if (editScene) editScene(scene);
        });
        const std::vector<AiCar> cars = Cars();
        EXPECT_EQ(cars.size(), 1u);
        return cars.front();
    }
    // Writes the fixture car with the driver fields FIELDS as the template NAME ("templates/..."); an
    // engine keeps every template it loaded, so each variant needs its own name.
    void WriteCarVariant(const std::string& name, const json& fields) const {
        json car = ReadFixture("scenes/templates/ai_car.json");
        ComponentFields(car, "Vtr_Racer_Pro_AI").update(fields);
        WriteResource("scenes/" + name + ".json", car);
    }
    // Total time of three laps of one car of LEVEL alone on the oval.
    float ThreeLapTime(const char* level) {
        const std::string name = std::string("templates/ai_car_") + level;
        WriteCarVariant(name, {{"AILevelBehavior", level}});
        const AiCar car = LoadOneCar([&](json& scene) { RaceFields(scene)["AIRacerPrefab"] = {name}; });
        EXPECT_TRUE(RunUntil([&] { return car.registration->IsRacerFinished; }, 200.0f)) << level;
        EXPECT_EQ(car.registration->RacerDetail->RacerLapTimes.size(), 3u) << level;
        return Sum(car.registration->RacerDetail->RacerLapTimes);
    }
};

TEST_F(SceneProDriver, OneCarDrivesThreeLapsOnTheRoad) {
    Log::Capture log;
    const AiCar car = LoadOneCar();
    float farthest = 0.0f;
    bool braked = false;
    const bool finished = RunUntil([&] { return car.registration->IsRacerFinished; }, 200.0f,
                                   [&] {
                                       farthest = std::max(farthest, DistanceFromLine(car.Position()));
                                       braked = braked || car.driver->IsBraking;
                                   });
    ASSERT_TRUE(finished);
    const std::vector<float>& laps = car.registration->RacerDetail->RacerLapTimes;
    ASSERT_EQ(laps.size(), 3u);
    // A lap of about 810 m at 70 to 140 km/h.
    for (float lap : laps) {
        EXPECT_GT(lap, 25.0f);
        EXPECT_LT(lap, 45.0f);
    }
    EXPECT_LT(farthest, kRoadHalfWidth);
    EXPECT_TRUE(braked) << "the bends are speed zones";
    EXPECT_EQ(Errors(log).count, 0) << Errors(log).first;
    // Parked after the finish, at the side of the road.
    Seconds(15.0f);
    EXPECT_LT(car.SpeedKmh(), 1.0f);
    EXPECT_EQ(car.engine->CurrentGear, 1);
    const float parkedOff = DistanceFromLine(car.Position());
    EXPECT_GT(parkedOff, 2.5f) << "off the racing line";
    EXPECT_LT(parkedOff, kRoadHalfWidth);
}

TEST_F(SceneProDriver, BrakesForAWaypointWhoseHardBrakeSpeedIsBelowItsApproachSpeed) {
    // The waypoints at x = 190 and 220 on the first straight; the car reaches them at well over
    // 100 km/h without a zone.
    const auto speedAtTheWaypoint = [this](bool zone) {
        const AiCar car = LoadOneCar([zone](json& scene) {
            for (json& waypoint : SceneObject(scene, "Track/Waypoints")["children"]) {
                json& item = ComponentFields(waypoint, "WayPointItem");
                item.erase("SoftBrakeSpeed");
                item.erase("HardBrakeSpeed");
                if (zone && (waypoint["name"] == "5" || waypoint["name"] == "6")) {
                    item["SoftBrakeSpeed"] = 40;
                    item["HardBrakeSpeed"] = 50;
                }
            }
        });
        EXPECT_TRUE(RunUntil([&] { return car.Position().x > 220.0f; }, 30.0f));
        return car.SpeedKmh();
    };
    const float free = speedAtTheWaypoint(false);
    const float zoned = speedAtTheWaypoint(true);
    EXPECT_GT(free, 110.0f);
    EXPECT_LT(zoned, 70.0f);
}

TEST_F(SceneProDriver, FasterCarBehindASlowerOneBrakesOrPassesInsteadOfRammingIt) {
    // A slow car (limited to 40 km/h) in front, a fast one 30 m behind in the same lane. The fast
    // car's forward sensor reaches 40 m; without a configuration file it keeps that length.
    json slow = ReadFixture("scenes/templates/ai_car.json");
    json& engine = ComponentFields(slow, "VtrCar_Setup")["EngineData"];
    engine["LimitEngineSpeed"] = true;
    engine["LimitSpeedTo"] = 40;
    WriteResource("scenes/templates/ai_car_slow.json", slow);
    struct Case {
        const char* behaviour;
        bool passes;  // a confident driver escapes past it, an unconfident one brakes behind it
    };
    for (const Case& c : {Case{"Normal", true}, Case{"UnConfident", false}}) {
        SCOPED_TRACE(c.behaviour);
        const std::string fast = std::string("templates/ai_car_") + c.behaviour;
        WriteCarVariant(fast, {{"AILevelBehavior", "Custom"},
                               {"AiConfigFile", ""},
                               {"AIStateBehavior", c.behaviour},
                               {"ForwardSensorDistance", 40}});
        LoadOval([&](json& scene) {
            RaceFields(scene)["RacePlayers"] = 2;
            RaceFields(scene)["AiSpawnOrder"] = "Order";
            RaceFields(scene)["AIRacerPrefab"] = {"templates/ai_car_slow", fast};
            json& spawns = SceneObject(scene, "Track/SpawnPoints")["children"];
            spawns[0]["position"] = {50, 0, 0};
            spawns[1]["position"] = {20, 0, 0};
        });
        const std::vector<AiCar> cars = Cars();
        ASSERT_EQ(cars.size(), 2u);
        const AiCar& slowCar = cars[0].Position().x > cars[1].Position().x ? cars[0] : cars[1];
        const AiCar& fastCar = &slowCar == &cars[0] ? cars[1] : cars[0];
        const auto& contacts = slowCar.root->AddComponent<RivalContactCounter>();
        bool braked = false;
        bool escaped = false;
        RunUntil([&] { return slowCar.Position().x > 140.0f; }, 30.0f,
                 [&] {
                     braked = braked || fastCar.driver->AISoftBraking;
                     escaped = escaped || fastCar.driver->AIWillEscape;
                 });
        EXPECT_EQ(contacts.contacts, 0);
        EXPECT_EQ(fastCar.Position().x > slowCar.Position().x, c.passes);
        EXPECT_EQ(escaped, c.passes);
        EXPECT_EQ(braked, !c.passes);
    }
}

TEST_F(SceneProDriver, CarFacingAWallBacksUpAndDrivesOn) {
    // The car stands on the first straight facing back the way it came, a wall 3 m ahead; its next
    // waypoint is behind it.
    const AiCar car = LoadOneCar([](json& scene) {
        scene["objects"].push_back(Wall({57, 1, 0}, {1, 2, 12}));
    });
    Place(car, {62.0f, 0.0f, 0.0f}, -90.0f);
    bool backedUp = false;
    bool teleported = false;
    Vector3 last = car.Position();
    const bool drovenOn =
        RunUntil([&] { return car.driver->currentWaypoint >= 4 && !car.driver->AIReversing; }, 40.0f,
                 [&] {
                     backedUp = backedUp || (car.driver->AIReversing && car.engine->CurrentGear == 0);
                     teleported = teleported || Vector3::Distance(last, car.Position()) > 3.0f;
                     last = car.Position();
                 });
    EXPECT_TRUE(backedUp);
    EXPECT_TRUE(drovenOn);
    EXPECT_FALSE(teleported) << "it got away by itself";
    EXPECT_GT(Vector3::Dot(car.root->GetNode().Forward(), Vector3::right), 0.7f) << "facing along the track";
    EXPECT_GT(car.SpeedKmh(), 30.0f);
}

TEST_F(SceneProDriver, CarStrandedOffTheTrackIsPutBack) {
    // A long wall 55 m off the first straight, between the track and a field.
    const AiCar car = LoadOneCar([](json& scene) {
        scene["objects"].push_back(Wall({130, 1, -54}, {40, 2, 1}));
    });
    ASSERT_TRUE(RunUntil([&] { return car.driver->currentWaypoint == 3; }, 20.0f));
    ASSERT_TRUE(car.registration->IsRacerStarted);
    // Put down in the field behind the wall, 60 m from the line, facing the track.
    Place(car, {130.0f, 0.0f, -60.0f}, 0.0f);
    const int layerAI = ProjectSettings::Current().NameToIndex("AI");
    const int layerIgnore = ProjectSettings::Current().NameToIndex("IGNORE");
    Object& body = car.root->GetNode().Find("Body")->GetObject();
    float stranded = 0.0f;
    ASSERT_TRUE(
        RunUntil([&] { return DistanceFromLine(car.Position()) < 2.0f; }, 15.0f, [&] { stranded += kStep; }));
    // Stopped at the wall for two seconds, then back on the waypoint last passed.
    EXPECT_GT(stranded, 2.0f);
    EXPECT_NEAR(car.Position().x, 130.1f, 0.01f) << "waypoint \"3\", the one before the current";
    EXPECT_GT(car.root->GetNode().Up().y, 0.99f);
    EXPECT_GT(Vector3::Dot(car.root->GetNode().Forward(), Vector3::right), 0.99f)
        << "looking along the waypoint";
    EXPECT_EQ(car.engine->CurrentGear, 2);
    // It passes through other cars for 7 s, then its parts are back on its own layer.
    EXPECT_EQ(body.Layer(), layerIgnore);
    EXPECT_EQ(car.root->Layer(), layerAI);
    EXPECT_TRUE(RunUntil([&] { return body.Layer() == layerAI; }, 7.5f));
    EXPECT_GT(car.SpeedKmh(), 40.0f) << "driving on";
    EXPECT_GE(car.driver->currentWaypoint, 4);
}

TEST_F(SceneProDriver, CarGrindingAlongAWallIsPutBackToo) {
    // Pinned against a wall, a car rocks or creeps with a rounded speed of 1 km/h or more; what
    // counts is that it gets nowhere: under 2 m in StuckResetWait seconds.
    const AiCar car = LoadOneCar();
    ASSERT_TRUE(RunUntil([&] { return car.driver->currentWaypoint == 3; }, 20.0f));
    car.driver->SetEnabled(false);
    struct Case {
        float metresPerSecond;
        bool recovered;
    };
    for (const Case c : {Case{3.0f, false}, Case{0.5f, true}}) {
        Vector3 position{100.0f, 0.5f, -20.0f};
        car.driver->layerChangeStarted = false;
        car.driver->StuckResetTimer = 0.0f;
        bool recovered = false;
        for (int i = 0; i < 4 * 50 && !recovered; ++i) {
            position.x += c.metresPerSecond * kStep;
            car.root->GetNode().SetPosition(position);
            car.driver->CarSpeedKm = 2.0f;
            car.driver->CheckIsCarStuck();
            recovered = car.driver->layerChangeStarted;
        }
        EXPECT_EQ(recovered, c.recovered) << c.metresPerSecond << " m/s";
    }
}

TEST_F(SceneProDriver, NoRecoveryBeforeTheStart) {
    const AiCar car = LoadOneCar([](json& scene) { RaceFields(scene)["TimerCountdownFrom"] = 100; });
    const Vector3 grid = car.Position();
    Seconds(5.0f);
    EXPECT_LT(Vector3::Distance(car.Position(), grid), 0.5f);
    EXPECT_EQ(car.driver->StuckResetTimer, 0.0f);
}

TEST_F(SceneProDriver, LapTimesFollowTheSkillLevel) {
    const float novice = ThreeLapTime("Novice");
    const float intermediate = ThreeLapTime("Intermediate");
    const float pro = ThreeLapTime("Pro");
    EXPECT_GT(novice, intermediate);
    EXPECT_GT(intermediate, pro);
}

TEST_F(SceneProDriver, SixCarsRaceThreeLaps) {
    for (const char* level : {"Novice", "Intermediate", "Pro"}) {
        WriteCarVariant(std::string("templates/ai_car_") + level, {{"AILevelBehavior", level}});
    }
    Log::Capture log;
    LoadOval([](json& scene) {
        RaceFields(scene)["AIRacerPrefab"] = {"templates/ai_car_Pro", "templates/ai_car_Intermediate",
                                              "templates/ai_car_Novice"};
    });
    const std::vector<AiCar> cars = Cars();
    ASSERT_EQ(cars.size(), 6u);
    std::vector<float> stillFor(cars.size(), 0.0f);
    float longestStill = 0.0f;
    const bool finished = RunUntil(
        [&] {
            return std::all_of(cars.begin(), cars.end(),
                               [](const AiCar& car) { return car.registration->IsRacerFinished; });
        },
        200.0f,
        [&] {
            for (size_t i = 0; i < cars.size(); ++i) {
                const bool racing =
                    cars[i].registration->IsRacerStarted && !cars[i].registration->IsRacerFinished;
                stillFor[i] = racing && cars[i].SpeedKmh() < 1.0f ? stillFor[i] + kStep : 0.0f;
                longestStill = std::max(longestStill, stillFor[i]);
            }
        });
    EXPECT_TRUE(finished);
    EXPECT_LT(longestStill, 4.0f) << "nobody stays stuck";
    for (const AiCar& car : cars) {
        const std::vector<float>& laps = car.registration->RacerDetail->RacerLapTimes;
        ASSERT_EQ(laps.size(), 3u);
        for (float lap : laps) {
            EXPECT_GT(lap, 25.0f);
            EXPECT_LT(lap, 60.0f);
        }
    }
    EXPECT_EQ(Errors(log).count, 0) << Errors(log).first;
}

TEST_F(SceneProDriver, AFailureInTheStepIsLoggedWithItsTraceAndSkipsTheStep) {
    const AiCar car = LoadOneCar();
    ASSERT_TRUE(RunUntil([&] { return car.driver->currentWaypoint == 2; }, 20.0f));
    Log::Capture log;
    Destroy(*FindObject("Track/Waypoints/3"));
    Steps(1);
    const float throttle = car.driver->VtrThrottle;
    const int waypoint = car.driver->currentWaypoint;
    Steps(10);
    const ErrorLines errors = Errors(log);
    ASSERT_GE(errors.count, 10);
    const std::string message = "waypoint 2 was destroyed";
    ASSERT_TRUE(errors.first.starts_with(message + " ")) << errors.first;
    EXPECT_GT(errors.first.size(), message.size() + 10) << "a stack trace follows";
    // The rest of each step is skipped: no new decisions.
    EXPECT_EQ(car.driver->VtrThrottle, throttle);
    EXPECT_EQ(car.driver->currentWaypoint, waypoint);
}

TEST_F(SceneProDriver, WaypointWithoutItemDrivesWithTheDefaultsAndOneWarning) {
    Log::Capture log;
    const AiCar car = LoadOneCar([](json& scene) {
        json& waypoint = SceneObject(scene, "Track/Waypoints/3");
        waypoint.erase("components");
    });
    ASSERT_TRUE(RunUntil([&] { return car.driver->currentWaypoint == 5; }, 20.0f));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Waypoint \"3\" has no WayPointItem!"), 1);
    EXPECT_EQ(Errors(log).count, 0) << Errors(log).first;
}

TEST_F(SceneProDriver, DriversTakeTheWaypointsInSceneOrder) {
    // "3" listed before "2": the race's container order sorts by number, the drivers keep the
    // order of the scene.
    const AiCar car = LoadOneCar([](json& scene) {
        json& waypoints = SceneObject(scene, "Track/Waypoints")["children"];
        std::swap(waypoints[1], waypoints[2]);
    });
    ASSERT_GE(car.driver->waypoints.size(), 3u);
    EXPECT_EQ(car.driver->waypoints[0]->GetObject().Name(), "1");
    EXPECT_EQ(car.driver->waypoints[1]->GetObject().Name(), "3");
    EXPECT_EQ(car.driver->waypoints[2]->GetObject().Name(), "2");
    EXPECT_EQ(line[1].x, 100.0f) << "container order: \"2\" second";
}

}  // namespace
}  // namespace vtr::test
