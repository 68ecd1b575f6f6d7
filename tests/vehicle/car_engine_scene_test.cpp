// The engine and gearbox of the fixture car: launch flare, the automatic gearbox's shifts and its
// reverse hand-over, the limiter, neutral, backfire, the surface hand-over, crash counting, and the
// guards against gear indices outside the gearbox and inertias of 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "presentation/race_ui_mobile_sample.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_audio_advanced.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/earth_fx.h"
#include "vehicle/engine_model.h"

namespace vtr {
namespace {

using test::Car;
using test::RootFields;
using test::WheelFields;

// Each test spawns the fixture car, writes commands into its driver component, advances the scene
// in fixed steps of 0.02 s and reads the engine's public fields back. Many first run half a second
// so that the car has started and settled before the throttle opens. Gear fields hold list
// indices: 0 is reverse, 1 neutral, 2 first gear and 7 the last default gear. Where a test needs
// an exact engine speed, it forces the spin of the driven wheels through the driver's hook instead
// of waiting for the car to reach it. The crash tests extend the same fixture with a race manager
// object.
class SceneCarEngine : public test::CarScene {
protected:
    // Spins the driven (rear) wheels at SPIN rad/s every step, before the engine reads them.
    static void HoldRearSpin(Car& car, float spin) {
        // The lambda keeps a reference to the caller's car, so that object has to stay in place
        // for as long as the hook can run. Setting another hook, or nullptr, ends the hold.
        // Indices 2 and 3 are the rear left and rear right wheels.
        car.driver->hook = [&car, spin] {
            car.wheels[2]->angularVelocity = spin;
            car.wheels[3]->angularVelocity = spin;
        };
    }
    void AccelerateTo(Car& car, float speed) {
        car.driver->throttle = 1.0f;
        // The count of 3000 steps, 60 s of scene time, ends the loop for a car that cannot reach
        // the speed. Nothing reports that case, so a test that depends on the speed or gear
        // reached has to check it afterwards.
        for (int step = 0; step < 3000 && car.SpeedKmh() < speed; ++step) Steps(1);
        car.driver->throttle = 0.0f;
    }
    // Silence is enough, because the tests only compare which clip arrived where. Give each clip
    // its own name: the surface hand-over is tested with clips that differ by name.
    static std::shared_ptr<AudioClip> Clip(const char* name) {
        const std::vector<float> samples(64, 0.0f);
        return AudioClip::Create(name, samples, 1, 22050);
    }
};

// Full throttle against the handbrake keeps the rear wheels at exactly 0 rad/s, so the rpm shown
// cannot come from wheel speed and has to be the flare.
TEST_F(SceneCarEngine, LaunchFlareShowsBetween4000And4249RpmWhileTheWheelsStand) {
    Car car = SpawnCar();
    Seconds(0.5f);
    car.driver->throttle = 1.0f;
    car.driver->handbrake = 1.0f;
    // Starting values beyond both ends of the range make the first step replace them.
    float lowest = 1e9f;
    float highest = 0.0f;
    for (int step = 0; step < 100; ++step) {
        Steps(1);
        lowest = std::min(lowest, car.engine->RPM);
        highest = std::max(highest, car.engine->RPM);
        EXPECT_EQ(car.wheels[2]->angularVelocity, 0.0f);
    }
    // The outer pair of bounds holds for each draw, while the next pair demands spread. A single
    // draw held for all 100 steps could not be both below 4050 and above 4200.
    EXPECT_GE(lowest, 4000.0f);
    EXPECT_LE(highest, 4249.0f);
    EXPECT_LT(lowest, 4050.0f);  // the flare is drawn afresh every step
    EXPECT_GT(highest, 4200.0f);
    EXPECT_EQ(car.engine->CurrentGear, 2);
}

// The spin is held just under and then just over the shift point, so the shift is pinned to one
// known step.
TEST_F(SceneCarEngine, FirstGearShiftsUpAt7000RpmThatIsAbout52KmhOfWheelSpeed) {
    Car car = SpawnCar();
    Seconds(0.5f);
    car.driver->throttle = 1.0f;
    // 7000 rpm = 0.8 × 9.549296 × 3.89 × 5.74 × ω, so ω = 41.04 rad/s: 51.7 km/h on 0.35 m tyres.
    const float shiftSpin = 7000.0f / (0.8f * 9.549296f * 3.89f * 5.74f);
    EXPECT_NEAR(shiftSpin * 0.35f * 3.6f, 51.7f, 0.05f);
    // 2 % below, even the rev flutter (at most 99 rpm) stays short of the shift point.
    HoldRearSpin(car, shiftSpin * 0.98f);
    // At 0.98 the wheels stand for 6860 rpm, and 6860 + 99 = 6959 still lies under 7000. Twenty
    // steps give the random flutter many chances to cause an early shift.
    Steps(20);
    EXPECT_FALSE(car.engine->isClutch);
    EXPECT_EQ(car.engine->CurrentGear, 2);
    // 1.001 × 7000 = 7007 rpm, just past the shift point, so a single step has to open the clutch.
    HoldRearSpin(car, shiftSpin * 1.001f);
    Steps(1);
    EXPECT_TRUE(car.engine->isClutch);
    EXPECT_EQ(car.engine->gearToChange, 3);
    EXPECT_EQ(car.engine->TurboFill, 0.0f);
    Steps(1);
    EXPECT_EQ(car.engine->GearAuto, "N");
    // With the two steps before it this makes ten, 0.2 s, which outlasts the 0.15 s clutch time.
    // Gear then reads one less than the index: CurrentGear 3 is second gear.
    Steps(8);
    EXPECT_EQ(car.engine->CurrentGear, 3);
    EXPECT_EQ(car.engine->Gear, 2);
}

// Automatic is off because the gearbox would otherwise shift up at 7000 rpm, long before the cap
// near 7680 rpm comes into play.
TEST_F(SceneCarEngine, TheWheelCapHoldsTheEngineAt96PercentOfItsCeiling) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["EngineData"] = {{"Automatic", false}};
    });
    Seconds(0.5f);
    car.driver->throttle = 1.0f;
    // 80 rad/s in first gear would mean 0.8 × 9.549296 × 3.89 × 5.74 × 80, about 13650 rpm, so the
    // cap has to cut the spin within the step.
    HoldRearSpin(car, 80.0f);
    Steps(1);
    const float capped = 8000.0f / (3.89f * 5.74f * EngineModel::kWheelCapRpmFactor);
    // Without the hook the next step starts from the capped spin, not from a fresh 80 rad/s, and
    // the rpm read below follows from the cap. The 150 rpm tolerance leaves room for the flutter
    // of up to 99.
    car.driver->hook = nullptr;
    EXPECT_NEAR(car.wheels[2]->angularVelocity, capped, 2.0f);  // the wheel step then moves it on a little
    Steps(1);
    EXPECT_NEAR(car.engine->RPM, 0.96f * 8000.0f, 150.0f);
}

