#pragma once
// The older stand-alone computer-driver controller, on a computer car's root object. It differs
// from VtrCar_C2_AI in where the commands reach the engine: the throttle at the driver's physics
// step (in ApplyDrive), steer, brake and handbrake once per frame; it lights its lamps every frame
// rather than on transitions, has no reversing lamps and never engages first gear at the start
// itself. On start it gives its lamp meshes their own materials and applies the car's centre of
// mass and inertia factor.

#include <vector>

#include "control/ivtr_car_controller.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Light;
class Node;
class Race_Manager;
class Racer_Register;
class VtrCar_Engine;
class VtrCar_Setup;
class VtrCar_Wheel;

class VtrCar_AIController : public Component, public IVtrCarController {
public:
    // ---- Found on start.
    Ref<VtrCar_Setup> CarSetup;
    Ref<VtrCar_Engine> CarEngine;
    Ref<Race_Manager> RaceManager;
    Ref<Racer_Register> RaceRegister;
    std::vector<Ref<VtrCar_Wheel>> CarWheels;
    std::vector<Ref<Node>> brakeLightsObjects;  // brake-lamp meshes, from LightsData
    std::vector<Ref<Node>> headLightObjects;    // headlight meshes, from LightsData
    std::vector<Ref<Light>> headLightsLightComponent;
    std::vector<Ref<Light>> brakeLightsLightComponent;
    float brakeLightIntensity = 0.0f;  // tail-lamp glow of a released brake lamp
    bool isHeadlightsOn = false;       // mirrors LightsData.LightsOn every frame
    Ref<Node> centerOfMass;            // set in the scene; its local position becomes the centre of mass

    // ---- Commands.
    float throttle = 0.0f;       // −1 … 1.5
    float throttleInput = 0.0f;  // the driver's throttle, clamped
    float brake = 0.0f;          // 0 … 1 once the frame step ran
    float steer = 0.0f;          // −1 … +1
    float handbrake = 0.0f;      // 0, 0.5 or 1
    bool isReversing = false;
    bool isBraking = false;
    bool isPreviouslyReversed = false;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    // Lamps, then steer, brake and handbrake into the engine.
    void OnFrame() override;

    float Speed() const override;
    float Rpm() const override;
    int Gear() const override;
    void SetGear(int gear) override;
    void SetIsReversing(bool reversing) override { isReversing = reversing; }
    void SetIsPreviouslyReversed(bool reversed) override { isPreviouslyReversed = reversed; }
    void SetIsBraking(bool braking) override { isBraking = braking; }
    float MaxSteer() const override { return 1.0f; }
    void ApplyDrive(float Throttle, float Brake, bool HandBrake) override;
    void ApplySteer(float Steer) override;
    void ShiftGears() override {}

private:
    void ProcessLights();
};

}  // namespace vtr
