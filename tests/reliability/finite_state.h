#pragma once
// The finite-state validator of a car: every number of its rigid body, wheels, engine and
// controller is finite, and the engine's gear index names one of its gears. It names the first
// value that is not, so that a failure points at the field where the trouble shows first:
//
//   "Car/Wheels/FL VtrCar_Wheel.slipRatio = nan"
//
// The fields are checked in a fixed order: the body (position, rotation, velocity, angular
// velocity, centre of mass), each wheel in scene order (spin, suspension, slip, forces, axes,
// commands), the engine (commands, engine speed and torque, gearbox, road speed, turbo), then the
// controller's commands.

#include <optional>
#include <string>

namespace vtr {
class Object;
}

namespace vtr::test {

// Nothing when all of CAR's values are finite; otherwise the first bad one, as above.
std::optional<std::string> FirstNonFiniteValue(const Object& car);

}  // namespace vtr::test
