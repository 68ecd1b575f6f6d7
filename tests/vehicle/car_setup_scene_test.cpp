// The car set-up on the fixture car: what the configuration step pushes into the body and the
// wheels, in one run and in live tuning, and the lookups of its start step.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/core/field_inspector.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/scene_writer.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/earth_fx.h"

namespace vtr {
namespace {

using test::Car;
using test::RootFields;
using test::WheelFields;
using SceneCarSetup = test::CarScene;

// Each test edits the fixture car's scene data or its live fields, runs the scene for a few steps
// and reads the body, the wheels and the set-up back. The set-up pushes its values once at the
// start, and again in each step while SetupMode is on; several tests rest on that difference.
// Others cover the start step's lookups by object name, clamped input, empty wheel slots and a
// save and load round trip. Vectors are compared here with a tolerance of 0.1 % per component, so
// an expected component of 0 demands an exact match.
void ExpectSameVector(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f * std::fabs(expected.x));
    EXPECT_NEAR(actual.y, expected.y, 1e-3f * std::fabs(expected.y));
    EXPECT_NEAR(actual.z, expected.z, 1e-3f * std::fabs(expected.z));
}

TEST_F(SceneCarSetup, StartPushesTheTuningIntoTheBodyAndTheWheels) {
    Car car = SpawnCar();
    Steps(1);
    EXPECT_FLOAT_EQ(car.body->Mass(), 1500.0f);
    // The tensor is checked against the one derived from the body, not against fixed numbers, so
    // the test holds if the car's shape or mass changes.
    ExpectSameVector(car.body->InertiaTensor(), car.body->DerivedInertiaTensor() * 1.5f);
    EXPECT_EQ(car.body->CenterOfMass(), Vector3(0.0f, 0.35f, 0.0f));

    // Only the values that depend on a wheel's location or drive are tabled; those shared by all
    // four wheels are checked as constants in the loop.
    struct Expected {
        bool powered;
        float steering, brake, handbrake, grip, sideGrip;
    };
    // FL, FR, RL, RR with the default blocks and rear-wheel drive.
    const Expected expected[4] = {{false, 30.0f, 2000.0f, 1000.0f, 1.0f, 1.0f},
                                  {false, 30.0f, 2000.0f, 1000.0f, 1.0f, 1.0f},
                                  {true, 0.0f, 3500.0f, 10000.0f, 1.2f, 1.0f},
                                  {true, 0.0f, 3500.0f, 10000.0f, 1.2f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const VtrCar_Wheel& wheel = *car.wheels[i];
        SCOPED_TRACE(wheel.GetObject().Name());
        EXPECT_EQ(wheel.isPowered, expected[i].powered);
        EXPECT_FLOAT_EQ(wheel.maxSteeringAngle, expected[i].steering);
        EXPECT_FLOAT_EQ(wheel.brakeTorque, expected[i].brake);
        EXPECT_FLOAT_EQ(wheel.handbrakeTorque, expected[i].handbrake);
        EXPECT_FLOAT_EQ(wheel.definedGrip, expected[i].grip);
        EXPECT_FLOAT_EQ(wheel.definedSideGrip, expected[i].sideGrip);
        EXPECT_FLOAT_EQ(wheel.radius, 0.35f);
        EXPECT_FLOAT_EQ(wheel.suspensionHeight, 0.1f);
        EXPECT_FLOAT_EQ(wheel.suspensionStiffness, 5000.0f);
        EXPECT_FLOAT_EQ(wheel.suspensionRelease, 50.0f);
        EXPECT_FLOAT_EQ(wheel.inertia, 1.0f);
        EXPECT_FLOAT_EQ(wheel.frictionTorque, 10.0f);
        EXPECT_FLOAT_EQ(wheel.massFraction, 0.25f);
        EXPECT_FLOAT_EQ(wheel.blurSwitchVelocity, 20.0f);
    }
}

// The factor must be applied to the derived tensor and not to the current one. Multiplied onto
// itself over 20 steps, 1.5 would grow to about 3325.
TEST_F(SceneCarSetup, LiveTuningNeverCompoundsTheInertiaFactor) {
    Car car = SpawnCar();
    car.setup->SetupMode = true;
    Steps(20);
    const Vector3 derived = car.body->DerivedInertiaTensor();
    ExpectSameVector(car.body->InertiaTensor(), derived * 1.5f);
    car.setup->CarInteria = 3.0f;
    Steps(1);
    ExpectSameVector(car.body->InertiaTensor(), derived * 3.0f);
    // The operation the controllers call re-applies the factor to the derived tensor too.
    car.setup->ApplyInertiaFactor();
    // The second call in a row is the point: a compounding factor would give 9 times the derived
    // tensor instead of 3.
    car.setup->ApplyInertiaFactor();
    ExpectSameVector(car.body->InertiaTensor(), derived * 3.0f);
}

TEST_F(SceneCarSetup, TheInspectorTunesARunningCarInItsNextStepOnlyInLiveTuning) {
    Car car = SpawnCar();
    Steps(5);
    FieldInspector inspector;
    const auto edit = [&](const std::string& field, const std::string& text) {
        // The rows are listed afresh for each edit and matched by component as well as path, since
        // other components may have a field of the same name. Running through the list without a
        // match fails the test instead of skipping the edit.
        for (const FieldInspector::Row& row : FieldInspector::List(car.setup->GetObject().GetScene())) {
            if (row.component != car.setup || row.fieldPath != field) continue;
            std::string error;
            EXPECT_TRUE(inspector.Edit(row, text, error)) << error;
            return;
        }
        ADD_FAILURE() << "the inspector lists no VtrCar_Setup." << field;
    };
    const float mass = car.body->Mass();
    // The edit changes the field at once, but the body still has the old mass after the next step
    // because live tuning is off.
    edit("CarMass", std::to_string(mass * 2.0f));
    Steps(1);
    EXPECT_FLOAT_EQ(car.body->Mass(), mass);  // the set-up is read at the start only
    // Switching live tuning on is enough to bring in the earlier mass edit as well, in the very
    // next step.
    edit("SetupMode", "true");
    Steps(1);
    EXPECT_FLOAT_EQ(car.body->Mass(), mass * 2.0f);
    // One line for each edited field: CarMass and SetupMode.
    ASSERT_EQ(inspector.ChangedAsSetLines().size(), 2u);
}

// The limits are written into the set-up's own fields too, so what the fields show and what the
// body uses agree: mass 0 becomes 0.5, factor −2 becomes 0.01.
TEST_F(SceneCarSetup, OutOfRangeMassAndInertiaFactorAreClampedAndWrittenBack) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["CarMass"] = 0.0;
        RootFields(c, "VtrCar_Setup")["CarInteria"] = -2.0;
    });
    Steps(1);
    EXPECT_FLOAT_EQ(car.setup->CarMass, 0.5f);
    EXPECT_FLOAT_EQ(car.body->Mass(), 0.5f);
    EXPECT_FLOAT_EQ(car.setup->CarInteria, 0.01f);
    ExpectSameVector(car.body->InertiaTensor(), car.body->DerivedInertiaTensor() * 0.01f);
}

