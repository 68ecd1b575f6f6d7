// The state hash of a car, on the vehicle tests' fixture car: the same state hashes the same, a
// change of any one simulated value changes it, and the race hash takes every car in its order.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody.h"
#include "race/state_hash.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

// Spawns cars in the vehicle test scene, hashes them and compares the hashes around a step or a
// direct edit of one value. HashOf starts from a new StateHash on every call, so two results can
// differ only through what AddCar reads from the car. The cars move on only through Seconds and
// Steps; hashes taken with neither in between see the same state unless the test edited it.
uint64_t HashOf(const Object& car) {
    StateHash hash;
    AddCar(hash, car);
    return hash.Value();
}

class CarStateHash : public test::CarScene {};

TEST_F(CarStateHash, TheSameStateHashesTheSame) {
    test::Car car = SpawnCar({0.0f, 0.5f, 0.0f});
    car.driver->throttle = 0.6f;
    Seconds(1.0f);
    const uint64_t first = HashOf(*car.root);
    EXPECT_EQ(HashOf(*car.root), first);
    Steps(1);
    EXPECT_NE(HashOf(*car.root), first) << "a driving car changes every step";
}

TEST_F(CarStateHash, EverySimulatedValueCounts) {
    test::Car car = SpawnCar({0.0f, 0.5f, 0.0f});
    car.driver->throttle = 0.6f;
    Seconds(1.0f);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"position",
         [&] {
             car.root->GetNode().SetPosition(car.root->GetNode().Position() + Vector3{0, 0, 0.001f});
         }},
        {"rotation",
         [&] {
             car.root->GetNode().SetRotation(car.root->GetNode().Rotation() * Quaternion::Euler(0, 0.1f, 0));
         }},
        {"velocity",
         [&] {
             car.body->SetVelocity(car.body->Velocity() + Vector3{0, 0.01f, 0});
         }},
        {"angular velocity",
         [&] {
             car.body->SetAngularVelocity(car.body->AngularVelocity() + Vector3{0.01f, 0, 0});
         }},
        {"wheel spin", [&] { car.wheels[2]->angularVelocity += 0.5f; }},
        {"wheel spin angle", [&] { car.wheels[1]->rotation += 0.1f; }},
        {"wheel compression", [&] { car.wheels[3]->compression += 0.01f; }},
        {"wheel steering", [&] { car.wheels[0]->oldAngle += 1.0f; }},
        {"rpm", [&] { car.engine->RPM += 1.0f; }},
        {"engine spin", [&] { car.engine->engineAngularVelo += 0.1f; }},
        {"gear", [&] { car.engine->CurrentGear += 1; }},
        {"clutch", [&] { car.engine->isClutch = !car.engine->isClutch; }},
    };
    // The changes pile up on one car and none is undone, so the hash before is taken anew on every
    // turn. No step runs between the two hashes, which leaves the edit as the only cause of a
    // difference.
    for (const auto& [what, change] : changes) {
        const uint64_t before = HashOf(*car.root);
        change();
        EXPECT_NE(HashOf(*car.root), before) << what;
    }
}

TEST_F(CarStateHash, AMissingPartIsNotAPartAtRest) {
    test::Car car = SpawnCar({0.0f, 0.5f, 0.0f});
    const uint64_t whole = HashOf(*car.root);
    // The slot stays in the list but its reference is empty. If a missing wheel were hashed as
    // zeros, it could pass for a wheel that stands still.
    car.setup->Wheels[1] = Ref<VtrCar_Wheel>();
    EXPECT_NE(HashOf(*car.root), whole);
}

TEST_F(CarStateHash, RaceHashCoversEveryCarInOrder) {
    test::Car a = SpawnCar({-3.0f, 0.5f, 0.0f});
    test::Car b = SpawnCar({3.0f, 0.5f, 0.0f});
    Steps(2);
    const std::vector<Ref<Object>> ab{a.root, b.root};
    const std::vector<Ref<Object>> ba{b.root, a.root};
    // The empty first argument leaves out the racer records, so only the cars count here.
    EXPECT_EQ(RaceStateHash({}, ab), RaceStateHash({}, ab));
    EXPECT_NE(RaceStateHash({}, ab), RaceStateHash({}, ba));
    const uint64_t before = RaceStateHash({}, ab);
    // The edit goes to the last car of the list, so a hash that stopped after the first would not
    // notice it.
    b.engine->RPM += 1.0f;
    EXPECT_NE(RaceStateHash({}, ab), before) << "the second car";
}

}  // namespace
}  // namespace vtr
