// The spline's easing and quaternion helpers.

#include "track/math_utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/quaternion.h"

namespace vtr {
namespace {

// Components are compared one by one, so q and -q count as different here although they turn a
// vector the same way. The callers thus check the sign a helper returns as well as the rotation.
void ExpectQuatNear(const Quaternion& actual, const Quaternion& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

TEST(MathUtilsEase, WithoutEasingTheFractionIsKept) {
    // The limits 0 and 1 leave neither an ease-in nor an ease-out part, so the result must equal
    // the input: 0.25 gives 0.25.
    for (const float t : {0.0f, 0.25f, 0.5f, 0.999f}) EXPECT_FLOAT_EQ(MathUtils::Ease(t, 0.0f, 1.0f), t) << t;
    // The end of a segment divided 0 by 0 in the ease-out term.
    const float end = MathUtils::Ease(1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(std::isnan(end));
    EXPECT_FLOAT_EQ(end, 1.0f);
    EXPECT_FLOAT_EQ(MathUtils::Ease(0.5f, 0.0f, 1.0f), 0.5f);
}

TEST(MathUtilsEase, EasedSegmentRunsFromZeroToOneMonotonically) {
    EXPECT_NEAR(MathUtils::Ease(0.0f, 0.2f, 0.8f), 0.0f, 1e-6f);
    EXPECT_NEAR(MathUtils::Ease(1.0f, 0.2f, 0.8f), 1.0f, 1e-6f);
    float previous = MathUtils::Ease(0.0f, 0.2f, 0.8f);
    for (int i = 1; i <= 100; ++i) {
        const float value = MathUtils::Ease(static_cast<float>(i) / 100.0f, 0.2f, 0.8f);
        // The comparison is strict: a flat stretch between two of the hundred steps fails just as
        // a step backwards does.
        EXPECT_GT(value, previous) << i;
        previous = value;
    }
    // Only an ease-in, only an ease-out: both ends stay finite.
    EXPECT_NEAR(MathUtils::Ease(1.0f, 0.3f, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(MathUtils::Ease(0.0f, 0.0f, 0.7f), 0.0f, 1e-6f);
    EXPECT_NEAR(MathUtils::Ease(1.0f, 0.0f, 0.7f), 1.0f, 1e-6f);
}

TEST(MathUtilsQuaternion, LengthConjugateLogExp) {
    // The axis (1, 2, 3) is not of unit length, so the length check below also shows that
    // AngleAxis normalises it.
    const Quaternion q = Quaternion::AngleAxis(60.0f, Vector3(1, 2, 3));
    EXPECT_NEAR(MathUtils::GetQuatLength(q), 1.0f, 1e-6f);
    EXPECT_EQ(MathUtils::GetQuatConjugate(q), Quaternion(-q.x, -q.y, -q.z, q.w));
    // The logarithm is half the angle about the axis; the exponential turns it back.
    const Quaternion log = MathUtils::GetQuatLog(q);
    EXPECT_EQ(log.w, 0.0f);
    // For the 60 degree turn the vector part of the logarithm has length 30 degrees, about 0.5236
    // rad, and w is exactly 0. GetQuatExp needs just that form to rebuild q.
    EXPECT_NEAR(std::sqrt(log.x * log.x + log.y * log.y + log.z * log.z), 30.0f * Mathf::Deg2Rad, 1e-5f);
    ExpectQuatNear(MathUtils::GetQuatExp(log), q, 1e-5f, "exp(log q)");
    // The identity: no angle, nothing to scale.
    ExpectQuatNear(MathUtils::GetQuatLog(Quaternion()), Quaternion(0, 0, 0, 0), 0.0f, "log identity");
    ExpectQuatNear(MathUtils::GetQuatExp(Quaternion(0, 0, 0, 0)), Quaternion(), 0.0f, "exp zero");
}

TEST(MathUtilsSlerp, EndsAndHalfway) {
    const Quaternion a = Quaternion::AngleAxis(10.0f, Vector3::up);
    const Quaternion b = Quaternion::AngleAxis(70.0f, Vector3::up);
    for (const float t : {0.0f, 0.3f, 1.0f}) ExpectQuatNear(MathUtils::Slerp(a, a, t), a, 1e-6f, "self");
    ExpectQuatNear(MathUtils::Slerp(a, b, 0.0f), a, 1e-6f, "t = 0");
    ExpectQuatNear(MathUtils::Slerp(a, b, 1.0f), b, 1e-6f, "t = 1");
    // Both rotations share the up axis, so the halfway point is the plain mean of the angles: (10
    // + 70) / 2 = 40 degrees.
    ExpectQuatNear(MathUtils::Slerp(a, b, 0.5f), Quaternion::AngleAxis(40.0f, Vector3::up), 1e-6f, "halfway");
}

TEST(MathUtilsSlerp, OppositeRotationsStayUnit) {
    const Quaternion p = Quaternion::AngleAxis(50.0f, Vector3(1, 1, 0)).Normalized();
    // Negating all four components keeps the rotation but makes the dot product with p equal to
    // -1. The arc from p to q then has no unique direction and the sine of its angle is 0, so the
    // usual slerp weights cannot be used.
    const Quaternion q{-p.x, -p.y, -p.z, -p.w};
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const Quaternion r = MathUtils::Slerp(p, q, t);
        EXPECT_NEAR(MathUtils::GetQuatLength(r), 1.0f, 1e-6f) << t;
    }
    // With opposite inputs only the start is kept. The end is (-y, x, -w, z) of p, whose dot
    // product with p is -xy + xy - wz + zw = 0. It has the same four magnitudes as p, hence unit
    // length, but it is not q.
    ExpectQuatNear(MathUtils::Slerp(p, q, 0.0f), p, 1e-6f, "starts at p");
    // At the end it is the rotation perpendicular to p.
    ExpectQuatNear(MathUtils::Slerp(p, q, 1.0f), Quaternion(-p.y, p.x, -p.w, p.z), 1e-6f,
                   "ends perpendicular");
}

TEST(MathUtilsSquad, ConstantRotationStaysAndEndsAreKept) {
    const Quaternion q = Quaternion::AngleAxis(35.0f, Vector3(0, 1, 1));
    const Quaternion a = MathUtils::GetSquadIntermediate(q, q, q);
    ExpectQuatNear(a, q, 1e-6f, "intermediate of a constant rotation");
    ExpectQuatNear(MathUtils::GetQuatSquad(0.4f, q, q, a, a), q, 1e-6f, "squad of a constant rotation");

    const Quaternion q0 = Quaternion::AngleAxis(0.0f, Vector3::up);
    const Quaternion q1 = Quaternion::AngleAxis(30.0f, Vector3::up);
    const Quaternion q2 = Quaternion::AngleAxis(60.0f, Vector3::up);
    const Quaternion q3 = Quaternion::AngleAxis(90.0f, Vector3::up);
    // An intermediate depends on a node and both its neighbours. From q1 the steps to q0 and q2
    // are -30 and +30 degrees, their logarithms cancel, and the exponential of zero leaves q1
    // unchanged.
    const Quaternion a1 = MathUtils::GetSquadIntermediate(q0, q1, q2);
    const Quaternion a2 = MathUtils::GetSquadIntermediate(q1, q2, q3);
    // Evenly turning rotations: the intermediates are the rotations themselves.
    ExpectQuatNear(a1, q1, 1e-5f, "a1");
    ExpectQuatNear(MathUtils::GetQuatSquad(0.0f, q1, q2, a1, a2), q1, 1e-6f, "t = 0");
    ExpectQuatNear(MathUtils::GetQuatSquad(1.0f, q1, q2, a1, a2), q2, 1e-6f, "t = 1");
    // With the intermediates on the rotations themselves, squad runs evenly from 30 to 60 degrees
    // and passes 45 in the middle.
    ExpectQuatNear(MathUtils::GetQuatSquad(0.5f, q1, q2, a1, a2), Quaternion::AngleAxis(45.0f, Vector3::up),
                   1e-5f, "halfway");
}

}  // namespace
}  // namespace vtr
