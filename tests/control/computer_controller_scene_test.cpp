// The computer-driver controllers on a car of the fixture oval (tests/fixtures/drivers): the race
// phases, the reverse hand-over, the lamps and the guards against bad commands. The car's driver is
// switched off, so the test hands over the commands itself, as a driver does every physics step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "control/ai_race_phase.h"
#include "control/vtr_car_ai_controller.h"
#include "control/vtr_car_c2_ai.h"
#include "control/vtr_car_c2_controller_base.h"
#include "control/vtr_car_controller_free_drive.h"
#include "control/vtr_car_human_controller.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/drivers/driver_scene_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr::test {
namespace {

// Reads the "_Intensity" of the first material on the lamp's renderer. Each lookup is dereferenced
// unchecked, so LAMP must name a node under "Lamps" that has a Renderer with at least one
// material.
float Glow(const Object& car, const char* lamp) {
    Node* node = car.GetNode().Find(std::string("Lamps/") + lamp);
    return node->GetObject().GetComponent<Renderer>()->Materials().front()->GetFloat("_Intensity");
}

// The light source is switched apart from the material's glow: with the headlights on, a released
// brake lamp still glows while its source is off. The lamp tests therefore check both.
bool SourceOn(const Object& car, const char* lamp) {
    return car.GetNode().Find(std::string("Lamps/") + lamp)->GetObject().GetComponent<Light>()->Enabled();
}

// Load the scene first: RaceManager() looks its object up by name and Drive works on the parts
// that LoadOneCar returns. Changes to the car's description go through EditCar before loading.
class SceneComputerController : public DriverScene {
protected:
    // One car on the grid, its driver switched off; the race starts after COUNTDOWN steps.
    AiCar LoadOneCar(int countdown = 1, const std::function<void(nlohmann::json&)>& editScene = {}) {
        // The scene is changed as JSON while it loads. EDITSCENE runs last, so a test can add race
        // settings or overwrite the two set here.
        LoadOval([&](nlohmann::json& scene) {
            nlohmann::json& race = ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager");
            race["RacePlayers"] = 1;
            race["TimerCountdownFrom"] = countdown;
            if (editScene) editScene(scene);
        });
        const std::vector<AiCar> cars = Cars();
        // A gtest ASSERT needs a function returning void, hence the EXPECT.
        EXPECT_EQ(cars.size(), 1u);
        AiCar car = cars.front();
        // Left on, the driver would hand over its own commands and overwrite the test's.
        car.driver->SetEnabled(false);
        return car;
    }
    Race_Manager& RaceManager() const { return *FindObject("_RaceManager")->GetComponent<Race_Manager>(); }
    // The driver's hand-over of one physics step, then the step itself.
    void Drive(const AiCar& car, float throttle, float brake, float steer, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            // ApplyDrive comes before ApplySteer, so the steer of one step reaches the engine with
            // the ApplyDrive of the next. A check of the engine's steer therefore needs at least
            // two steps of the same command.
            car.controller->ApplyDrive(throttle, brake, false);
            car.controller->ApplySteer(steer);
            Steps(1);
        }
    }
};

// The countdown is as long as the drive, 100 steps, so the whole test stays in the phase before
// the start. Throttle and steer are both handed over to show which of them gets through.
TEST_F(SceneComputerController, BeforeTheStartTheCarRevsInNeutral) {
    const AiCar car = LoadOneCar(100);
    const Vector3 start = car.Position();
    Drive(car, 1.0f, 0.0f, 0.7f, 100);
    EXPECT_FALSE(RaceManager().IsRaceStarted);
    // The full throttle handed over arrives as 0.8.
    EXPECT_FLOAT_EQ(car.engine->throttle, 0.8f);
    EXPECT_EQ(car.engine->steer, 0.0f);
    EXPECT_EQ(car.engine->handbrake, 1.0f);
    // Gears are indices: 0 is reverse, 1 neutral, 2 first gear, so second gear is 3.
    EXPECT_EQ(car.engine->CurrentGear, 1);
    EXPECT_FALSE(car.engine->CarSetup->EngineData.Automatic);
    // Revs above the minimum show that the throttle works on the engine although the car stands
    // still.
    EXPECT_GT(car.engine->RPM, car.engine->CarSetup->EngineData.EngineMinRPM);
    // The 0.3 leaves room for the car settling on its springs.
    EXPECT_LT(Vector3::Distance(car.Position(), start), 0.3f);
}

