#pragma once
// The engine and gearbox of a car. Every physics step it turns the controller's commands into
// torques on the driven wheels through the torque curve (vehicle/engine_model.h), the selected gear
// and the final drive; derives the engine speed back from the driven wheels' spin; runs the
// automatic gearbox with its timed clutch, the turbo gauge and the exhaust backfire; keeps the road
// speed; hands the surface's drag and sounds to the body and the engine sound; and passes brake,
// handbrake and steering on to every wheel. It also counts the player's hard crashes.
//
// It sits on the car's root object beside VtrCar_Setup, whose EngineData, MiscFX and Wheels it
// reads live every step, and runs after the controller and before the wheels (vehicle/step_order.h).
//
// Units: engine and wheel spin in rad/s inside the step, engine speed shown in rpm, torques in
// N·m, road speed in km/h and mph, times in seconds. Gear index: 0 reverse, 1 neutral, 2 first.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace vtr {

class Object;
class Rigidbody;
class RaceUIMobileSample;
class VtrCar_CarAudioAdvanced;
class VtrCar_Setup;
class VtrCar_Wheel;
struct EngineDataBase;

class VtrCar_Engine : public Component {
public:
    // ---- Found on start.
    Ref<VtrCar_Setup> CarSetup;
    Ref<VtrCar_CarAudioAdvanced> CarAudio;  // may be absent: the engine is then silent

    // ---- Set in the scene.
    Vector3 engineOrientation{1.0f, 0.0f, 0.0f};  // world axis of the reaction torque in neutral

    // ---- Commands, written by the controller before the engine's step; the step first clamps them
    // into their ranges (a NaN counts as 0).
    float throttle =
        0.0f;            // 0..1 (a computer driver's up to 1.5); negative asks the gearbox to toggle reverse
    float brake = 0.0f;  // 0..1
    float handbrake = 0.0f;  // 0..1
    float steer = 0.0f;      // −1 (left) .. 1 (right)

    // ---- Gearbox and engine state.
    int CurrentGear = 2;                // index into EngineData.Gears; the car starts in first gear
    int Gear = 0;                       // shown gear, CurrentGear − 1 (−1 reverse, 0 neutral, 1 first)
    std::string GearAuto = "D";         // "R", "N" or "D"
    bool isClutch = false;              // a gear change is in progress; the gear is held at neutral
    float clutchInteral = 0.0f;         // s left of the gear change
    int gearToChange = 0;               // gear index engaged when the change ends
    float RPM = 0.0f;                   // engine speed, rpm
    float SpeedAsKM = 0.0f;             // road speed, km/h
    float SpeedAsMile = 0.0f;           // road speed, mph
    float TurboFill = 0.0f;             // turbo gauge 0..1
    float TurboDiff = 0.0f;             // rpm, EnginePowerRPM − EngineTorqueRPM
    float slipRatio = 0.0f;             // weighted sum of the driven wheels' slip ratios (for traction aids)
    float engineAngularVelo = 0.0f;     // rad/s
    float totalSlip = 0.0f;             // last value of TotalSlip()
    bool isShifting = false;            // see ShiftDone
    float ShiftInternalCounter = 1.0f;  // s, see ShiftDone
    bool isBackfire = false;            // a backfire is showing
    bool isBackfireBlocked = false;     // a new backfire may not start yet
    float BackfireBlockingInternal = 0.0f;    // s since the block began
    float BackfireInternalCounter = 0.0f;     // s left of the current backfire
    bool isBackfireAudioPlaying = false;      // the current backfire's sound has started
    float limitedTimeEngineVelo = 0.0f;       // rpm held while the road-speed limiter is active
    int iCrashCount = 0;                      // hard crashes of the player's car
    Ref<RaceUIMobileSample> GameUIComponent;  // race HUD told about the final crash; found on start
    Ref<Object> RaceManagerObject;            // "_RaceManager", found on start
    float WaitForReverse = 2.0f;              // s; kept for scene compatibility, the engine does not read it
    float lockingTorque = 0.0f;               // N·m, differential lock of the wheel last processed
    std::string surfacAaudioClipName;         // surface sound last seen under a driven wheel
    std::string brakeAudioClipName;           // skid sound last seen under a driven wheel
    float DefinedForwardDrag = 0.0f;          // the body's own linear drag, taken on start
    float DefinedAngularDrag = 0.0f;          // the body's own angular drag, taken on start
    float SurfaceForwardDrag = 0.0f;          // linear drag the current surface asks for (0: none)
    float SurfaceAngularDrag = 0.0f;          // angular drag the current surface asks for (0: none)

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Torque (N·m) of the curve at the current RPM.
    float CalcEngineTorque() const;
    // Start a gear change one gear up (or down) unless one is in progress or the gearbox ends.
    void ShiftUp();
    void ShiftDown();
    // Runs a gear change on: holds neutral, engages gearToChange when the clutch time is over.
    void Clutch();
    // Fills the turbo gauge while ERPM lies between the peak-torque and peak-power speeds.
    void FillTurbo(float eRPM);
    // The backfire state machine (showing, blocked, idle); runs every step while ExhaustBackfire exists.
    void setBeckfire();
    void resetBackFire();
    // Sets the body's drags; 0 stands for the body's own value.
    void ApplySurfaceDrag(float ForwardDrag, float AngularDrag);
    // Mean slip speed (m/s) of all the car's wheels, stored in totalSlip; 0 without wheels.
    float TotalSlip();
    // Counts isShifting down (no behaviour sets it).
    void ShiftDone();

private:
    void EngineStep(const EngineDataBase& engine);
    // The gear ratio × final drive of CurrentGear, the index clamped into Gears with one warning.
    float GearRatio(const EngineDataBase& engine);
    void DriveWheels(const EngineDataBase& engine, float ratio, float engineTorque, float friction);
    void AutomaticGearbox(const EngineDataBase& engine, float thr);
    void HandOverSurface(const VtrCar_Wheel& wheel);
    void StartBackfire();
    // VALUE clamped into [LOW, HIGH]; NaN gives 0 and one warning naming WHAT.
    float CommandInRange(float value, float low, float high, const char* what);
    void LogGuardOnce(const char* what);
    void LogEmptySlotOnce();

    Ref<Rigidbody> body_;
    bool gearWarningLogged_ = false;
    bool guardLogged_ = false;
    bool emptySlotLogged_ = false;
};

}  // namespace vtr
