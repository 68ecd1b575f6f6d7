#pragma once
// The tuning blocks of a car, owned by its VtrCar_Setup. Plain data read from the scene; the set-up
// pushes the wheel values into every wheel, the engine reads EngineDataBase and FXDataBase live on
// every physics step, the controller reads LightsDataBase.
//
// Units: lengths in metres, torques in N·m, forces in N, masses in kg, engine speeds in rpm,
// times in seconds, angles in degrees, road speeds in km/h.

#include <vector>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace vtr {

class Node;
class Object;
class Light;

struct WheelDataBase {
    float FrontBrakeTorque = 2000.0f;  // N·m at full brake, front wheels
    float RearBrakeTorque = 3500.0f;   // N·m at full brake, rear wheels
    float HandBrakeTorque = 10000.0f;  // N·m at full handbrake on the rear wheels; the front get a tenth
    float MaxSteeringAngle = 30.0f;    // degrees of lock, front wheels (rear wheels get 0)
    float FrontWheelGrip = 1.0f;       // longitudinal grip factor, front
    float FrontWheelSideGrip = 1.0f;   // lateral grip factor, front
    float RearWheelGrip = 1.2f;
    float RearWheelSideGrip = 1.0f;
    float FrontWheelRadius = 0.35f;       // m
    float RearWheelRadius = 0.35f;        // m
    float WheelInteria = 1.0f;            // kg·m², every wheel
    float FrictionTorque = 10.0f;         // N·m bearing friction, every wheel
    float MassFriction = 0.25f;           // share of the car's mass on each wheel
    float SuspensionHeight = 0.1f;        // m of travel
    float SuspensionStiffness = 5000.0f;  // damper, N per m/s
    float SuspensionReleaseCoef = 50.0f;  // spring scale (× step length; 1 at 50 and 0.02 s)
    Ref<Node> WheelBase;                  // moved on start to (0, WheelBaseAlignment, 0); may be empty
    float WheelBaseAlignment = 0.0f;      // m, local height of WheelBase
    float BlurSwtichVelocity = 20.0f;     // rad/s of spin above which blur models show
    bool BurnoutStart = false;            // kept for scene compatibility; no behaviour reads it
    float BurnoutStartDuration = 1.0f;    // s; kept for scene compatibility; no behaviour reads it
    bool ShowForces = false;              // draw every wheel's suspension force line

    void Fields(FieldVisitor& f);
};

struct EngineDataBase {
    float EngineMinRPM = 1000.0f;     // idle; the engine never turns slower
    float EngineMaxRPM = 8000.0f;     // ceiling; torque fades above it
    float GearDownRPM = 4000.0f;      // the automatic gearbox shifts down at or below this
    float GearUpRPM = 7000.0f;        // and up at or above this
    float ClutchTime = 0.15f;         // s, one gear change
    float EngineMaxTorque = 350.0f;   // N·m, peak of the torque curve
    float EngineTorqueRPM = 4000.0f;  // rpm of peak torque
    float EngineMaxPowerKw = 220.0f;  // kW, peak power
    float EnginePowerRPM = 6500.0f;   // rpm of peak power
    float EngineInteria = 0.5f;       // kg·m², the engine's rotating parts
    float EngineFriction = 25.0f;     // N·m, constant friction
    float EngineRPMFriction = 0.04f;  // N·m per rpm, friction growing with engine speed
    bool LimitEngineSpeed = false;    // road-speed limiter
    float LimitSpeedTo = 100.0f;      // km/h at which the limiter holds the engine speed
    // Ratios by gear index: 0 reverse, 1 neutral, 2 and up the forward gears 1, 2, 3, ...
    std::vector<float> Gears = {-4.0f, 0.0f, 3.89f, 2.25f, 1.76f, 1.33f, 1.0f, 0.75f};
    float GearFinalRatio = 5.74f;  // final drive
    bool Automatic = true;         // automatic gearbox
    float DifferentialLock =
        10.0f;  // N·m per rad/s pulling each driven wheel towards the driven wheels' spin

    void Fields(FieldVisitor& f);
};

struct LightsDataBase {
    std::vector<Ref<Node>> HeadlightsLightObjects;    // lamp meshes showing the headlight glow
    std::vector<Ref<Light>> HeadlightsLights;         // sources switched with the headlights
    std::vector<Ref<Node>> BrakelightsLightObjects;   // lamp meshes showing the brake-light glow
    std::vector<Ref<Light>> BrakelightsLights;        // sources switched with the brake lights
    std::vector<Ref<Node>> ReverseLightLightObjects;  // reversing-lamp meshes
    std::vector<Ref<Light>> ReverselightLights;       // reversing-lamp sources
    float DefaultBrakeLightIntensity = 0.7f;          // tail-lamp glow while the headlights are on
    bool LightsOn = false;                            // headlight state (mirrored by the controller)

    void Fields(FieldVisitor& f);
};

struct AeroDynamicsBase {
    bool EnableWing = true;
    // N per (m/s)² of speed along the car's up axis; negative pushes down.
    float WingDownforceCoef = -1.0f;
    bool EnableAirFriction = true;
    // Per car-local axis (x sideways, y vertical, z forward): force −2·coef·v·|v| in N for v in m/s.
    Vector3 AirFrictionCoef{1.0f, 1.0f, 0.05f};

    void Fields(FieldVisitor& f);
};

struct FXDataBase {
    Ref<Object> ExhaustBackfire;           // flame shown during a backfire; may be empty
    float BackfireSeconds = 0.5f;          // s; a backfire longer than this plays the long sound
    float BackfireBlockingSeconds = 5.0f;  // s from one backfire's start to the earliest next one
    Ref<Object> NosFire;                   // nitro flame; kept for scene compatibility, not read

    void Fields(FieldVisitor& f);
};

}  // namespace vtr
