/*
 * Prints wheel spin, slip, force and body speed of the fixture car step by step, once at rest and
 * once at speed. The test bodies check nothing; their output is there to be read.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_wheel.h"
#include "platform/physics/rigidbody.h"
namespace vtr { namespace {
using ProbeScene = test::CarScene;
TEST_F(ProbeScene, Standing) {
  test::Car car = SpawnCar();
  // Covers 4 s, printing every tenth step and then each of the last nine.
  for (int i = 0; i < 200; ++i) { Steps(1); if (i % 10 == 0 || i > 190) std::printf("%d FL w %.3f slip %.3f fz %.1f  RL w %.3f slip %.3f v %.4f\n", i, car.wheels[0]->angularVelocity, car.wheels[0]->slipRatio, car.wheels[0]->force.z, car.wheels[2]->angularVelocity, car.wheels[2]->slipRatio, car.body->Velocity().z); }
}
TEST_F(ProbeScene, Cruising) {
  test::Car car = SpawnCar();
  Seconds(0.5f);
  // Only the body gets the speed, so the first steps show the wheels catching up.
  car.body->SetVelocity(Vector3(0,0,20));
  for (int i = 0; i < 40; ++i) { Steps(1); std::printf("%d FL w %.3f slip %.3f res %d fz %.1f fx %.1f  v %.3f\n", i, car.wheels[0]->angularVelocity, car.wheels[0]->slipRatio, car.wheels[0]->slipRes, car.wheels[0]->force.z, car.wheels[0]->force.x, car.body->Velocity().z); }
}
}}