// From first gear, index 2, the change goes straight to index 0 and does not stop at neutral,
// although the label reads N while the clutch is open.
TEST_F(SceneCarEngine, BrakingAtWalkingPaceInFirstGearEngagesReverseAndBack) {
    Car car = SpawnCar();
    Seconds(0.5f);
    car.driver->brake = 1.0f;
    Steps(1);
    EXPECT_TRUE(car.engine->isClutch);
    EXPECT_EQ(car.engine->gearToChange, 0);
    // ClutchTime 0.15 s: the gear is in after eight steps of 0.02 s.
    Steps(6);
    EXPECT_TRUE(car.engine->isClutch);
    EXPECT_EQ(car.engine->GearAuto, "N");
    Steps(1);
    EXPECT_FALSE(car.engine->isClutch);
    EXPECT_EQ(car.engine->CurrentGear, 0);
    car.driver->brake = 0.0f;
    // One more step with the brake released shows that reverse stays engaged once the pedal is up,
    // and the labels are read after it.
    Steps(1);
    EXPECT_EQ(car.engine->CurrentGear, 0);
    EXPECT_EQ(car.engine->Gear, -1);
    EXPECT_EQ(car.engine->GearAuto, "R");
    // Reverse drives backwards; braking slowly in reverse hands back to first gear.
    car.driver->throttle = 1.0f;
    Seconds(1.0f);
    // The velocity is projected on the car's forward axis: below −1 means more than 1 m/s
    // backwards, whatever way the car faces.
    EXPECT_LT(Vector3::Dot(car.body->Velocity(), car.Forward()), -1.0f);
    car.driver->throttle = 0.0f;
    car.driver->brake = 1.0f;
    int step = 0;
    // The loop waits for the step in which the change to first gear begins, for at most 250 steps
    // or 5 s. The assertion after it tells a real hand-over from a wait that ran out.
    while (step < 250 && !(car.engine->isClutch && car.engine->gearToChange == 2)) {
        Steps(1);
        ++step;
    }
    ASSERT_LT(step, 250);
    EXPECT_LT(car.engine->SpeedAsKM, 10.0f);
    car.driver->brake = 0.0f;
    // The change began in the loop's last step, so seven more steps complete it; the eighth
    // precedes the reading of the label.
    Steps(8);
    EXPECT_EQ(car.engine->CurrentGear, 2);
    EXPECT_EQ(car.engine->GearAuto, "D");
}

