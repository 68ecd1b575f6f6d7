#pragma once
// Execution orders of a car's components, the same in every step kind (see the type registry).
// One physics step of a car runs, in this order:
//
//   computer driver   decides throttle, brake, steering                  kCarDriver
//   controller        turns intent into the engine's commands (ApplyDrive) kCarController
//   set-up            re-applies its configuration in live tuning          kCarSetup
//   engine            torque to the driven wheels, gearbox, speed           kCarEngine
//   chassis aids      anti-roll bars' suspension inputs, the traction aid's   kCarAids
//                     front grip, the nitro's push
//   wheels            ray casts, suspension and tyre forces on the body     kCarWheel
//
// so that each reads what the one before wrote in the same step. Other components keep the default
// order 0 and run before all of them; a new car component picks the slot its inputs and outputs
// call for, below kCarEngine when it feeds the engine.

namespace vtr::StepOrder {

inline constexpr int kCarDriver = 10;
inline constexpr int kCarController = 15;
inline constexpr int kCarSetup = 18;
inline constexpr int kCarEngine = 20;
inline constexpr int kCarAids = 30;
inline constexpr int kCarWheel = 40;

}  // namespace vtr::StepOrder
