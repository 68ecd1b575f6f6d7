// The race camera in small scenes: a car with camera points and a second car without, both without
// gravity so that a test sets their speed directly.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "presentation/race_camera.h"
#include "presentation/vtr_camera_position_helper.h"
#include "race/race_manager.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr::test {
namespace {

using nlohmann::json;

constexpr float kKmh = 1.0f / 3.6f;  // m/s per km/h

// "Car" has a hood and a bumper point and a rear point; "Car2" has no "_CameraLocations".
constexpr const char* kScene = R"({"objects": [
  {"name": "_GameCamera", "position": [20, 10, 0], "components": [
    {"type": "Camera", "fields": {"fieldOfView": 50}},
    {"type": "Race_Camera", "fields": {"target": "Car/_CameraTarget", "LockFPSTo": 0,
      "targetObjects": ["Car2/_CameraTarget", "Car/_CameraTarget"]}}]},
  {"name": "Car", "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "angularDrag": 0}},
                                 {"type": "BoxCollider", "fields": {"size": [1.8, 1, 4]}}],
   "children": [
    {"name": "_CameraTarget", "position": [0, 1, 0]},
    {"name": "_CameraLocations", "children": [
      {"name": "Hood", "position": [0, 1.2, 1], "components": [
        {"type": "Vtr_CameraPositionHelper", "fields": {"FieldOfValue": 75}}]},
      {"name": "Rear", "position": [0, 1.2, -1], "rotation": [0, 180, 0], "components": [
        {"type": "Vtr_CameraPositionHelper", "fields": {"FieldOfValue": 65, "BackCamera": true}}]},
      {"name": "Bumper", "position": [0, 0.5, 2.2], "components": [
        {"type": "Vtr_CameraPositionHelper", "fields": {"FieldOfValue": 80}}]}]}]},
  {"name": "Car2", "position": [30, 0, 40], "components": [
    {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "BoxCollider"}],
   "children": [{"name": "_CameraTarget", "position": [0, 1, 0]}]}
]})";

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RaceCameraTest : public PresentationScene {
protected:
    // Loads kScene, edited by EDIT, and runs the first frame.
    void LoadCars(const std::function<void(json&)>& edit = {}) {
        json scene = json::parse(kScene);
        if (edit) edit(scene);
        Load(scene.dump());
        Frame();
    }
    json& CameraFields(json& scene) { return scene["objects"][0]["components"][1]["fields"]; }

    Race_Camera& Cam() { return *FindObjectOfType<Race_Camera>(); }
    Node& CamNode() { return Cam().GetNode(); }
    float Fov() { return Cam().GetComponent<Camera>()->fieldOfView; }
    Node& NodeAt(const char* path) { return FindObject(path)->GetNode(); }
    Node* CamParent() { return CamNode().Parent(); }
    void SetSpeed(const char* car, float kmh) {
        FindObject(car)->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, kmh * kKmh));
    }
};

TEST_F(RaceCameraTest, ChaseViewFollowsTheTargetWithDampedHeightAndHeading) {
    LoadCars();
    Race_Camera& cam = Cam();
    ASSERT_TRUE(cam.target_cache);
    // First pass: the height moves 3.5/s × 1/60 s of the way from 10 to 1 + 3; the heading (0) is
    // already the car's; the camera stands 9 m behind and looks at the target.
    const float height = 10.0f + (4.0f - 10.0f) * 3.5f * Time::FrameTime();
    ExpectNear(CamNode().Position(), Vector3(0, height, -9));
    ExpectNear(CamNode().Forward(), Vector3::Normalize(Vector3(0, 1 - height, 9)));

    Frames(300);
    ExpectNear(CamNode().Position(), Vector3(0, 4, -9), 1e-2f);

    // The car turns right: the camera swings round behind it over a few seconds.
    NodeAt("Car").SetEulerAngles(Vector3(0, 90, 0));
    Frame();
    const float yaw = CamNode().EulerAngles().y;
    EXPECT_NEAR(yaw, 90.0f * 2.0f * Time::FrameTime(), 0.05f);
    Frames(300);
    ExpectNear(CamNode().Position(), Vector3(-9, 4, 0), 0.05f);
    EXPECT_EQ(CamParent(), nullptr);
}

