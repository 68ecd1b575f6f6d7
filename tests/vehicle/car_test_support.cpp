/*
 * Builds a fresh headless engine for each test, spawns cars into its scene and gathers the
 * pointers a test needs into a Car. A test sets fields on the scripted driver, the driver copies
 * them into the car engine in each physics step, and the test reads the results back through the
 * same Car. SetUp has to succeed before a car is spawned, and the pointers in a Car are plain ones
 * that own nothing. The JSON helpers at the end belong to the edit callback of SpawnEditedCar,
 * which changes a description before the car exists.
 */
#include "tests/vehicle/car_test_support.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/core/node.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "tests/headless_engine_config.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr::test {

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/fixtures/vehicle";

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Vector3& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

}  // namespace

VTR_COMPONENT_ORDERED(ScriptedDriver, StepOrder::kCarController);

void ScriptedDriver::OnPhysicsStep() {
    // Looked up anew in each step; on an object without a car engine only the hook runs.
    if (auto* carEngine = GetComponent<VtrCar_Engine>()) {
        carEngine->throttle = throttle;
        carEngine->brake = brake;
        carEngine->steer = steer;
        carEngine->handbrake = handbrake;
    }
    // Last, so that a hook can overwrite the commands just written.
    if (hook) hook();
}

float Car::SpeedKmh() const {
    // Metres per second to km/h: 10 m/s gives 36. The magnitude counts sideways and vertical
    // motion too and stays positive in reverse.
    return body->Velocity().Magnitude() * 3.6f;
}
Vector3 Car::Forward() const {
    return root->GetNode().Forward();
}
Vector3 Car::Up() const {
    return root->GetNode().Up();
}

void CarScene::SetUp() {
    EngineConfig config = test::HeadlessConfig(kFixtures, kStep, 11);
    engine = std::make_unique<Engine>(config);
    engine->AddModule(std::make_unique<PhysicsModule>());
    // The same kStep as in the config, so that one frame advances one physics step and Steps(n)
    // counts both.
    Time::SetStepLength(kStep);
    ASSERT_TRUE(engine->LoadSceneNow("scenes/flat_ground.json"));
}

void CarScene::TearDown() {
    engine.reset();
}

Car CarScene::SpawnCar(const Vector3& position, const Quaternion& rotation) {
    const std::shared_ptr<Template> car = LoadTemplate("templates/car");
    // Thrown because ASSERT macros work only in functions returning void; gtest reports the
    // exception as a failure.
    if (!car) throw std::runtime_error("the fixture car template did not load");
    return PartsOf(Instantiate(*car, position, rotation));
}

Car CarScene::SpawnEditedCar(const std::function<void(nlohmann::json&)>& edit, const Vector3& position,
                             const Quaternion& rotation) {
    const std::shared_ptr<Template> car = LoadTemplate("templates/car");
    if (!car) throw std::runtime_error("the fixture car template did not load");
    // A copy, so the edit leaves the loaded template as it was for later spawns.
    nlohmann::json description = car->Description();
    edit(description);
    const Template edited("templates/car_edited", car->File(), description);
    return PartsOf(Instantiate(edited, position, rotation));
}

// Adds the scripted driver as well as looking parts up, so call it once per car.
Car CarScene::PartsOf(Object& root) {
    Car car;
    car.root = &root;
    car.body = root.GetComponent<Rigidbody>();
    car.setup = root.GetComponent<VtrCar_Setup>();
    car.engine = root.GetComponent<VtrCar_Engine>();
    car.driver = &root.AddComponent<ScriptedDriver>();
    const char* names[4] = {"Wheels/FL", "Wheels/FR", "Wheels/RL", "Wheels/RR"};
    for (int i = 0; i < 4; ++i) {
        // A node that isn't found leaves its slot null, while CarStateFinite reads all four
        // wheels.
        if (Node* node = root.GetNode().Find(names[i]))
            car.wheels[i] = node->GetObject().GetComponent<VtrCar_Wheel>();
    }
    return car;
}

nlohmann::json& RootFields(nlohmann::json& car, const std::string& type) {
    for (nlohmann::json& component : car["components"]) {
        if (component["type"] == type) return component["fields"];
    }
    car["components"].push_back({{"type", type}, {"fields", nlohmann::json::object()}});
    return car["components"].back()["fields"];
}

nlohmann::json& WheelFields(nlohmann::json& car, const std::string& name) {
    for (nlohmann::json& child : car["children"]) {
        if (child["name"] != "Wheels") continue;
        for (nlohmann::json& wheel : child["children"]) {
            // Takes the first component, so the wheel component must lead the list in the
            // template.
            if (wheel["name"] == name) return wheel["components"][0]["fields"];
        }
    }
    throw std::runtime_error("the fixture car has no wheel " + name);
}

bool CarStateFinite(const Car& car) {
    const Node& node = car.root->GetNode();
    if (!Finite(node.Position()) || !Finite(car.body->Velocity()) || !Finite(car.body->AngularVelocity())) {
        return false;
    }
    const Quaternion q = node.Rotation();
    if (!Finite(q.x) || !Finite(q.y) || !Finite(q.z) || !Finite(q.w)) return false;
    for (const VtrCar_Wheel* wheel : car.wheels) {
        if (!Finite(wheel->angularVelocity) || !Finite(wheel->suspensionForce) || !Finite(wheel->roadForce) ||
            !Finite(wheel->compression) || !Finite(wheel->slipVelo)) {
            return false;
        }
    }
    return Finite(car.engine->RPM) && Finite(car.engine->SpeedAsKM);
}

// Switches components off instead of removing them, so pointers to them stay valid. Only the
// root's own components are visited; the wheels sit on child objects and keep running.
void KeepOnlyThePhysicalCar(Object& car) {
    for (const auto& component : car.Components()) {
        const Component* c = component.get();
        const bool physical = dynamic_cast<const Rigidbody*>(c) != nullptr ||
                              dynamic_cast<const VtrCar_Setup*>(c) != nullptr ||
                              dynamic_cast<const VtrCar_Engine*>(c) != nullptr ||
                              dynamic_cast<const ScriptedDriver*>(c) != nullptr;
        if (!physical) component->SetEnabled(false);
    }
}

}  // namespace vtr::test
