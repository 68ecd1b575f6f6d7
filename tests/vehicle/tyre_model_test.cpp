/*
 * Checks the tyre force model from single curves up to the combined force of a wheel, by comparing
 * results with hand-derived numbers. Curves are built from the default coefficients for a load,
 * scanned for the slip and angle of their peak, and both curves and peaks then feed the combined
 * force. The fixture near the end repeats that chain for one 4000 N wheel, while the tests before
 * it call each step separately. The slip, sub-step and spin checks stand alone and pass plain
 * numbers in.
 */
#include "vehicle/tyre_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace vtr {
namespace {

using Tyre::kDefaultLateral;
using Tyre::kDefaultLongitudinal;

Tyre::MagicFormula DefaultLongitudinal(float fz) {
    return Tyre::LongitudinalCurve(kDefaultLongitudinal, fz);
}
// The defaults of full side grip and no camber match LateralByHand with gamma 0, which has no side
// grip term of its own.
Tyre::MagicFormula DefaultLateral(float fz, float sideGrip = 1.0f, float camber = 0.0f) {
    return Tyre::LateralCurve(kDefaultLateral, fz, sideGrip, camber);
}

// The formula written out term by term as the tuning notes state it, to check the shared curve form.
float LongitudinalByHand(float fz, float slip) {
    const auto& b = kDefaultLongitudinal;
    // The load polynomials take kilonewtons, so 4000 N enters as 4.
    const float fk = fz * 0.001f;
    const float c = b[0];
    const float d = b[1] * fk * fk + b[2] * fk;
    const float bcd = (b[3] * fk * fk + b[4] * fk) * std::exp(-b[5] * fk);
    // Dividing by C × D needs a load above zero: at zero load this is 0 / 0, a NaN. The comparison
    // loads therefore start at 500 N, and zero load has its own test.
    const float bb = bcd / (c * d);
    // Slip comes in as a ratio and the coefficients take percent, so 0.114 becomes 11.4 before the
    // load-dependent shift is added.
    const float s = 100.0f * slip + b[9] * fk + b[10];
    const float e = b[6] * fk * fk + b[7] * fk + b[8];
    return d * std::sin(c * std::atan(bb * s * (1.0f - e) + e * std::atan(bb * s)));
}

float LateralByHand(float fz, float angle, float gamma) {
    const auto& a = kDefaultLateral;
    const float fk = fz * 0.001f;
    const float c = a[0];
    const float d = a[1] * fk * fk + a[2] * fk;
    // The sine is largest where fk equals a[4]: atan(1) is 45°, doubled 90°. Stiffness falls off
    // at loads on either side. Camber lowers it by magnitude only, whereas its sign matters in the
    // vertical shift below.
    const float bcd = a[3] * std::sin(2.0f * std::atan(fk / a[4])) * (1.0f - a[5] * std::fabs(gamma));
    const float bb = bcd / (c * d);
    // The angle arrives in radians and the coefficients take degrees.
    const float s = angle * 57.29578f + a[9] * fk + a[10];
    const float e = a[6] * fk + a[7];
    const float sv = a[12] * fk + a[13] + fk * (a[11] * fk + a[12]) * gamma;
    // Algebraically the same argument as in LongitudinalByHand, since y + e(atan y − y) = y(1 − e)
    // + e·atan y. That is why one curve type can serve both directions, with Sv as the lateral
    // extra.
    return d * std::sin(c * std::atan(bb * s + e * (std::atan(bb * s) - bb * s))) + sv;
}

TEST(TyreFormula, PeaksOfTheDefaultTyreAtTheScanLoad) {
    const Tyre::Peak slip = Tyre::FindPeak(DefaultLongitudinal(Tyre::kPeakScanLoad));
    const Tyre::Peak angle = Tyre::FindPeak(DefaultLateral(Tyre::kPeakScanLoad));
    EXPECT_NEAR(slip.at, 0.114f, 0.0015f);
    EXPECT_NEAR(angle.at, 0.136f, 0.0015f);
    EXPECT_NEAR(slip.force, 6520.0f, 5.0f);
    EXPECT_NEAR(angle.force, 5780.0f, 10.0f);
}

TEST(TyreFormula, CurvesMatchTheTermByTermFormula) {
    for (float fz : {500.0f, 2000.0f, 4000.0f, 9000.0f}) {
        // The values cover both signs, zero, the region of the peak and, with 40, the far tail
        // where the arctangents flatten out.
        for (float x : {-0.3f, -0.05f, 0.0f, 0.002f, 0.02f, 0.114f, 0.5f, 40.0f}) {
            EXPECT_NEAR(DefaultLongitudinal(fz)(x), LongitudinalByHand(fz, x), 0.05f)
                << fz << " N, slip " << x;
            EXPECT_NEAR(DefaultLateral(fz, 1.0f, 0.0f)(x), LateralByHand(fz, x, 0.0f), 0.05f)
                << fz << " N, " << x;
            EXPECT_NEAR(DefaultLateral(fz, 1.0f, 3.0f)(x), LateralByHand(fz, x, 3.0f), 0.05f)
                << fz << " N, " << x;
        }
    }
}

TEST(TyreFormula, ZeroLoadOrZeroSideGripLeavesOnlyTheVerticalShift) {
    // C × D = 0 would divide by zero; the sine term takes its limit 0.
    for (float x : {-0.2f, 0.0f, 0.1f}) {
        EXPECT_EQ(DefaultLongitudinal(0.0f)(x), 0.0f);
        EXPECT_FLOAT_EQ(DefaultLateral(0.0f)(x), kDefaultLateral[13]);  // Sv at zero load
        // Side grip scales the sine term but not the shift, so Sv survives a grip of zero. The 4.0
        // is the 4000 N load in kilonewtons.
        const float sv = kDefaultLateral[12] * 4.0f + kDefaultLateral[13];
        EXPECT_FLOAT_EQ(DefaultLateral(4000.0f, 0.0f)(x), sv);
    }
}

TEST(TyrePeakScan, NoPositiveForceAtTheFirstStepGivesNoPeak) {
    Tyre::MagicFormula falling;  // D = 0, Sv < 0
    falling.Sv = -5.0f;
    EXPECT_EQ(Tyre::FindPeak(falling).at, 0.0f);
}

TEST(TyrePeakScan, ACurveThatKeepsRisingStopsAtTheStepLimit) {
    Tyre::MagicFormula rising;  // D·sin(atan(B·x)) + Sv with a tiny B: still rising at x = 10
    // With C = 1 the sine of the arctangent is u / √(1 + u²), which never turns down. At x = 10, u
    // is 0.01 and the force about 10001, against about 1001 at x = 1, so only the step limit can
    // end the scan.
    rising.B = 1e-3f;
    rising.C = 1.0f;
    rising.D = 1e6f;
    rising.Sv = 1.0f;
    const Tyre::Peak peak = Tyre::FindPeak(rising);
    EXPECT_NEAR(peak.at, Tyre::kPeakScanMaxSteps * Tyre::kPeakScanStep, 1e-3f);
    EXPECT_GT(peak.force, rising(1.0f));
}

TEST(TyreSlip, SlipRatioFadesBelowFourMetresPerSecond) {
    EXPECT_EQ(Tyre::SlipRatio(0.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(Tyre::SlipRatio(10.0f, 12.0f), 0.2f);
    // The difference is divided by the magnitude of the road speed, so in reverse a wheel spinning
    // faster gives a negative slip: (−12 + 10) / 10 = −0.2.
    EXPECT_FLOAT_EQ(Tyre::SlipRatio(-10.0f, -12.0f), -0.2f);
    EXPECT_FLOAT_EQ(Tyre::SlipRatio(2.0f, 3.0f), 0.25f);   // (1 / 2) × 2 / 4
    EXPECT_FLOAT_EQ(Tyre::SlipRatio(10.0f, 0.0f), -1.0f);  // locked
    // A vanishing road speed cannot overflow the division.
    EXPECT_FLOAT_EQ(Tyre::SlipRatio(std::numeric_limits<float>::denorm_min(), 10.0f), 2.5f);
}

TEST(TyreSlip, SlipAngleOpposesTheSideSlideAndFadesBelowTwoMetresPerSecond) {
    // Purely vertical motion has no direction along the ground, so the angle is zero instead of 0
    // / 0.
    EXPECT_EQ(Tyre::SlipAngle({0.0f, 3.0f, 0.0f}), 0.0f);
    EXPECT_NEAR(Tyre::SlipAngle({1.0f, 0.0f, 10.0f}), -std::asin(1.0f / std::sqrt(101.0f)), 1e-6f);
    EXPECT_NEAR(Tyre::SlipAngle({-1.0f, 0.0f, 10.0f}), std::asin(1.0f / std::sqrt(101.0f)), 1e-6f);
    // At 1 m/s sideways the damping is (1 × 0.5)².
    EXPECT_NEAR(Tyre::SlipAngle({1.0f, 0.0f, 0.0f}), -0.25f * 1.5707964f, 1e-6f);
}

TEST(TyreSubSteps, CountFollowsTheWheelSpin) {
    struct Case {
        float spin, slipFactor;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Zero spin with factor 10 gives 10 steps, and the count drops as the spin grows in either
    // direction. The extreme factors pin the bounds of 1 and 100, and an infinite or NaN spin must
    // still give a usable count of 1.
    const Case cases[] = {
        {0.0f, 10.0f, 10},  {95.0f, 10.0f, 1},  {-95.0f, 10.0f, 1},        {89.0f, 10.0f, 1},
        {40.0f, 10.0f, 6},  {300.0f, 10.0f, 1}, {0.0f, 0.0f, 100},         {0.0f, -3.0f, 1},
        {0.0f, 1e-9f, 100}, {inf, 10.0f, 1},    {std::nanf(""), 10.0f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tyre::SubStepCount(c.spin, c.slipFactor), c.expected)
            << c.spin << " rad/s, factor " << c.slipFactor;
    }
}

TEST(TyreSpin, ZeroInertiaLeavesTheSpinAndFrictionNeverOvershoots) {
    EXPECT_EQ(Tyre::SpinStep(12.0f, 1000.0f, 0.35f, 0.02f, 0.0f, 5.0f, 1.0f), 12.0f);
    // The last argument is friction, which takes up to 1 rad/s off towards zero here: −5 becomes
    // −4, but 0.5 stops at 0 instead of reversing to −0.5.
    EXPECT_EQ(Tyre::SpinStep(0.5f, 0.0f, 0.35f, 0.02f, 1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Tyre::SpinStep(-5.0f, 0.0f, 0.35f, 0.02f, 1.0f, 0.0f, 1.0f), -4.0f);
    // Road force 1000 N forward on a 0.35 m tyre over 0.02 s on 1 kg·m² slows it by 7 rad/s.
    EXPECT_FLOAT_EQ(Tyre::SpinStep(20.0f, 1000.0f, 0.35f, 0.02f, 1.0f, 0.0f, 0.0f), 13.0f);
}

class TyreCombined : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the load must stay before the curves and the
    // curves before the peaks scanned from them.
    const float load = 4000.0f;
    const Tyre::MagicFormula lateral = DefaultLateral(load);
    const Tyre::MagicFormula longitudinal = DefaultLongitudinal(load);
    const float maxAngle = Tyre::FindPeak(lateral).at;
    const float maxSlip = Tyre::FindPeak(longitudinal).at;
    const Vector3 flat{0.0f, 1.0f, 0.0f};

    // Velocity is in the wheel's axes, x sideways and z forward; the default is rolling straight
    // ahead at 10 m/s.
    Vector3 Force(float slip, float angle, Vector3 velocity = {0.0f, 0.0f, 10.0f}) const {
        return Tyre::CombinedForce(lateral, longitudinal, maxAngle, maxSlip, slip, angle, velocity, flat);
    }
};

TEST_F(TyreCombined, PureSlipGivesThePureCurves) {
    EXPECT_NEAR(Force(0.05f, 0.0f).z, longitudinal(0.05f), 0.01f);
    EXPECT_NEAR(Force(0.05f, 0.0f).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Force(0.0f, 0.05f).x, lateral(0.05f), 0.01f);
    EXPECT_EQ(Force(0.0f, 0.0f), Vector3::zero);
}

TEST_F(TyreCombined, CombinedSlipStaysInsideTheCircle) {
    // Both slips sit at their own peaks, so the two directions must share the grip and each gets
    // less than its curve would give alone.
    const Vector3 f = Force(maxSlip, maxAngle);
    EXPECT_GT(f.x, 0.0f);
    EXPECT_GT(f.z, 0.0f);
    EXPECT_LT(f.x, lateral(maxAngle));
    EXPECT_LT(f.z, longitudinal(maxSlip));
}

TEST_F(TyreCombined, ALockedWheelPushesStraightAgainstItsSliding) {
    const Vector3 sliding{3.0f, 0.0f, 12.0f};
    // A slip of −1 means a locked wheel. The force must then follow the velocity passed in, not
    // the ratio of the two curves: for (3, 0, 12) the opposite direction is about (−0.24, 0,
    // −0.97).
    const Vector3 f = Force(-1.0f, -0.2f, sliding);
    const Vector3 direction = f.Normalized();
    const Vector3 against = -sliding.Normalized();
    EXPECT_NEAR(direction.x, against.x, 1e-5f);
    EXPECT_NEAR(direction.z, against.z, 1e-5f);
    EXPECT_GT(f.Magnitude(), 1000.0f);
    // Halved by the brake, the same slip stays in the ordinary branch: along the ground, not the slide.
    const Vector3 braked = Force(-0.5f, -0.1f, sliding);
    EXPECT_LT(braked.z, 0.0f);
    EXPECT_LT(braked.x, 0.0f);
    EXPECT_GT(std::fabs(braked.Normalized().x - against.x), 0.05f);
}

TEST_F(TyreCombined, AMissingPeakLeavesThatDirectionOut) {
    // A peak position of 0 is what FindPeak returns when it finds no peak. The slip of 0.1 is then
    // ignored, and the lateral curve is read at the plain angle as if it acted alone.
    const Vector3 noLongitudinal =
        Tyre::CombinedForce(lateral, longitudinal, maxAngle, 0.0f, 0.1f, 0.05f, {0.0f, 0.0f, 10.0f}, flat);
    EXPECT_EQ(noLongitudinal.z, 0.0f);
    EXPECT_NEAR(noLongitudinal.x, lateral(0.05f), 0.01f);
    const Vector3 none =
        Tyre::CombinedForce(lateral, longitudinal, 0.0f, 0.0f, 0.1f, 0.05f, {0.0f, 0.0f, 10.0f}, flat);
    EXPECT_EQ(none, Vector3::zero);
}

TEST_F(TyreCombined, LongitudinalForceFollowsTheGroundNormal) {
    // A normal tilted back by 10° in the wheel's axes turns the forward force up the slope.
    const float tilt = 10.0f * 3.14159265f / 180.0f;
    // The forward direction along this ground is (0, sin 10°, cos 10°), at right angles to the
    // normal, so y / z must be tan 10°, about 0.176, whatever the size of the force.
    const Vector3 normal{0.0f, std::cos(tilt), -std::sin(tilt)};
    const Vector3 f = Tyre::CombinedForce(lateral, longitudinal, maxAngle, maxSlip, 0.05f, 0.0f,
                                          {0.0f, 0.0f, 10.0f}, normal);
    EXPECT_NEAR(f.y / f.z, std::tan(tilt), 1e-4f);
}

}  // namespace
}  // namespace vtr
