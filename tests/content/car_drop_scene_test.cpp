// The shipped cars dropped from 200 m onto the shipped circuit's start straight (a road sheet over
// the terrain) land on the road and come to rest on it: they meet it at 63 m/s, further in one
// physics step than a car is tall. (Some bounce off their suspension and land again, maybe on their
// roof; none goes through.) The heights differ by a quarter of the last step's fall, so that each car
// meets the road at different points of its last step.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/content/emptied_circuit_scene.h"
#include "tests/race/race_test_support.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_setup.h"

namespace vtr {
namespace {

using CarDrop = test::EmptiedCircuitScene;

TEST_F(CarDrop, ACarDroppedFromTwoHundredMetresLandsOnTheRoad) {
    for (const std::shared_ptr<Template>& source : RaceCarTemplates()) {
        ASSERT_NE(source, nullptr);
        for (float height : {200.0f, 200.3f, 200.6f, 200.9f}) {
            // The start straight runs along +z at x = 0, level at y = 0.
            test::Car car = PartsOf(Instantiate(*source, {0.0f, height, 100.0f}, Quaternion::Identity()));
            test::KeepOnlyThePhysicalCar(*car.root);
            const std::string name = car.root->Name() + " from " + std::to_string(height) + " m";
            const Node& shell = car.root->GetComponentInChildren<BoxCollider>()->GetNode();
            float lowest = height;                     // of the body's collider's centre
            for (int step = 0; step < 1000; ++step) {  // the fall takes 6.4 s
                Steps(1);
                lowest = std::min(lowest, shell.Position().y);
            }
            EXPECT_GT(lowest, 0.0f) << name << " went through the road";
            EXPECT_LT(shell.Position().y, 1.5f) << name << " is not on the road";
            EXPECT_LT(car.body->Velocity().Magnitude(), 1.0f) << name << " has not come to rest";
            Destroy(*car.root);
            Steps(1);
        }
    }
}

}  // namespace
}  // namespace vtr
