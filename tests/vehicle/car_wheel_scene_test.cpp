// The wheel on its own and on the fixture car: the braking rule of the tyre step, a locked wheel,
// rejected tyre coefficient sets, the non-finite guard, the visual models, camber and skid smoke.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_emitter.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/skidmarks.h"
#include "vehicle/tyre_model.h"

namespace vtr {
namespace {

using test::Car;
using test::RootFields;
using test::WheelFields;
using SceneCarWheel = test::CarScene;

// A wheel on an object of its own, level, rolling along +z over flat ground at SPEED m/s with its
// spin held (a huge inertia), loaded with FZ.
VtrCar_Wheel& FreeWheel(float speed, float fz) {
    VtrCar_Wheel& wheel = CreateObject("FreeWheel").AddComponent<VtrCar_Wheel>();
    // RoadForce needs the peak slip and peak angle, so they are set up before any test calls it.
    wheel.InitSlipMaxima();
    // Even 6000 N at a radius of 0.35 m is 2100 N·m, which changes the spin by only about 2e-6
    // rad/s in a second.
    wheel.inertia = 1e9f;
    wheel.radius = 0.35f;
    wheel.angularVelocity = 0.0f;
    wheel.wheelVelo = Vector3(0.0f, 0.0f, speed);
    // The object isn't turned, so world and wheel axes agree and the velocity can be copied.
    wheel.localVelo = wheel.wheelVelo;
    wheel.groundNormal = Vector3::up;
    wheel.normalForce = fz;
    return wheel;
}

TEST_F(SceneCarWheel, BrakingHalvesTheSlipAndScalesTheForceByOneAndAHalf) {
    VtrCar_Wheel& wheel = FreeWheel(10.0f, 4000.0f);
    // Not braked, the held wheel slips by −1: the locked-wheel branch, straight back.
    const Vector3 rolling = wheel.RoadForce();
    EXPECT_EQ(wheel.slipRes, 10);
    // (0 − 10) / 10 = −1: the wheel stands still while the road passes at 10 m/s.
    EXPECT_FLOAT_EQ(wheel.slipRatio, -1.0f);
    EXPECT_NEAR(rolling.z, -wheel.CalcLongitudinalForce(4000.0f, 1.0f), 1.0f);
    EXPECT_NEAR(rolling.x, 0.0f, 1e-3f);
    // Braked, the slip enters as −0.5 and the force comes out × 1.5.
    wheel.brake = 1.0f;
    // Starts from practically the same state as the first call, because the inertia kept the spin
    // near 0; only the brake differs.
    const Vector3 braked = wheel.RoadForce();
    EXPECT_NEAR(braked.z, -1.5f * wheel.CalcLongitudinalForce(4000.0f, 0.5f), 1.0f);
    EXPECT_NEAR(braked.x, 0.0f, 1e-3f);
}

TEST_F(SceneCarWheel, SubStepsFollowTheSpin) {
    VtrCar_Wheel& wheel = FreeWheel(33.25f, 4000.0f);
    // 95 rad/s × 0.35 m = 33.25 m/s, exactly the road speed, so the wheel rolls without slip and
    // one sub-step is enough.
    wheel.angularVelocity = 95.0f;
    wheel.RoadForce();
    EXPECT_EQ(wheel.slipRes, 1);
    EXPECT_FLOAT_EQ(wheel.invSlipRes, 1.0f);
    // A standing wheel gets ten sub-steps, and invSlipRes has to follow as the reciprocal.
    wheel.angularVelocity = 0.0f;
    wheel.RoadForce();
    EXPECT_EQ(wheel.slipRes, 10);
    EXPECT_FLOAT_EQ(wheel.invSlipRes, 0.1f);
}

TEST_F(SceneCarWheel, ALockedWheelOnASlidingCarPushesStraightAgainstTheSlide) {
    Car car = SpawnCar();
    // 25 steps for the car to settle on its suspension before it is thrown into the slide.
    Seconds(0.5f);
    car.body->SetVelocity(Vector3(3.0f, 0.0f, 14.0f));
    car.driver->handbrake = 1.0f;
    // Gives the handbrake a few steps to bring the rear wheels to a full stop.
    Steps(3);
    const VtrCar_Wheel& rear = *car.wheels[2];
    EXPECT_EQ(rear.angularVelocity, 0.0f);
    EXPECT_LT(rear.slipRatio, -0.8f);
    // Force and velocity are both in the wheel's axes and reduced to unit length, so only their
    // directions are compared. For the velocity set above, the sideways part is about −3 / √(9 +
    // 196) = −0.21.
    const Vector3 against = -rear.localVelo.Normalized();
    const Vector3 direction = rear.force.Normalized();
    EXPECT_NEAR(direction.x, against.x, 1e-3f);
    EXPECT_NEAR(direction.z, against.z, 1e-3f);
    EXPECT_LT(against.x, -0.1f);  // the slide has a real sideways part

    // With the brake pedal as well, the halved slip stays in the friction circle instead.
    car.driver->brake = 1.0f;
    Steps(1);
    // The reference to the wheel is still the same, so these values come from the step just run.
    // Leaving the circle branch would make the two directions equal again.
    const Vector3 braked = rear.force.Normalized();
    const Vector3 slide = -rear.localVelo.Normalized();
    EXPECT_GT(std::fabs(braked.x - slide.x), 0.02f);
}

TEST_F(SceneCarWheel, ACoefficientSetWithoutForceAtSmallSlipFallsBackToTheDefault) {
    // Created before the car, so that warnings given while it spawns are counted too.
    Log::Capture log;
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        nlohmann::json b = Tyre::kDefaultLongitudinal;
        b[10] = -1000.0;  // shifts the curve so far that small slips push backwards
        // One bad set per front wheel: FL gets a full-length longitudinal set with a useless
        // curve, FR a lateral set of 3 values instead of 15. Each has to give its own warning.
        WheelFields(c, "FL")["b"] = b;
        WheelFields(c, "FR")["a"] = {1.5, -40.0, 1600.0};  // too short
    });
    Steps(1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "give no positive force at small slip"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "need 15 finite values"), 1);
    const VtrCar_Wheel& left = *car.wheels[0];
    const VtrCar_Wheel& right = *car.wheels[1];
    EXPECT_FLOAT_EQ(left.b[10], Tyre::kDefaultLongitudinal[10]);
    EXPECT_EQ(right.a.size(), Tyre::kLateralCount);
    for (const VtrCar_Wheel* wheel : {&left, &right}) {
        // The peaks of the default tyre, as the tyre model tests find them. Both wheels must reach
        // them, since each has one default set left and one replaced.
        EXPECT_NEAR(wheel->maxSlip, 0.114f, 0.0015f);
        EXPECT_NEAR(wheel->maxAngle, 0.136f, 0.0015f);
    }
    Seconds(1.0f);
    EXPECT_TRUE(test::CarStateFinite(car));
}

