#pragma once
// One wheel of a car: a ray-cast suspension, a tyre that turns slip into road forces with the
// magic formula (vehicle/tyre_model.h), a spinning wheel body that the engine drives and the
// brakes stop, steering, and the placement of the wheel's visual models.
//
// The wheel sits on its own child node of the car, at the top of its suspension travel, with the
// node's up axis along the suspension and its forward axis the rolling direction. It uses no wheel
// collider: every physics step it casts a ray down from its node and adds the spring, damper and
// tyre forces to the car's rigid body itself.
//
// Who writes what: the set-up (VtrCar_Setup) pushes the tuning values; the engine (VtrCar_Engine)
// writes brake, handbrake, steering and, on driven wheels, driveTorque, driveFrictionTorque,
// drivetrainInertia, and reads angularVelocity, slipRatio and slipVelo back; an anti-roll bar
// writes suspensionForceInput; surface effects set the grips, drags and sounds.
//
// Units: metres, newtons, N·m, kg·m², wheel spin in rad/s (+ rolls forward), steering and camber in
// degrees, slip angle in radians. "Wheel-local" vectors are in the node's axes turned by the
// current steering angle (+x right, +y up along the suspension, +z forward).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"
#include "platform/physics/ray_probe.h"
#include "vehicle/tyre_model.h"
#include "vehicle/vehicle_enums.h"

namespace vtr {

class AudioClip;
class EarthFX;
struct EarthFXData;
class LineRenderer;
class Object;
class ParticleEmitter;
class Rigidbody;
class VtrCar_Skidmarks;

class VtrCar_Wheel : public Component {
public:
    // ---- Set in the scene (the set-up overwrites the tuning values of front and rear wheels).
    Ref<Object> WheelModel;                   // visual wheel
    Ref<Object> WheelBlurModel;               // shown instead of WheelModel while spinning fast; may be empty
    Ref<Object> DiskModel;                    // brake disc, spins with the wheel; may be empty
    Vector3 DiskModelOffset = Vector3::zero;  // m, from the wheel model
    Ref<Object> CaliperModel;                 // brake caliper, steers but does not spin; may be empty
    Vector3 CaliperModelOffset = Vector3::zero;
    WheelLocationEnum WheelLocation = WheelLocationEnum::Front;
    bool isPowered = false;               // driven by the engine
    float suspensionHeight = 0.2f;        // m of travel; raised to 0.05 each step when smaller
    float suspensionStiffness = 5000.0f;  // damper, N per m/s
    float suspensionRelease = 50.0f;      // spring scale: × step length when positive, else 1
    float brakeTorque = 4000.0f;          // N·m at full brake
    float handbrakeTorque = 0.0f;         // N·m at full handbrake
    float definedGrip = 1.0f;             // base longitudinal grip
    float wheelGrip = 1.0f;               // current grip, scales the whole tyre force
    float definedSideGrip = 1.0f;         // base lateral grip
    float sideGrip = 1.0f;                // current lateral grip
    float maxSteeringAngle = 0.0f;        // degrees of lock
    float slipVeloLimiter = 20.0f;        // kept for scene compatibility; no behaviour reads it
    float radius = 0.34f;                 // m, tyre
    float blurSwitchVelocity = 20.0f;     // rad/s above which the blur model shows
    bool ShowForces = false;              // draw the suspension force line
    bool BurnoutStart = true;             // kept for scene compatibility; no behaviour reads it
    float BurnoutStartDuration = 1.0f;    // kept for scene compatibility; no behaviour reads it
    float inertia = 2.2f;                 // kg·m², the wheel's own
    float frictionTorque = 10.0f;         // N·m, bearing friction
    float massFraction = 0.25f;           // share of the car's mass this wheel carries
    // Tyre coefficients; a set of the wrong size, with a non-finite entry or without positive force
    // at small slip is replaced by the default on start with a warning.
    std::vector<float> a{Tyre::kDefaultLateral.begin(), Tyre::kDefaultLateral.end()};
    std::vector<float> b{Tyre::kDefaultLongitudinal.begin(), Tyre::kDefaultLongitudinal.end()};
    bool UseEarthFX = false;     // per-surface effects (pushed by the set-up)
    Ref<Object> SkidmarkObject;  // carries the skid mark builder and the smoke (pushed by the set-up)
    float slipFactor = 10.0f;    // rad/s of spin per sub-step fewer, see RoadForce

    // ---- Inputs, written every step by the engine and the chassis aids.
    float driveTorque = 0.0f;           // N·m
    float driveFrictionTorque = 0.0f;   // N·m, the drivetrain's friction on this wheel
    float brake = 0.0f;                 // 0..1
    float handbrake = 0.0f;             // 0..1
    float steering = 0.0f;              // −1 (left) .. 1 (right)
    float drivetrainInertia = 0.0f;     // kg·m² the engine adds to this wheel
    float suspensionForceInput = 0.0f;  // N along the suspension (anti-roll bar)