// This path uses no clutch: the index jumps from 2 to 0 in one step and back to 2 in the next, and
// it would keep alternating for as long as the throttle stays negative.
TEST_F(SceneCarEngine, ANegativeThrottleAtIdleTogglesStraightBetweenFirstAndReverse) {
    Car car = SpawnCar();
    Seconds(0.5f);
    car.driver->throttle = -1.0f;
    Steps(1);
    EXPECT_EQ(car.engine->CurrentGear, 0);
    EXPECT_FALSE(car.engine->isClutch);
    Steps(1);
    EXPECT_EQ(car.engine->CurrentGear, 2);
}

// Neutral cuts the wheels off from the engine, so its speed depends on throttle and friction
// alone. Automatic is off so that the gearbox leaves index 1 alone.
TEST_F(SceneCarEngine, ReleasingTheThrottleInNeutralSlowsTheEngineByItsFriction) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["EngineData"] = {{"Automatic", false}};
        RootFields(c, "VtrCar_Engine")["CurrentGear"] = 1;
    });
    car.driver->throttle = 1.0f;
    Seconds(1.0f);
    EXPECT_GT(car.engine->RPM, 3000.0f);
    car.driver->throttle = 0.0f;
    // Both values are taken before the step because the friction depends on the rpm at its start.
    // At 3000 rpm the loss is 2 × (25 + 120) / 0.5 = 580 rad/s², or 11.6 rad/s in one step.
    const float rpm = car.engine->RPM;
    const float spin = car.engine->engineAngularVelo;
    Steps(1);
    // 2 × (25 + 0.04 × rpm) / 0.5 rad/s², over one 0.02 s step.
    EXPECT_NEAR(car.engine->engineAngularVelo, spin - 2.0f * (25.0f + 0.04f * rpm) / 0.5f * 0.02f, 1e-2f);
    // Three seconds are ample for the engine to run down; the rpm then rests at the idle floor of
    // 1000 instead of falling to 0.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(car.engine->RPM, 1000.0f);
    EXPECT_EQ(car.engine->GearAuto, "N");
}

// The neutral step divides torque by the inertia, so 0 would give an infinite or undefined speed.
// The engine is expected to leave its angular speed at 0, and the rpm shown stays at idle.
TEST_F(SceneCarEngine, AnEngineWithoutInertiaKeepsItsSpeedInNeutral) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["EngineData"] = {{"Automatic", false}, {"EngineInteria", 0.0}};
        RootFields(c, "VtrCar_Engine")["CurrentGear"] = 1;
    });
    car.driver->throttle = 1.0f;
    Seconds(1.0f);
    EXPECT_EQ(car.engine->engineAngularVelo, 0.0f);
    EXPECT_FLOAT_EQ(car.engine->RPM, 1000.0f);
    EXPECT_TRUE(test::CarStateFinite(car));
}

TEST_F(SceneCarEngine, AGearIndexOutsideTheGearboxIsClampedWithOneWarning) {
    Log::Capture log;
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["EngineData"] = {{"Automatic", false}};
    });
    Seconds(0.5f);
    // The indices lie past both ends of the eight default gears, 0 to 7. Three bad values in a row
    // also show that the warning comes once per engine, not once per bad index.
    for (int gear : {12, -3, 40}) {
        car.engine->CurrentGear = gear;
        Steps(1);
        EXPECT_GE(car.engine->CurrentGear, 0);
        EXPECT_LE(car.engine->CurrentGear, 7);
    }
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "is outside EngineData.Gears"), 1);
    EXPECT_TRUE(test::CarStateFinite(car));
}

