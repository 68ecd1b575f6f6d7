/*
 * Pins down the matrix conventions by sending known points through the factory functions and
 * comparing the results with values worked out by hand or built from quaternions and vectors. The
 * first test fixes the element layout, and the later ones rely on it for inverses, composition
 * order, and the projection and view mappings. ExpectIdentity serves the inverse and view tests,
 * which multiply a matrix by its expected inverse. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/matrix4x4.h"
#include "tests/platform/math/math_expect.h"

namespace vtr {
namespace {

using testing::Near;

// Uses EXPECT rather than ASSERT, so one failure still reports the other wrong elements with their
// row and column. A NaN element fails too, because its difference is within no tolerance.
void ExpectIdentity(const Matrix4x4& a, float tolerance) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(a(row, column), row == column ? 1.0f : 0.0f, tolerance) << row << ", " << column;
        }
    }
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // The flat index is row + 4 · column, so the translation in column 3 starts at 0 + 12 = 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_TRUE(Near(t.MultiplyPoint3x4({1, 1, 1}), {2, 3, 4}));
    // A direction ignores the translation, while the point {1, 1, 1} above moves to {2, 3, 4}.
    EXPECT_TRUE(Near(t.MultiplyVector({1, 1, 1}), {1, 1, 1}));
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    // The perspective case matters most here: its bottom row is not 0, 0, 0, 1, so an inverse that
    // assumed an affine matrix would fail on it.
    const Matrix4x4 cases[] = {
        Matrix4x4::Identity(),
        Matrix4x4::TRS({1, -2, 30}, Quaternion::Euler(10, 70, -20), {1, 1, 1}),
        Matrix4x4::TRS({-5, 0.5f, 2}, Quaternion::Euler(-80, 10, 170), {2, 0.5f, 3}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50),
        Matrix4x4::LookAt({3, 4, 5}, {0, 1, 0}, Vector3::up),
    };
    for (const Matrix4x4& a : cases) {
        ExpectIdentity(Matrix4x4::Inverse(a) * a, 1e-4f);
        ExpectIdentity(a * Matrix4x4::Inverse(a), 1e-4f);
    }
    // A zero scale on y makes the determinant 0. Inverse answers with the zero matrix instead of
    // dividing by it, so callers can detect the singular case.
    EXPECT_EQ(Matrix4x4::Inverse(Matrix4x4::Scale({1, 0, 1})), Matrix4x4::Zero());
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Quaternion q = Quaternion::Euler(20, -35, 60);
    const Vector3 s{2, 3, 0.5f};
    const Vector3 t{7, -1, 4};
    const Matrix4x4 trs = Matrix4x4::TRS(t, q, s);
    const Vector3 p{0.3f, -1.2f, 5};
    // By hand: p scaled by s is {0.6, -3.6, 2.5}, which is then rotated and finally moved by t.
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), q * Vector3::Scale(p, s) + t, 1e-4f));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), trs.MultiplyPoint3x4(p), 1e-4f));
    const Matrix4x4 composed = Matrix4x4::Translate(t) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(s);
    EXPECT_TRUE(Near(composed.MultiplyPoint3x4(p), trs.MultiplyPoint3x4(p), 1e-4f));
    // Rotation has determinant 1 and translation adds nothing, so only the scale remains: 2 · 3 ·
    // 0.5 = 3.
    EXPECT_NEAR(trs.Determinant(), s.x * s.y * s.z, 1e-4f);
    EXPECT_EQ(Matrix4x4::Transpose(Matrix4x4::Transpose(trs)), trs);
    EXPECT_EQ(Matrix4x4::Transpose(trs)(3, 0), trs(0, 3));
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToOpenGlClipSpace) {
    const float nearPlane = 0.5f;
    const float farPlane = 100.0f;
    const float aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90, aspect, nearPlane, farPlane);
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, nearPlane}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, farPlane}), {0, 0, 1}, 1e-4f));
    // tan(45°) = 1: the top edge at distance d is at height d, the right edge at aspect · d.
    const Vector3 top = p.MultiplyPoint({0, 10, 10});
    EXPECT_NEAR(top.x, 0.0f, 1e-6f);
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    const Vector3 corner = p.MultiplyPoint({20, 10, 10});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // Clip w is the view depth, and no axis flips: right stays right, up stays up.
    const Vector4 clip = p * Vector4{1, 1, 7, 1};
    EXPECT_NEAR(clip.w, 7.0f, 1e-6f);
    EXPECT_GT(clip.x, 0.0f);
    EXPECT_GT(clip.y, 0.0f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
    // The box is off centre on purpose, so the offsets count as well as the scales: its middle is
    // (1, 1, 5.5), which must land on the origin.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 10.5f);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({6, 3, 10.5f}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({1, 1, 5.5f}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
    const Vector3 eye{3, 4, 5};
    const Vector3 target{-1, 2, 0};
    const Matrix4x4 view = Matrix4x4::LookAt(eye, target, Vector3::up);
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye), Vector3::zero, 1e-5f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, Vector3::Distance(eye, target)}, 1e-4f));
    // A point above the eye appears above the centre of view.
    EXPECT_GT(view.MultiplyPoint3x4(eye + Vector3::up).y, 0.0f);
    // The view is the inverse of placing a camera at eye with LookRotation.
    const Matrix4x4 placement = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one);
    ExpectIdentity(view * placement, 1e-5f);
    // Looking straight down with the default up still gives a valid view.
    const Matrix4x4 down = Matrix4x4::LookAt({0, 10, 0}, {0, 0, 0}, Vector3::up);
    EXPECT_TRUE(Near(down.MultiplyPoint3x4({0, 0, 0}), {0, 0, 10}, 1e-4f));
    // A collapsed basis would give 0 and a mirrored one -1; 1 shows that the fallback for a view
    // direction parallel to up is still a proper rotation.
    EXPECT_NEAR(down.Determinant(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace vtr