TEST_F(RaceCameraTest, CameraChangeRidesEachPointInTurnAndThenReturnsToTheChase) {
    LoadCars();
    Race_Camera& cam = Cam();
    ASSERT_EQ(cam.CameraPositions.size(), 2u);  // the rear point is kept apart
    ASSERT_TRUE(cam.BackCameraPosition);

    Press("CameraChange");
    EXPECT_EQ(cam.CurrentCameraPosition, 0);
    EXPECT_EQ(CamParent(), &NodeAt("Car/_CameraLocations/Hood"));
    ExpectNear(CamNode().Position(), Vector3(0, 1.2f, 1));
    EXPECT_FLOAT_EQ(Fov(), 75.0f);
    EXPECT_FALSE(cam.target);  // the chase logic pauses

    // The car drives on: the camera rides along.
    NodeAt("Car").SetPosition(Vector3(0, 0, 10));
    Frame();
    ExpectNear(CamNode().Position(), Vector3(0, 1.2f, 11));

    Press("CameraChange");
    EXPECT_EQ(CamParent(), &NodeAt("Car/_CameraLocations/Bumper"));
    EXPECT_FLOAT_EQ(Fov(), 80.0f);

    Press("CameraChange");
    Frame();
    EXPECT_EQ(cam.CurrentCameraPosition, -1);
    EXPECT_EQ(CamParent(), nullptr);
    EXPECT_TRUE(cam.target == cam.target_cache.Get());
    Frames(300);
    ExpectNear(CamNode().Position(), Vector3(0, 4, 1), 0.05f);
}

TEST_F(RaceCameraTest, RearButtonOnBoardUsesTheRearPointWhileHeld) {
    LoadCars();
    Press("CameraChange");
    Hold("CameraBack", true);
    Frames(2);
    EXPECT_EQ(CamParent(), &NodeAt("Car/_CameraLocations/Rear"));
    EXPECT_FLOAT_EQ(Fov(), 65.0f);
    // Side views change nothing on board.
    Hold("CameraLeft", true);
    Frame();
    EXPECT_EQ(CamParent(), &NodeAt("Car/_CameraLocations/Rear"));
    Hold("CameraLeft", false);
    Hold("CameraBack", false);
    Frame();
    EXPECT_EQ(CamParent(), &NodeAt("Car/_CameraLocations/Hood"));
    EXPECT_FLOAT_EQ(Fov(), 75.0f);
}

TEST_F(RaceCameraTest, RearButtonOnACarWithoutARearPointKeepsTheCurrentPoint) {
    LoadCars([](json& scene) {
        json& points = scene["objects"][1]["children"][1]["children"];
        points.erase(1);  // "Rear"
    });
    EXPECT_FALSE(Cam().BackCameraPosition);
    Press("CameraChange");
    Hold("CameraBack", true);
    Frames(3);
    EXPECT_EQ(CamParent(), &NodeAt("Car/_CameraLocations/Hood"));
    EXPECT_FLOAT_EQ(Fov(), 75.0f);
}

struct ViewCase {
    std::vector<const char*> held;
    float angle;
};

class RaceCameraViews : public RaceCameraTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(RaceCameraViews, HeldButtonsTurnTheChaseView) {
    LoadCars();
    for (const char* button : GetParam().held) Hold(button, true);
    Frames(2);
    EXPECT_FLOAT_EQ(Cam().GameCameraSettings.CameraAngle, GetParam().angle);
    for (const char* button : GetParam().held) Hold(button, false);
    Frames(2);
    EXPECT_FLOAT_EQ(Cam().GameCameraSettings.CameraAngle, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RaceCameraViews,
                         ::testing::Values(ViewCase{{"CameraLeft"}, -90.0f}, ViewCase{{"CameraRight"}, 90.0f},
                                           ViewCase{{"CameraBack"}, 180.0f},
                                           ViewCase{{"CameraLeft", "CameraRight"},
                                                    90.0f},  // the later one wins
                                           ViewCase{{"CameraRight", "CameraBack"}, 180.0f}));

class RaceCameraSideViews : public RaceCameraViews {};

TEST_P(RaceCameraSideViews, LookOutFromBesideTheCar) {
    const float side = GetParam().angle;
    LoadCars();
    Frames(300);
    for (const char* button : GetParam().held) Hold(button, true);
    Frames(2);
    // Beside the car, outside its 1.8 m wide box, looking away from it along its right axis.
    const Vector3 target = NodeAt("Car/_CameraTarget").Position();
    const Vector3 offset = CamNode().Position() - target;
    EXPECT_GT(offset.x * (side / 90.0f), 0.9f);
    EXPECT_LT(offset.Magnitude(), 2.5f);
    ExpectNear(CamNode().Forward(), Vector3(side / 90.0f, 0, 0), 1e-3f);
    for (const char* button : GetParam().held) Hold(button, false);
    Frames(300);
    ExpectNear(CamNode().Position(), Vector3(0, 4, -9), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RaceCameraSideViews,
                         ::testing::Values(ViewCase{{"CameraLeft"}, -90.0f},
                                           ViewCase{{"CameraRight"}, 90.0f}));

TEST_F(RaceCameraTest, ChaseViewStaysInFrontOfWhatStandsBehindTheCar) {
    // A wall across the chase line, 5 m behind the target.
    LoadCars([](json& scene) {
        scene["objects"].push_back(
            {{"name", "Wall"},
             {"position", {0, 2, -5}},
             {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {10, 6, 0.5}}}}}}}});
    });
    Frames(300);
    const Vector3 target = NodeAt("Car/_CameraTarget").Position();
    const Vector3 camera = CamNode().Position();
    EXPECT_GT(camera.z, -5.0f + 0.25f) << "the camera is in or behind the wall";
    EXPECT_LT(camera.z, target.z);
    ExpectNear(CamNode().Forward(), Vector3::Normalize(target - camera), 1e-3f);
    // The wall goes: the camera falls back to its distance.
    Destroy(*FindObject("Wall"));
    Frames(300);
    ExpectNear(CamNode().Position(), Vector3(0, 4, -9), 0.05f);
}

