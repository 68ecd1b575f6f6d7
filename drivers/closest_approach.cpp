#include "drivers/closest_approach.h"

namespace vtr::ClosestApproach {
namespace {
constexpr float kStillRelativeSpeed = 1e-6f;  // km/h
}  // namespace

float NearestApproachTime(const Vector3& P, const Vector3& V, const Vector3& Q, const Vector3& W) {
    const Vector3 relative = W - V;
    const float speed = relative.Magnitude();
    // Racers that keep their distance (speeds are whole km/h, so anything below this is rounding)
    // have no moment of closest approach.
    if (!(speed > kStillRelativeSpeed)) return 0.0f;
    // The distance (Q − P) + R t is smallest where R t is the projection of P − Q onto R.
    return Vector3::Dot(relative / speed, P - Q) / speed;
}

Positions NearestApproachPositions(const Vector3& ourPosition, const Vector3& ourForward, float ourSpeed,
                                   const Vector3& hisPosition, const Vector3& hisForward, float hisSpeed,
                                   float time) {
    Positions result;
    result.ours = ourPosition + ourForward * ourSpeed * time;
    result.his = hisPosition + hisForward * hisSpeed * time;
    result.distance = Vector3::Distance(result.ours, result.his);
    return result;
}

}  // namespace vtr::ClosestApproach
