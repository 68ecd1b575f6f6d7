/*
 * Computes volumes and per-kilogram inertias of simple solids, and joins many solids into one
 * centroid and one inertia diagonal. CombineMassParts needs two passes, because the parallel-axis
 * term of each part depends on the common centroid found by the first. The results are per
 * kilogram, so the caller multiplies by the body's mass.
 */
#include "platform/physics/detail/mass_properties.h"

#include <algorithm>
#include <numbers>

namespace vtr::detail {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Component(const Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

}  // namespace

Vector3 BoxUnitInertia(const Vector3& size) {
    const float x2 = size.x * size.x;
    const float y2 = size.y * size.y;
    const float z2 = size.z * size.z;
    return Vector3(y2 + z2, x2 + z2, x2 + y2) / 12.0f;
}

Vector3 SphereUnitInertia(float radius) {
    const float i = 0.4f * radius * radius;
    return {i, i, i};
}

float CapsuleVolume(float radius, float height) {
    // A height below two radii is clamped, which leaves a plain sphere.
    const float cylinder = std::max(0.0f, height - 2.0f * radius);
    return kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
}

Vector3 CapsuleUnitInertia(float radius, float height, int axis) {
    const float r = radius;
    const float h = std::max(0.0f, height - 2.0f * r);
    const float cylinderVolume = kPi * r * r * h;
    const float sphereVolume = 4.0f / 3.0f * kPi * r * r * r;
    const float total = cylinderVolume + sphereVolume;
    if (total <= 0.0f) return Vector3::zero;
    const float mc = cylinderVolume / total;  // mass shares of the cylinder and of the two caps
    const float ms = sphereVolume / total;
    // For radius 0.5 and height 2 the cylinder is 1 long, the shares are 0.6 and 0.4, and this
    // gives 0.6 · 0.125 + 0.4 · 0.1 = 0.115.
    const float along = mc * r * r / 2.0f + ms * 0.4f * r * r;
    // Each cap's centroid lies 3r/8 beyond the cylinder's end.
    const float across =
        mc * (3.0f * r * r + h * h) / 12.0f + ms * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
    Vector3 result{across, across, across};
    if (axis == 0) result.x = along;
    if (axis == 1) result.y = along;
    if (axis == 2) result.z = along;
    return result;
}

MassProperties CombineMassParts(std::span<const MassPart> parts) {
    float totalVolume = 0.0f;
    Vector3 weighted = Vector3::zero;
    Vector3 plain = Vector3::zero;
    for (const MassPart& part : parts) {
        totalVolume += part.volume;
        weighted += part.centroid * part.volume;
        // The unweighted sum serves only the case below where no part has volume and a weighted
        // mean would divide by zero.
        plain += part.centroid;
    }
    MassProperties result;
    if (parts.empty()) {
        result.unitInertia = SphereUnitInertia(0.5f);
        return result;
    }
    if (totalVolume <= 0.0f) {
        // Only flat or empty shapes: place the mass at their mean position, inertia as above.
        result.centroid = plain / static_cast<float>(parts.size());
        result.unitInertia = SphereUnitInertia(0.5f);
        return result;
    }
    // Volumes 1 and 3 at x = 0 and x = 4 give a centroid at x = 3.
    result.centroid = weighted / totalVolume;

    Vector3 diagonal = Vector3::zero;
    for (const MassPart& part : parts) {
        const float share = part.volume / totalVolume;
        // Diagonal of R·diag(I)·Rᵀ: row j sums R[j][k]² · I[k], where column k is the rotated axis k.
        const Vector3 axes[3] = {part.rotation * Vector3::right, part.rotation * Vector3::up,
                                 part.rotation * Vector3::forward};
        Vector3 rotated = Vector3::zero;
        for (int k = 0; k < 3; ++k) {
            const float ik = Component(part.unitInertia, k);
            rotated += Vector3(axes[k].x * axes[k].x, axes[k].y * axes[k].y, axes[k].z * axes[k].z) * ik;
        }
        // Parallel-axis term: diagonal of |d|²·E − d·dᵀ.
        const Vector3 d = part.centroid - result.centroid;
        // With those two parts, d.x is -3 and 1, so the shifts 9 and 1 weighted by 0.25 and 0.75
        // add 3 to the y and z inertia and nothing to x.
        const Vector3 shift{d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y};
        diagonal += (rotated + shift) * share;
    }
    result.unitInertia = diagonal;
    return result;
}

}  // namespace vtr::detail