TEST_F(RaceCameraTest, ShowBackViewLastsOneFrame) {
    LoadCars();
    Cam().ShowBackView();
    Frame();
    EXPECT_FLOAT_EQ(Cam().GameCameraSettings.CameraAngle, 180.0f);
    Frame();
    EXPECT_FLOAT_EQ(Cam().GameCameraSettings.CameraAngle, 0.0f);
}

TEST_F(RaceCameraTest, WithoutATargetWarnsAndIgnoresCameraChangesUntilOneIsSet) {
    Log::Capture log;
    LoadCars([this](json& scene) { CameraFields(scene).erase("target"); });
    EXPECT_EQ(log.Count(LogLevel::Warning, "Race Camera Target is not assigned!"), 1);
    Race_Camera& cam = Cam();
    const Vector3 start = CamNode().Position();
    cam.ChangeCamera();
    Press("CameraChange");
    Frame();
    EXPECT_EQ(cam.CurrentCameraPosition, -1);
    EXPECT_EQ(CamParent(), nullptr);
    ExpectNear(CamNode().Position(), start);

    // The race manager names the car later: the camera takes it after the next frame.
    cam.SetTargetVehicle(&NodeAt("Car/_CameraTarget"));
    Frame();
    EXPECT_EQ(cam.CameraPositions.size(), 2u);
    EXPECT_NEAR(CamNode().Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(CamNode().Position().z, -9.0f, 1e-3f);
}

TEST_F(RaceCameraTest, TargetChangeDropsThePreviousCarsPoints) {
    LoadCars();
    Race_Camera& cam = Cam();
    Press("CameraChange");
    ASSERT_EQ(CamParent(), &NodeAt("Car/_CameraLocations/Hood"));

    Press("CameraTargetChange");
    EXPECT_EQ(cam.target.Get(), &NodeAt("Car2/_CameraTarget"));
    EXPECT_TRUE(cam.CameraPositions.empty());
    EXPECT_FALSE(cam.BackCameraPosition);
    EXPECT_EQ(cam.CurrentCameraPosition, -1);
    EXPECT_EQ(CamParent(), nullptr);
    // Car2 has no points: a change returns to the chase view at once, the rear button turns it.
    Press("CameraChange");
    Hold("CameraBack", true);
    Frame();
    EXPECT_EQ(CamParent(), nullptr);
    EXPECT_FLOAT_EQ(cam.GameCameraSettings.CameraAngle, 180.0f);
    Hold("CameraBack", false);

    // The list wraps round to the first car.
    Press("CameraTargetChange");
    EXPECT_EQ(cam.target.Get(), &NodeAt("Car/_CameraTarget"));
    EXPECT_EQ(cam.CameraPositions.size(), 2u);
    Press("CameraTargetChange");
    EXPECT_EQ(cam.target.Get(), &NodeAt("Car2/_CameraTarget"));
}

TEST_F(RaceCameraTest, ANewTargetVehicleWhileOnBoardStartsInTheChaseView) {
    LoadCars();
    Race_Camera& cam = Cam();
    Press("CameraChange");
    Press("CameraChange");
    ASSERT_EQ(cam.CurrentCameraPosition, 1);
    cam.SetTargetVehicle(&NodeAt("Car2/_CameraTarget"));
    Frame();
    EXPECT_EQ(cam.CurrentCameraPosition, -1);
    EXPECT_EQ(CamParent(), nullptr);
    EXPECT_TRUE(cam.CameraPositions.empty());
}

TEST_F(RaceCameraTest, DisabledTargetChangeIgnoresTheButton) {
    LoadCars([this](json& scene) { CameraFields(scene)["DisableTargetChange"] = true; });
    Press("CameraTargetChange");
    EXPECT_EQ(Cam().target.Get(), &NodeAt("Car/_CameraTarget"));
}

struct FovCase {
    float kmh;
    float maxSpeed;
    float fov;
};

class RaceCameraFov : public RaceCameraTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(RaceCameraFov, WidensWithSpeedAlongTheCurve) {
    const FovCase& c = GetParam();
    LoadCars([this, &c](json& scene) {
        CameraFields(scene)["DynamicFOVSettings"] = {{"MaxSpeed", c.maxSpeed}};
    });
    SetSpeed("Car", c.kmh);
    Frames(2);
    EXPECT_NEAR(Cam().SpeedAs, c.kmh, 1e-2f);
    EXPECT_NEAR(Fov(), c.fov, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RaceCameraFov,
                         ::testing::Values(FovCase{10.0f, 250.0f, 50.0f},   // below the start: left alone
                                           FovCase{20.0f, 250.0f, 60.0f},   // MinFov + range × curve(0)
                                           FovCase{145.0f, 250.0f, 65.0f},  // half way along the line
                                           FovCase{270.0f, 250.0f, 70.0f},  // curve input 1
                                           FovCase{400.0f, 250.0f, 70.0f},  // past the curve's end
                                           FovCase{21.0f, 0.0f, 70.0f},     // a span of 0 reads 1
                                           FovCase{20.5f, -5.0f, 65.0f}));

TEST_F(RaceCameraTest, FieldOfViewStaysAtThePointsOnBoardAndStopsWithoutARigidBody) {
    LoadCars();
    Press("CameraChange");
    SetSpeed("Car", 270.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(Fov(), 75.0f);

    Destroy(*FindObject("Car")->GetComponent<Rigidbody>());
    Frames(2);
    EXPECT_FALSE(Cam().DynamicFOVSettings.Enabled);
}

TEST_F(RaceCameraTest, HighSpeedShakeTurnsTheViewOnlyAboveItsStartSpeed) {
    LoadCars([this](json& scene) { CameraFields(scene)["ShakeSettings"] = {{"ShakeOnHighspeed", true}}; });
    // Degrees the camera's axes are turned from a plain look at the target (small angles exactly).
    const auto shaken = [this] {
        const Vector3 toTarget = NodeAt("Car/_CameraTarget").Position() - CamNode().Position();
        const Quaternion plain = Quaternion::LookRotation(toTarget);
        const auto between = [](Vector3 a, Vector3 b) {
            return std::atan2(Vector3::Cross(a, b).Magnitude(), Vector3::Dot(a, b)) * Mathf::Rad2Deg;
        };
        return std::fmax(between(CamNode().Forward(), plain * Vector3::forward),
                         between(CamNode().Up(), plain * Vector3::up));
    };
    SetSpeed("Car", 150.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(Cam().currentHighSpeedShake, 0.0f);
    EXPECT_LT(shaken(), 1e-3f);

    // At 260 km/h the shake grows 0.5 % of the way to its goal each frame and stops at MaxShake / 10;
    // the camera turns by half of it in a random direction.
    SetSpeed("Car", 260.0f);
    Frames(600);
    EXPECT_FLOAT_EQ(Cam().currentHighSpeedShake, 0.25f);
    EXPECT_GT(shaken(), 0.05f);
    EXPECT_LT(shaken(), 0.2f);
}

TEST_F(RaceCameraTest, StartShakeFadesAfterPullingAwayAndRearmsWhenStopped) {
    LoadCars([this](json& scene) {
        CameraFields(scene)["ShakeSettings"] = {
            {"ShakeOnStart", true}, {"ShakeFrom", 2.5}, {"ShakeFadoutRes", 0}};
    });
    Race_Camera& cam = Cam();
    EXPECT_FLOAT_EQ(cam.tempShake, 0.25f);  // armed while standing
    SetSpeed("Car", 30.0f);
    Frames(6);
    // A fade of 0 reads 1 s per unit: 6 frames take 0.1 off.
    EXPECT_FLOAT_EQ(cam.ShakeSettings.ShakeFadoutRes, 1.0f);
    EXPECT_NEAR(cam.tempShake, 0.25f - 6.0f * Time::FrameTime(), 1e-4f);
    Frames(60);
    EXPECT_LT(cam.tempShake, 0.0f);
    SetSpeed("Car", 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(cam.tempShake, 0.25f);
}

TEST_F(RaceCameraTest, StartUpFramingFollowsTheCountAndEndsAtTheStart) {
    LoadCars([this](json& scene) {
        json& fields = CameraFields(scene);
        fields["isStartupAnimationEnabled"] = true;
        fields["CamAnimations"] = json::parse(R"({
            "Second3": {"CameraAngle": 40, "CameraHeight": 6, "CameraDistance": 14},
            "Second2": {"CameraAngle": 25, "CameraHeight": 5, "CameraDistance": 12},
            "Second1": {"CameraAngle": 10, "CameraHeight": 4, "CameraDistance": 10},
            "Second0": {"CameraAngle": 0, "CameraHeight": 2.5, "CameraDistance": 7}})");
    });
    Race_Camera& cam = Cam();
    const OutsideCameraSettings& s = cam.GameCameraSettings;
    struct Step {
        int count;
        float angle, height, distance;
    };
    // A countdown of 5 holds the first framing until the count reaches 2.
    for (const Step step : {Step{5, 40, 6, 14}, Step{4, 40, 6, 14}, Step{3, 40, 6, 14}, Step{2, 25, 5, 12},
                            Step{1, 10, 4, 10}, Step{0, 0, 2.5f, 7}}) {
        cam.SetCurrentCount(step.count);
        Hold("CameraBack", true);  // view buttons wait for the start
        Frame();
        EXPECT_FLOAT_EQ(s.CameraAngle, step.angle) << step.count;
        EXPECT_FLOAT_EQ(s.Height, step.height) << step.count;
        EXPECT_FLOAT_EQ(s.Distance, step.distance) << step.count;
    }
    Hold("CameraBack", false);
    Frame();

    // The race starts: the view buttons take over, Second0's height and distance stay.
    cam.SetIsStartupAnimationEnabled(false);
    Hold("CameraLeft", true);
    Frame();
    EXPECT_FLOAT_EQ(s.CameraAngle, -90.0f);
    EXPECT_FLOAT_EQ(s.Height, 2.5f);
    EXPECT_FLOAT_EQ(s.Distance, 7.0f);
    Hold("CameraLeft", false);
    Frames(400);
    ExpectNear(CamNode().Position(), Vector3(0, 3.5f, -7), 0.05f);
}

TEST_F(RaceCameraTest, LocksTheFrameRateOnStart) {
    const int before = Time::TargetFrameRate();
    LoadCars([this](json& scene) { CameraFields(scene)["LockFPSTo"] = 30; });
    EXPECT_EQ(Time::TargetFrameRate(), 30);
    Time::SetTargetFrameRate(before);
}

// The race manager's set-up drives the camera: every spawned car's target, the car to follow, the
// start-up framing and the count.
class RaceCameraInRace : public PresentationScene {
protected:
    FixtureResources resources;
};

TEST_F(RaceCameraInRace, FollowsTheCarTheRaceManagerNamesAndCyclesTheGrid) {
    std::ifstream file(resources.Dir() / "scenes/race_view.json");
    std::stringstream text;
    text << file.rdbuf();
    Load(text.str(), resources.Dir());
    Frame();

    Race_Camera& cam = *FindObjectOfType<Race_Camera>();
    ASSERT_EQ(cam.targetObjects.size(), 2u);
    // Without a player car the camera follows the last computer car spawned: the second slot.
    Node* followed = cam.target_cache.Get();
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed, cam.targetObjects[1].Get());
    EXPECT_EQ(followed->GetObject().Name(), "_CameraTarget");
    EXPECT_TRUE(cam.isStartupAnimationEnabled);
    EXPECT_EQ(cam.currentCountDown, 5);
    EXPECT_FLOAT_EQ(cam.GameCameraSettings.Distance, 11.0f);  // the fixture's first framing
    EXPECT_EQ(cam.CameraPositions.size(), 2u);
    EXPECT_TRUE(cam.BackCameraPosition);

    Press("CameraTargetChange");
    EXPECT_EQ(cam.target_cache.Get(), cam.targetObjects[0].Get());
}

}  // namespace
}  // namespace vtr::test
