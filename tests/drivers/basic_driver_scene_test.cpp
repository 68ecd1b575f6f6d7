// The basic computer driver on the fixture oval: laps on the road with its jittered aim point,
// its throttle bonus, the speed zones replacing the throttle, and a scene without a race manager;
// and the aim-point terms near the aim point itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "control/vtr_car_ai_controller.h"
#include "drivers/vtr_racer_basic_ai.h"
#include "drivers/waypoint_driving.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/drivers/driver_scene_support.h"

namespace vtr::test {
namespace {

using nlohmann::json;

// The scene tests write a car template carrying the basic driver, load the oval with edited scene
// JSON and step the simulation, sampling position, throttle and braking from outside.
// WriteBasicCar has to run before LoadOneBasicCar with the same name, because the race manager's
// fields refer to the template by that name. This helper returns a reference into the scene's
// JSON, so assignments through it take effect when the edited scene is loaded. The last test calls
// the aim calculation directly, without a scene.
json& RaceFields(json& scene) {
    return ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager");
}

class SceneBasicDriver : public DriverScene {
protected:
    // The fixture car with the older computer-driver controller and the basic driver (with FIELDS),
    // written as the template NAME ("templates/...").
    void WriteBasicCar(const std::string& name, const json& fields = json::object()) const {
        json car = ReadFixture("scenes/templates/ai_car.json");
        json& components = car["components"];
        // The pro controller and pro driver are taken out first, so that the basic pair added
        // below is alone in driving the car.
        components.erase(
            std::remove_if(
                components.begin(), components.end(),
                [](const json& c) { return c["type"] == "VtrCar_C2_AI" || c["type"] == "Vtr_Racer_Pro_AI"; }),
            components.end());
        // The layers are only defaults: update overwrites equal keys, so a test can replace them
        // through FIELDS as well as add others.
        json driverFields = {{"AIRacerDedectionLayer", {"AI"}}, {"ObstacleDedectionLayer", {"OBSTACLE"}}};
        driverFields.update(fields);
        components.push_back({{"type", "VtrCar_AIController"}});
        components.push_back({{"type", "Vtr_Racer_Basic_AI"}, {"fields", driverFields}});
        WriteResource("scenes/" + name + ".json", car);
    }
    // One basic car of template NAME on the grid; the race starts at once.
    Vtr_Racer_Basic_AI& LoadOneBasicCar(const std::string& name,
                                        const std::function<void(json&)>& editScene = {}) {
        // editScene runs last and can override these settings. It may even rename the race
        // manager, which would make the RaceFields lookups fail if it came earlier.
        LoadOval([&](json& scene) {
            RaceFields(scene)["RacePlayers"] = 1;
            RaceFields(scene)["AIRacerPrefab"] = {name};
            if (editScene) editScene(scene);
        });
        Vtr_Racer_Basic_AI* driver = FindObjectOfType<Vtr_Racer_Basic_AI>();
        EXPECT_NE(driver, nullptr);
        return *driver;
    }
};

TEST_F(SceneBasicDriver, DrivesThreeLapsOnTheRoadWithAJitteredAimPoint) {
    Log::Capture log;
    WriteBasicCar("templates/basic_car");
    Vtr_Racer_Basic_AI& driver = LoadOneBasicCar("templates/basic_car");
    const Racer_Register& registration = *driver.GetComponent<Racer_Register>();
    float farthest = 0.0f;
    bool braked = false;
    // Both limits start far outside the expected 0.3 to 2.0, on the wrong side, so the first
    // sample replaces them.
    float jitterLow = 100.0f;
    float jitterHigh = -100.0f;
    // Three laps at the longest accepted time of 70 make 210, which leaves some room within the
    // limit of 240.
    const bool finished = RunUntil(
        [&] { return registration.IsRacerFinished; }, 240.0f,
        [&] {
            farthest = std::max(farthest, DistanceFromLine(driver.GetNode().Position()));
            // IsBraking changes from step to step, so it is latched here; one braking step during
            // the race is enough.
            braked = braked || driver.IsBraking;
            const float jitter = driver.ProbableWaypointPositionNew.z - driver.ProbableWaypointPosition.z;
            jitterLow = std::min(jitterLow, jitter);
            jitterHigh = std::max(jitterHigh, jitter);
            EXPECT_TRUE(std::isfinite(driver.VtrSteer) && std::isfinite(driver.VtrThrottle));
        });
    ASSERT_TRUE(finished);
    const std::vector<float>& laps = registration.RacerDetail->RacerLapTimes;
    ASSERT_EQ(laps.size(), 3u);
    for (float lap : laps) {
        EXPECT_GT(lap, 20.0f);
        EXPECT_LT(lap, 70.0f);
    }
    EXPECT_LT(farthest, kRoadHalfWidth);
    EXPECT_TRUE(braked) << "the bends are speed zones";
    EXPECT_GE(jitterLow, 0.3f - 1e-3f);
    EXPECT_LE(jitterHigh, 2.0f + 1e-3f);
    // The permitted band is 1.7 wide. An offset drawn once and then kept would pass both limits
    // above but show no spread here.
    EXPECT_GT(jitterHigh - jitterLow, 1.0f) << "drawn anew every step";
    // Warnings are tolerated; only entries of level Error fail the test.
    for (const LogEntry& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
    // Parked after the finish, at the side of the road.
    Seconds(20.0f);
    // Standing still is tested as a speed under 0.3 instead of exactly zero, since a simulated
    // body may keep a slight motion.
    EXPECT_LT(driver.GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.3f);
    const float parkedOff = DistanceFromLine(driver.GetNode().Position());
    EXPECT_GT(parkedOff, 2.5f) << "off the racing line";
    EXPECT_LT(parkedOff, kRoadHalfWidth);
}

TEST_F(SceneBasicDriver, ThrottleBonusRaisesTheThrottleOnlyAboveOne) {
    struct Case {
        float bonus;
        bool randomized;
        bool aboveOne;  // the throttle ever exceeds 1 on the first straight
    };
    for (const Case& c : {Case{1.0f, true, false}, Case{1.4f, true, true}, Case{1.4f, false, true}}) {
        SCOPED_TRACE(std::to_string(c.bonus) + (c.randomized ? " drawn" : " fixed"));
        // Each case gets a template name of its own, such as templates/basic_bonus_10_drawn, so no
        // case depends on a file written for another.
        const std::string name = "templates/basic_bonus_" + std::to_string(static_cast<int>(c.bonus * 10)) +
                                 (c.randomized ? "_drawn" : "_fixed");
        WriteBasicCar(name, {{"ThrottleBonus", c.bonus}, {"RandomizeBonusUsage", c.randomized}});
        Vtr_Racer_Basic_AI& driver = LoadOneBasicCar(name);
        float highest = 0.0f;
        // The run stops once x exceeds 150, which keeps the sample to the first straight.
        RunUntil([&] { return driver.GetNode().Position().x > 150.0f; }, 30.0f,
                 [&] { highest = std::max(highest, driver.VtrThrottle); });
        // Only the peak is judged. A drawn bonus may be absent in some steps but must lift the
        // throttle above 1 at least once, and no step may exceed the bonus itself.
        EXPECT_EQ(highest > 1.0f, c.aboveOne) << highest;
        EXPECT_LE(highest, c.bonus + 1e-4f);
    }
}

TEST_F(SceneBasicDriver, ASoftBrakingZoneSetsTheThrottleToTheSoftBrakeFactor) {
    WriteBasicCar("templates/basic_car");
    // Every waypoint brakes gently from 20 km/h and hard from 500.
    Vtr_Racer_Basic_AI& driver = LoadOneBasicCar("templates/basic_car", [](json& scene) {
        // With these limits a car at 30 km/h is above the soft speed and far below the hard one,
        // so only gentle braking can apply, wherever it is on the track.
        for (json& waypoint : SceneObject(scene, "Track/Waypoints")["children"]) {
            json& item = ComponentFields(waypoint, "WayPointItem");
            item["SoftBrakeSpeed"] = 20;
            item["HardBrakeSpeed"] = 500;
        }
    });
    int zoneSteps = 0;
    // The condition never holds, so the run lasts its full time and the callback sees every step.
    RunUntil([] { return false; }, 20.0f,
             [&] {
                 if (driver.CarSpeedKm > 20.0f && driver.IsBraking && !driver.AIReversing) {
                     ++zoneSteps;
                     // Exact equality shows that the factor replaces the throttle outright, with
                     // no share of the steering mixed in.
                     EXPECT_EQ(driver.VtrThrottle, -0.1f) << "steer " << driver.VtrSteer;
                 }
             });
    // The check above sits behind a condition, so without this count the test could pass without
    // having compared anything.
    EXPECT_GT(zoneSteps, 50);
    EXPECT_LT(driver.CarSpeedKm, 40.0f);
}

TEST_F(SceneBasicDriver, WithoutARaceManagerEveryStepSaysSo) {
    WriteBasicCar("templates/basic_car");
    Log::Capture log;
    Vtr_Racer_Basic_AI& driver = LoadOneBasicCar("templates/basic_car", [](json& scene) {
        // Renaming leaves the component and its settings in the scene, but a search for the
        // object's usual name no longer finds it.
        SceneObject(scene, "_RaceManager")["name"] = "RaceManagerElsewhere";
    });
    // Loading may already have produced warnings, so the test counts the increase: ten steps must
    // add exactly ten, one per step.
    const int before = log.Count(LogLevel::Warning, "VANTOR WARNING\nRaceManager object is missing!");
    Steps(10);
    EXPECT_EQ(log.Count(LogLevel::Warning, "VANTOR WARNING\nRaceManager object is missing!"), before + 10);
    EXPECT_EQ(driver.VtrThrottle, 0.0f);
}

TEST(BasicDriverAim, AnAimPointOnTheCarGivesNoDirection) {
    struct Case {
        Vector3 relative;
        bool aimed;
        float lateral;
        float forwardShare;
    };
    // For (3, 0, 4) the distance is 5, giving 3/5 = 0.6 sideways and 4/5 = 0.8 forward. The offset
    // of 1e-6 is not zero but too short to give a direction, so it is treated like the zero
    // vector.
    const Case cases[] = {
        {{0, 0, 0}, false, 0, 0},
        {{1e-6f, 0, 1e-6f}, false, 0, 0},
        {{3, 0, 4}, true, 0.6f, 0.8f},
        {{0, 0, -2}, true, 0, -1},
    };
    for (const Case& c : cases) {
        const WaypointDriving::AimTerms aim = WaypointDriving::AimAt(c.relative);
        EXPECT_EQ(aim.aimed, c.aimed) << c.relative.x << " " << c.relative.z;
        EXPECT_FLOAT_EQ(aim.lateral, c.lateral);
        EXPECT_FLOAT_EQ(aim.forwardShare, c.forwardShare);
        // ahead is the unscaled z distance, 4 and not 0.8 in the third case, and it is filled in
        // even when no direction was found.
        EXPECT_EQ(aim.ahead, c.relative.z);
    }
}

}  // namespace
}  // namespace vtr::test
