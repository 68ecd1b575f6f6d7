#pragma once
// View-volume culling: the six planes of a world-to-clip matrix and box tests against them.

#include <cmath>

#include "platform/geometry/mesh.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector4.h"

namespace vtr::detail {

// The world-space box around BOUNDS (local) after MODEL (affine).
inline Bounds TransformBounds(const Bounds& bounds, const Matrix4x4& model) {
    const Vector3 center = model.MultiplyPoint3x4(bounds.Center());
    const Vector3 half = bounds.Size() * 0.5f;
    // Each world half-extent is the sum of |column| contributions of the local half-extents.
    const Vector3 extent{
        std::fabs(model(0, 0)) * half.x + std::fabs(model(0, 1)) * half.y + std::fabs(model(0, 2)) * half.z,
        std::fabs(model(1, 0)) * half.x + std::fabs(model(1, 1)) * half.y + std::fabs(model(1, 2)) * half.z,
        std::fabs(model(2, 0)) * half.x + std::fabs(model(2, 1)) * half.y + std::fabs(model(2, 2)) * half.z};
    return {center - extent, center + extent};
}

class Frustum {
public:
    Frustum() = default;
    // Planes of OpenGL clip space (−w ≤ x, y, z ≤ w) pulled back to world space; each plane's
    // (x, y, z) points inwards.
    explicit Frustum(const Matrix4x4& worldToClip) {
        const Vector4 r0 = worldToClip.GetRow(0);
        const Vector4 r1 = worldToClip.GetRow(1);
        const Vector4 r2 = worldToClip.GetRow(2);
        const Vector4 r3 = worldToClip.GetRow(3);
        planes_[0] = r3 + r0;
        planes_[1] = r3 - r0;
        planes_[2] = r3 + r1;
        planes_[3] = r3 - r1;
        planes_[4] = r3 + r2;
        planes_[5] = r3 - r2;
    }

    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool Intersects(const Bounds& box) const {
        const Vector3 center = box.Center();
        const Vector3 half = box.Size() * 0.5f;
        for (const Vector4& p : planes_) {
            const float distance = p.x * center.x + p.y * center.y + p.z * center.z + p.w;
            const float radius = std::fabs(p.x) * half.x + std::fabs(p.y) * half.y + std::fabs(p.z) * half.z;
            if (distance + radius < 0.0f) return false;
        }
        return true;
    }

private:
    Vector4 planes_[6];
};

}  // namespace vtr::detail