    // ---- State of the last step.
    float angularVelocity = 0.0f;   // rad/s, + rolls forward
    float oAngularVelocity = 0.0f;  // kept for scene compatibility; no behaviour reads it
    float slipRatio = 0.0f;
    float slipVelo = 0.0f;     // m/s, total slip speed of the contact patch
    float compression = 0.0f;  // 0 extended .. 1 compressed (above 1 inside a step when pressed in)
    float fullCompressionSpringForce = 0.0f;  // N, twice this wheel's share of the car's weight
    Vector3 wheelVelo = Vector3::zero;        // m/s, world velocity of the body at the wheel node
    Vector3 localVelo = Vector3::zero;        // the same, wheel-local
    Vector3 groundNormal = Vector3::zero;     // ground normal, wheel-local
    float rotation = 0.0f;                    // rad, spin angle of the visual wheel (kept within one turn)
    float normalForce = 0.0f;                 // N, spring load used as the tyre's vertical load
    Vector3 suspensionForce = Vector3::zero;  // N, world
    Vector3 roadForce = Vector3::zero;        // N, world
    Vector3 up = Vector3::zero;               // world, the node's up axis
    Vector3 right = Vector3::zero;            // world, steered right axis
    Vector3 forwardNormal = Vector3::zero;    // steered forward axis along the ground
    Vector3 rightNormal = Vector3::zero;      // steered right axis along the ground
    Quaternion localRotation;                 // steering, about the node's up axis
    Quaternion inverseLocalRotation;
    float slipAngle = 0.0f;  // rad
    int lastSkid = -1;       // section of the last skid mark laid (−1: the next one starts a strip)
    int lastTrail = -1;      // the same for tyre trails
    Ref<Rigidbody> body;     // the car's rigid body (this node's or the nearest parent's)
    float maxSlip = 0.0f;    // slip ratio of peak longitudinal force (0: no longitudinal force)
    float maxAngle = 0.0f;   // rad, slip angle of peak lateral force (0: no lateral force)
    float oldAngle = 0.0f;   // degrees of steering reached in the previous step
    float totalFrictionTorque = 0.0f;  // N·m, brakes and friction of the last step
    int slipRes = 0;                   // sub-steps of the last tyre step
    float longitunalSlipVelo = 0.0f;   // m/s
    float lateralSlipVelo = 0.0f;      // m/s
    float groundCalc = 0.0f;           // dot(right, groundNormal) of the last sub-step
    Vector3 force = Vector3::zero;     // N, tyre force of the last sub-step, wheel-local
    bool onGround = false;             // the ray found ground this step
    std::string previousSurface;       // name of the surface texture last seen (surface effects)
    bool surfaceChanged = false;
    Ref<LineRenderer> suspensionLineRenderer;  // the force line, made on creation
    Ref<VtrCar_Skidmarks> Skids;               // skid mark builder, found on start or set by surface effects
    Ref<VtrCar_Skidmarks> Trails;              // trail mark builder, set by surface effects
    Ref<ParticleEmitter> SkidSmoke;
    Ref<ParticleEmitter> TrailSmoke;
    Ref<ParticleEmitter> Splatter;
    Ref<vtr::EarthFX> EarthFX;                // per-surface effects (pushed by the set-up)
    std::shared_ptr<AudioClip> SurfaceSound;  // surface rolling sound, handed on by the engine
    std::shared_ptr<AudioClip> BrakeSound;    // surface skid sound, handed on by the engine
    float SurfaceForwardDrag = 0.0f;          // linear drag the surface asks of the body (0: none)
    float SurfaceAngularDrag = 0.0f;          // angular drag the surface asks of the body (0: none)
    float camberAngle = 0.0f;                 // degrees between the node's up and the car root's up
    float invSlipRes = 0.0f;                  // 1 / slipRes

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;

    // Spring and damper force along the node's up axis (world), N.
    Vector3 SuspensionForce();
    // The sub-stepped tyre force (world, N) for this step; also turns the wheel.
    Vector3 RoadForce();
    float SlipRatio();
    float SlipAngle();
    // The friction-circle force (wheel-local, N) at load FZ.
    Vector3 CombinedForce(float Fz, float slip, float slipAngle);
    float CalcLongitudinalForce(float Fz, float slip);
    float CalcLateralForce(float Fz, float slipAngle);  // updates camberAngle first
    // The same with the slip given as a fraction of the peak slip.
    float CalcLongitudinalForceUnit(float Fz, float slip) {
        return CalcLongitudinalForce(Fz, slip * maxSlip);
    }
    float CalcLateralForceUnit(float Fz, float slipAngle) {
        return CalcLateralForce(Fz, slipAngle * maxAngle);
    }
    // Finds maxSlip and maxAngle at the scan load, replacing a coefficient set that gives no
    // positive force at small slip by the default one (with a warning).
    void InitSlipMaxima();
    // Places the visual models from compression, spin and steering. Each physics step does it in a
    // run that draws; a headless run draws nothing and leaves the models where they are.
    void UpdateModels();
    // Where the wheel model sits after the last step (world), placed or not; meaningful with a
    // WheelModel.
    Vector3 ModelPosition() const;
    // Applies one surface record at the tyre's ground hit: sliding marks and smoke, dust, rolling
    // trails, splatter, the surface's sounds, grip loss and drag.
    void CastFX(const EarthFXData& FX, const RaycastHit& SurfaceHitPoint);

    // The ground hit of the last step; meaningful while onGround.
    const RaycastHit& GroundHit() const { return groundHit_; }

private:
    bool CastSuspensionRay(const Vector3& origin, float length);
    void ApplyTipForce(Rigidbody& rb);
    void SpinInTheAir(float dt);
    void LayMarks();
    void UpdateCamber();
    // The wheel model's local position for the current compression, m.
    Vector3 ModelOffset() const;
    // Replaces a non-finite vector by zero and resets the spin, logging once per wheel.
    bool Finite(Vector3& v, const char* what);
    void LogGuardOnce(const char* what);

    // The wheel model's local position as the last step left it; the model's own until then.
    Vector3 modelOffset_ = Vector3::zero;
    bool modelOffsetSet_ = false;
    RayProbe groundProbe_;  // keeps the track's triangles under the wheel from step to step
    RaycastHit groundHit_;
    Tyre::MagicFormula lateralCurve_;  // the curves at this step's load
    Tyre::MagicFormula longitudinalCurve_;
    bool guardLogged_ = false;
    bool bodyMissingLogged_ = false;
};

}  // namespace vtr
