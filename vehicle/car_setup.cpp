/*
 * Pushes a car's tuning data into its rigid body and wheels, then adds the wing and air-friction
 * forces. Creation fetches the body that all later work goes through. Start places the centre of
 * mass and wheel base and resolves the effect objects before it runs the configuration, so that
 * the wheels receive the references just found. While SetupMode is on, each physics step runs the
 * same configuration again and overwrites what was edited on the wheels themselves, apart from the
 * fields their location leaves alone.
 */
#include "vehicle/car_setup.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "vehicle/car_wheel.h"
#include "vehicle/earth_fx.h"
#include "vehicle/step_order.h"

namespace vtr {

namespace {

constexpr float kMinCarMass = 0.5f;  // kg
constexpr float kMinInertiaFactor = 0.01f;

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void VtrCar_Setup::Fields(FieldVisitor& f) {
    f("SetupMode", SetupMode);
    f("RigidbodySleepOnAwake", RigidbodySleepOnAwake);
    f("CarMass", CarMass);
    f("CarInteria", CarInteria);
    f("CenterOfMass", CenterOfMass);
    f("Drive", Drive);
    f("Wheels", Wheels);
    f("WheelData", WheelData);
    f("EngineData", EngineData);
    f("LightsData", LightsData);
    f("AeroDynamicsData", AeroDynamicsData);
    f("MiscFX", MiscFX);
    f("EarthFX", EarthFX);
    f("UseEarthFX", UseEarthFX);
    f("SkidmarkObjectName", SkidmarkObjectName);
    f("SkidMarks", SkidMarks);
}

// A body put to sleep here is woken by the first wheel whose ray finds no ground.
void VtrCar_Setup::OnCreate() {
    rigidBody = GetComponent<Rigidbody>();
    if (RigidbodySleepOnAwake && rigidBody) rigidBody->Sleep();
}

void VtrCar_Setup::OnStart() {
    if (CenterOfMass && rigidBody) rigidBody->SetCenterOfMass(CenterOfMass->LocalPosition());
    // The whole local position is replaced: x and z become 0, so an offset placed there in the
    // scene is lost.
    if (Node* wheelBase = WheelData.WheelBase.Get()) {
        wheelBase->SetLocalPosition(Vector3(0.0f, WheelData.WheelBaseAlignment, 0.0f));
    }
    if (!EarthFX && UseEarthFX) {
        // When this lookup runs the single skid mark object is not looked up.
        if (Object* effects = FindObject("_EarthFX")) EarthFX = effects->GetComponent<vtr::EarthFX>();
    } else if (!SkidmarkObjectName.empty()) {
        // The result replaces a SkidMarks reference set in the scene.
        SkidMarks = FindObject(SkidmarkObjectName);
    }
    updateVehicleConfig();
}

void VtrCar_Setup::OnPhysicsStep() {
    if (SetupMode) updateVehicleConfig();
}

// Mass, inertia and wheel values come out the same when this is repeated, because none is scaled
// from its own earlier result. The aerodynamic forces are added anew on each call, so a second
// call within one step doubles them.
void VtrCar_Setup::updateVehicleConfig() {
    // The negated comparison also catches NaN, which fails every ordering test: a CarMass of NaN
    // or −3 becomes 0.5.
    if (!(CarMass >= kMinCarMass)) CarMass = kMinCarMass;
    if (rigidBody) rigidBody->SetMass(CarMass);
    ApplyInertiaFactor();
    for (const Ref<VtrCar_Wheel>& slot : Wheels) {
        if (VtrCar_Wheel* wheel = slot.Get()) {
            ConfigureWheel(*wheel);
        } else if (!emptySlotLogged_) {
            Log::Warning("VANTOR WARNING\r\nVtrCar_Setup on \"" + GetObject().Name() +
                         "\": a slot of Wheels holds no wheel; it is skipped");
            emptySlotLogged_ = true;
        }
    }
    ApplyAerodynamics();
}

void VtrCar_Setup::ApplyInertiaFactor() {
    if (!(CarInteria >= kMinInertiaFactor)) CarInteria = kMinInertiaFactor;
    Rigidbody* body = rigidBody.Get();
    if (body == nullptr) return;
    // With the default factor 1.5, a derived tensor of (400, 1200, 1000) becomes (600, 1800,
    // 1500).
    const Vector3 scaled = body->DerivedInertiaTensor() * CarInteria;
    // A body without solid colliders has no tensor to scale; it keeps the one it has.
    if (IsFinite(scaled) && scaled.x > 0.0f && scaled.y > 0.0f && scaled.z > 0.0f)
        body->SetInertiaTensor(scaled);
}

void VtrCar_Setup::ConfigureWheel(VtrCar_Wheel& wheel) const {
    const WheelDataBase& w = WheelData;
    // isPowered is only ever set here: a wheel powered in the scene stays powered whatever Drive says.
    switch (wheel.WheelLocation) {
        case WheelLocationEnum::Front:
            if (Drive == DriveEnum::FWD || Drive == DriveEnum::AWD) wheel.isPowered = true;
            wheel.maxSteeringAngle = w.MaxSteeringAngle;
            wheel.suspensionHeight = w.SuspensionHeight;
            wheel.suspensionStiffness = w.SuspensionStiffness;
            wheel.brakeTorque = w.FrontBrakeTorque;
            // Front wheels get a tenth of the handbrake: a HandBrakeTorque of 2000 gives 200 here
            // and 2000 at the rear.
            wheel.handbrakeTorque = w.HandBrakeTorque / 10.0f;
            wheel.definedGrip = w.FrontWheelGrip;
            wheel.definedSideGrip = w.FrontWheelSideGrip;
            wheel.radius = w.FrontWheelRadius;
            break;
        case WheelLocationEnum::Rear:
            if (Drive == DriveEnum::RWD || Drive == DriveEnum::AWD) wheel.isPowered = true;
            wheel.maxSteeringAngle = 0.0f;
            wheel.suspensionHeight = w.SuspensionHeight;
            wheel.suspensionStiffness = w.SuspensionStiffness;
            wheel.brakeTorque = w.RearBrakeTorque;
            wheel.handbrakeTorque = w.HandBrakeTorque;
            wheel.definedGrip = w.RearWheelGrip;
            wheel.radius = w.RearWheelRadius;
            wheel.definedSideGrip = w.RearWheelSideGrip;
            break;
        case WheelLocationEnum::Trailer:
            break;  // keeps its own location values
    }
    // These values do not depend on the location, so they reach trailer wheels too.
    wheel.suspensionRelease = w.SuspensionReleaseCoef;
    wheel.ShowForces = w.ShowForces;
    wheel.inertia = w.WheelInteria;
    wheel.frictionTorque = w.FrictionTorque;
    wheel.massFraction = w.MassFriction;
    wheel.blurSwitchVelocity = w.BlurSwtichVelocity;
    // The references are copied even when empty, which clears any that were set on the wheel
    // itself.
    wheel.EarthFX = EarthFX;
    wheel.UseEarthFX = UseEarthFX;
    wheel.SkidmarkObject = SkidMarks;
}

void VtrCar_Setup::ApplyAerodynamics() {
    Rigidbody* body = rigidBody.Get();
    if (body == nullptr) return;
    const Node& node = GetNode();
    const AeroDynamicsBase& aero = AeroDynamicsData;
    Vector3 wing = Vector3::zero;
    if (aero.EnableWing) {
        // The force grows with the square of the speed and follows the car's up axis for a
        // positive coefficient; pressing the car down takes a negative one. At 40 m/s, −0.5 gives
        // 800 N downwards on a level car.
        wing = node.Up() * (aero.WingDownforceCoef * body->Velocity().SqrMagnitude());
    }
    Vector3 drag = Vector3::zero;
    if (aero.EnableAirFriction) {
        const Vector3 v = node.InverseTransformDirection(body->Velocity());
        const Vector3& c = aero.AirFrictionCoef;
        // Working in the car's axes gives each direction its own coefficient, and v · |v| keeps
        // the sign so that the force opposes the motion. With c.z = 0.4 and 30 m/s forwards, z is
        // −2 · 0.4 · 30 · 30 = −720 N.
        drag = node.TransformDirection(Vector3(-2.0f * c.x * v.x * std::fabs(v.x),
                                               -2.0f * c.y * v.y * std::fabs(v.y),
                                               -2.0f * c.z * v.z * std::fabs(v.z)));
    }
    // One bad value drops both forces, because a NaN added to the body would spread to its
    // velocity and position.
    if (!IsFinite(wing) || !IsFinite(drag)) {
        if (!guardLogged_) {
            Log::Warning("VANTOR WARNING\r\nVtrCar_Setup on \"" + GetObject().Name() +
                         "\": the aerodynamic force was not a finite number and was dropped");
            guardLogged_ = true;
        }
        return;
    }
    // A force of zero (the car at rest on start) is not added: adding wakes a sleeping body.
    if (wing != Vector3::zero) body->AddForceAtPosition(wing, node.Position());
    if (drag != Vector3::zero) body->AddForce(drag);
}

// The radii come from WheelData rather than from the wheels, so an edited value shows before the
// configuration has been applied. Trailer wheels are not drawn, as WheelData has no radius for
// them here.
void VtrCar_Setup::OnGizmos(Gizmos& gizmos) {
    gizmos.SetColor(Color::red);
    for (const Ref<VtrCar_Wheel>& slot : Wheels) {
        const VtrCar_Wheel* wheel = slot.Get();
        if (wheel == nullptr) continue;
        if (wheel->WheelLocation == WheelLocationEnum::Front) {
            gizmos.DrawWireSphere(wheel->GetNode().Position(), WheelData.FrontWheelRadius);
        } else if (wheel->WheelLocation == WheelLocationEnum::Rear) {
            gizmos.DrawWireSphere(wheel->GetNode().Position(), WheelData.RearWheelRadius);
        }
    }
}

VTR_COMPONENT_ORDERED(VtrCar_Setup, StepOrder::kCarSetup);

}  // namespace vtr
