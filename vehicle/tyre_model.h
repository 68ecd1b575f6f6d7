#pragma once
// The tyre: the magic formula as the wheel evaluates it, the slip measures that feed it, the scan
// for the slip of peak force and the friction circle that combines both directions. Plain
// functions of their inputs, so the wheel and the tests share one copy.
//
// Frame of every "local" vector here: the steered wheel's own axes, +x to the wheel's right, +y up
// along the suspension, +z the rolling direction. Loads and forces in newtons, slip ratio without
// unit (+ when the tyre surface runs faster than the road), slip angle in radians (+ when the wheel
// slides to its left, local velocity x < 0, so a positive angle gives a force to the right).

#include <array>
#include <cstddef>
#include <span>

#include "platform/math/vector3.h"

namespace vtr::Tyre {

inline constexpr std::size_t kLateralCount = 15;
inline constexpr std::size_t kLongitudinalCount = 11;

// Lateral coefficients a[0..14]; a[8] and a[14] are not used by the formula.
inline constexpr std::array<float, kLateralCount> kDefaultLateral = {
    1.5f,   -40.0f,   1600.0f, 2600.0f, 8.7f,   0.014f, -0.24f, 1.0f,
    -0.03f, -0.0013f, -0.06f,  -8.5f,   -0.29f, 17.8f,  -2.4f};
// Longitudinal coefficients b[0..10].
inline constexpr std::array<float, kLongitudinalCount> kDefaultLongitudinal = {
    1.5f, -80.0f, 1950.0f, 23.3f, 390.0f, 0.05f, 0.0f, 0.055f, -0.024f, 0.014f, 0.26f};

using LateralCoefficients = std::span<const float, kLateralCount>;
using LongitudinalCoefficients = std::span<const float, kLongitudinalCount>;

// One magic-formula curve at a fixed load: F(x) = D·sin(C·atan(B·S − E·(B·S − atan(B·S)))) + Sv,
// S = scale·x + Sh. Both directions share this form; the longitudinal one writes the same term as
// B·S·(1 − E) + E·atan(B·S). Building the curve once per load keeps the per-sub-step cost to the
// trigonometry.
struct MagicFormula {
    float B = 0.0f;
    float C = 0.0f;
    float D = 0.0f;  // N, peak of the sine term
    float E = 0.0f;
    float scale = 1.0f;  // 100 per unit of slip ratio, 57.29578 per radian of slip angle
    float Sh = 0.0f;     // horizontal shift, in the scaled unit
    float Sv = 0.0f;     // N, vertical shift (lateral only)

    float operator()(float x) const;
};

// The curve at load FZ (N). B = BCD / (C·D); where C·D is 0 (no load, or a surface that removes all
// side grip) the sine term is 0, its limit, and only Sv remains.
MagicFormula LongitudinalCurve(LongitudinalCoefficients b, float fz);
// SIDEGRIP scales D; CAMBERDEGREES (never negative) lowers the stiffness and shifts Sv.
MagicFormula LateralCurve(LateralCoefficients a, float fz, float sideGrip, float camberDegrees);

// The load every wheel uses to find its peaks, N.
inline constexpr float kPeakScanLoad = 4000.0f;
inline constexpr float kPeakScanStep = 0.001f;
// A curve that keeps rising would never end the scan: it stops here with the best value seen.
inline constexpr int kPeakScanMaxSteps = 10000;

struct Peak {
    float at = 0.0f;     // slip ratio or slip angle (rad) of the peak; 0 when F(0.001) is not positive
    float force = 0.0f;  // N
};
// Walks x = 0.001, 0.002, ... and returns the last x before the force stops rising.
Peak FindPeak(const MagicFormula& curve);

// Longitudinal slip ratio from the road speed along the wheel's heading (m/s) and the tyre
// surface speed ω·r (m/s). Below 4 m/s it fades out with the speed (× |v| / 4), so a wheel at rest
// has none.
float SlipRatio(float forwardSpeed, float surfaceSpeed);
// Slip angle (rad) from the wheel-local velocity; faded out below 2 m/s (× (|v| / 2)²).
float SlipAngle(const Vector3& localVelocity);

// Sub-steps of one tyre step: whole part of (100 − |ω|) / slipFactor, within 1 ... kMaxSubSteps
// (10 at rest with the default slipFactor 10, 1 from 90 rad/s). A non-finite spin gives 1.
inline constexpr int kMaxSubSteps = 100;
int SubStepCount(float angularVelocity, float slipFactor);

// One sub-step of the wheel's spin (rad/s): the road's reaction torque −FORCEZ·r over DT, the
// drive step, then friction pulls it towards 0 by at most FRICTIONSTEP. With no inertia the spin
// is left as it is.
float SpinStep(float angularVelocity, float forceZ, float radius, float dt, float inertia, float driveStep,
               float frictionStep);

// The friction circle. SLIP and SLIPANGLE are normalised by their peaks (a peak of 0 leaves that
// direction out) and the combined slip ρ is shared out between both curves. A slip ratio below
// −0.8 (a locked wheel, or one spun hard against its motion) turns the whole force against the
// sliding direction LOCALVELOCITY; otherwise the lateral part acts along +x and the longitudinal
// part along the ground's forward direction (0, −n.z, n.y) of GROUNDNORMAL n.
Vector3 CombinedForce(const MagicFormula& lateral, const MagicFormula& longitudinal, float maxAngle,
                      float maxSlip, float slip, float slipAngle, const Vector3& localVelocity,
                      const Vector3& groundNormal);

}  // namespace vtr::Tyre
