#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace vtr {

// A 4×4 transform acting on column vectors (p' = M · p), stored column-major: element (row, column)
// is m[column * 4 + row], the layout OpenGL takes with transpose = GL_FALSE. a * b applies b first.
//
// Camera conventions: view space is left-handed like the world (+X right, +Y up, +Z forward into the
// screen). Perspective and Ortho map it to OpenGL clip space: x, y, z in −w..w with depth −1 at the
// near plane and +1 at the far plane, and w = view z. Normalised device coordinates are left-handed too,
// so no axis is flipped on the way.
struct Matrix4x4 {
    // Default-constructed it is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() {
        Matrix4x4 r;
        for (float& e : r.m) e = 0.0f;
        return r;
    }

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr const float* data() const { return m; }
    constexpr Vector4 GetColumn(int column) const {
        return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2], m[column * 4 + 3]};
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

    constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                r.m[c * 4 + row] = m[row] * b.m[c * 4] + m[4 + row] * b.m[c * 4 + 1] +
                                   m[8 + row] * b.m[c * 4 + 2] + m[12 + row] * b.m[c * 4 + 3];
            }
        }
        return r;
    }
    constexpr Vector4 operator*(Vector4 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }
    constexpr bool operator==(const Matrix4x4&) const = default;

    // A point through the full matrix, divided by the resulting w (for projections).
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        const Vector4 r = *this * Vector4{p, 1.0f};
        return Vector3{r.x, r.y, r.z} / r.w;
    }
    // A point through an affine matrix: the bottom row is ignored (faster, no division).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // A direction: rotation and scale only, no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    // Translation · Rotation · Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 translation) { return TRS(translation, {}, Vector3::one); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS(Vector3::zero, rotation, Vector3::one); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::zero, {}, scale); }

    float Determinant() const;
    // The zero matrix when m is singular (determinant 0 or not finite); check Determinant() if that
    // can happen.
    static Matrix4x4 Inverse(const Matrix4x4& m);
    static constexpr Matrix4x4 Transpose(const Matrix4x4& a) {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = a.m[row * 4 + c];
        }
        return r;
    }

    // View → clip for a camera with vertical field of view fovYDegrees, aspect = width / height and
    // positive near and far distances in metres.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // View → clip for the box left..right, bottom..top, nearPlane..farPlane in view space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World → view for a camera at eye looking at target with its up as close to `up` as possible
    // (degenerate cases as Quaternion::LookRotation).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
};

}  // namespace vtr