TEST_F(SceneCarSetup, DriveModesMarkWheelsPoweredAndNeverClearThem) {
    Car trailer =
        SpawnEditedCar([](nlohmann::json& c) { RootFields(c, "VtrCar_Setup")["Drive"] = "Trailer"; },
                       Vector3(10.0f, 0.0f, 0.0f));
    Car car = SpawnCar();
    Steps(1);
    // The trailer mode marks no wheel, and the fixture's wheels start unpowered, so all four stay
    // false.
    for (const VtrCar_Wheel* wheel : trailer.wheels) EXPECT_FALSE(wheel->isPowered);
    // Switching from rear- to front-wheel drive in live tuning powers the front and keeps the rear.
    car.setup->SetupMode = true;
    car.setup->Drive = DriveEnum::FWD;
    // Rear-wheel drive marked RL and RR at the start and front-wheel drive now adds FL and FR, so
    // all four end up powered. Code that needs a true switch of drive has to clear isPowered
    // itself.
    Steps(1);
    for (const VtrCar_Wheel* wheel : car.wheels) EXPECT_TRUE(wheel->isPowered) << wheel->GetObject().Name();
}

// A wheel located as Trailer belongs to neither the front nor the rear block, so its brake, radius
// and steering values stay as the scene gave them, and rear-wheel drive does not power it.
TEST_F(SceneCarSetup, ATrailerWheelKeepsItsOwnLocationValues) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        nlohmann::json& rear = WheelFields(c, "RL");
        rear["WheelLocation"] = "Trailer";
        rear["brakeTorque"] = 123.0;
        rear["radius"] = 0.5;
        rear["maxSteeringAngle"] = 7.0;
    });
    Steps(1);
    const VtrCar_Wheel& wheel = *car.wheels[2];
    EXPECT_FALSE(wheel.isPowered);
    EXPECT_FLOAT_EQ(wheel.brakeTorque, 123.0f);
    EXPECT_FLOAT_EQ(wheel.radius, 0.5f);
    EXPECT_FLOAT_EQ(wheel.maxSteeringAngle, 7.0f);
    EXPECT_FLOAT_EQ(wheel.inertia, 1.0f);  // every wheel still gets the shared values
}