// IsFirstGearShifted is the latch behind "once". If the race phase wrote gear 2 on each call, the
// automatic gearbox could not climb, and the last check, a gear above 2 after 150 steps, would
// fail.
TEST_F(SceneComputerController, RacingEngagesFirstGearOnceThenFollowsTheDriver) {
    const AiCar car = LoadOneCar(0);
    // The steer reaches the engine with the next step's ApplyDrive, the engine's feed.
    Drive(car, 1.0f, 0.0f, 0.25f, 2);
    // An ASSERT, because the checks below mean nothing while the countdown still runs.
    ASSERT_TRUE(RaceManager().IsRaceStarted);
    EXPECT_TRUE(car.controller->IsFirstGearShifted);
    EXPECT_EQ(car.engine->handbrake, 0.0f);
    EXPECT_TRUE(car.engine->CarSetup->EngineData.Automatic);
    EXPECT_FLOAT_EQ(car.engine->steer, 0.25f);
    // A throttle bonus up to 1.5 passes; beyond it is clamped.
    Drive(car, 2.0f, 0.0f, 0.0f, 1);
    EXPECT_FLOAT_EQ(car.engine->throttle, 1.5f);
    Drive(car, 1.0f, 0.0f, 0.0f, 150);
    EXPECT_GT(car.SpeedKmh(), 40.0f);
    EXPECT_GT(car.engine->CurrentGear, 2) << "the automatic gearbox shifts up";
}

TEST_F(SceneComputerController, AfterTheFinishTheCarRollsAsideAndParks) {
    const AiCar car = LoadOneCar(0);
    Drive(car, 1.0f, 0.0f, 0.0f, 150);
    ASSERT_GT(car.SpeedKmh(), 40.0f);
    car.registration->RacerDetail->RacerFinished = true;
    Steps(1);  // the registration takes the finish over in its frame step
    // Still fast: in neutral, braking as hard as its driver asks on the way to its parking place,
    // without the handbrake, the driver steering it aside (the steer reaches the engine with the
    // next drive command).
    Drive(car, 0.0f, 0.4f, 0.6f, 2);
    EXPECT_EQ(car.engine->CurrentGear, 1);
    EXPECT_EQ(car.controller->gear, 1);
    EXPECT_EQ(car.engine->throttle, 0.0f);
    EXPECT_FLOAT_EQ(car.engine->brake, 0.4f);
    EXPECT_EQ(car.engine->handbrake, 0.0f);
    EXPECT_FLOAT_EQ(car.engine->steer, 0.6f);
    // Slow: parked, with both brakes.
    Drive(car, 0.0f, 1.0f, 0.0f, 300);
    Drive(car, 0.0f, 0.3f, 0.0f, 20);
    EXPECT_LT(car.SpeedKmh(), 1.0f);
    EXPECT_FLOAT_EQ(car.engine->brake, kParkingBrake);
    EXPECT_FLOAT_EQ(car.engine->handbrake, kParkingHandbrake);
    // Stopped short of its place, the driver creeps on to it in gear.
    Drive(car, 0.3f, 0.0f, 0.0f, 50);
    EXPECT_GE(car.engine->CurrentGear, 2);
    EXPECT_FLOAT_EQ(car.engine->throttle, 0.3f);
    EXPECT_EQ(car.engine->handbrake, 0.0f);
    EXPECT_GT(car.SpeedKmh(), 3.0f);
}

// The same finish as in the parking test, with one race setting changed. The car must stay in the
// racing phase: steer passes and the handbrake stays off.
TEST_F(SceneComputerController, ContinuingAfterTheFinishKeepsDriving) {
    const AiCar car = LoadOneCar(0, [](nlohmann::json& scene) {
        ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager")["AiContinuesAfterFinish"] = true;
    });
    Drive(car, 1.0f, 0.0f, 0.0f, 100);
    car.registration->RacerDetail->RacerFinished = true;
    Steps(1);
    // Measured after the finish has been taken over, so a car that was being parked would be
    // slower 50 steps later, not faster.
    const float speed = car.SpeedKmh();
    Drive(car, 1.0f, 0.0f, 0.1f, 50);
    EXPECT_GT(car.SpeedKmh(), speed);
    EXPECT_FLOAT_EQ(car.engine->steer, 0.1f);
    EXPECT_EQ(car.engine->handbrake, 0.0f);
}

