/*
 * Builds the small scenes that physics tests run in and logs the contact callbacks those scenes
 * produce. The recorder appends to one static list shared by the whole test process, and tests
 * read it back by receiver name and kind, so object names serve as lookup keys and should be
 * unique within a test. SetUp empties the list and creates the engine before the test body calls a
 * builder; TearDown destroys the engine and empties the list again.
 */
#include "tests/platform/physics/physics_test_support.h"

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace vtr::test {

VTR_COMPONENT(ContactRecorder);
VTR_COMPONENT(StepHook);

std::vector<ContactEvent>& Events() {
    static std::vector<ContactEvent> events;
    return events;
}

std::vector<ContactEvent> EventsOf(const std::string& receiver, const std::string& kind) {
    std::vector<ContactEvent> found;
    for (const ContactEvent& event : Events()) {
        if (event.receiver == receiver && event.kind == kind) found.push_back(event);
    }
    return found;
}

void ContactRecorder::OnTriggerEnter(Collider& other) {
    // A trigger callback brings only the other collider, so velocity, contact count and normal
    // stay zero.
    Events().push_back(
        {GetObject().Name(), "TriggerEnter", other.GetObject().Name(), {}, 0, {}, Time::GameTime()});
}

void ContactRecorder::OnTriggerExit(Collider& other) {
    Events().push_back(
        {GetObject().Name(), "TriggerExit", other.GetObject().Name(), {}, 0, {}, Time::GameTime()});
}

void ContactRecorder::OnCollisionEnter(const Collision& collision) {
    // front() on an empty vector is undefined, so a collision without contacts records a zero
    // normal.
    const Vector3 normal = collision.contacts.empty() ? Vector3::zero : collision.contacts.front().normal;
    Events().push_back({GetObject().Name(), "CollisionEnter", collision.object->Name(),
                        collision.relativeVelocity, static_cast<int>(collision.contacts.size()), normal,
                        Time::GameTime()});
}

void PhysicsTest::SetUp() {
    Events().clear();
    EngineConfig config;
    config.fixedFrameTime = kStep;
    engine = std::make_unique<Engine>(config);
    engine->AddModule(std::make_unique<PhysicsModule>());
}

void PhysicsTest::TearDown() {
    // The engine goes first, so events recorded during its destruction, if any, are wiped as well.
    engine.reset();
    Events().clear();
}

Object& PhysicsTest::Ground(float top, int layer) {
    // The box is 1 m thick and placed by its centre: top = 0 puts the centre at -0.5.
    Object& ground = StaticBox("Ground", Vector3(0.0f, top - 0.5f, 0.0f), Vector3(100.0f, 1.0f, 100.0f));
    ground.SetLayer(layer);
    return ground;
}

Object& PhysicsTest::StaticBox(const std::string& name, const Vector3& position, const Vector3& size,
                               const Quaternion& rotation, bool trigger) {
    // No Rigidbody is added, which is what keeps the box static.
    Object& object = CreateObject(name);
    object.GetNode().SetPositionAndRotation(position, rotation);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return object;
}

Rigidbody& PhysicsTest::Ball(const std::string& name, const Vector3& position, float radius, float mass) {
    Object& object = CreateObject(name);
    object.GetNode().SetPosition(position);
    object.AddComponent<SphereCollider>().SetRadius(radius);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    return body;
}

Rigidbody& PhysicsTest::Block(const std::string& name, const Vector3& position, const Vector3& size,
                              float mass) {
    Object& object = CreateObject(name);
    object.GetNode().SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize(size);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    return body;
}

}  // namespace vtr::test
