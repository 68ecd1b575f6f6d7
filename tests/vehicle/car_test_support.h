#pragma once
// The car tests' harness: a headless engine stepping physics once per frame (0.02 s) on the flat
// fixture ground (tests/fixtures/vehicle), cars spawned from the fixture car template, and a
// scripted driver that writes the engine's commands at the controller's slot of every step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr {
class Rigidbody;
class VtrCar_Engine;
class VtrCar_Setup;
class VtrCar_Wheel;
}  // namespace vtr

namespace vtr::test {

// Writes throttle, brake, steer and handbrake into the engine every physics step, before the engine
// runs; HOOK (when set) runs right after, still before the engine.
class ScriptedDriver : public Component {
public:
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    std::function<void()> hook;

    void OnPhysicsStep() override;
};

// The car's parts, found once after spawning.
struct Car {
    Object* root = nullptr;
    Rigidbody* body = nullptr;
    VtrCar_Setup* setup = nullptr;
    VtrCar_Engine* engine = nullptr;
    ScriptedDriver* driver = nullptr;
    VtrCar_Wheel* wheels[4] = {};  // FL, FR, RL, RR

    float SpeedKmh() const;
    // Unit axes of the car in the world.
    Vector3 Forward() const;
    Vector3 Up() const;
};

class CarScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override;
    void TearDown() override;

    // A car from the fixture template "templates/car", standing at rest at POSITION.
    Car SpawnCar(const Vector3& position = Vector3::zero,
                 const Quaternion& rotation = Quaternion::Identity());
    // The same after EDIT changed the template's description.
    Car SpawnEditedCar(const std::function<void(nlohmann::json& car)>& edit,
                       const Vector3& position = Vector3::zero,
                       const Quaternion& rotation = Quaternion::Identity());
    static Car PartsOf(Object& root);

    void Steps(int count) { engine->RunFrames(count); }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    std::unique_ptr<Engine> engine;
};

// The fields of component TYPE on the template's root object (created when missing).
nlohmann::json& RootFields(nlohmann::json& car, const std::string& type);
// The fields of the wheel component on the template's wheel NAME ("FL", "FR", "RL", "RR").
nlohmann::json& WheelFields(nlohmann::json& car, const std::string& name);

// True when every number of the body's state and of every wheel's forces and spin is finite.
bool CarStateFinite(const Car& car);

// Leaves only what carries CAR on the road (body, set-up, engine, scripted driver), so that the
// scripted driver alone writes the engine's commands: controller, driver and race registration
// are switched off.
void KeepOnlyThePhysicalCar(Object& car);

}  // namespace vtr::test
