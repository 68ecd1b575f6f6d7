/*
 * Simulates one wheel as a ray-cast spring with a tyre. Each physics step a ray looks for the
 * ground, SuspensionForce turns the compression into a load, and RoadForce turns load and slip
 * into a tyre force while advancing the spin in sub-steps; both forces act on the car's body at
 * the wheel's node. Off the ground SpinInTheAir carries the spin on. Marks, surface effects and
 * the visible models follow from the results. Values such as slipVelo, localVelo and the steered
 * axes carry over into the next step, so the order inside a step matters.
 */
#include "vehicle/car_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "vehicle/earth_fx.h"
#include "vehicle/skidmarks.h"
#include "vehicle/step_order.h"

namespace vtr {

namespace {

// The compression divides by the suspension height, so the height must never reach zero.
constexpr float kMinSuspensionHeight = 0.05f;  // m
// Slip speeds (m/s) at which the wheel gives up: on the ground the spin and slip reset and no
// force acts that step; in the air the spin freezes.
constexpr float kGroundSlipReset = 30.0f;
constexpr float kAirSlipFreeze = 10.0f;
// |slip ratio| above which a wheel without surface effects lays skid marks.
constexpr float kSkidSlip = 0.15f;
constexpr float kTwoPi = 6.2831853f;

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The exact count matters because the tyre formulas take the coefficients by position.
bool ValidCoefficients(const std::vector<float>& values, size_t count) {
    if (values.size() != count) return false;
    for (float value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// Touches the object only on a change, as the models are updated every step.
void SetShown(Object& object, bool shown) {
    if (object.ActiveSelf() != shown) object.SetActive(shown);
}

Vector3 RandomBetween(Rng& random, const Vector3& low, const Vector3& high) {
    return {random.RangeFloatInclusive(low.x, high.x), random.RangeFloatInclusive(low.y, high.y),
            random.RangeFloatInclusive(low.z, high.z)};
}

// One white particle at AT plus a random offset within LOW..HIGH, with a size and life drawn from
// the emitter's ranges.
void EmitAround(ParticleEmitter& emitter, const Vector3& at, const Vector3& low, const Vector3& high,
                const Vector3& velocity) {
    Rng& random = Random::Global();
    const Vector3 offset = RandomBetween(random, low, high);
    const float size = random.RangeFloatInclusive(emitter.MinSize(), emitter.MaxSize());
    const float life = random.RangeFloatInclusive(emitter.MinEnergy(), emitter.MaxEnergy());
    emitter.Emit(at + offset, velocity, size, life, Color::white);
}

// Scale on a grip for a loss of PERCENT (none at 0 or below, no grip left at 100 or above).
float GripLeft(float percent) {
    // A loss of 25 leaves 0.75; a NaN fails the comparison and leaves the grip whole.
    return percent > 0.0f ? 1.0f - std::min(percent, 100.0f) / 100.0f : 1.0f;
}

// Spin in rad/s above which rolling trails and splatter appear.
constexpr float kTrailSpin = 5.0f;
const Vector3 kSmokeSpread{0.1f, 0.1f, 0.1f};
const Vector3 kSplatterLow{-0.2f, -0.1f, -0.1f};
const Vector3 kSplatterHigh{0.2f, 0.2f, 0.1f};

}  // namespace

void VtrCar_Wheel::Fields(FieldVisitor& f) {
    f("WheelModel", WheelModel);
    f("WheelBlurModel", WheelBlurModel);
    f("DiskModel", DiskModel);
    f("DiskModelOffset", DiskModelOffset);
    f("CaliperModel", CaliperModel);
    f("CaliperModelOffset", CaliperModelOffset);
    f("WheelLocation", WheelLocation);
    f("isPowered", isPowered);
    f("suspensionHeight", suspensionHeight);
    f("suspensionStiffness", suspensionStiffness);
    f("suspensionRelease", suspensionRelease);
    f("brakeTorque", brakeTorque);
    f("handbrakeTorque", handbrakeTorque);
    f("definedGrip", definedGrip);
    f("wheelGrip", wheelGrip);
    f("definedSideGrip", definedSideGrip);
    f("sideGrip", sideGrip);
    f("maxSteeringAngle", maxSteeringAngle);
    f("slipVeloLimiter", slipVeloLimiter);
    f("radius", radius);
    f("blurSwitchVelocity", blurSwitchVelocity);
    f("ShowForces", ShowForces);
    f("BurnoutStart", BurnoutStart);
    f("BurnoutStartDuration", BurnoutStartDuration);
    f("inertia", inertia);
    f("frictionTorque", frictionTorque);
    f("massFraction", massFraction);
    f("a", a);
    f("b", b);
    f("UseEarthFX", UseEarthFX);
    f("SkidmarkObject", SkidmarkObject);
    f("slipFactor", slipFactor);
}

void VtrCar_Wheel::OnCreate() {
    // The suspension force line, a tuning aid: red, thin at the wheel and wide at the force's end.
    auto& line = GetObject().AddComponent<LineRenderer>();
    auto material = std::make_shared<Material>(Shader::Find("Diffuse"));
    material->SetColor(Color::red);
    line.SetMaterials({material});
    line.SetWidth(0.01f, 0.1f);
    // In local space the physics step can set the line's end as a plain height above the wheel's
    // node.
    line.SetUseWorldSpace(false);
    line.SetCastShadows(false);
    line.SetPositionCount(2);
    line.SetEnabled(ShowForces);
    suspensionLineRenderer = &line;
}

void VtrCar_Wheel::OnStart() {
    body = GetObject().GetComponentInParent<Rigidbody>();
    InitSlipMaxima();
    // With surface effects on, the mark builders and smoke come from the surface data in CastFX
    // instead.
    if (!UseEarthFX && SkidmarkObject) {
        Skids = SkidmarkObject->GetComponentInChildren<VtrCar_Skidmarks>();
        SkidSmoke = SkidmarkObject->GetComponentInChildren<ParticleEmitter>();
    }
}

// Finds the slip ratio and slip angle at which the two tyre curves peak, which CombinedForce needs
// as maxSlip and maxAngle. Runs on start, and again from RoadForce when a coefficient list has the
// wrong length. The peaks belong to the side grip and camber of that moment and are not searched
// again when a surface changes the grip.
void VtrCar_Wheel::InitSlipMaxima() {
    const std::string who = "VANTOR WARNING\r\nVtrCar_Wheel on \"" + GetObject().Name() + "\": ";
    if (!ValidCoefficients(a, Tyre::kLateralCount)) {
        Log::Warning(who + "the lateral tyre coefficients a need 15 finite values; using the default set");
        a.assign(Tyre::kDefaultLateral.begin(), Tyre::kDefaultLateral.end());
    }
    if (!ValidCoefficients(b, Tyre::kLongitudinalCount)) {
        Log::Warning(who +
                     "the longitudinal tyre coefficients b need 11 finite values; using the default set");
        b.assign(Tyre::kDefaultLongitudinal.begin(), Tyre::kDefaultLongitudinal.end());
    }
    // The lambdas read the coefficient lists when called, so the second call after a fallback sees
    // the default set.
    auto longitudinalPeak = [this] {
        return Tyre::FindPeak(
            Tyre::LongitudinalCurve(Tyre::LongitudinalCoefficients(b.data(), b.size()), Tyre::kPeakScanLoad));
    };
    auto lateralPeak = [this] {
        UpdateCamber();
        return Tyre::FindPeak(Tyre::LateralCurve(Tyre::LateralCoefficients(a.data(), a.size()),
                                                 Tyre::kPeakScanLoad, sideGrip, camberAngle));
    };
    // A set without positive force at small slip has no peak; dividing by it would fill the car
    // with NaN, so the wheel falls back to the default tyre.
    Tyre::Peak slip = longitudinalPeak();
    if (slip.at == 0.0f) {
        Log::Warning(
            who +
            "the longitudinal tyre coefficients give no positive force at small slip; using the default set");
        b.assign(Tyre::kDefaultLongitudinal.begin(), Tyre::kDefaultLongitudinal.end());
        slip = longitudinalPeak();
    }
    Tyre::Peak angle = lateralPeak();
    if (angle.at == 0.0f) {
        Log::Warning(
            who +
            "the lateral tyre coefficients give no positive force at small slip; using the default set");
        a.assign(Tyre::kDefaultLateral.begin(), Tyre::kDefaultLateral.end());
        angle = lateralPeak();
    }
    maxSlip = slip.at;
    maxAngle = angle.at;
}

void VtrCar_Wheel::OnPhysicsStep() {
    Rigidbody* rb = body.Get();
    if (rb == nullptr) {
        if (!bodyMissingLogged_) {
            Log::Warning("VANTOR WARNING\r\nVtrCar_Wheel on \"" + GetObject().Name() +
                         "\" has no rigid body on its node or above it; the wheel does nothing");
            bodyMissingLogged_ = true;
        }
        return;
    }
    const float dt = Time::FrameTime();
    Node& node = GetNode();

    // Resetting from the defined values each step keeps a change made to the grip by other
    // behaviours from building up.
    if (!UseEarthFX || !EarthFX) {
        wheelGrip = definedGrip;
        sideGrip = definedSideGrip;
    }
    if (suspensionHeight < kMinSuspensionHeight) suspensionHeight = kMinSuspensionHeight;
    if (LineRenderer* line = suspensionLineRenderer.Get()) line->SetEnabled(ShowForces);

    const Vector3 p = node.Position();
    // The ray is cast along −up, so this must be refreshed before the cast.
    up = node.Up();
    onGround = CastSuspensionRay(p, suspensionHeight + radius);
    // The factor 2 makes half compression carry the wheel's share of the weight when the release
    // factor is 1: 1500 kg, a fraction of 0.25 and gravity of −9.81 give 7357.5 N at full
    // compression and 3678.75 N at half.
    fullCompressionSpringForce = -2.0f * rb->Mass() * massFraction * Physics::Gravity().y;
    ApplyTipForce(*rb);

    if (onGround) {
        // Turned first into the node's axes, then into the steered wheel's, with the steering
        // rotation the previous step left.
        groundNormal = inverseLocalRotation * node.InverseTransformDirection(groundHit_.normal);
        // 1 with the hit one radius away, 0 at the end of the ray. Height 0.2, radius 0.3 and
        // distance 0.4 give 0.5. A hit nearer than the radius gives more than 1, which the spring
        // force uses unclamped.
        compression = 1.0f - (groundHit_.distance - radius) / suspensionHeight;
        suspensionForce = SuspensionForce();
        if (LineRenderer* line = suspensionLineRenderer.Get()) {
            line->SetPosition(1, Vector3(0.0f, suspensionForce.y * 0.0005f, 0.0f));
        }
        // This tests the slip speed of the last tyre step. Zeroing it here lets the next step on
        // the ground compute forces again; otherwise the wheel would stay cut off, since only
        // RoadForce renews it.
        if (slipVelo >= kGroundSlipReset) {
            angularVelocity = 0.0f;
            slipVelo = 0.0f;
        } else {
            wheelVelo = rb->GetPointVelocity(p);
            // Set after SuspensionForce has used the old value for its damping, and before
            // RoadForce needs the new one for the slip angle.
            localVelo = inverseLocalRotation * node.InverseTransformDirection(wheelVelo);
            roadForce = RoadForce();
            Vector3 total = suspensionForce + roadForce;
            if (Finite(total, "tyre and suspension force")) {
                rb->AddForceAtPosition(total, p);
            } else {
                // The stored forces are cleared too, so that readers do not pick up the dropped
                // values.
                suspensionForce = roadForce = force = Vector3::zero;
            }
        }
    } else {
        // A car put to sleep on creation would otherwise hang where it was placed.
        if (rb->IsSleeping()) rb->WakeUp();
        SpinInTheAir(dt);
    }
    // The spin feeds on its own last value, so a single NaN would otherwise last for good and
    // spread to the rotation.
    if (!std::isfinite(angularVelocity) || !std::isfinite(slipVelo)) {
        LogGuardOnce("wheel spin");
        angularVelocity = 0.0f;
        slipVelo = 0.0f;
    }

    // Comes after the forces, so a grip set by the surface counts from the next step on.
    LayMarks();

    // The spring has already used the raw value; from here on the models and the next step's
    // anti-roll bar see 0..1.
    compression = Mathf::Clamp01(compression);
    // Wrapping at a full turn keeps the angle small enough for float precision; fmod keeps the
    // sign, so a wheel rolling backwards counts down from zero.
    rotation = std::fmod(rotation + angularVelocity * dt, kTwoPi);
    // Without a display the offset is still kept, because the tip force acts at the model's
    // position and must not depend on drawing.
    if (Application::IsHeadless()) {
        modelOffset_ = ModelOffset();
        modelOffsetSet_ = true;
    } else {
        UpdateModels();
    }
}

// Stores the hit in groundHit_ only on success, so groundHit_ describes the present ground only
// while onGround is true.
bool VtrCar_Wheel::CastSuspensionRay(const Vector3& origin, float length) {
    // The nearest solid ground on the raycast layers: trigger volumes are looked past, and the car's
    // own colliders never carry its wheels (a flipped car would push itself).
    const std::optional<RaycastHit> hit =
        groundProbe_.Cast(origin, -up, length, Physics::DefaultRaycastLayers(), body.Get());
    if (!hit) return false;
    groundHit_ = *hit;
    return true;
}

void VtrCar_Wheel::ApplyTipForce(Rigidbody& rb) {
    // c = cos(angle between the steered right axis of the previous step and world up): 0 on a level
    // car, near 1 on a car lying on its side, which is then pushed along its own right axis.
    const float c = Vector3::Dot(right.Normalized(), Vector3::up);
    const float springForce = fullCompressionSpringForce;
    // With a positive spring force this means c below wheelGrip. Written as a negated comparison,
    // it also leaves on NaN and on a zero spring force.
    if (!(c * springForce < wheelGrip * springForce)) return;
    // Whichever side is up, the product with c turns the push downwards: for c = 0.5 and 7000 N it
    // is 3500 N against the right axis, for c = −0.5 the same along it.
    Vector3 tip = -right * c * springForce;
    if (tip == Vector3::zero) return;
    const Vector3 at = WheelModel ? ModelPosition() : GetNode().Position();
    if (Finite(tip, "tip force")) rb.AddForceAtPosition(tip, at);
}

// Adds the anti-roll input, the spring and the damping along the car's up axis. Only the spring
// part goes into normalForce, which is the load RoadForce gives to the tyre curves.
Vector3 VtrCar_Wheel::SuspensionForce() {
    // The release scales the spring by the step time: 50 at a step of 0.02 s gives 1. Zero or less
    // switches the scaling off.
    const float release = suspensionRelease > 0.0f ? Time::FrameTime() * suspensionRelease : 1.0f;
    normalForce = compression * fullCompressionSpringForce * release;
    // Negative while the wheel moves towards the ground, so subtracting it below adds force on the
    // way down and takes force away on the rebound.
    const float closing = Vector3::Dot(localVelo, groundNormal);  // the previous step's local velocity
    return up * (suspensionForceInput + normalForce - closing * suspensionStiffness);
}

// Sums the tyre force over sub-steps, each of which takes the slip ratio from the current spin,
// works out the force and lets that force change the spin. One large step could overshoot the
// point where tyre and road speed agree. Needs normalForce, groundNormal, wheelVelo and localVelo
// of this step, and returns the force in world axes.
Vector3 VtrCar_Wheel::RoadForce() {
    // The lists are public fields, so their length is checked again before the curves are built
    // from them.
    if (a.size() != Tyre::kLateralCount || b.size() != Tyre::kLongitudinalCount) InitSlipMaxima();
    const float dt = Time::FrameTime();
    slipRes = Tyre::SubStepCount(angularVelocity, slipFactor);
    invSlipRes = 1.0f / static_cast<float>(slipRes);
    totalFrictionTorque =
        brakeTorque * brake + handbrakeTorque * handbrake + frictionTorque + 0.5f * driveFrictionTorque;
    const float targetAngle = maxSteeringAngle * steering;
    const float wheelInertia = inertia + drivetrainInertia;
    // Without inertia the divisions below would fail, so both torque steps become zero.
    const bool spins = wheelInertia > 0.0f;
    // Spin change per sub-step: 400 N·m over 0.02 s in 4 sub-steps with an inertia of 2 gives 1
    // rad/s.
    const float driveStep = spins ? driveTorque * dt * invSlipRes / wheelInertia : 0.0f;
    const float frictionStep = spins ? totalFrictionTorque * dt * invSlipRes / wheelInertia : 0.0f;

    // The load, grip and camber hold for the whole step: the curves are built once.
    UpdateCamber();
    lateralCurve_ =
        Tyre::LateralCurve(Tyre::LateralCoefficients(a.data(), a.size()), normalForce, sideGrip, camberAngle);
    longitudinalCurve_ =
        Tyre::LongitudinalCurve(Tyre::LongitudinalCoefficients(b.data(), b.size()), normalForce);
    // Braking halves the slip inputs and scales the result by 1.5.
    const bool braking = brake > 0.0f;
    const float slipScale = braking ? 0.5f : 1.0f;
    // invSlipRes makes the sum over the sub-steps their mean, so the body gets one step's force
    // however many sub-steps ran.
    const float forceScale = invSlipRes * wheelGrip * (braking ? 1.5f : 1.0f);

    // localVelo holds for the whole step, so the slip angle is the same in every sub-step.
    slipAngle = SlipAngle();
    const Quaternion nodeRotation = GetNode().Rotation();
    Quaternion steered;
    float steeredAngle = Mathf::Infinity;  // the angle STEERED was made for
    Vector3 total = Vector3::zero;
    // From 0° to 20° in 4 sub-steps the angles are 0, 5, 10 and 15; the target itself is where the
    // next step's sweep begins.
    for (int i = 0; i < slipRes; ++i) {
        // The steering sweeps from last step's angle to the target across the sub-steps.
        const float angle =
            oldAngle + (static_cast<float>(i) / static_cast<float>(slipRes)) * (targetAngle - oldAngle);
        // Steady steering builds the axes once; the infinite starting value forces that first
        // build.
        if (angle != steeredAngle) {
            localRotation = Quaternion::AngleAxis(angle, Vector3::up);
            inverseLocalRotation = Quaternion::Inverse(localRotation);
            steered = nodeRotation * localRotation;
            right = steered * Vector3::right;
            // right is in world axes and groundNormal in the wheel's; they are combined as they are.
            groundCalc = Vector3::Dot(right, groundNormal);
            rightNormal = right - groundNormal * groundCalc;
            // Right × up gives forward in these axes, so the order of the operands decides the
            // sign of the slip ratio.
            forwardNormal = Vector3::Cross(rightNormal, groundNormal);
            steeredAngle = angle;
        }
        slipRatio = SlipRatio();
        force = Tyre::CombinedForce(lateralCurve_, longitudinalCurve_, maxAngle, maxSlip,
                                    slipScale * slipRatio, slipScale * slipAngle, localVelo, groundNormal) *
                forceScale;
        // The full dt goes in because force.z already carries the 1/slipRes share, as driveStep
        // and frictionStep do.
        angularVelocity =
            Tyre::SpinStep(angularVelocity, force.z, radius, dt, wheelInertia, driveStep, frictionStep);
        total += steered * force;
    }

    // A spin of 40 rad/s at radius 0.3 against 10 m/s of road speed slips by 2 m/s; with 1.5 m/s
    // sideways slipVelo becomes 2.5. The next step compares it with the give-up limits.
    longitunalSlipVelo = std::fabs(angularVelocity * radius - Vector3::Dot(wheelVelo, forwardNormal));
    lateralSlipVelo = Vector3::Dot(wheelVelo, right);
    slipVelo = std::sqrt(lateralSlipVelo * lateralSlipVelo + longitunalSlipVelo * longitunalSlipVelo);
    oldAngle = targetAngle;
    return total;
}

float VtrCar_Wheel::SlipRatio() {
    return Tyre::SlipRatio(Vector3::Dot(wheelVelo, forwardNormal), angularVelocity * radius);
}

float VtrCar_Wheel::SlipAngle() {
    return Tyre::SlipAngle(localVelo);
}

// Evaluates the tyre for a given load and slip with curves built afresh, leaving RoadForce's
// stored curves alone. The result lacks the wheelGrip and braking factors that RoadForce applies.
Vector3 VtrCar_Wheel::CombinedForce(float Fz, float slip, float slipAngleRadians) {
    UpdateCamber();
    const Tyre::MagicFormula lateral =
        Tyre::LateralCurve(Tyre::LateralCoefficients(a.data(), a.size()), Fz, sideGrip, camberAngle);
    const Tyre::MagicFormula longitudinal =
        Tyre::LongitudinalCurve(Tyre::LongitudinalCoefficients(b.data(), b.size()), Fz);
    return Tyre::CombinedForce(lateral, longitudinal, maxAngle, maxSlip, slip, slipAngleRadians, localVelo,
                               groundNormal);
}

float VtrCar_Wheel::CalcLongitudinalForce(float Fz, float slip) {
    return Tyre::LongitudinalCurve(Tyre::LongitudinalCoefficients(b.data(), b.size()), Fz)(slip);
}

// The lateral curve depends on camber, so the camber is refreshed first; the longitudinal one does
// without it.
float VtrCar_Wheel::CalcLateralForce(float Fz, float slipAngleRadians) {
    UpdateCamber();
    return Tyre::LateralCurve(Tyre::LateralCoefficients(a.data(), a.size()), Fz, sideGrip,
                              camberAngle)(slipAngleRadians);
}

// Measured against the car's root rather than the ground, so body roll alone does not change it.
void VtrCar_Wheel::UpdateCamber() {
    Node& node = GetNode();
    camberAngle = Vector3::Angle(node.Up(), node.Root().Up());
}

void VtrCar_Wheel::SpinInTheAir(float dt) {
    // slipVelo is not renewed in the air, so a wheel that took off slipping this fast keeps its
    // spin unchanged until it lands.
    if (slipVelo >= kAirSlipFreeze) return;
    const float wheelInertia = inertia + drivetrainInertia;
    if (!(wheelInertia > 0.0f)) return;
    // One sub-step's worth per physics step, as the last tyre step divided it.
    const float k = dt * invSlipRes / wheelInertia;
    angularVelocity += driveTorque * k;
    const float friction =
        k * (frictionTorque + brakeTorque * brake + handbrakeTorque * handbrake + driveFrictionTorque);
    // MoveTowards stops at zero: a spin of 0.5 with a friction step of 0.8 ends at 0, where a
    // plain subtraction would turn the wheel backwards.
    angularVelocity = Mathf::MoveTowards(angularVelocity, 0.0f, friction);
}

// Hands the wheel to the surface effects when it has them, otherwise lays plain skid marks and
// smoke. Off the ground both paths end in the reset at the bottom.
void VtrCar_Wheel::LayMarks() {
    if (onGround && UseEarthFX && EarthFX) {
        EarthFX->ApplySurfaceEffects(*this, groundHit_);
        return;
    }
    const float slip = std::fabs(slipRatio);
    if (onGround && Skids && slip > kSkidSlip) {
        lastSkid = Skids->AddSkidMark(groundHit_.point, groundHit_.normal, slip, lastSkid);
        if (ParticleEmitter* smoke = SkidSmoke.Get()) {
            EmitAround(*smoke, groundHit_.point, -kSmokeSpread, kSmokeSpread,
                       Vector3(slipVelo * 0.05f, 0.0f, 0.0f));
        }
        return;
    }
    // Forgetting the last mark keeps the next one from being joined to it across the gap.
    lastSkid = -1;
    lastTrail = -1;
}

// Applies one surface's data to the wheel: marks and particles at once, grip, drag and sounds as
// stored values for later readers. An effect the surface lacks is skipped. Slip and spin are taken
// without sign, so reversing and locked wheels leave marks too.
void VtrCar_Wheel::CastFX(const EarthFXData& FX, const RaycastHit& SurfaceHitPoint) {
    const float slip = std::fabs(slipRatio);
    const float spin = std::fabs(angularVelocity);
    const Vector3& at = SurfaceHitPoint.point;
    const Vector3 drift(slipVelo * 0.05f, 0.0f, 0.0f);
    // The smoke is nested here, so a surface without a skid mark builder gives no brake smoke
    // either.
    if (FX.brakeSkids && slip > FX.BrakeSkidStartSlip) {
        Skids = FX.brakeSkids;
        lastSkid = Skids->AddSkidMark(at, SurfaceHitPoint.normal, slip, lastSkid);
        if (FX.brakeSmoke) {
            SkidSmoke = FX.brakeSmoke;
            EmitAround(*SkidSmoke, at, -kSmokeSpread, kSmokeSpread, drift);
        }
    } else {
        lastSkid = -1;
    }
    if (FX.trailSmoke && spin > FX.TrailSmokeStartVelocity) {
        TrailSmoke = FX.trailSmoke;
        EmitAround(*TrailSmoke, at, -kSmokeSpread, kSmokeSpread, drift + Vector3::up);
    }
    if (FX.trailSkids && spin > kTrailSpin) {
        Trails = FX.trailSkids;
        // A rolling trail has a fixed strength of 0.8, whereas a skid mark's strength is the slip
        // itself.
        lastTrail = Trails->AddSkidMark(at, SurfaceHitPoint.normal, 0.8f, lastTrail);
    } else {
        lastTrail = -1;
    }
    // Not on the first step on a new surface: the material thrown up is still the old one's.
    if (FX.splatter && spin > kTrailSpin && !surfaceChanged) {
        Splatter = FX.splatter;
        EmitAround(*Splatter, at, kSplatterLow, kSplatterHigh, drift);
    }
    SurfaceSound = FX.SurfaceDriveSound;
    BrakeSound = FX.BrakeSound;
    // Starts from the defined grip, not the current one, so losses never compound: a defined grip
    // of 1 with a loss of 30 percent is 0.7 however often this runs.
    wheelGrip = definedGrip * GripLeft(FX.ForwardGripLosePercent);
    sideGrip = definedSideGrip * GripLeft(FX.SidewaysGripLosePercent);
    SurfaceAngularDrag = FX.AngularDrag;
    SurfaceForwardDrag = FX.ForwardDrag;
}

Vector3 VtrCar_Wheel::ModelOffset() const {
    return Vector3::up * ((compression - 1.0f) * suspensionHeight);
}

// WheelModel must be set, as it is used unchecked. Before the first offset is known, the model's
// position from the scene serves.
Vector3 VtrCar_Wheel::ModelPosition() const {
    const Node& model = WheelModel->GetNode();
    if (!modelOffsetSet_) return model.Position();
    // The same sum as the model node's own world position once placed.
    return model.Parent() != nullptr ? model.Parent()->TransformPoint(modelOffset_) : modelOffset_;
}

void VtrCar_Wheel::UpdateModels() {
    modelOffset_ = ModelOffset();
    modelOffsetSet_ = true;
    const Vector3& modelPosition = modelOffset_;
    // The models turn to the target angle at once; only the tyre force sweeps towards it.
    const float steerAngle = maxSteeringAngle * steering;
    const Quaternion spun = Quaternion::Euler(rotation * Mathf::Rad2Deg, steerAngle, 0.0f);
    if (Object* model = WheelModel.Get()) {
        model->GetNode().SetLocalPosition(modelPosition);
        model->GetNode().SetLocalRotation(spun);
    }
    // The two models take turns, so hiding the normal wheel depends on a blur model being there.
    if (Object* blur = WheelBlurModel.Get()) {
        blur->GetNode().SetLocalPosition(modelPosition);
        blur->GetNode().SetLocalRotation(spun);
        // Signed: a wheel rolling backwards fast never blurs.
        const bool blurred = angularVelocity > blurSwitchVelocity;
        SetShown(*blur, blurred);
        if (Object* model = WheelModel.Get()) SetShown(*model, !blurred);
    }
    if (Object* disk = DiskModel.Get()) {
        disk->GetNode().SetLocalPosition(modelPosition + DiskModelOffset);
        disk->GetNode().SetLocalRotation(spun);
    }
    // The caliper follows steering and suspension but not the spin, unlike the disk.
    if (Object* caliper = CaliperModel.Get()) {
        caliper->GetNode().SetLocalPosition(modelPosition + CaliperModelOffset);
        caliper->GetNode().SetLocalRotation(Quaternion::Euler(0.0f, steerAngle, 0.0f));
    }
}

// Returns false after zeroing V in place and stopping the spin, since a bad spin would spoil the
// next force as well.
bool VtrCar_Wheel::Finite(Vector3& v, const char* what) {
    if (IsFinite(v)) return true;
    LogGuardOnce(what);
    v = Vector3::zero;
    angularVelocity = 0.0f;
    slipVelo = 0.0f;
    return false;
}

// One warning per wheel, whichever quantity fails first, as the same fault could recur every step.
void VtrCar_Wheel::LogGuardOnce(const char* what) {
    if (guardLogged_) return;
    Log::Warning("VANTOR WARNING\r\nVtrCar_Wheel on \"" + GetObject().Name() + "\": the " + what +
                 " was not a finite number and was dropped; the wheel resets its spin");
    guardLogged_ = true;
}

// Runs after the car aids, so the grip and anti-roll input they set count in the same step.
VTR_COMPONENT_ORDERED(VtrCar_Wheel, StepOrder::kCarWheel);

}  // namespace vtr