TEST_F(SceneCarWheel, ANonFiniteInputNeverReachesTheBody) {
    Log::Capture log;
    Car car = SpawnCar();
    Seconds(0.5f);
    // Runs after the driver's commands and before the engine, in each step, so the bad torque
    // keeps coming back.
    car.driver->hook = [&car] { car.wheels[0]->driveTorque = std::nanf(""); };
    for (int step = 0; step < 50; ++step) {
        Steps(1);
        // ASSERT stops at the first bad step, so the message names the step where the state broke.
        ASSERT_TRUE(test::CarStateFinite(car)) << "step " << step;
    }
    // The hook was active for 50 steps, yet one warning is expected, not one per step.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "was not a finite number"), 1);
    car.driver->hook = nullptr;
    Seconds(1.0f);
    // Finite values alone would not show recovery: with the hook gone the wheel must carry its
    // share of the car again, at about half compression.
    EXPECT_NEAR(car.wheels[0]->compression, 0.5f, 0.05f);
}

TEST_F(SceneCarWheel, ModelsFollowCompressionSpinAndSteeringAndBlurOnlyRollingForward) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        for (nlohmann::json& group : c["children"]) {
            if (group["name"] != "Wheels") continue;
            // The first child of the group must be FL, since the model paths below name that
            // wheel.
            nlohmann::json& front = group["children"][0];
            front["children"].push_back({{"name", "Blur"}});
            front["children"].push_back({{"name", "Caliper"}});
        }
        nlohmann::json& fields = WheelFields(c, "FL");
        fields["WheelBlurModel"] = "Wheels/FL/Blur";
        fields["CaliperModel"] = "Wheels/FL/Caliper";
        fields["CaliperModelOffset"] = {0.1, 0.0, 0.0};
    });
    Steps(1);
    VtrCar_Wheel& wheel = *car.wheels[0];
    Node& model = wheel.WheelModel->GetNode();
    Object& blur = *wheel.WheelBlurModel;
    Node& caliper = wheel.CaliperModel->GetNode();

    // State is written by hand and UpdateModels called directly; a step in between would let the
    // physics overwrite it.
    wheel.compression = 0.5f;
    wheel.steering = 0.5f;
    wheel.rotation = 1.0f;
    wheel.angularVelocity = 30.0f;
    wheel.UpdateModels();
    EXPECT_NEAR(model.LocalPosition().y, -0.05f, 1e-6f);
    // One radian of rotation is 57.29578° about x, and steering 0.5 turns the model 15° about y.
    EXPECT_LT(Quaternion::Angle(model.LocalRotation(), Quaternion::Euler(57.29578f, 15.0f, 0.0f)), 0.01f);
    // The caliper steers with the wheel but must not spin with it.
    EXPECT_LT(Quaternion::Angle(caliper.LocalRotation(), Quaternion::Euler(0.0f, 15.0f, 0.0f)), 0.01f);
    EXPECT_NEAR(caliper.LocalPosition().x, 0.1f, 1e-6f);
    EXPECT_TRUE(blur.ActiveSelf());
    // The blurred model replaces the plain one, so just one of the two is shown at a time.
    EXPECT_FALSE(wheel.WheelModel->ActiveSelf());

    wheel.angularVelocity = -30.0f;  // fast, but backwards
    wheel.UpdateModels();
    EXPECT_FALSE(blur.ActiveSelf());
    EXPECT_TRUE(wheel.WheelModel->ActiveSelf());
}