// With no gear to select there is no ratio to drive through, so full throttle for a second must
// leave the car standing. Fifty steps must still log just one warning.
TEST_F(SceneCarEngine, AnEmptyGearboxStaysInNeutralWithOneWarning) {
    Log::Capture log;
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["EngineData"] = {{"Gears", nlohmann::json::array()}};
    });
    car.driver->throttle = 1.0f;
    Seconds(1.0f);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "EngineData.Gears is empty"), 1);
    EXPECT_LT(car.SpeedKmh(), 0.5f);
    EXPECT_TRUE(test::CarStateFinite(car));
}

TEST_F(SceneCarEngine, ManualShiftsStayInsideTheGearbox) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["EngineData"] = {{"Automatic", false}};
    });
    Seconds(0.5f);
    VtrCar_Engine& engine = *car.engine;
    // The first call starts a change from 2 to 3. The second arrives while the clutch is open and
    // is ignored; had it counted, gearToChange would be 4.
    engine.ShiftUp();
    engine.ShiftUp();  // one change at a time
    EXPECT_EQ(engine.gearToChange, 3);
    Seconds(0.2f);
    EXPECT_EQ(engine.CurrentGear, 3);
    // Writing the index directly puts the gearbox at its ends. A shift past 7 or below 0 must not
    // even open the clutch.
    engine.CurrentGear = 7;
    engine.ShiftUp();
    EXPECT_FALSE(engine.isClutch);
    engine.CurrentGear = 0;
    engine.ShiftDown();
    EXPECT_FALSE(engine.isClutch);
    engine.ShiftUp();
    Seconds(0.2f);
    EXPECT_EQ(engine.CurrentGear, 1);
    EXPECT_EQ(engine.GearAuto, "N");
}

// The drive mode outranks the wheel flags: isPowered remains true as set in the scene, yet no
// drive torque arrives. The rpm may rise no further than the top of the launch flare, 4249.
TEST_F(SceneCarEngine, ATrailerIdlesAndDrivesNothingEvenWithWheelsPoweredInTheScene) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["Drive"] = "Trailer";
        WheelFields(c, "RL")["isPowered"] = true;
        WheelFields(c, "RR")["isPowered"] = true;
    });
    Seconds(0.5f);
    car.driver->throttle = 1.0f;
    Seconds(2.0f);
    EXPECT_TRUE(car.wheels[2]->isPowered);
    EXPECT_EQ(car.wheels[2]->driveTorque, 0.0f);
    EXPECT_LT(car.SpeedKmh(), 0.5f);
    EXPECT_LE(car.engine->RPM, 4249.0f);
    EXPECT_EQ(car.engine->slipRatio, 0.0f);
}

TEST_F(SceneCarEngine, TheLimiterHoldsTheRoadSpeed) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["EngineData"] = {{"LimitEngineSpeed", true}, {"LimitSpeedTo", 60.0}};
    });
    Seconds(0.5f);
    car.driver->throttle = 1.0f;
    float fastest = 0.0f;
    // 750 steps are 15 s. The peak must pass 55 km/h, which shows that the car really ran up to
    // the limit, and may overshoot 60 but stay under 75.
    for (int step = 0; step < 750; ++step) {
        Steps(1);
        fastest = std::max(fastest, car.engine->SpeedAsKM);
    }
    EXPECT_GT(fastest, 55.0f);
    EXPECT_LT(fastest, 75.0f);
    EXPECT_TRUE(test::CarStateFinite(car));
}

