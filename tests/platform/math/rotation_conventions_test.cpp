/*
 * Fixes the rotation conventions that the rest of the program can rely on: a left-handed frame
 * with x right, y up and z forward, angles in degrees, and Euler angles applied as roll, then
 * pitch, then yaw. The tests build quaternions by one route and compare them with known axes or
 * with a second route, such as Euler against AngleAxis products, or EulerAngles back into Euler.
 * The rest covers look rotations, interpolation and products, with the inputs where the usual
 * formulas break down: poles, zero vectors, and parallel or opposite directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "tests/platform/math/math_expect.h"

namespace vtr {
namespace {

using testing::IsUnit;
using testing::Near;
using testing::SameRotation;

// Sines and cosines of 30 and 40 degrees, from which the expected axes of the combined rotations
// are written out by hand.
const float kS30 = 0.5f;
const float kC30 = std::sqrt(3.0f) / 2.0f;
const float kS40 = std::sin(40.0f * Mathf::Deg2Rad);
const float kC40 = std::cos(40.0f * Mathf::Deg2Rad);

// The three vectors are where the rotation takes the world's forward, right and up.
struct AxesCase {
    const char* name;
    Quaternion rotation;
    Vector3 forward, right, up;
};

TEST(RotationConventions, AxesOfBasicRotations) {
    // Euler(30, 40, 0) traced for forward: pitching 30 down turns (0, 0, 1) into (0, -0.5, 0.866),
    // and yawing 40 spreads the 0.866 over x and z, giving about (0.557, -0.5, 0.663). With the
    // yaw first the result would differ, so the table pins the order as well as the signs.
    const std::vector<AxesCase> cases = {
        {"identity", Quaternion::Identity(), {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"yaw +90 turns right", Quaternion::Euler(0, 90, 0), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"AngleAxis(+90, up) = yaw right",
         Quaternion::AngleAxis(90, Vector3::up),
         {1, 0, 0},
         {0, 0, -1},
         {0, 1, 0}},
        {"pitch +90 is nose down", Quaternion::Euler(90, 0, 0), {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {"AngleAxis(-90, right) is nose up",
         Quaternion::AngleAxis(-90, Vector3::right),
         {0, 1, 0},
         {1, 0, 0},
         {0, 0, -1}},
        {"roll +90 lifts the right side", Quaternion::Euler(0, 0, 90), {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"yaw 180 faces back", Quaternion::Euler(0, 180, 0), {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        // Z first, then X, then Y: pitch 30 down, then yaw 40.
        {"Euler(30, 40, 0)",
         Quaternion::Euler(30, 40, 0),
         {kC30 * kS40, -kS30, kC30 * kC40},
         {kC40, 0, -kS40},
         {kS30 * kS40, kC30, kS30 * kC40}},
        // Roll 30 first, then yaw 40: the rolled right axis is yawed, not the other way round.
        {"Euler(0, 40, 30)",
         Quaternion::Euler(0, 40, 30),
         {kS40, 0, kC40},
         {kC30 * kC40, kS30, -kC30 * kS40},
         {-kS30 * kC40, kC30, kS30 * kS40}},
    };
    for (const AxesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 f = c.rotation * Vector3::forward;
        const Vector3 r = c.rotation * Vector3::right;
        const Vector3 u = c.rotation * Vector3::up;
        EXPECT_TRUE(Near(f, c.forward));
        EXPECT_TRUE(Near(r, c.right));
        EXPECT_TRUE(Near(u, c.up));
        // Left-handed frame with the component cross product: right × up = forward.
        EXPECT_TRUE(Near(Vector3::Cross(r, u), f));
    }
}

// The arguments come as x, y, z, but the product is y * x * z. As the right-hand factor acts
// first, the roll is applied first and the yaw last, each about a fixed world axis.
TEST(RotationConventions, EulerIsYawTimesPitchTimesRollAboutWorldAxes) {
    const float angles[][3] = {{30, 40, 50}, {-70, 200, 10}, {89, -45, 135}, {10, 350, -80}};
    for (const auto& a : angles) {
        const Quaternion expected = Quaternion::AngleAxis(a[1], Vector3::up) *
                                    Quaternion::AngleAxis(a[0], Vector3::right) *
                                    Quaternion::AngleAxis(a[2], Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(a[0], a[1], a[2]), expected, 1e-3f));
    }
    // The order matters: another order gives another rotation.
    EXPECT_GT(
        Quaternion::Angle(Quaternion::Euler(30, 40, 50), Quaternion::AngleAxis(30, Vector3::right) *
                                                             Quaternion::AngleAxis(40, Vector3::up) *
                                                             Quaternion::AngleAxis(50, Vector3::forward)),
        1.0f);
}

TEST(RotationConventions, EulerAnglesAndYawRoundTripOverAGridIncludingThePoles) {
    // The pitches crowd around 90 on both sides because yaw and roll become hard to tell apart
    // there, and small rounding errors turn into large changes of angle.
    const float pitches[] = {-90, -89.99f, -89.9f, -89, -60, -30, 0, 15, 45, 75, 89, 89.9f, 89.99f, 90};
    const float yaws[] = {0, 30, 90, 135, 180, 225, 270, 359.5f};
    const float rolls[] = {0, 20, 90, 180, 300};
    for (float x : pitches) {
        for (float y : yaws) {
            for (float z : rolls) {
                SCOPED_TRACE(::testing::Message() << "Euler(" << x << ", " << y << ", " << z << ")");
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.EulerAngles();
                // An exact comparison on purpose: code may use either call for a heading and must
                // get the same float.
                EXPECT_EQ(q.Yaw(), e.y);  // the yaw alone, to the last bit
                for (float angle : {e.x, e.y, e.z}) {
                    EXPECT_GE(angle, 0.0f);
                    EXPECT_LT(angle, 360.0f);
                }
                // Near a pole many triples describe nearly the same rotation, so the check that
                // holds over the whole grid compares rotations, not angles.
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.02f));
                if (std::fabs(x) <= 89.0f) {
                    // Away from the poles the angles themselves come back.
                    EXPECT_NEAR(Mathf::DeltaAngle(e.x, x), 0.0f, 0.01f);
                    EXPECT_NEAR(Mathf::DeltaAngle(e.y, y), 0.0f, 0.01f);
                    EXPECT_NEAR(Mathf::DeltaAngle(e.z, z), 0.0f, 0.01f);
                }
            }
        }
    }
}

// At a pole, yaw and roll turn about the same vertical line, so the roll is reported as exactly 0
// and the yaw takes both. For Euler(90, 30, 40) that leaves a yaw of 30 - 40 = -10, which is 350;
// for a pitch of -90 they add up to 70.
TEST(RotationConventions, ExactPolesPutTheWholeTurnIntoYaw) {
    const Vector3 down = Quaternion::Euler(90, 30, 40).EulerAngles();
    EXPECT_NEAR(down.x, 90.0f, 1e-3f);
    EXPECT_EQ(down.z, 0.0f);
    const Vector3 up = Quaternion::Euler(-90, 30, 40).EulerAngles();
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
    EXPECT_EQ(up.z, 0.0f);
}

TEST(RotationConventions, YawOfALookRotationIsTheCompassHeading) {
    struct Case {
        Vector3 direction;
        float yaw;
    };
    // The last two directions also point up or down: the height has no effect on the heading, so
    // (1, 2, 0) is still 90.
    const Case cases[] = {{{0, 0, 1}, 0},    {{1, 0, 1}, 45},   {{1, 0, 0}, 90}, {{0, 0, -1}, 180},
                          {{-1, 0, 0}, 270}, {{-1, 0, 1}, 315}, {{1, 2, 0}, 90}, {{0, -5, -3}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "heading " << c.yaw);
        const float yaw = Quaternion::LookRotation(c.direction).EulerAngles().y;
        // The difference is taken around the circle, as a heading of 0 could also come out just
        // below 360.
        EXPECT_NEAR(Mathf::DeltaAngle(yaw, c.yaw), 0.0f, 1e-3f);
    }
}

TEST(RotationConventions, LookRotationPointsForwardAndKeepsUpAsCloseAsPossible) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{3, 0, 0}, {0, 1, 0}},  {{1, 1, 1}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}}, {{2, -1, 0.5f}, {0.2f, 0.9f, 0.1f}},
    };
    for (const Case& c : cases) {
        // The forward direction is met exactly and the up vector merely guides the twist: (2, -1,
        // 0.5) is not at right angles to its wanted up, so the resulting up has to lean away from
        // it.
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Vector3::forward, c.forward.Normalized()));
        const Vector3 up = q * Vector3::up;
        EXPECT_NEAR(Vector3::Dot(up, c.forward), 0.0f, 1e-5f);
        // The resulting up lies in the plane of forward and the wanted up, on the wanted side.
        EXPECT_NEAR(Vector3::Dot(Vector3::Cross(c.forward, c.up), up), 0.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
}

// A look rotation needs a sideways axis perpendicular to forward and up, and that axis vanishes
// when either is zero or the two are parallel. The result must still be a unit quaternion that
// looks along forward wherever forward has a direction.
TEST(RotationConventions, LookRotationStaysValidForDegenerateInput) {
    struct Case {
        const char* name;
        Vector3 forward, up;
    };
    const Case cases[] = {
        {"zero forward", {0, 0, 0}, {0, 1, 0}},
        {"forward below the normalise threshold", {1e-7f, 0, 0}, {0, 1, 0}},
        {"straight up with the default up", {0, 1, 0}, {0, 1, 0}},
        {"straight down", {0, -4, 0}, {0, 1, 0}},
        {"forward parallel to a tilted up", {1, 1, 0}, {2, 2, 0}},
        {"zero up", {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsUnit(q));
        const Vector3 wanted = c.forward.Normalized();
        // Normalized gives zero for a zero vector and for one as short as 1e-7, so both cases
        // expect the identity, with no tolerance.
        if (wanted == Vector3::zero) {
            EXPECT_TRUE(SameRotation(q, Quaternion::Identity(), 0.0f));
        } else {
            EXPECT_TRUE(Near(q * Vector3::forward, wanted));
        }
    }
    // Looking straight up is the nose-up pitch, not some arbitrary twist.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up), Quaternion::Euler(-90, 0, 0)));
    // A horizontal forward with a useless up keeps the world up.
    EXPECT_TRUE(Near(Quaternion::LookRotation({1, 0, 0}, {0, 0, 0}) * Vector3::up, Vector3::up));
}

TEST(RotationConventions, SignedAngleHasTheSenseOfAngleAxis) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);
    // All the directions are horizontal, because a turn about up cannot change a height. Every
    // pair is tried, including a direction with itself, and the signed angle must carry the first
    // onto the second.
    const Vector3 directions[] = {{0, 0, 1}, {1, 0, 2}, {-3, 0, 1}, {-1, 0, -1}, {2, 0, -5}};
    for (Vector3 from : directions) {
        for (Vector3 to : directions) {
            const float angle = Vector3::SignedAngle(from, to, Vector3::up);
            EXPECT_TRUE(
                Near(Quaternion::AngleAxis(angle, Vector3::up) * from.Normalized(), to.Normalized(), 1e-4f));
        }
    }
}

TEST(RotationConventions, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // For opposite directions the cross product is zero and many axes would do, so the test asks
    // that the turn lands on the target, not which way it went. The last pair is opposite to
    // within 1e-7, where the axis is almost lost in rounding.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},       {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 1}, {0, 0, 5}},
        {{0, 0, 1}, {0, 0, -1}},      {{1, 0, 0}, {-3, 0, 0}},    {{0, 1, 0}, {0, -1, 0}},
        {{1, 1, 0}, {-1, -1, 1e-7f}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-4f));
    }
    // The shortest turn: no more than the angle between the directions.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::FromToRotation({0, 0, 1}, {1, 0, 1})),
                45.0f, 1e-3f);
    // A zero vector has no direction to turn from, so the answer is no rotation at all.
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::Identity(), 0.0f));
}

TEST(QuaternionInterpolation, SlerpEndpointsMidpointAndClamping) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 120, 5);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    // The fraction is clamped to 0..1: -1 gives the start and 3 gives the end, with no overshoot.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b));
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(a, mid), Quaternion::Angle(a, b) / 2, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(mid, b), Quaternion::Angle(a, b) / 2, 1e-2f);

    const Quaternion yaw90 = Quaternion::AngleAxis(90, Vector3::up);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), yaw90, 0.5f),
                             Quaternion::AngleAxis(45, Vector3::up)));
    // −q is the same rotation; the interpolation still takes the short way.
    const Quaternion negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), negated, 0.5f),
                             Quaternion::AngleAxis(45, Vector3::up)));
    // The usual formula divides by the sine of the angle between the two, which is 0 for equal
    // rotations and tiny for the pair 0.001 degrees apart on the next line.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, a, 0.3f), a, 0.0f));
    EXPECT_TRUE(IsUnit(Quaternion::Slerp(a, Quaternion::Euler(10, 20, 30.001f), 0.5f)));
}

TEST(QuaternionInterpolation, RotateTowardsStepsByAtMostTheGivenAngle) {
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), to, 30);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(30, Vector3::up)));
    // A step of 200 exceeds the 90 degrees that remain, so the result is the target itself,
    // without tolerance, and a caller that keeps stepping does arrive.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), to, 200), to, 0.0f));
}

TEST(QuaternionAlgebra, InverseUndoesAndProductsCompose) {
    const Quaternion q = Quaternion::Euler(25, -60, 170);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
    // a * b rotates by b first.
    const Quaternion a = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::right);
    EXPECT_TRUE(Near((a * b) * Vector3::forward, a * (b * Vector3::forward)));
    // This tells the order apart: b pitches forward to down and the yaw of a leaves it there. The
    // other way round, the yaw would give right, which a pitch about right does not move.
    EXPECT_TRUE(Near((a * b) * Vector3::forward, Vector3::down));
    // A quaternion of all zeros has no inverse; the identity is returned so that no NaN spreads
    // into later products.
    EXPECT_TRUE(SameRotation(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity(), 0.0f));
    EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 1e-7f}), Quaternion::Identity(), 0.0f));
    // The axis (1, 1, 0) has length 1.414, not 1, so AngleAxis has to normalise it for the angle
    // to come out as 120.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(120, {1, 1, 0})), 120.0f,
                1e-3f);
}

}  // namespace
}  // namespace vtr