// Both registration flags are set: finished and destroyed together give a full handbrake and a
// random steer, where a finish alone gives half a handbrake and a centred wheel.
TEST_F(SceneComputerController, AKnockedOutCarFlailsWithTheHandbrakeOn) {
    const AiCar car = LoadOneCar(0);
    Drive(car, 1.0f, 0.0f, 0.0f, 10);
    car.registration->IsRacerFinished = true;
    car.registration->IsRacerDestroyed = true;
    std::set<float> steers;
    // No physics step runs inside the loop, so each value read is what that ApplyDrive call wrote.
    // ApplySteer is not called at all; the steer comes from the phase itself.
    for (int i = 0; i < 20; ++i) {
        car.controller->ApplyDrive(1.0f, 0.0f, false);
        steers.insert(car.engine->steer);
        EXPECT_GE(car.engine->steer, -1.0f);
        EXPECT_LE(car.engine->steer, 1.0f);
        EXPECT_EQ(car.engine->throttle, 0.0f);
        EXPECT_EQ(car.engine->handbrake, 1.0f);
        EXPECT_EQ(car.engine->CurrentGear, 1);
        EXPECT_FALSE(car.engine->CarSetup->EngineData.Automatic);
    }
    // Asking for more than 10 different values out of 20 tolerates a few repeats, yet fails if the
    // steer is fixed or merely flips between two values.
    EXPECT_GT(steers.size(), 10u) << "a new random steer on every call";
}

// In reverse the pedals change roles: a brake amount of 0.8 becomes a throttle of 0.8 and the
// engine's brake is 0. Without the swap the car would brake in gear 0 instead of backing up.
TEST_F(SceneComputerController, ReversingDrivesBackwardsWithTheBrakeAmount) {
    const AiCar car = LoadOneCar(0);
    // A few idle steps first, so that the race has started and first gear is already in when
    // reverse is asked for.
    Drive(car, 0.0f, 0.0f, 0.0f, 5);
    const Vector3 start = car.Position();
    car.controller->SetIsReversing(true);
    Drive(car, 0.0f, 0.8f, 0.0f, 1);
    EXPECT_EQ(car.engine->CurrentGear, 0);
    EXPECT_EQ(car.controller->gear, 0);
    EXPECT_FLOAT_EQ(car.engine->throttle, 0.8f);
    EXPECT_EQ(car.engine->brake, 0.0f);
    Drive(car, 0.0f, 0.8f, 0.0f, 100);
    const Vector3 moved = car.Position() - start;
    // The movement is projected on the car's forward direction, so a negative result means
    // backwards whichever way the grid faces.
    EXPECT_LT(Vector3::Dot(moved, car.root->GetNode().Forward()), -2.0f) << "backwards";
    EXPECT_TRUE(SourceOn(*car.root, "Reverse"));
    EXPECT_EQ(Glow(*car.root, "Reverse"), 3.0f);
    // Leaving reverse engages first gear once; the gearbox is free afterwards.
    car.controller->SetIsReversing(false);
    Drive(car, 0.5f, 0.0f, 0.0f, 1);
    EXPECT_EQ(car.engine->CurrentGear, 2);
    EXPECT_FALSE(car.controller->isPreviouslyReversed);
    // Gear 3 is written by hand. If leaving reverse engaged first gear on each call, the next one
    // would put 2 back. The check is "not 2" rather than "3" because the automatic gearbox may
    // shift by itself.
    car.engine->CurrentGear = 3;
    Drive(car, 0.5f, 0.0f, 0.0f, 1);
    EXPECT_NE(car.engine->CurrentGear, 2);
    Drive(car, 0.5f, 0.0f, 0.0f, 3);
    EXPECT_FALSE(SourceOn(*car.root, "Reverse"));
    EXPECT_EQ(Glow(*car.root, "Reverse"), 0.0f);
}

