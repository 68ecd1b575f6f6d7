#pragma once
// The engine's curves as plain functions of the tuning block: the torque curve and the turbo
// gauge's growth. The engine component runs them every physics step.

#include "vehicle/vehicle_data.h"

namespace vtr::EngineModel {

// rad/s to rpm (60 / 2π).
inline constexpr float kRadiansPerSecondToRpm = 9.549296f;
// A driven wheel's spin (rad/s) × gear ratio × this is compared with EngineMaxRPM to cap the
// wheel. It reads the spin 1 / 0.8 × 1 / 1.2 higher than the engine speed does (which takes 80 %
// of the ratio), so capped wheels show the engine at 96 % of EngineMaxRPM.
inline constexpr float kWheelCapRpmFactor = 7.957747f;
// Share of the gearbox output that reaches the driven wheels, all together.
inline constexpr float kDrivenShare = 0.8f;
// Torque is lost at this fraction per rpm above EngineMaxRPM (all gone about 167 rpm above it).
inline constexpr float kOverRevFadePerRpm = 0.006f;

// Torque (N·m) at RPM: a parabola from 0 at standstill to EngineMaxTorque at EngineTorqueRPM,
// then a parabola through that peak that reaches the torque of peak power at EnginePowerRPM,
// never below 0, fading above EngineMaxRPM; 0 for a negative RPM. When EnginePowerRPM equals
// EngineTorqueRPM the second parabola has no shape and the torque above the peak stays at
// EngineMaxTorque. Never NaN or infinite: a non-finite result reads as 0.
float TorqueAt(const EngineDataBase& engine, float rpm);

// What the turbo gauge gains (0..1 per step) in DT seconds at engine speed RPM: RPM /
// EnginePowerRPM × DT while ENGAGERPM lies between EngineTorqueRPM and EnginePowerRPM, else 0.
float TurboFillGain(const EngineDataBase& engine, float engageRpm, float rpm, float dt);

}  // namespace vtr::EngineModel
