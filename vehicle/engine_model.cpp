/*
 * Evaluates the engine's torque curve and the turbo gauge's growth from a tuning block handed in
 * with each call. Nothing is kept between calls, and the guards against zero divisors sit inside
 * the functions.
 */
#include "vehicle/engine_model.h"

#include <cmath>

namespace vtr::EngineModel {

namespace {
constexpr float kPi = 3.1415927f;
}

float TorqueAt(const EngineDataBase& e, float rpm) {
    if (rpm < 0.0f) return 0.0f;
    float torque = 0.0f;
    if (rpm < e.EngineTorqueRPM) {
        // Only 0 <= rpm < EngineTorqueRPM gets here, so the divisor is positive. At half of
        // EngineTorqueRPM x is −0.5 and the torque is 75 % of the peak.
        const float x = rpm / e.EngineTorqueRPM - 1.0f;
        torque = e.EngineMaxTorque * (1.0f - x * x);
    } else {
        const float powerRpm = e.EnginePowerRPM;
        const float torqueRpm = e.EngineTorqueRPM;
        // −(EnginePowerRPM − EngineTorqueRPM)²: zero when both speeds are the same.
        const float shape = 2.0f * torqueRpm * powerRpm - powerRpm * powerRpm - torqueRpm * torqueRpm;
        if (shape == 0.0f) {
            torque = e.EngineMaxTorque;
        } else {
            // Power over angular speed: 100 kW at 6000 rpm is 100000 / 628.3, about 159 N·m.
            const float torqueAtPower = e.EngineMaxPowerKw * 1000.0f / (2.0f * powerRpm * kPi / 60.0f);
            const float above = rpm - torqueRpm;
            torque = (e.EngineMaxTorque - torqueAtPower) / shape * above * above + e.EngineMaxTorque;
        }
        if (torque < 0.0f) torque = 0.0f;
    }
    if (rpm > e.EngineMaxRPM) {
        // 100 rpm over the limit leaves 40 % of the torque.
        torque *= 1.0f - kOverRevFadePerRpm * (rpm - e.EngineMaxRPM);
        if (torque < 0.0f) torque = 0.0f;
    }
    return std::isfinite(torque) ? torque : 0.0f;
}

float TurboFillGain(const EngineDataBase& e, float engageRpm, float rpm, float dt) {
    if (!(e.EngineTorqueRPM <= engageRpm && engageRpm <= e.EnginePowerRPM)) return 0.0f;
    if (!(e.EnginePowerRPM > 0.0f)) return 0.0f;
    // (RPM × TurboDiff / EnginePowerRPM) / TurboDiff, with the TurboDiff cancelled out so that a
    // curve whose two speeds coincide still fills.
    return rpm / e.EnginePowerRPM * dt;
}

}  // namespace vtr::EngineModel