TEST_F(SceneComputerController, BrakingAtRestNeverLeavesTheCarInReverse) {
    // The automatic gearbox engages reverse when a car brakes almost at rest; a driver that did
    // not ask to back up must not drive backwards on its next throttle.
    const AiCar car = LoadOneCar(0);
    Drive(car, 0.0f, 0.0f, 0.0f, 5);
    const Vector3 start = car.Position();
    bool gearboxChoseReverse = false;
    // One hand-over, then bare steps: the controller puts the gear right inside ApplyDrive, so
    // calling it in the loop would hide the gearbox's choice. The loop ends as soon as that choice
    // shows.
    car.controller->ApplyDrive(0.0f, 0.6f, false);
    for (int i = 0; i < 200 && !gearboxChoseReverse; ++i) {
        Steps(1);
        // Reverse counts as chosen when it is in, or when a gear change is under way (isClutch)
        // with 0 as its target.
        gearboxChoseReverse =
            car.engine->CurrentGear == 0 || (car.engine->isClutch && car.engine->gearToChange == 0);
    }
    // If the gearbox had not chosen reverse, the rest of the test would pass without proving
    // anything.
    ASSERT_TRUE(gearboxChoseReverse);
    Drive(car, 1.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(car.engine->CurrentGear, 2) << "first gear again";
    Drive(car, 1.0f, 0.0f, 0.0f, 120);
    EXPECT_GT(Vector3::Dot(car.Position() - start, car.root->GetNode().Forward()), 2.0f) << "forwards";

    // A gear written while the gearbox is changing gear stays: the change in progress is over.
    car.engine->isClutch = true;
    car.engine->gearToChange = 0;
    car.controller->SetGear(2);
    EXPECT_EQ(car.engine->CurrentGear, 2);
    EXPECT_FALSE(car.engine->isClutch);
    // Thirty steps give a change that was left pending the time to come through.
    Drive(car, 1.0f, 0.0f, 0.0f, 30);
    EXPECT_NE(car.engine->CurrentGear, 0);
    EXPECT_NE(car.engine->gearToChange, 0);
}

// The race has not started, so the phase alone would give neutral and a throttle of 0.8. Reverse
// replaces both with gear 0 and the brake amount, 0.6, while the phase's full handbrake stays on.
TEST_F(SceneComputerController, ReverseWinsOverThePhase) {
    const AiCar car = LoadOneCar(100);
    car.controller->SetIsReversing(true);
    Drive(car, 0.0f, 0.6f, 0.0f, 1);
    EXPECT_EQ(car.engine->CurrentGear, 0);
    EXPECT_FLOAT_EQ(car.engine->throttle, 0.6f);
    EXPECT_EQ(car.engine->handbrake, 1.0f);
}

TEST_F(SceneComputerController, CommandsThatAreNotNumbersReachTheEngineAsZero) {
    const AiCar car = LoadOneCar(0);
    // Ordinary values go in first, so the zeros below must have been written and cannot be left
    // over from the start.
    Drive(car, 0.5f, 0.0f, 0.5f, 1);
    // Two steps, so that the bad steer has also been through ApplyDrive.
    Drive(car, NAN, INFINITY, NAN, 2);
    EXPECT_EQ(car.engine->throttle, 0.0f);
    EXPECT_EQ(car.engine->brake, 0.0f);
    EXPECT_EQ(car.engine->steer, 0.0f);
    // Infinity is not a large number to be clamped: the throttle becomes 0, not 1.5. The finite
    // brake amount of 3 is clamped to 1.
    Drive(car, INFINITY, 3.0f, -INFINITY, 2);
    EXPECT_EQ(car.engine->throttle, 0.0f);
    EXPECT_EQ(car.engine->brake, 1.0f) << "brake amounts are limited to 1";
    EXPECT_EQ(car.engine->steer, 0.0f);
    // Steer beyond ±1 passes the controller unclamped (the engine limits what it turns).
    Drive(car, 0.0f, 0.0f, 1.4f, 1);
    // Read from the controller, because after a single step this steer has not reached the engine
    // yet.
    EXPECT_FLOAT_EQ(car.controller->steer, 1.4f);
    EXPECT_EQ(car.controller->MaxSteer(), 1.0f);
}

// Walks the brake lamp through its states in order: dark, braking, braking with headlights,
// released with headlights, and dark again. Each block starts from the state the one before it
// left, so their order matters.
TEST_F(SceneComputerController, BrakeLampsDoubleAsTailLamps) {
    const AiCar car = LoadOneCar(0);
    Drive(car, 1.0f, 0.0f, 0.0f, 2);
    EXPECT_EQ(Glow(*car.root, "Brake"), 0.0f);
    EXPECT_FALSE(SourceOn(*car.root, "Brake"));
    // Lit on the first step with a brake amount.
    Drive(car, 0.0f, 0.3f, 0.0f, 1);
    EXPECT_EQ(Glow(*car.root, "Brake"), 3.0f);
    EXPECT_TRUE(SourceOn(*car.root, "Brake"));
    // Headlights on while braking: the tail glow changes only at the next release.
    car.controller->isHeadlightsOn = true;
    Drive(car, 0.0f, 0.3f, 0.0f, 1);
    EXPECT_EQ(Glow(*car.root, "Head"), 3.0f);
    EXPECT_TRUE(SourceOn(*car.root, "Head"));
    EXPECT_TRUE(car.engine->CarSetup->LightsData.LightsOn);
    EXPECT_EQ(Glow(*car.root, "Brake"), 3.0f);
    Drive(car, 1.0f, 0.0f, 0.0f, 1);
    // Released with the headlights on, the lamp glows at the set-up's default intensity as a tail
    // lamp, with its source off.
    EXPECT_FLOAT_EQ(Glow(*car.root, "Brake"), car.engine->CarSetup->LightsData.DefaultBrakeLightIntensity);
    EXPECT_FALSE(SourceOn(*car.root, "Brake"));
    // Headlights off: the released brake lamps go dark at the next release.
    car.controller->isHeadlightsOn = false;
    Drive(car, 1.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(Glow(*car.root, "Head"), 0.0f);
    EXPECT_FALSE(SourceOn(*car.root, "Head"));
    // The brake is pressed and let go once more because the new headlight state takes effect on
    // the brake lamp at a release.
    Drive(car, 0.0f, 0.3f, 0.0f, 1);
    Drive(car, 1.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(Glow(*car.root, "Brake"), 0.0f);
}

// A null is put at the front of all six lamp lists. Code that used the first entry unchecked, or
// stopped at an empty one, would not get to the real lamps behind it.
TEST_F(SceneComputerController, EmptyLampEntriesAreSkipped) {
    EditCar([](nlohmann::json& car) {
        nlohmann::json& lights = ComponentFields(car, "VtrCar_Setup")["LightsData"];
        for (const char* list : {"HeadlightsLightObjects", "HeadlightsLights", "BrakelightsLightObjects",
                                 "BrakelightsLights", "ReverseLightLightObjects", "ReverselightLights"}) {
            lights[list].insert(lights[list].begin(), nullptr);
        }
    });
    const AiCar car = LoadOneCar(0);
    // Headlights, reverse and then braking make the controller go through the lists of all three
    // kinds of lamp.
    car.controller->isHeadlightsOn = true;
    car.controller->SetIsReversing(true);
    Drive(car, 0.0f, 0.5f, 0.0f, 3);
    car.controller->SetIsReversing(false);
    Drive(car, 0.0f, 0.5f, 0.0f, 3);
    EXPECT_EQ(Glow(*car.root, "Brake"), 3.0f);
    EXPECT_EQ(Glow(*car.root, "Head"), 3.0f);
    EXPECT_TRUE(SourceOn(*car.root, "Brake"));
}

// The car's driver stays switched on here, unlike in the tests that use LoadOneCar, so its own
// steps are tested without a race manager too.
TEST_F(SceneComputerController, WithoutARaceManagerNothingReachesTheEngine) {
    LoadOval([](nlohmann::json& scene) {
        nlohmann::json& objects = scene["objects"];
        // Erased by position, so this relies on "_RaceManager" being the first object of the
        // fixture scene.
        objects.erase(objects.begin());  // "_RaceManager"
    });
    // The capture starts before the car is created, so the warning from its first step is counted.
    Log::Capture log;
    const std::shared_ptr<Template> source = LoadTemplate("templates/ai_car");
    // With no race manager to put cars on the grid, the test creates one from the template itself.
    const AiCar car = PartsOf(Instantiate(*source, {0, 0, 0}, Quaternion::Identity()));
    Steps(1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Racemanager not found!"), 1);
    car.controller->ApplyDrive(1.0f, 0.0f, false);
    EXPECT_EQ(car.engine->throttle, 0.0f);
    Steps(50);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0) << "the driver's step has nothing to do, and no error";
    EXPECT_LT(car.SpeedKmh(), 1.0f);
}

// The shared base on its own: the car's raw inputs are set by the test and smoothed every frame.
class SceneControllerBase : public DriverScene {
protected:
    // Both edits happen before the scene's objects exist: the car loses its driver and gets the
    // plain base controller in place of the computer's. Nothing but the test then writes the
    // inputs.
    void SetUp() override {
        DriverScene::SetUp();
        EditCar([](nlohmann::json& car) {
            nlohmann::json kept = nlohmann::json::array();
            for (nlohmann::json& component : car["components"]) {
                if (component["type"] == "Vtr_Racer_Pro_AI") continue;
                // The entry is replaced as a whole, without "fields", so no values set for the
                // computer's controller carry over to the base.
                if (component["type"] == "VtrCar_C2_AI")
                    component = {{"type", "VtrCar_C2_ControllerControllerBase"}};
                kept.push_back(component);
            }
            car["components"] = kept;
            // A rear wheel listed first: it has no steering lock.
            ComponentFields(car, "VtrCar_Setup")["Wheels"] = {"Wheels/RL", "Wheels/RR", "Wheels/FL",
                                                              "Wheels/FR"};
        });
        LoadOval([](nlohmann::json& scene) {
            ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager")["RacePlayers"] = 1;
        });
        Object& car = *FindObject("AiCar");
        base = car.GetComponent<VtrCar_C2_ControllerControllerBase>();
        engine = car.GetComponent<VtrCar_Engine>();
        body = car.GetComponent<Rigidbody>();
        Steps(100);  // settled on its springs
    }
    // Plain pointers to components that the scene owns, filled in at the end of SetUp.
    VtrCar_C2_ControllerControllerBase* base = nullptr;
    VtrCar_Engine* engine = nullptr;
    Rigidbody* body = nullptr;
};

// With smoothing on, only the sign of the input counts: 0.3 is rewritten to 1 and the steer then
// ramps towards it, centre to lock in 1.2 s at rest.
TEST_F(SceneControllerBase, AnalogueSteeringIsThreeValuedWhenSmoothed) {
    base->steerInput = 0.3f;
    Steps(1);
    EXPECT_EQ(base->steerInput, 1.0f);
    EXPECT_NEAR(base->steer, kStep / 1.2f, 1e-5f) << "towards full lock at the steer rate";
    EXPECT_EQ(engine->steer, base->steer);
    base->smoothSteering = false;
    // Set again because the step before replaced the input with 1.
    base->steerInput = 0.3f;
    Steps(1);
    EXPECT_FLOAT_EQ(base->steer, 0.3f);
    EXPECT_FLOAT_EQ(engine->steer, 0.3f);
}

TEST_F(SceneControllerBase, RateLimitedAnalogueSteeringFollowsAWheelSpringingBack) {
    base->smoothSteering = false;
    base->analogueSteerRate = true;
    // A touch wheel turned to full lock for half a second, then let go: it springs back towards
    // the centre by a share of its angle each step and stays just off it for a while.
    float wheel = 1.0f;
    base->steerInput = wheel;
    Steps(30);
    EXPECT_GT(base->steer, 0.3f) << "the steer follows the wheel out";
    EXPECT_LT(base->steer, 1.0f) << "at the steer rate, not at once";
    for (int i = 0; i < 120; ++i) {
        const float before = base->steer;
        wheel *= 0.92f;
        base->steerInput = wheel;
        Steps(1);
        // Rising while the wheel is still further over, then following it down, never beyond it.
        EXPECT_LE(base->steer, std::max(before, wheel)) << "step " << i << " of the spring-back";
    }
    EXPECT_LT(base->steer, 0.01f) << "the steer is held over after the wheel came back";
    EXPECT_EQ(engine->steer, base->steer);
    // With a limit, full input at speed asks for less lock.
    base->analogueHalfLockSpeed = 8.0f;
    base->analogueSteerRate = false;
    body->SetVelocity(body->GetObject().GetNode().Forward() * 20.0f);
    base->steerInput = -1.0f;
    Steps(1);
    EXPECT_GT(base->steer, -0.25f) << "full lock at 72 km/h";
    EXPECT_LT(base->steer, -0.05f);
}

// The slip correction measures the slide against the steering lock of the first wheel listed: 30
// degrees of slide with 30 degrees of lock gives 1. A rear wheel has a lock of 0, and dividing by
// that would spoil the steer for good.
TEST_F(SceneControllerBase, SlidingWithARearWheelListedFirstStaysFinite) {
    base->steer = 0.5f;
    base->steerInput = 0.0f;
    // About 11 m/s, well above the 1 m/s below which the slip correction is off.
    body->SetVelocity({8.0f, 0.0f, 8.0f});  // sliding at 45 degrees
    Steps(1);
    EXPECT_TRUE(std::isfinite(base->steer));
    EXPECT_LT(base->steer, 0.5f);
    Steps(60);
    EXPECT_EQ(base->steer, 0.0f);
    EXPECT_EQ(engine->steer, 0.0f);
}

TEST_F(SceneControllerBase, PedalsRampAndBrakeWins) {
    base->ThrottlePressed = true;
    Steps(1);
    EXPECT_NEAR(engine->throttle, kStep / 0.5f, 1e-5f);
    // Long enough for the ramp to end; the exact 1 shows that it stops at full throttle.
    Steps(30);
    EXPECT_EQ(engine->throttle, 1.0f);
    // The throttle is still pressed, so its drop to 0 within one step is the brake's doing.
    base->BrakePressed = true;
    Steps(1);
    EXPECT_EQ(engine->throttle, 0.0f);
    EXPECT_GT(engine->brake, 0.0f);
    base->ThrottlePressed = false;
    base->BrakePressed = false;
    // Without smoothing one signed input serves both pedals: -0.4 is a brake of 0.4 with no
    // throttle.
    base->smoothThrottle = false;
    base->throttleInput = -0.4f;
    Steps(1);
    EXPECT_FLOAT_EQ(engine->brake, 0.4f);
    EXPECT_EQ(engine->throttle, 0.0f);
}

// The older controller: same phases, its own lamp materials, and the car's inertia factor applied
// once.
class SceneOlderComputerController : public SceneComputerController {
protected:
    // Adds its edits to the base fixture's car. The tests fetch the VtrCar_AIController from the
    // car themselves.
    void SetUp() override {
        SceneComputerController::SetUp();
        EditCar([](nlohmann::json& car) {
            for (nlohmann::json& component : car["components"]) {
                if (component["type"] == "VtrCar_C2_AI") component = {{"type", "VtrCar_AIController"}};
            }
            // A factor other than 1, so that applying it twice would show.
            ComponentFields(car, "VtrCar_Setup")["CarInteria"] = 1.5;
        });
    }
};

TEST_F(SceneOlderComputerController, InertiaFactorDoesNotCompound) {
    LoadOval();
    const std::vector<AiCar> cars = Cars();
    ASSERT_FALSE(cars.empty());
    const Rigidbody& body = *cars[0].body;
    // Derived from the colliders and scaled once. A second scaling on top of the first would give
    // 2.25 times the derived tensor instead of 1.5.
    const Vector3 expected = body.DerivedInertiaTensor() * 1.5f;
    EXPECT_NEAR(body.InertiaTensor().x, expected.x, 1e-3f * expected.x);
    EXPECT_NEAR(body.InertiaTensor().y, expected.y, 1e-3f * expected.y);
    EXPECT_NEAR(body.InertiaTensor().z, expected.z, 1e-3f * expected.z);
}

// Calls ApplyDrive directly, mostly with no step in between, to tell what this controller writes
// at once from what it leaves to the frame.
TEST_F(SceneOlderComputerController, PhasesReverseAndOwnLamps) {
    LoadOval([](nlohmann::json& scene) {
        nlohmann::json& race = ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager");
        race["RacePlayers"] = 2;
        race["TimerCountdownFrom"] = 100;
    });
    std::vector<AiCar> cars = Cars();
    ASSERT_EQ(cars.size(), 2u);
    for (AiCar& car : cars) car.driver->SetEnabled(false);
    auto* first = cars[0].root->GetComponent<VtrCar_AIController>();
    auto* second = cars[1].root->GetComponent<VtrCar_AIController>();
    ASSERT_NE(first, nullptr);
    // Before the start: revving in neutral; the throttle reaches the engine at once, the rest with
    // the frame.
    first->ApplyDrive(0.0f, 0.4f, false);
    // The driver asked for no throttle at all; the 0.8 is the phase's own revving.
    EXPECT_FLOAT_EQ(cars[0].engine->throttle, 0.8f);
    EXPECT_EQ(cars[0].engine->CurrentGear, 1);
    Steps(1);
    EXPECT_EQ(cars[0].engine->handbrake, 1.0f);
    EXPECT_FLOAT_EQ(cars[0].engine->brake, 0.4f);
    // One car's brake lamp lights only that car.
    EXPECT_EQ(Glow(*cars[0].root, "Brake"), 3.0f);
    EXPECT_EQ(Glow(*cars[1].root, "Brake"), 0.0f);
    // The lamps must not share one material, or lighting it for the first car would light the
    // second as well.
    EXPECT_NE(
        cars[0].root->GetNode().Find("Lamps/Brake")->GetObject().GetComponent<Renderer>()->SharedMaterial(),
        cars[1].root->GetNode().Find("Lamps/Brake")->GetObject().GetComponent<Renderer>()->SharedMaterial());
    // Reverse: gear 0, the brake amount drives backwards; leaving it engages first gear.
    first->SetIsReversing(true);
    first->ApplyDrive(0.0f, 0.7f, false);
    EXPECT_EQ(cars[0].engine->CurrentGear, 0);
    EXPECT_FLOAT_EQ(cars[0].engine->throttle, 0.7f);
    first->SetIsReversing(false);
    // Leaving reverse engages first gear after the phase; the next call's phase puts neutral back.
    first->ApplyDrive(0.2f, 0.0f, false);
    EXPECT_EQ(cars[0].engine->CurrentGear, 2);
    first->ApplyDrive(0.2f, 0.0f, false);
    EXPECT_EQ(cars[0].engine->CurrentGear, 1);
    // Takes the second car into reverse and out again, so that leaving reverse is still pending
    // when the race starts.
    second->SetIsReversing(true);
    second->ApplyDrive(0.0f, 0.5f, false);
    second->SetIsReversing(false);
    // Set by hand instead of waiting out the countdown. In the racing phase the driver's 0.3
    // replaces the revving, and first gear is no longer undone.
    RaceManager().IsRaceStarted = true;
    second->ApplyDrive(0.3f, 0.0f, false);
    EXPECT_EQ(cars[1].engine->CurrentGear, 2);
    EXPECT_FLOAT_EQ(cars[1].engine->throttle, 0.3f);
    EXPECT_TRUE(cars[1].engine->CarSetup->EngineData.Automatic);
}

// The older keyboard controllers on the oval's two cars, which share their lamps' material asset:
// one car's headlights and tail lamps light only that car.
class OlderKeyboardControllerLamps : public DriverScene, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(OlderKeyboardControllerLamps, LightOnlyTheirOwnCar) {
    const std::string_view type = GetParam();
    EditCar([type](nlohmann::json& car) {
        for (nlohmann::json& component : car["components"]) {
            if (component["type"] == "VtrCar_C2_AI") component = {{"type", type}};
        }
    });
    LoadOval([](nlohmann::json& scene) {
        nlohmann::json& race = ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager");
        race["RacePlayers"] = 2;
        race["TimerCountdownFrom"] = 100;
    });
    std::vector<Object*> cars;
    for (const AiCar& car : Cars()) cars.push_back(car.root);
    ASSERT_EQ(cars.size(), 2u);
    if (auto* keyboard = cars[0]->GetComponent<VtrCar_HumanController>()) keyboard->isHeadlightsOn = true;
    if (auto* freeDrive = cars[0]->GetComponent<VtrCar_ControllerFreeDrive>()) freeDrive->isHeadlightsOn = true;
    Steps(1);
    EXPECT_EQ(Glow(*cars[0], "Head"), 3.0f);
    EXPECT_FLOAT_EQ(Glow(*cars[0], "Brake"),
                    cars[0]->GetComponent<VtrCar_Setup>()->LightsData.DefaultBrakeLightIntensity);
    EXPECT_EQ(Glow(*cars[1], "Head"), 0.0f);
    EXPECT_EQ(Glow(*cars[1], "Brake"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Controllers, OlderKeyboardControllerLamps,
                         ::testing::Values("VtrCar_HumanController", "VtrCar_ControllerFreeDrive"));

}  // namespace
}  // namespace vtr::test
