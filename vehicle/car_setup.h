#pragma once
// The hub of a drivable car, on its root object beside the rigid body, the engine, the controller
// and the engine sound. It owns the car's tuning in five data blocks (vehicle/vehicle_data.h),
// holds the list of the car's wheels, pushes the wheel values into every wheel, sets the body's
// mass, inertia and centre of mass, wires the skid mark object and surface effects into the wheels,
// and applies the wing and air-friction forces whenever it re-applies its configuration: once on
// start, and on every physics step in live tuning (SetupMode).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "vehicle/vehicle_data.h"
#include "vehicle/vehicle_enums.h"

namespace vtr {

class EarthFX;
class Gizmos;
class Node;
class Object;
class Rigidbody;
class VtrCar_Wheel;

class VtrCar_Setup : public Component {
public:
    Ref<Rigidbody> rigidBody;           // the body on the same object, taken on creation
    bool SetupMode = false;             // live tuning: re-run the configuration every physics step
    bool RigidbodySleepOnAwake = true;  // put the body to sleep on creation
    float CarMass = 1500.0f;            // kg; raised to 0.5 when below
    float CarInteria = 1.5f;            // factor on the collider-derived inertia tensor; raised to 0.01
    Ref<Node> CenterOfMass;             // its local position becomes the body's centre of mass; may be empty
    DriveEnum Drive = DriveEnum::RWD;
    std::vector<Ref<VtrCar_Wheel>> Wheels;  // every wheel, in a fixed order
    WheelDataBase WheelData;
    EngineDataBase EngineData;
    LightsDataBase LightsData;
    AeroDynamicsBase AeroDynamicsData;
    FXDataBase MiscFX;
    Ref<vtr::EarthFX> EarthFX;       // per-surface effects; set in the scene or found on start
    bool UseEarthFX = false;         // wheels take skid, dust and surface values from EarthFX
    std::string SkidmarkObjectName;  // object carrying the skid mark builder and skid smoke
    Ref<Object> SkidMarks;           // found on start by SkidmarkObjectName

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnGizmos(Gizmos& gizmos) override;

    // Mass, inertia, wheel values, wing and air friction, in that order.
    void updateVehicleConfig();
    // Clamps CarInteria and sets the body's inertia tensor to the collider-derived tensor × CarInteria.
    // The derived tensor is the physics layer's own value, so calling this again never compounds the
    // factor; controllers that re-apply the inertia call this rather than scaling the body's tensor.
    void ApplyInertiaFactor();

private:
    void ConfigureWheel(VtrCar_Wheel& wheel) const;
    void ApplyAerodynamics();

    bool emptySlotLogged_ = false;
    bool guardLogged_ = false;
};

}  // namespace vtr