TEST_F(SceneCarSetup, AnEmptyWheelSlotIsSkippedWithOneWarning) {
    Log::Capture log;
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["Wheels"] = {"Wheels/FL", nullptr, "Wheels/RL", "Wheels/RR"};
    });
    // Live tuning walks the wheel list in each of the 50 steps, so a warning without a once-only
    // guard would be logged many times over.
    car.setup->SetupMode = true;
    Seconds(1.0f);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "a slot of Wheels holds no wheel"), 1);
    // This is a different message from the one above; each has its own once-only limit.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "a slot of the set-up's Wheels holds no wheel"), 1);
    EXPECT_TRUE(test::CarStateFinite(car));
}

TEST_F(SceneCarSetup, SurfaceEffectsLookupReplacesTheSkidMarkLookup) {
    Object& marks = CreateObject("Marks");
    // UseEarthFX without an "_EarthFX" object: no effects, and the skid mark object is not looked up.
    Car withoutEffects = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["UseEarthFX"] = true;
        RootFields(c, "VtrCar_Setup")["SkidmarkObjectName"] = "Marks";
    });
    // The first car must run its start step before the effects object is created below, or its
    // lookup would succeed.
    Steps(1);
    EXPECT_FALSE(withoutEffects.setup->EarthFX);
    EXPECT_FALSE(withoutEffects.setup->SkidMarks);
    EXPECT_FALSE(withoutEffects.wheels[0]->SkidmarkObject);

    Object& effects = CreateObject("_EarthFX");
    effects.AddComponent<EarthFX>();
    Car withEffects = SpawnEditedCar(
        [](nlohmann::json& c) {
            RootFields(c, "VtrCar_Setup")["UseEarthFX"] = true;
            RootFields(c, "VtrCar_Setup")["SkidmarkObjectName"] = "Marks";
        },
        Vector3(10.0f, 0.0f, 0.0f));
    Car plain = SpawnEditedCar(
        [](nlohmann::json& c) { RootFields(c, "VtrCar_Setup")["SkidmarkObjectName"] = "Marks"; },
        Vector3(-10.0f, 0.0f, 0.0f));
    Steps(1);
    ASSERT_TRUE(withEffects.setup->EarthFX);
    // Set-up and wheel must refer to the same component: the set-up hands its lookup result on to
    // the wheels.
    EXPECT_EQ(withEffects.wheels[0]->EarthFX.Get(), withEffects.setup->EarthFX.Get());
    EXPECT_TRUE(withEffects.wheels[0]->UseEarthFX);
    EXPECT_FALSE(withEffects.setup->SkidMarks);
    // Without UseEarthFX the name lookup does run, and the object it finds reaches the wheels as
    // well.
    EXPECT_EQ(plain.setup->SkidMarks.Get(), &marks);
    EXPECT_EQ(plain.wheels[3]->SkidmarkObject.Get(), &marks);
}

TEST_F(SceneCarSetup, AnEmptySkidMarkNameKeepsTheObjectSetInTheScene) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        RootFields(c, "VtrCar_Setup")["SkidMarks"] = ".";  // the car itself, as a stand-in
    });
    // No SkidmarkObjectName is given, so the start step must not replace the reference with the
    // result of a lookup. The reference set in the scene stays and is passed on to the wheels.
    Steps(1);
    EXPECT_EQ(car.setup->SkidMarks.Get(), car.root);
    EXPECT_EQ(car.wheels[0]->SkidmarkObject.Get(), car.root);
}

