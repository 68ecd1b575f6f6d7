/*
 * Remaps a tilt by way of its angle: the sine becomes degrees, is shifted, stretched and limited
 * there, and becomes a sine again.
 */
#include "control/tilt_tuning.h"

#include <cmath>

#include "platform/io/player_settings.h"
#include "platform/math/mathf.h"

namespace vtr {
namespace {
constexpr float kUntunedRange = 45.0f;  // degrees
}

float TunedTilt(float tilt, const PlayerSettings& settings) {
    const float angle = std::asin(Mathf::Clamp(tilt, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float off = angle - settings.tiltNeutralAngle;
    // At least one degree, so the divisions by range below never divide by zero.
    const float range = std::fmax(settings.tiltRange, 1.0f);
    const float dead = Mathf::Clamp(settings.tiltDeadZone, 0.0f, 0.9f) * range;
    if (std::fabs(off) <= dead) return 0.0f;
    // Rescaled so that steering starts from zero at the dead zone's edge and still reaches the
    // full range. With range 30, dead zone 0.2 and off 18, dead is 6, past is (18 − 6) / 0.8 = 15
    // and untuned is 22.5 degrees.
    const float past = std::copysign((std::fabs(off) - dead) / (1.0f - dead / range), off);
    const float untuned = Mathf::Clamp(past * kUntunedRange / range, -90.0f, 90.0f);
    return std::sin(untuned * Mathf::Deg2Rad);
}

}  // namespace vtr
