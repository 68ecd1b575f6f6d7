// The pro driver's route step, run by hand on the fixture car standing on the oval's waypoint line
// (race manager removed, driver switched off): throttle and steer towards the aim point, the speed
// zones, backing up, the waypoint cycle and the steering smoothing.

#include <gtest/gtest.h>

#include <cmath>

#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "tests/drivers/driver_scene_support.h"
#include "track/way_point_manager.h"

namespace vtr::test {
namespace {

using nlohmann::json;

class SceneProDriverRoute : public DriverScene {
protected:
    void SetUp() override {
        DriverScene::SetUp();
        LoadOval([](json& scene) { scene["objects"].erase(scene["objects"].begin()); });
        Object& car = Instantiate(*LoadTemplate("templates/ai_car"), Vector3::zero, Quaternion::Identity());
        Steps(1);
        driver = car.GetComponent<Vtr_Racer_Pro_AI>();
        driver->SetEnabled(false);
        driver->waypointContainer = FindObject("Track/Waypoints");
        driver->GetWaypoints();
    }
    // The car at (X, 0, Z) facing YAW, heading for waypoint INDEX with no escape offset.
    void Aim(float x, float z, float yaw, int index = 0) const {
        driver->GetNode().SetPositionAndRotation({x, 0.0f, z}, Quaternion::Euler(0.0f, yaw, 0.0f));
        driver->currentWaypoint = index;
        driver->WillReCalculate = false;
        driver->EscapeDistance = 0.0f;
        driver->SteerFactor = 0.0f;
    }

