// The player's reset on the fixture race (waypoints 1 (0, 0, 20) and 2 (0, 0, 60) facing +z, 3
// (40, 0, 100) and 4 (80, 0, 100) facing +x): where the car goes, when a reset is refused, the
// pass-through period that follows, and the controllers that never reset.

#include <gtest/gtest.h>

#include <vector>

#include "control/car_recovery.h"
#include "control/vtr_car_c2_gamepad_race.h"
#include "control/vtr_car_c2_human.h"
#include "control/vtr_car_c2_mobile_race.h"
#include "platform/core/node.h"
#include "platform/physics/rigidbody.h"
#include "race/racer_register.h"
#include "tests/control/player_scene_support.h"

namespace vtr::test {
namespace {

// A recovered car is put down 0.1 m above its target and 0.1 m along world x.
const Vector3 kRecoveryOffset{0.1f, 0.1f, 0.0f};

void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// Every object below the car's root, at any depth.
std::vector<Object*> CarParts(Object& car) {
    std::vector<Node*> nodes;
    car.GetNode().Descendants(nodes, true);
    std::vector<Object*> parts;
    for (Node* node : nodes) parts.push_back(&node->GetObject());
    return parts;
}

class PlayerRecoveryTest : public PlayerScene {
protected:
    // Loads the race with CONTROLLER, starts it, and puts the car at POSITION turned by YAW.
    void RaceFrom(std::string_view controller, const Vector3& position, float yaw,
                  const std::function<void(json&)>& editScene = {}) {
        Load(controller, json::object(), editScene);
        StartRace();
        Frames(1);
        PlaceCar(position, yaw);
        // Moving, but only in ways that leave the reset's target where it is.
        Body().SetVelocity(Vector3(0.0f, 2.0f, 0.0f));
        Body().SetAngularVelocity(Vector3(0.0f, 0.5f, 0.0f));
    }
    void PressReset() {
        Key(KeyCode::R, true);
        Frames(1);
        Key(KeyCode::R, false);
    }
    Vector3 CarPosition() const { return Car().GetNode().Position(); }
};

TEST_F(PlayerRecoveryTest, TheResetKeyPutsTheCarOnTheLineToTheNeighbourWaypoint) {
    struct Case {
        const char* what;
        Vector3 start;
        float yaw;
        Vector3 target;   // before the offsets
        Vector3 heading;  // the nearest waypoint's forward axis
    };
    const Case cases[] = {
        // Nearest 2 lies behind: the line 2 → 3, direction (1, 0, 1) / √2, meets the car's
        // perpendicular at (4, 0, 64).
        {"nearest behind: the next waypoint", {3, 0, 65}, 0.0f, {4, 0, 64}, {0, 0, 1}},
        // Nearest 3 lies ahead (the car faces +x): the line 3 → 2 at (35, 0, 95).
        {"nearest ahead: the previous waypoint", {36, 0, 94}, 90.0f, {35, 0, 95}, {1, 0, 0}},
        // Nearest 2 lies ahead: its previous index 0 is below 1, so the first waypoint itself.
        {"neighbour index below 1: the first waypoint", {3, 0, 55}, 0.0f, {0, 0, 20}, {0, 0, 1}},
        // Nearest 4, the last, lies behind: there is no next waypoint, so waypoint 4 itself.
        {"last waypoint behind: that waypoint", {85, 0, 101}, 90.0f, {80, 0, 100}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        RaceFrom("VtrCar_C2_Human", c.start, c.yaw);
        log_.Clear();
        PressReset();
        ExpectNear(CarPosition(), c.target + kRecoveryOffset, c.what);
        ExpectNear(Car().GetNode().Forward(), c.heading, c.what);
        ExpectNear(Body().Velocity(), Vector3::zero, c.what);
        ExpectNear(Body().AngularVelocity(), Vector3::zero, c.what);
        EXPECT_EQ(log_.Count(LogLevel::Info, "Resetting Player Car"), 1) << c.what;
    }
}

// The fixture's waypoint line closed into a circuit.
void CloseTheLine(json& scene) {
    SceneObject(scene, "Track/Waypoints")["components"] = {
        {{"type", "WayPointManager"}, {"fields", {{"CloseSpline", true}}}}};
}

TEST_F(PlayerRecoveryTest, RoundACircuitTheNeighbourWrapsPastTheEnds) {
    struct Case {
        const char* what;
        bool circuit;
        Vector3 start;
        float yaw;
        Vector3 target;   // before the offsets
        Vector3 heading;  // the nearest waypoint's forward axis
    };
    const Case cases[] = {
        // Nearest 1 lies ahead: round a circuit its previous is the last, 4; the line 1 → 4,
        // direction (1, 0, 1) / √2, meets the car's perpendicular at (−2.5, 0, 17.5).
        {"circuit, first ahead: the last waypoint", true, {-2, 0, 17}, 0.0f, {-2.5f, 0, 17.5f}, {0, 0, 1}},
        // Nearest 4 lies behind: round a circuit its next is the first, 1; the line 4 → 1 at (83, 0, 103).
        {"circuit, last behind: the first waypoint", true, {85, 0, 101}, 90.0f, {83, 0, 103}, {1, 0, 0}},
        // On an open line the same places keep the sprint's rule.
        {"open line, first ahead: the first waypoint", false, {-2, 0, 17}, 0.0f, {0, 0, 20}, {0, 0, 1}},
        {"open line, last behind: that waypoint", false, {85, 0, 101}, 90.0f, {80, 0, 100}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        RaceFrom("VtrCar_C2_Human", c.start, c.yaw, c.circuit ? CloseTheLine : std::function<void(json&)>());
        PressReset();
        ExpectNear(CarPosition(), c.target + kRecoveryOffset, c.what);
        ExpectNear(Car().GetNode().Forward(), c.heading, c.what);
    }
}

TEST_F(PlayerRecoveryTest, AResetJustBeforeTheFinishLineOfACircuitKeepsTheLap) {
    // A circuit whose last waypoint stands 30 m before the finish line and whose first 12 m after
    // it: a car 5 m before the line is nearest to the first waypoint, ahead of it.
    RaceFrom("VtrCar_C2_Human", {0.5f, 0, -5}, 0.0f, [](json& scene) {
        CloseTheLine(scene);
        json& fields = SceneObject(scene, "_RaceManager")["components"][0]["fields"];
        fields["RaceType"] = "Circuit";
        fields["RaceLaps"] = 2;
        json& waypoints = SceneObject(scene, "Track/Waypoints")["children"];
        waypoints[0]["position"] = {0, 0, 12};
        waypoints.push_back({{"name", "5"},
                             {"position", {80, 0, -40}},
                             {"rotation", {0, 270, 0}},
                             {"components", {{{"type", "WayPointItem"}}}}});
        waypoints.push_back(
            {{"name", "6"}, {"position", {0, 0, -30}}, {"components", {{{"type", "WayPointItem"}}}}});
        json& finish = SceneObject(scene, "Track/Finish");
        finish["position"] = {0, 1, 0};
        finish["rotation"] = {0, 0, 0};
    });
    // The lap so far was driven point by point, so the line counts it.
    Register().HitLastDP = true;
    PressReset();
    EXPECT_LT(CarPosition().z, -1.0f) << "the reset put the car past the finish line";

    Key(KeyCode::UpArrow, true);
    for (int frame = 0; frame < 200 && Register().GamerCurrentLap == 1; ++frame) Frames(1);
    EXPECT_EQ(Register().GamerCurrentLap, 2) << "the lap was not counted";
}

TEST_F(PlayerRecoveryTest, CoincidentNeighbourGivesTheNearestWaypointItself) {
    // Waypoint 3 moved onto waypoint 2: the nearest (2, the first of two equal distances) lies
    // behind, and the line to its neighbour has no direction.
    RaceFrom("VtrCar_C2_Human", {3, 0, 65}, 0.0f, [](json& scene) {
        SceneObject(scene, "Track/Waypoints/3")["position"] = {0, 0, 60};
    });
    PressReset();
    ExpectNear(CarPosition(), Vector3(0, 0, 60) + kRecoveryOffset, "coincident waypoints");
    ExpectNear(CarRecovery::NearestPoint({1, 2, 3}, {1, 2, 3}, {7, 8, 9}), {1, 2, 3}, "NearestPoint");
    ExpectNear(CarRecovery::NearestPointStrict({1, 2, 3}, {1, 2, 3}, {7, 8, 9}), {1, 2, 3},
               "NearestPointStrict");
}

TEST_F(PlayerRecoveryTest, TheTouchResetPutsTheCarOnTheNearestWaypoint) {
    RaceFrom("VtrCar_C2_MobileRace", {3, 0, 65}, 0.0f);
    TouchItem(1, "Reset");
    Frames(1);
    ExpectNear(CarPosition(), Vector3(0, 0, 60) + kRecoveryOffset, "touch reset");
    // The touch controller logs nothing for it.
    EXPECT_EQ(log_.Count(LogLevel::Info, "Resetting Player Car"), 0);
}

TEST_F(PlayerRecoveryTest, AResetIsRefusedOutsideTheRace) {
    struct Case {
        const char* what;
        std::function<void()> state;
    };
    const Case cases[] = {
        {"not past the start trigger", [this] { Register().IsRacerStarted = false; }},
        {"finished", [this] { MarkFinished(); }},
        {"knocked out", [this] { MarkFinished(true); }},
    };
    for (const Case& c : cases) {
        RaceFrom("VtrCar_C2_Human", {3, 0, 65}, 0.0f);
        c.state();
        const Vector3 before = CarPosition();
        log_.Clear();
        PressReset();
        EXPECT_LT((CarPosition() - before).Magnitude(), 0.2f) << c.what;
        EXPECT_EQ(log_.Count(LogLevel::Info, "Resetting Player Car"), 0) << c.what;
        EXPECT_FALSE(Controller<VtrCar_C2_Human>().layerChangeStarted) << c.what;
    }
}

TEST_F(PlayerRecoveryTest, WithoutWaypointsAResetDoesNothing) {
    RaceFrom("VtrCar_C2_Human", {3, 0, 65}, 0.0f,
             [](json& scene) { SceneObject(scene, "Track/Waypoints")["children"] = json::array(); });
    const Vector3 before = CarPosition();
    PressReset();
    EXPECT_LT((CarPosition() - before).Magnitude(), 0.2f);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Resetting Player Car"), 0);
}

TEST_F(PlayerRecoveryTest, TheCarPassesThroughOthersForSevenSecondsAfterAReset) {
    RaceFrom("VtrCar_C2_Human", {3, 0, 65}, 0.0f);
    const int rootLayer = Car().Layer();
    PressReset();
    for (Object* part : CarParts(Car())) EXPECT_EQ(part->Layer(), kIgnoreLayer) << part->Name();
    EXPECT_EQ(Car().Layer(), rootLayer);

    Seconds(6.9f);
    for (Object* part : CarParts(Car())) EXPECT_EQ(part->Layer(), kIgnoreLayer) << part->Name();
    Seconds(0.2f);
    for (Object* part : CarParts(Car())) EXPECT_EQ(part->Layer(), rootLayer) << part->Name();

    // The period stays armed: the saved layer is put back every 7 s from then on.
    auto& controller = Controller<VtrCar_C2_Human>();
    EXPECT_TRUE(controller.layerChangeStarted);
    EXPECT_GT(controller.layerChangeTimer, 6.5f);
    for (Object* part : CarParts(Car())) part->SetLayer(kIgnoreLayer);
    Seconds(7.0f);
    for (Object* part : CarParts(Car())) EXPECT_EQ(part->Layer(), rootLayer) << part->Name();
}

TEST_F(PlayerRecoveryTest, TheGamePadControllerNeverResets) {
    RaceFrom("VtrCar_C2_GamePadRace", {3, 0, 65}, 0.0f);
    const Vector3 before = CarPosition();
    In().PadButtonEvent(PadButton::Back, true);
    Key(KeyCode::R, true);
    Frames(1);
    EXPECT_LT((CarPosition() - before).Magnitude(), 0.2f);
    EXPECT_FALSE(Controller<VtrCar_C2_GamePadRace>().layerChangeStarted);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Resetting Player Car"), 0);
}

}  // namespace
}  // namespace vtr::test
