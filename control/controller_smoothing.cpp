/*
 * Shapes raw steer and pedal input over time without keeping any state: the caller passes in the
 * previous values and stores the new ones. ReadCarMotion supplies the velocity and the slipTarget
 * that StepSteer takes as its target. RampShare may return infinity, which StepPedals tolerates
 * because it clamps each pedal after adding or subtracting the share.
 */
#include "control/controller_smoothing.h"

#include <cmath>
#include <limits>

#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_wheel.h"

namespace vtr::ControllerSmoothing {
float RampShare(float dt, float seconds) {
    // The negated comparison also sends a NaN time down the instant path.
    if (!(seconds > 0.0f)) return std::numeric_limits<float>::infinity();
    return dt / seconds;
}

float SlipCorrectionTarget(const Vector3& velocity, const Vector3& forward, float maxSteeringAngle) {
    const float speed = velocity.Magnitude();
    if (!(speed >= kSlipCorrectionMinSpeed) || !(maxSteeringAngle > 0.0f)) return 0.0f;
    // With unit vectors, y is the sine of the angle between travel and heading on level ground.
    // Heading (0, 0, 1) and travel (0.5, 0, 0.866) give y = -0.5, so the angle is -30 degrees and
    // a 30 degree lock yields a target of +1.
    const Vector3 c = Vector3::Cross(velocity / speed, forward);
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float angle = std::asin(Mathf::Clamp(c.y, -1.0f, 1.0f));
    // Not limited to one full lock: the same 30 degrees with a 15 degree lock gives 2.
    return -angle / (maxSteeringAngle * Mathf::Deg2Rad);
}

CarMotion ReadCarMotion(const Rigidbody* body, const std::vector<Ref<VtrCar_Wheel>>& wheels,
                        const Vector3& forward) {
    CarMotion motion;
    motion.velocity = body != nullptr ? body->Velocity() : Vector3::zero;
    const VtrCar_Wheel* firstWheel = wheels.empty() ? nullptr : wheels.front().Get();
    const float lock = firstWheel != nullptr ? firstWheel->maxSteeringAngle : 0.0f;
    motion.slipTarget = SlipCorrectionTarget(motion.velocity, forward, lock);
    return motion;
}

float StepSteer(float steer, float input, float target, float speed, const SteerTimes& times, float dt) {
    if (input == steer) return steer;
    const bool rightward = input > steer;
    // Away from centre uses the steer times, back towards it the release times.
    const bool awayFromCentre = rightward ? steer >= 0.0f : steer <= 0.0f;
    // A steer of exactly 0 counts as moving away in both directions. With the default times,
    // seconds is 1.2 at standstill and 2.2 at 10 m/s.
    const float seconds = awayFromCentre ? times.steerSpeed + speed * times.steerSpeedOnVel
                                         : times.steerReleaseSpeed + speed * times.steerReleaseSpeedOnVel;
    if (!(seconds > 0.0f)) return input;
    float rate = 1.0f / seconds;
    // From steer 0 towards 1 with a target of 0.5 and a factor of 4, the rate triples: at
    // standstill a 0.02 s frame moves 0.05 instead of about 0.017.
    if (rightward && steer < target) rate *= 1.0f + (target - steer) * times.steerCorrectionFactor;
    if (!rightward && steer > target) rate *= 1.0f + (steer - target) * times.steerCorrectionFactor;
    const float next = steer + (rightward ? rate * dt : -rate * dt);
    if (!std::isfinite(next)) return input;
    if (rightward ? next > input : next < input) return input;
    return next;
}

float AnalogueSteerLimit(float speed, float halfLockSpeed) {
    if (!(halfLockSpeed > 0.0f) || !(speed > 0.0f)) return 1.0f;
    const float ratio = speed / halfLockSpeed;
    const float limit = 1.0f / (1.0f + ratio * ratio);
    // A squared ratio that overflows already gives 0; this test catches the NaN left by infinity
    // over infinity.
    return std::isfinite(limit) ? limit : 0.0f;
}

void StepPedals(float& throttle, float& brake, bool throttlePressed, bool brakePressed, bool slipping,
                const PedalTimes& times, float dt) {
    // Shared by both pedals. With the default times a 0.02 s frame releases 0.04 at low slip and
    // 0.2 while slipping.
    const float release =
        RampShare(dt, slipping ? times.throttleReleaseSpeedOnVel : times.throttleReleaseSpeed);
    if (throttlePressed) {
        throttle = times.tractionControl ? throttle + RampShare(dt, times.throttleSpeed) : 1.0f;
        brake = 0.0f;
    } else {
        throttle -= release;
    }
    throttle = Mathf::Clamp01(throttle);
    if (brakePressed) {
        brake += RampShare(dt, slipping ? times.throttleSpeedOnVel : times.throttleSpeed);
        throttle = 0.0f;
    } else {
        brake -= release;
    }
    brake = Mathf::Clamp01(brake);
}

void RawPedals(float& throttle, float& brake, float throttleInput) {
    if (throttleInput < 0.0f) {
        brake = -throttleInput;
        throttle = 0.0f;
    } else if (throttleInput > 0.0f) {
        throttle = throttleInput;
        brake = 0.0f;
    } else {
        throttle = 0.0f;
        brake = 0.0f;
    }
}

}  // namespace vtr::ControllerSmoothing