    Vtr_Racer_Pro_AI* driver = nullptr;
};

TEST_F(SceneProDriverRoute, FullThrottleStraightAhead) {
    Aim(70.0f, -40.0f, 0.0f);  // waypoint "1" at (70, 0): 40 m ahead
    driver->CalculateRoute();
    EXPECT_NEAR(driver->VtrThrottle, 1.0f, 1e-5f);
    EXPECT_NEAR(driver->VtrSteer, 0.0f, 1e-5f);
    EXPECT_FALSE(driver->IsBraking);
    EXPECT_EQ(driver->currentWaypoint, 0);
}

TEST_F(SceneProDriverRoute, AimPointAtRightAnglesSteersFullAndBrakes) {
    Aim(30.0f, -0.01f, 0.0f);  // waypoint "1" 40 m to the right
    driver->CarSpeedKm = 60.0f;
    driver->CalculateRoute();
    EXPECT_NEAR(driver->VtrSteer, 1.0f, 1e-4f);
    EXPECT_NEAR(driver->VtrThrottle, -0.5f * driver->AISpeedFactor, 1e-3f);
    // Almost at rest there is no speed to shed: the car creeps round at full lock instead of
    // braking where it stands.
    for (const float kmh : {0.0f, 14.0f}) {
        Aim(30.0f, -0.01f, 0.0f);
        driver->CarSpeedKm = kmh;
        driver->CalculateRoute();
        EXPECT_NEAR(driver->VtrThrottle, 0.3f, 1e-5f) << kmh << " km/h";
    }
    // The avoidance steer adds without a clamp; from 1.5 on the throttle is cut.
    Aim(30.0f, -0.01f, 0.0f);
    driver->SteerFactor = 0.6f;
    driver->CalculateRoute();
    EXPECT_NEAR(driver->VtrSteer, 1.6f, 1e-4f);
    EXPECT_EQ(driver->VtrThrottle, 0.0f);
}

TEST_F(SceneProDriverRoute, SpeedZonesTurnTheThrottleIntoABrake) {
    driver->AISoftBrakeFactor = -0.1f;
    driver->AIHardBrakeFactor = -0.3f;
    struct Case {
        float speed;
        bool brainSoft, brainHard;
        float throttle;
        bool braking;
    };
    const Case cases[] = {
        {60.0f, false, false, 1.0f, false},  // below the zone
        {77.0f, false, false, -0.1f, true},  // soft zone
        {90.0f, false, false, -0.3f, true},  // hard zone
        {85.0f, false, false, 1.0f, false},  // exactly the hard speed is neither
        {60.0f, true, false, -0.1f, true},   // the brain brakes behind a slower racer
        {60.0f, true, true, -0.3f, true},    // and hard within its radar radius
        {60.0f, false, true, -0.3f, true},   // hard for an obstacle it cannot pass
        // A zone and the brain together: the harder brake, never a throttle.
        {77.0f, true, false, -0.1f, true},
        {77.0f, false, true, -0.3f, true},
        {90.0f, true, false, -0.3f, true},
    };
    for (const Case& c : cases) {
        Aim(70.0f, -40.0f, 0.0f);
        driver->SoftBrakeSpeed = 70.0f;
        driver->HardBrakeSpeed = 85.0f;
        driver->CarSpeedKm = c.speed;
        driver->AISoftBraking = c.brainSoft;
        driver->AIHardBraking = c.brainHard;
        driver->CalculateRoute();
        EXPECT_NEAR(driver->VtrThrottle, c.throttle, 1e-5f) << c.speed << c.brainSoft << c.brainHard;
        EXPECT_EQ(driver->IsBraking, c.braking) << c.speed << c.brainSoft << c.brainHard;
    }
    // Without a soft-brake speed there is no zone.
    Aim(70.0f, -40.0f, 0.0f);
    driver->SoftBrakeSpeed = 0.0f;
    driver->HardBrakeSpeed = 10.0f;
    driver->AISoftBraking = false;
    driver->CarSpeedKm = 100.0f;
    driver->CalculateRoute();
    EXPECT_NEAR(driver->VtrThrottle, 1.0f, 1e-5f);
}

TEST_F(SceneProDriverRoute, StandingOnTheAimPointGivesNoDirection) {
    Aim(70.0f, 0.0f, 0.0f);  // on waypoint "1" itself
    driver->CalculateRoute();
    EXPECT_EQ(driver->VtrSteer, 0.0f);
    EXPECT_EQ(driver->VtrThrottle, 0.0f);
    EXPECT_FALSE(driver->AIReversing);
    EXPECT_EQ(driver->currentWaypoint, 1) << "reached";
    EXPECT_TRUE(driver->WillReCalculate);
}

TEST_F(SceneProDriverRoute, TheLastWaypointLeadsToTheFirst) {
    const int last = static_cast<int>(driver->waypoints.size()) - 1;
    const Vector3 end = driver->waypoints[static_cast<size_t>(last)]->Position();
    Aim(end.x, end.z - 5.0f, 0.0f, last);
    driver->CalculateRoute();
    EXPECT_EQ(driver->currentWaypoint, 0);
    // A new waypoint re-reads its zones and asks for an escape point.
    driver->SoftBrakeSpeed = 33.0f;
    driver->CalculateRoute();
    EXPECT_EQ(driver->SoftBrakeSpeed, 0.0f) << "waypoint \"1\" has no zone";
    EXPECT_FALSE(driver->WillReCalculate);
}

TEST_F(SceneProDriverRoute, AnOpenLineKeepsToItsLastWaypoint) {
    // A sprint has no next lap: past the finish the driver keeps heading for the last waypoint.
    FindObject("Track/Waypoints")->GetComponent<WayPointManager>()->CloseSpline = false;
    const int last = static_cast<int>(driver->waypoints.size()) - 1;
    const Vector3 end = driver->waypoints[static_cast<size_t>(last)]->Position();
    Aim(end.x, end.z - 5.0f, 0.0f, last);
    driver->CalculateRoute();
    EXPECT_EQ(driver->currentWaypoint, last);
    EXPECT_FALSE(driver->WillReCalculate);
    // One before the last still moves on to it.
    const Vector3 before = driver->waypoints[static_cast<size_t>(last - 1)]->Position();
    Aim(before.x, before.z - 5.0f, 0.0f, last - 1);
    driver->CalculateRoute();
    EXPECT_EQ(driver->currentWaypoint, last);
}

TEST_F(SceneProDriverRoute, AimPointBehindBacksUpWithLockedSteerUntilFarAhead) {
    // Facing away from waypoint "1", 20 m past it; the last steer was to the right.
    Aim(90.0f, 0.0f, 90.0f);
    driver->VtrSteer = 0.3f;
    driver->ReverseTimeRoadPosition = eAIRoadPosition::Right;  // the side of the step before
    driver->CalculateRoute();
    EXPECT_TRUE(driver->AIReversing);
    EXPECT_TRUE(driver->IsReversing);
    EXPECT_TRUE(driver->isSteeringLocked);
    // Locked to the side of the last steer, turned over on the right-hand side of the road.
    EXPECT_EQ(driver->VtrSteer, -1.0f);
    EXPECT_EQ(driver->VtrThrottle, -1.0f);
    driver->CalculateRoute();
    EXPECT_EQ(driver->VtrSteer, -1.0f) << "stays locked";
    // Turned round with the waypoint 30 m ahead: backing up ends.
    Aim(40.0f, 0.0f, 90.0f);
    driver->AIReversing = true;
    driver->ReverseLockedbyObstacle = true;
    driver->CalculateRoute();
    EXPECT_FALSE(driver->AIReversing);
    EXPECT_FALSE(driver->IsReversing);
    EXPECT_FALSE(driver->isSteeringLocked);
    EXPECT_FALSE(driver->ReverseLockedbyObstacle);
    // This step's steer is still the locked one.
    EXPECT_NEAR(driver->VtrThrottle, 1.0f - 0.5f * driver->AISpeedFactor, 1e-4f);
    driver->CalculateRoute();
    EXPECT_NEAR(driver->VtrThrottle, 1.0f, 1e-4f);
}

TEST_F(SceneProDriverRoute, ObstacleBehindLocksAFullSteerForwards) {
    Aim(90.0f, 0.0f, 90.0f);
    driver->ReverseLockedbyObstacle = true;
    driver->VtrSteer = -0.2f;
    driver->CalculateRoute();
    EXPECT_FALSE(driver->AIReversing) << "no backing up into the obstacle";
    EXPECT_EQ(std::fabs(driver->VtrSteer), 1.0f);
    EXPECT_EQ(driver->VtrThrottle, 1.0f);
    EXPECT_TRUE(driver->isSteeringLocked);
}

TEST_F(SceneProDriverRoute, SteeringSmoothing) {
    const float dt = Time::FrameTime();
    ASSERT_GT(dt, 0.0f);
    // Waypoint "1" slightly to the right: n = sin(angle) ≈ 0.196.
    const float n = 8.0f / std::sqrt(8.0f * 8.0f + 40.0f * 40.0f);
    struct Case {
        const char* what;
        bool smoothing, lerp, escaping;
        float previous;
        float low, high;
    };
    const Case cases[] = {
        {"off", false, false, false, 0.0f, n, n},
        {"escaping steers directly", true, false, true, 0.0f, n, n},
        // Small angles are damped to frame time × a gain of 10 … 20.
        {"small angle", true, false, false, 0.0f, n * dt * 10.0f, n * dt * 20.0f},
        // The interpolating family leaves small angles alone.
        {"interpolating, small angle", true, true, false, 0.3f, n, n},
    };
    for (const Case& c : cases) {
        Aim(62.0f, -40.0f, 0.0f);
        driver->UseSteerSmoothing = c.smoothing;
        driver->UseLerp = c.lerp;
        driver->AIWillEscape = c.escaping;
        driver->VtrSteerFirst = c.previous;
        driver->CalculateRoute();
        EXPECT_GE(driver->VtrSteerFirst, c.low - 1e-5f) << c.what;
        EXPECT_LE(driver->VtrSteerFirst, c.high + 1e-5f) << c.what;
    }
    // Basic interpolation from the previous steer, restarting from 0 when the side changes.
    Aim(30.0f, -0.01f, 0.0f);  // n = 1
    driver->UseSteerSmoothing = true;
    driver->UseLerp = true;
    driver->AIWillEscape = false;
    driver->SteerSmoothingMode = eSteerSmoothingMode::Basic;
    driver->VtrSteerFirst = 0.5f;
    driver->CalculateRoute();
    EXPECT_GE(driver->VtrSteerFirst, 0.5f + 0.5f * dt * 1.0f - 1e-4f);
    EXPECT_LE(driver->VtrSteerFirst, 0.5f + 0.5f * dt * 2.0f + 1e-4f);
    Aim(30.0f, -0.01f, 0.0f);
    driver->VtrSteerFirst = -0.5f;
    driver->CalculateRoute();
    EXPECT_GE(driver->VtrSteerFirst, dt * 1.0f - 1e-4f);
    EXPECT_LE(driver->VtrSteerFirst, dt * 2.0f + 1e-4f);
}

}  // namespace
}  // namespace vtr::test