TEST_F(SceneCarWheel, HeadlessStepsLeaveTheModelsButKnowWhereTheyWouldSit) {
    Car car = SpawnCar();
    Seconds(1.0f);  // settled: the springs compressed
    VtrCar_Wheel& wheel = *car.wheels[0];
    Node& model = wheel.WheelModel->GetNode();
    const Vector3 untouched = model.LocalPosition();
    ASSERT_GT(wheel.compression, 0.1f);
    Steps(1);
    EXPECT_EQ(model.LocalPosition(), untouched);  // nobody draws a headless run
    // The tip force and the surface lookup read the place the step would have given the model.
    const Vector3 expected = wheel.ModelPosition();
    wheel.UpdateModels();
    EXPECT_EQ(model.Position(), expected);
    EXPECT_NE(model.LocalPosition(), untouched);
}

TEST_F(SceneCarWheel, CamberIsTheTiltAgainstTheCarAndShortTravelIsRaised) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        for (nlohmann::json& group : c["children"]) {
            // Tilts only FL, by 3° about z; FR stays upright as the comparison.
            if (group["name"] == "Wheels") group["children"][0]["rotation"] = {0.0, 0.0, 3.0};
        }
        WheelFields(c, "RL")["WheelLocation"] = "Trailer";
        WheelFields(c, "RL")["suspensionHeight"] = 0.01;
    });
    Seconds(0.5f);
    EXPECT_NEAR(car.wheels[0]->camberAngle, 3.0f, 1e-3f);
    EXPECT_NEAR(car.wheels[1]->camberAngle, 0.0f, 1e-3f);
    // The 0.01 given in the template is raised to 0.05.
    EXPECT_FLOAT_EQ(car.wheels[2]->suspensionHeight, 0.05f);
}

TEST_F(SceneCarWheel, TheForceLineShowsTheSuspensionForceWhenAsked) {
    Car car = SpawnCar();
    Seconds(1.0f);
    LineRenderer* line = car.wheels[0]->suspensionLineRenderer.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->Enabled());
    car.setup->WheelData.ShowForces = true;
    // Called after the flag is changed and before the step, so that the wheels work with the new
    // setting.
    car.setup->updateVehicleConfig();
    Steps(1);
    EXPECT_TRUE(line->Enabled());
    EXPECT_FALSE(line->UseWorldSpace());
    ASSERT_EQ(line->PositionCount(), 2);
    // The line is in the wheel's local space and 0.0005 long per newton: 3679 N, a quarter of the
    // car's weight, draws about 1.84.
    EXPECT_NEAR(line->positions[1].y, car.wheels[0]->suspensionForce.y * 0.0005f, 1e-5f);
    EXPECT_GT(line->positions[1].y, 1.0f);  // about a quarter of 1500 kg × 9.81 m/s² × 0.0005
}

TEST_F(SceneCarWheel, LockedWheelsLaySmokeFromTheSkidMarkObject) {
    Object& marks = CreateObject("Skidmarks");
    marks.AddComponent<VtrCar_Skidmarks>();
    Object& smoke = CreateObject("Smoke");
    smoke.GetNode().SetParent(&marks.GetNode());
    ParticleEmitter& emitter = smoke.AddComponent<ParticleEmitter>();
    Car car = SpawnEditedCar(
        [](nlohmann::json& c) { RootFields(c, "VtrCar_Setup")["SkidmarkObjectName"] = "Skidmarks"; });
    Seconds(0.5f);
    EXPECT_EQ(car.wheels[2]->SkidSmoke.Get(), &emitter);
    car.driver->throttle = 1.0f;
    Seconds(3.0f);
    car.driver->throttle = 0.0f;
    car.driver->handbrake = 1.0f;
    Steps(15);  // the handbrake stops the wheels and the drivetrain behind them
    ASSERT_LT(car.wheels[2]->slipRatio, -0.8f);
    emitter.ClearParticles();
    Steps(5);
    EXPECT_GE(emitter.ParticleCount(), 10);  // both rear wheels, every step
    // The mark builder on the same object lays one strip per locked wheel.
    EXPECT_GE(car.wheels[2]->lastSkid, 0);
    EXPECT_GE(marks.GetComponent<VtrCar_Skidmarks>()->numMarks, 10);
}

}  // namespace
}  // namespace vtr