TEST_F(SceneCarSetup, WingAndAirFrictionActOnlyInLiveTuning) {
    // Two cars flying at 30 m/s, one in live tuning: only that one feels the wing and the air.
    Car plain = SpawnCar(Vector3(0.0f, 50.0f, 0.0f));
    // The cars fly 20 m apart so they cannot touch, and both fall under the same gravity.
    // Subtracting one velocity from the other leaves only the wing and the air friction.
    Car tuned = SpawnCar(Vector3(20.0f, 50.0f, 0.0f));
    tuned.setup->SetupMode = true;
    // Both cars run their start step before the velocity is set, so the measured 0.1 s begins with
    // mass and tuning already in place.
    Steps(1);
    for (Car* car : {&plain, &tuned}) car->body->SetVelocity(Vector3(0.0f, 0.0f, 30.0f));
    Steps(5);
    const Vector3 a = plain.body->Velocity();
    const Vector3 b = tuned.body->Velocity();
    // Over 0.1 s: wing −1 × 30² = −900 N down (−0.06 m/s on 1500 kg) and air friction
    // −2 × 0.05 × 30² = −90 N along z (−0.006 m/s).
    EXPECT_NEAR(b.y - a.y, -0.06f, 0.01f);
    EXPECT_NEAR(b.z - a.z, -0.006f, 0.002f);
    // The car without live tuning keeps its full 30 m/s, so the difference in z comes from the
    // tuned car alone.
    EXPECT_FLOAT_EQ(a.z, 30.0f);
}

// The car's own components of a saved object tree, by object path.
nlohmann::json CarComponents(const nlohmann::json& object, const std::string& path = "") {
    nlohmann::json found = nlohmann::json::object();
    // The components entry must be present, as a const lookup of a missing key is not allowed;
    // children may be absent and are tested for below.
    for (const nlohmann::json& component : object["components"]) {
        const std::string type = component["type"];
        // rfind from position 0 is a prefix test. A front left wheel gets the key
        // "/Wheels/FL/VtrCar_Wheel"; the root's own name is left out, so a copy with another name
        // still yields the same keys.
        if (type.rfind("VtrCar_", 0) == 0) found[path + "/" + type] = component["fields"];
    }
    if (object.contains("children")) {
        for (const nlohmann::json& child : object["children"]) {
            // Paths are joined by name, so two siblings with the same name and component type
            // would share a key and the later one would replace the earlier.
            found.update(CarComponents(child, path + "/" + child["name"].get<std::string>()));
        }
    }
    return found;
}

TEST_F(SceneCarSetup, EveryFieldSurvivesASaveAndALoad) {
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        nlohmann::json& setup = RootFields(c, "VtrCar_Setup");
        // The values differ from the defaults where those are known, because a field lost in the
        // save would otherwise come back as its default and go unnoticed. Nested blocks, lists,
        // enums, vectors and object references each appear at least once.
        setup["CarMass"] = 1234.5;
        setup["Drive"] = "AWD";
        setup["WheelData"] = {{"FrontBrakeTorque", 2100.0}, {"ShowForces", true}, {"WheelBase", "Wheels"}};
        setup["EngineData"] = {{"Gears", {-3.5, 0.0, 3.2, 2.1, 1.4, 1.0}}, {"LimitEngineSpeed", true}};
        setup["LightsData"] = {{"HeadlightsLightObjects", {"Body"}}, {"LightsOn", true}};
        setup["AeroDynamicsData"] = {{"AirFrictionCoef", {0.5, 0.6, 0.07}}};
        setup["MiscFX"] = {{"ExhaustBackfire", "Body"}, {"BackfireSeconds", 0.3}};
        setup["SkidmarkObjectName"] = "Nowhere";
        RootFields(c, "VtrCar_Engine")["engineOrientation"] = {0.0, 0.0, 1.0};
        WheelFields(c, "FL")["slipFactor"] = 8.0;
        WheelFields(c, "FL")["DiskModelOffset"] = {0.0, 0.1, 0.0};
    });
    Steps(1);
    // Saved after one step, so the data already holds what the start step pushed into the wheels.
    // The copy runs its own start step before it is saved, which puts both at the same stage for
    // the comparison.
    const nlohmann::json saved = SaveObject(*car.root, car.root);
    const Template again("templates/car_saved", "saved", saved);
    Object& copy = Instantiate(again, Vector3(10.0f, 0.0f, 0.0f), Quaternion::Identity());
    Steps(1);
    const nlohmann::json first = CarComponents(saved);
    const nlohmann::json second = CarComponents(SaveObject(copy, &copy));
    // The count guards against two empty or incomplete maps comparing equal.
    EXPECT_EQ(first.size(), 6u);  // set-up, engine and four wheels
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ(copy.GetComponent<VtrCar_Setup>()->CarMass, 1234.5f);
    EXPECT_EQ(copy.GetComponent<VtrCar_Setup>()->EngineData.Gears.size(), 6u);
}

}  // namespace
}  // namespace vtr