TEST_F(SceneCarEngine, BrakingFromSecondGearFiresOneBackfireAndBlocksTheNext) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        c["children"].push_back({{"name", "Flame"}, {"active", false}, {"children", {{{"name", "Glow"}}}}});
        RootFields(c, "VtrCar_Setup")["MiscFX"] = {{"ExhaustBackfire", "Flame"}};
    });
    Object& flame = car.root->GetNode().Find("Flame")->GetObject();
    Object& glow = car.root->GetNode().Find("Flame/Glow")->GetObject();
    Seconds(0.5f);
    // Glow is switched off by itself so that its later active state proves the backfire switches
    // on the children too, not just the flame object.
    glow.SetActive(false);
    AccelerateTo(car, 80.0f);
    // Second gear is index 3. This guards the premise of the test, since AccelerateTo does not say
    // which gear was reached.
    ASSERT_GE(car.engine->CurrentGear, 3);
    car.driver->brake = 1.0f;
    Steps(1);
    EXPECT_TRUE(car.engine->isBackfire);
    EXPECT_TRUE(flame.ActiveSelf());
    EXPECT_TRUE(glow.ActiveSelf());
    // The counter may already have lost one step of 0.02 s when it is read, hence the lower bound
    // of 0.08 instead of 0.1.
    EXPECT_GE(car.engine->BackfireInternalCounter, 0.1f - 0.02f);
    EXPECT_LE(car.engine->BackfireInternalCounter, 0.6f);
    // 0.7 s outlasts the longest backfire of 0.6 s, so the flame must be out by now while the
    // block still holds.
    Seconds(0.7f);
    EXPECT_FALSE(car.engine->isBackfire);
    EXPECT_FALSE(flame.ActiveSelf());
    EXPECT_FALSE(glow.ActiveSelf());
    EXPECT_TRUE(car.engine->isBackfireBlocked);
    // Braking again within five seconds of the first: no new backfire.
    car.driver->brake = 0.0f;
    AccelerateTo(car, 70.0f);
    car.driver->brake = 1.0f;
    Steps(1);
    EXPECT_FALSE(car.engine->isBackfire);
}

TEST_F(SceneCarEngine, SurfaceSoundsReachTheAudioOnTheSecondSightAndDragFollowsTheSurface) {
    // The effects object has to exist before the car starts, because the set-up looks it up by
    // this name in its start step.
    Object& ground = CreateObject("_EarthFX");
    EarthFX& effects = ground.AddComponent<EarthFX>();
    Car car = SpawnEditedCar([](nlohmann::json& c) { RootFields(c, "VtrCar_Setup")["UseEarthFX"] = true; });
    auto& audio = car.root->AddComponent<VtrCar_CarAudioAdvanced>();
    Seconds(0.5f);
    VtrCar_Wheel& right = *car.wheels[3];
    const auto gravel = Clip("gravel");
    const auto sand = Clip("sand");
    const auto gravelSkid = Clip("gravel_skid");

    // The fixture ground has no record of its own: the global one is gravel. The wheels take it
    // in their step, the engine hands it on in the next; the second driven wheel in the same step
    // confirms the clip.
    effects.GlobalFX.SurfaceDriveSound = gravel;
    effects.GlobalFX.BrakeSound = gravelSkid;
    effects.GlobalFX.ForwardDrag = 0.4f;
    effects.GlobalFX.AngularDrag = 2.0f;
    Steps(2);
    EXPECT_EQ(audio.SurfaceSound, gravel);
    EXPECT_EQ(audio.Skid, gravelSkid);
    EXPECT_FLOAT_EQ(car.body->Drag(), 0.4f);
    EXPECT_FLOAT_EQ(car.body->AngularDrag(), 2.0f);

    // Two different surfaces keep overwriting the stored name: the audio keeps what it had.
    car.driver->hook = [&right, sand] { right.SurfaceSound = sand; };
    // The left wheel still reports gravel while the hook gives the right one sand before each
    // engine step. Neither clip is seen twice running, so neither is confirmed.
    Steps(5);
    EXPECT_EQ(audio.SurfaceSound, gravel);
    car.driver->hook = nullptr;

    // Off the surfaces: clips cleared, the body's own drags back.
    effects.GlobalFX = EarthFXData{};
    // One step lets the wheels pick up the empty record, the next lets the engine pass it on. The
    // drags return to the values the engine keeps in its Defined fields.
    Steps(2);
    EXPECT_FALSE(audio.SurfaceSound);
    EXPECT_FALSE(audio.Skid);
    EXPECT_FLOAT_EQ(car.body->Drag(), car.engine->DefinedForwardDrag);
    EXPECT_FLOAT_EQ(car.body->AngularDrag(), car.engine->DefinedAngularDrag);
}

// The bare car has an empty wheel list, so the mean would divide by zero; both the method and the
// stored field must give 0. It stands 10 m aside to keep the cars from touching.
TEST_F(SceneCarEngine, TotalSlipIsTheMeanSlipSpeedAndZeroWithoutWheels) {
    Car car = SpawnCar();
    Car bare = SpawnEditedCar(
        [](nlohmann::json& c) { RootFields(c, "VtrCar_Setup")["Wheels"] = nlohmann::json::array(); },
        Vector3(10.0f, 0.0f, 0.0f));
    Steps(1);
    float sum = 0.0f;
    for (const VtrCar_Wheel* wheel : car.wheels) sum += wheel->slipVelo;
    EXPECT_FLOAT_EQ(car.engine->TotalSlip(), sum / 4.0f);
    EXPECT_EQ(bare.engine->TotalSlip(), 0.0f);
    EXPECT_EQ(bare.engine->totalSlip, 0.0f);
}

