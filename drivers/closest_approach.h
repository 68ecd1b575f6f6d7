#pragma once
// Closest approach of two racers moving straight on at constant velocity. The drivers' velocities
// are headings scaled by km/h (see control/ivtr_racer.h), so a time here is metres per km/h: one
// unit is 3.6 seconds.

#include "platform/math/vector3.h"

namespace vtr::ClosestApproach {

// The time at which two bodies at P and Q moving with V and W are nearest each other; negative when
// that moment is past, 0 when they do not move relative to each other.
float NearestApproachTime(const Vector3& P, const Vector3& V, const Vector3& Q, const Vector3& W);

struct Positions {
    Vector3 ours;
    Vector3 his;
    float distance = 0.0f;  // metres between the two
};

// Where the two are after TIME, each going along its forward axis at its speed.
Positions NearestApproachPositions(const Vector3& ourPosition, const Vector3& ourForward, float ourSpeed,
                                   const Vector3& hisPosition, const Vector3& hisForward, float hisSpeed,
                                   float time);

}  // namespace vtr::ClosestApproach
