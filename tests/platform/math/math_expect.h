/*
 * Comparison helpers for the math tests. Near and SameRotation return an assertion result that
 * prints both operands and the error when they differ too much, and IsUnit is a plain yes or no.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr::testing {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    const float error = Vector3::Distance(actual, expected);
    // A NaN distance fails this comparison, so NaN components are reported as a failure and do not
    // slip through.
    if (error <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is " << error << " away from ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and −q are equal), within toleranceDegrees.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float toleranceDegrees = 0.01f) {
    // The angle between the rotations is compared, not the components, because equal rotations can
    // have opposite signs throughout.
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") differs by "
           << angle << " degrees from (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
           << expected.w << ")";
}

inline bool IsUnit(Quaternion q) {
    // Dot(q, q) is the squared length, so 1e-4 here allows the length itself to be off by about
    // 5e-5.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           std::fabs(Quaternion::Dot(q, q) - 1.0f) < 1e-4f;
}

}  // namespace vtr::testing
