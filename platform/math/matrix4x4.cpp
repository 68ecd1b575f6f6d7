/*
 * Builds transform and camera matrices and inverts them. TRS writes the rotated, scaled axes as
 * columns, while LookAt writes the camera axes as rows, which is the transposed and therefore
 * inverse rotation. Determinant and Inverse share one adjugate routine, so they agree on which
 * matrices are singular.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace vtr {
namespace {

void SetColumn(Matrix4x4& a, int column, Vector3 v, float w) {
    a(0, column) = v.x;
    a(1, column) = v.y;
    a(2, column) = v.z;
    a(3, column) = w;
}

void SetRow(Matrix4x4& a, int row, Vector3 v, float w) {
    a(row, 0) = v.x;
    a(row, 1) = v.y;
    a(row, 2) = v.z;
    a(row, 3) = w;
}

// The adjugate (transposed cofactors) by expansion in 2×2 minors. Transposition commutes with
// inversion, so the same formula serves a column-major array.
Matrix4x4 Adjugate(const float* a, float& determinant) {
    // The s terms are minors of the array's first eight elements and the c terms those of the last
    // eight. Each s pairs with the c that covers the other two rows, as s0 with c5.
    const float s0 = a[0] * a[5] - a[4] * a[1];
    const float s1 = a[0] * a[6] - a[4] * a[2];
    const float s2 = a[0] * a[7] - a[4] * a[3];
    const float s3 = a[1] * a[6] - a[5] * a[2];
    const float s4 = a[1] * a[7] - a[5] * a[3];
    const float s5 = a[2] * a[7] - a[6] * a[3];
    const float c5 = a[10] * a[15] - a[14] * a[11];
    const float c4 = a[9] * a[15] - a[13] * a[11];
    const float c3 = a[9] * a[14] - a[13] * a[10];
    const float c2 = a[8] * a[15] - a[12] * a[11];
    const float c1 = a[8] * a[14] - a[12] * a[10];
    const float c0 = a[8] * a[13] - a[12] * a[9];
    // For a diagonal of 2, 3, 4, 1 only s0 = 6 and c5 = 4 matter, giving 24; r.m[0] is then 3 * 4
    // = 12, and Inverse scales it to 12 / 24 = 0.5.
    determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    Matrix4x4 r;
    r.m[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
    r.m[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
    r.m[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
    r.m[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;
    r.m[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
    r.m[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
    r.m[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
    r.m[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;
    r.m[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
    r.m[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
    r.m[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
    r.m[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;
    r.m[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
    r.m[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
    r.m[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
    r.m[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;
    return r;
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r;
    // The product runs left to right, so the unit axis is rotated first and its image is then
    // stretched. The w of 0 keeps translation out of directions.
    SetColumn(r, 0, rotation * Vector3::right * scale.x, 0.0f);
    SetColumn(r, 1, rotation * Vector3::up * scale.y, 0.0f);
    SetColumn(r, 2, rotation * Vector3::forward * scale.z, 0.0f);
    SetColumn(r, 3, translation, 1.0f);
    return r;
}

float Matrix4x4::Determinant() const {
    float determinant = 0.0f;
    Adjugate(m, determinant);
    return determinant;
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& a) {
    float determinant = 0.0f;
    Matrix4x4 r = Adjugate(a.m, determinant);
    // Tested before dividing, since an infinite reciprocal would turn zero cofactors into NaN.
    if (determinant == 0.0f || !std::isfinite(determinant)) return Zero();
    const float inv = 1.0f / determinant;
    for (float& e : r.m) e *= inv;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    // Starting from zero matters: element (3, 3) must stay 0 so that w is exactly view z.
    Matrix4x4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3
    // gives (6 - 3) / 3 = 1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
    // The identity's bottom row is kept, so w stays 1. Each pair of bounds must differ, as their
    // difference is a divisor. For left 0 and right 800, x = 800 maps to 2 - 1 = 1.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // The inverse of the camera's rigid placement: the rotation transposed, then the eye moved to 0.
    const Quaternion q = Quaternion::LookRotation(target - eye, up);
    const Vector3 r = q * Vector3::right;
    const Vector3 u = q * Vector3::up;
    const Vector3 f = q * Vector3::forward;
    Matrix4x4 view;
    // The last column makes the eye land on the origin. With the eye at (0, 0, -5) and f = (0, 0,
    // 1), the third row adds 5, so the world origin gets view z = 5.
    SetRow(view, 0, r, -Vector3::Dot(r, eye));
    SetRow(view, 1, u, -Vector3::Dot(u, eye));
    SetRow(view, 2, f, -Vector3::Dot(f, eye));
    return view;
}

}  // namespace vtr
