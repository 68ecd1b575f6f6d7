#pragma once
// Shared pieces of the physics tests: a headless engine with the physics module stepping exactly
// once per frame (0.02 s), builders for small scenes, and a component that records the trigger and
// collision callbacks it receives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/collision.h"

namespace vtr {
class Rigidbody;
class Collider;
}  // namespace vtr

namespace vtr::test {

struct ContactEvent {
    std::string receiver;  // the receiving object's name
    std::string kind;      // "TriggerEnter", "TriggerExit", "CollisionEnter"
    std::string other;     // the other collider's object name
    Vector3 relativeVelocity;
    int contactCount = 0;
    Vector3 firstNormal;
    float time = 0.0f;  // game time of the step that reported it
};

std::vector<ContactEvent>& Events();
// Events of KIND received by the object named RECEIVER.
std::vector<ContactEvent> EventsOf(const std::string& receiver, const std::string& kind);

class ContactRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
};

// Runs a hook in every physics step, before integration.
class StepHook : public Component {
public:
    std::function<void()> hook;
    void OnPhysicsStep() override {
        if (hook) hook();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override;
    void TearDown() override;
    // Runs frames of exactly one physics step each.
    void Steps(int count) { engine->RunFrames(count); }

    // A static box whose top face is at height TOP, 100 m × 100 m, 1 m thick.
    Object& Ground(float top = 0.0f, int layer = 0);
    Object& StaticBox(const std::string& name, const Vector3& position, const Vector3& size,
                      const Quaternion& rotation = Quaternion::Identity(), bool trigger = false);
    // A dynamic sphere or box on its own root object.
    Rigidbody& Ball(const std::string& name, const Vector3& position, float radius = 0.5f, float mass = 1.0f);
    Rigidbody& Block(const std::string& name, const Vector3& position, const Vector3& size,
                     float mass = 1.0f);

    std::unique_ptr<Engine> engine;
};

}  // namespace vtr::test
