#include "platform/math/quaternion.h"

namespace vtr {
namespace {

// Below this cosine of the pitch, yaw and roll can no longer be told apart.
constexpr float kPoleCosine = 1e-5f;

// The rotation whose matrix has the orthonormal columns right, up, forward (Shepperd's method: divide
// by the largest of the four candidates so nothing is lost to cancellation).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return Quaternion::Normalize(q);
}

float WrapDegrees(float radians) {
    return Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
}

}  // namespace

Vector3 Quaternion::EulerAngles() const {
    // With R = Ry · Rx · Rz: forward = (sin y cos x, −sin x, cos y cos x), right.y = cos x sin z,
    // up.y = cos x cos z, and at the poles right = (cos(y ∓ z), 0, −sin(y ∓ z)).
    const Quaternion q = Normalized();
    const Vector3 f = q * Vector3::forward;
    const Vector3 r = q * Vector3::right;
    const Vector3 u = q * Vector3::up;
    const float cosPitch = std::sqrt(f.x * f.x + f.z * f.z);
    const float pitch = std::atan2(-f.y, cosPitch);
    if (cosPitch < kPoleCosine) return {WrapDegrees(pitch), WrapDegrees(std::atan2(-r.z, r.x)), 0.0f};
    return {WrapDegrees(pitch), WrapDegrees(std::atan2(f.x, f.z)), WrapDegrees(std::atan2(r.y, u.y))};
}

float Quaternion::Yaw() const {
    // The same steps as EulerAngles, so that both give the same yaw to the last bit.
    const Quaternion q = Normalized();
    const Vector3 f = q * Vector3::forward;
    const float cosPitch = std::sqrt(f.x * f.x + f.z * f.z);
    if (cosPitch < kPoleCosine) {
        const Vector3 r = q * Vector3::right;
        return WrapDegrees(std::atan2(-r.z, r.x));
    }
    return WrapDegrees(std::atan2(f.x, f.z));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Vector3::Normalize(forward);
    if (f == Vector3::zero) return {};
    const Vector3 side = Vector3::Cross(Vector3::Normalize(up), f);
    // |side| is the sine of the angle between up and forward; below 1e-5 they are parallel.
    if (side.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
    const Vector3 r = Vector3::Normalize(side);
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Vector3::Normalize(from);
    const Vector3 b = Vector3::Normalize(to);
    if (a == Vector3::zero || b == Vector3::zero) return {};
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return {};
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis square to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    // Half-way quaternion: (a × b, 1 + a·b) normalised turns a onto b.
    const Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float c = Dot(a, b);
    // q and −q are the same rotation; take the one on a's side for the shorter arc.
    if (c < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations: sin ω is too small to divide by, and the straight line is as good.
    if (c < 0.9995f) {
        const float omega = std::acos(c);
        const float s = std::sin(omega);
        wa = std::sin((1.0f - t) * omega) / s;
        wb = std::sin(t * omega) / s;
    }
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

}  // namespace vtr
