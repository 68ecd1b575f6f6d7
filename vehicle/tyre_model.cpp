#include "vehicle/tyre_model.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace vtr::Tyre {

namespace {

// Loads enter the coefficients in kN.
constexpr float kNewtonsToKilonewtons = 0.001f;

// B from the stiffness product BCD. Where C·D is 0 the stiffness has no meaning and the sine term
// goes to 0; the curve then keeps only its vertical shift.
void SetStiffness(MagicFormula& curve, float bcd) {
    // Reads C and D, so both must be set before this is called.
    const float cd = curve.C * curve.D;
    const float b = cd != 0.0f ? bcd / cd : 0.0f;
    // D is cleared along with B because a non-finite D times a sine of 0 would still be NaN.
    if (cd == 0.0f || !std::isfinite(b)) {
        curve.B = 0.0f;
        curve.D = 0.0f;
        return;
    }
    curve.B = b;
}

// The arctangent within 1.4e-7 rad of the exact value, at a third of the library's cost: each
// point of a curve takes two, and every tyre sub-step evaluates two curves. |x| is brought to at
// most tan(pi/8) through atan(x) = pi/2 - atan(1/x) and atan(x) = pi/4 + atan((x - 1) / (x + 1)),
// where the odd polynomial r + r·z·p(z), z = r², meets the arctangent to float precision.
float Arctangent(float x) {
    constexpr float kTanThreeEighthsPi = 2.41421356f;
    constexpr float kTanEighthPi = 0.41421356f;
    const float t = std::fabs(x);
    float base = 0.0f;
    float r = t;
    if (t > kTanThreeEighthsPi) {
        base = 1.57079633f;
        r = -1.0f / t;
    } else if (t > kTanEighthPi) {
        base = 0.78539816f;
        r = (t - 1.0f) / (t + 1.0f);
    }
    const float z = r * r;
    const float p =
        ((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f;
    return std::copysign(base + (p * z * r + r), x);
}

}  // namespace

float MagicFormula::operator()(float x) const {
    const float bs = B * (scale * x + Sh);
    return D * std::sin(C * Arctangent(bs - E * (bs - Arctangent(bs)))) + Sv;
}

MagicFormula LongitudinalCurve(LongitudinalCoefficients b, float fz) {
    const float fk = fz * kNewtonsToKilonewtons;
    MagicFormula curve;
    curve.C = b[0];
    // With the default set at 4000 N, fk is 4 and D is −80·16 + 1950·4 = 6520 N.
    curve.D = b[1] * fk * fk + b[2] * fk;
    curve.E = b[6] * fk * fk + b[7] * fk + b[8];
    curve.scale = 100.0f;
    curve.Sh = b[9] * fk + b[10];
    SetStiffness(curve, (b[3] * fk * fk + b[4] * fk) * std::exp(-b[5] * fk));
    return curve;
}

MagicFormula LateralCurve(LateralCoefficients a, float fz, float sideGrip, float camberDegrees) {
    const float fk = fz * kNewtonsToKilonewtons;
    const float gamma = camberDegrees;
    MagicFormula curve;
    curve.C = a[0];
    // Side grip lowers the peak but not the slope at small slip: half the grip halves D, and
    // SetStiffness then doubles B.
    curve.D = sideGrip * (a[1] * fk * fk + a[2] * fk);
    curve.E = a[6] * fk + a[7];
    curve.scale = Mathf::Rad2Deg;
    curve.Sh = a[9] * fk + a[10];
    curve.Sv = a[12] * fk + a[13] + fk * (a[11] * fk + a[12]) * gamma;
    // Stiffness is greatest at a load of a[4] kN, where the sine is 1, and falls off on both sides
    // of it.
    SetStiffness(curve, a[3] * std::sin(2.0f * std::atan(fk / a[4])) * (1.0f - a[5] * std::fabs(gamma)));
    return curve;
}

Peak FindPeak(const MagicFormula& curve) {
    Peak best{kPeakScanStep, curve(kPeakScanStep)};
    if (!(best.force > 0.0f)) return {};
    for (int i = 2; i <= kPeakScanMaxSteps; ++i) {
        const float x = static_cast<float>(i) * kPeakScanStep;
        const float force = curve(x);
        // Stops at the first plateau or drop, so a higher peak further out is not found; a NaN
        // force ends the scan too.
        if (!(force > best.force)) break;
        best = {x, force};
    }
    return best;
}

float SlipRatio(float forwardSpeed, float surfaceSpeed) {
    if (forwardSpeed == 0.0f) return 0.0f;
    const float speed = std::fabs(forwardSpeed);
    // clamp01(|v| / 4) · (ω·r − v) / |v|, written so that a tiny |v| cannot overflow the division.
    const float perSpeed = speed < 4.0f ? 0.25f : 1.0f / speed;
    // At 10 m/s a surface speed of 12 gives 0.2. Both scales are 0.25 at 4 m/s, so the ratio does
    // not jump there.
    return (surfaceSpeed - forwardSpeed) * perSpeed;
}

float SlipAngle(const Vector3& localVelocity) {
    const Vector3 horizontal{localVelocity.x, 0.0f, localVelocity.z};
    if (horizontal.SqrMagnitude() < Mathf::Epsilon) return 0.0f;
    // Rounding can push the component just past ±1, where asin would return NaN.
    const float sine = Mathf::Clamp(horizontal.Normalized().x, -1.0f, 1.0f);
    const float damping = Mathf::Clamp01(localVelocity.Magnitude() * 0.5f);
    return -damping * damping * std::asin(sine);
}

int SubStepCount(float angularVelocity, float slipFactor) {
    const float count = (100.0f - std::fabs(angularVelocity)) / slipFactor;
    if (!(count >= 1.0f)) return 1;  // also NaN
    // Tested before the cast, since converting an infinite or too large float to int is undefined;
    // a slipFactor of 0 at rest ends here.
    if (count >= static_cast<float>(kMaxSubSteps)) return kMaxSubSteps;
    return static_cast<int>(count);
}

float SpinStep(float angularVelocity, float forceZ, float radius, float dt, float inertia, float driveStep,
               float frictionStep) {
    if (!(inertia > 0.0f)) return angularVelocity;
    // driveStep is already a change of spin in rad/s, so it is not divided by the inertia.
    // Friction comes last and stops at 0, so brakes cannot turn the wheel backwards.
    const float spun = angularVelocity - forceZ * radius * dt / inertia + driveStep;
    return Mathf::MoveTowards(spun, 0.0f, frictionStep);
}

Vector3 CombinedForce(const MagicFormula& lateral, const MagicFormula& longitudinal, float maxAngle,
                      float maxSlip, float slip, float slipAngle, const Vector3& localVelocity,
                      const Vector3& groundNormal) {
    const float u = maxSlip != 0.0f ? slip / maxSlip : 0.0f;
    const float w = maxAngle != 0.0f ? slipAngle / maxAngle : 0.0f;
    const float rho = std::sqrt(u * u + w * w);
    if (!(rho > Mathf::Epsilon)) return Vector3::zero;

    // A direction without slip contributes nothing; its curve is not evaluated.
    const float lateralForce = w != 0.0f ? w / rho * lateral(rho * maxAngle) : 0.0f;
    // The share u / rho carries the sign, and the curve is read at a positive slip. With u = 0.6
    // and w = 0.8, rho is 1: both curves are read at their peaks and give 60 % and 80 % of them.
    const float longitudinalForce = u != 0.0f ? u / rho * longitudinal(rho * maxSlip) : 0.0f;
    // Tests the raw ratio, not u. A locked wheel rolling forward passes −0.8 only above 3.2 m/s,
    // because SlipRatio fades below 4 m/s.
    if (slip < -0.8f) {
        return -localVelocity.Normalized() * (std::fabs(lateralForce) + std::fabs(longitudinalForce));
    }
    // The wheel's right axis crossed with the normal, so it lies in the ground plane; on flat
    // ground it is (0, 0, 1).
    const Vector3 groundForward{0.0f, -groundNormal.z, groundNormal.y};
    return Vector3::right * lateralForce + groundForward * longitudinalForce;
}

}  // namespace vtr::Tyre