class SceneCarCrash : public SceneCarEngine {
protected:
    // The race manager is created ahead of any car because the engine takes its GameUIComponent
    // from the scene when it starts; the tests spawn their cars afterwards.
    void SetUp() override {
        SceneCarEngine::SetUp();
        raceManager = &CreateObject("_RaceManager");
        raceManager->AddComponent<RaceUIMobileSample>();
    }
    // Calls the engine's handler directly, so the number of hits is exact and no physics contact
    // is needed. Only the collision's object is filled in, and the struct lives no longer than the
    // call.
    static void Hit(VtrCar_Engine& engine, Object& other) {
        Collision collision;
        collision.object = &other;
        engine.OnCollisionEnter(collision);
    }
    Object* raceManager = nullptr;
};

TEST_F(SceneCarCrash, TheSixthObstacleHitEndsThePlayersRaceOnce) {
    Object& wall = CreateObject("Wall");
    wall.SetTag("OBSTACLE");
    Car car = SpawnCar();
    car.root->SetTag("player");  // compared upper-cased
    Steps(1);
    ASSERT_TRUE(car.engine->GameUIComponent);
    // Five hits change nothing but the count. The sixth disables the engine component and switches
    // off the race manager object.
    for (int hit = 1; hit <= 5; ++hit) {
        Hit(*car.engine, wall);
        EXPECT_EQ(car.engine->iCrashCount, hit);
        EXPECT_TRUE(car.engine->Enabled());
        EXPECT_TRUE(raceManager->ActiveSelf());
    }
    Hit(*car.engine, wall);
    EXPECT_EQ(car.engine->iCrashCount, 6);
    EXPECT_FALSE(car.engine->Enabled());
    EXPECT_FALSE(raceManager->ActiveSelf());
    // Disabled, the engine no longer steps: the wheels keep the last commands they were given.
    car.driver->throttle = 1.0f;
    car.driver->brake = 1.0f;
    Steps(5);
    EXPECT_EQ(car.wheels[0]->brake, 0.0f);
}

// The obstacle tag is matched exactly, case included, unlike the player tag. Eight hits are more
// than the six that would end the race, so a wrong count would show in the other checks too.
TEST_F(SceneCarCrash, OnlyThePlayerCountsAndOnlyAgainstOBSTACLE) {
    Object& lower = CreateObject("Lower");
    lower.SetTag("obstacle");
    Object& wall = CreateObject("Wall");
    wall.SetTag("OBSTACLE");
    Car player = SpawnCar();
    player.root->SetTag("Player");
    Car other = SpawnCar(Vector3(10.0f, 0.0f, 0.0f));
    Steps(1);
    for (int i = 0; i < 8; ++i) Hit(*player.engine, lower);
    for (int i = 0; i < 8; ++i) Hit(*other.engine, wall);
    EXPECT_EQ(player.engine->iCrashCount, 0);
    EXPECT_EQ(other.engine->iCrashCount, 0);
    EXPECT_TRUE(player.engine->Enabled());
    EXPECT_TRUE(raceManager->ActiveSelf());
}

TEST_F(SceneCarCrash, DrivingIntoAnObstacleCountsAHit) {
    Object& wall = CreateObject("Wall");
    wall.SetTag("OBSTACLE");
    // Centred at height 1 and 2 m tall, the wall stands on the ground, and its near face lies at z
    // = 24.5, straight ahead of the car. Here the hit has to come through the physics callback.
    wall.GetNode().SetPosition(Vector3(0.0f, 1.0f, 25.0f));
    wall.AddComponent<BoxCollider>().SetSize(Vector3(10.0f, 2.0f, 1.0f));
    Car car = SpawnCar();
    car.root->SetTag("Player");
    Seconds(0.5f);
    car.driver->throttle = 1.0f;
    Seconds(4.0f);
    // At least one, because the car may bounce and touch the wall again.
    EXPECT_GE(car.engine->iCrashCount, 1);
    EXPECT_TRUE(test::CarStateFinite(car));
}

}  // namespace
}  // namespace vtr
