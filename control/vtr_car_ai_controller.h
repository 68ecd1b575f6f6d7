#pragma once
// The older stand-alone computer-driver controller, on a computer car's root object. It differs
// from VtrCar_C2_AI in where the commands reach the engine: the throttle at the driver's physics
// step (in ApplyDrive), steer, brake and handbrake once per frame; it lights its lamps every frame
// rather than on transitions, has no reversing lamps and never engages first gear at the start
// itself. On start it gives its lamp meshes their own materials and applies the car's centre of
// mass and inertia factor.

#include <vector>

#include "control/car_lamps.h"
#include "control/car_parts.h"
#include "control/computer_driven_controller.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Light;
class Node;
class Race_Manager;
class Racer_Register;

// The set-up, wheels and engine (CarParts) are found on start.
class VtrCar_AIController : public Component, public CarParts, public ComputerDrivenController {
public:
    Ref<Race_Manager> RaceManager;              // of "_RaceManager", found on start
    Ref<Racer_Register> RaceRegister;           // this car's registration, found on start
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

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    // Lamps, then steer, brake and handbrake into the engine.
    void OnFrame() override;

    void SetGear(int gear) override;
    void ApplyDrive(float Throttle, float Brake, bool HandBrake) override;
    void ApplySteer(float Steer) override;

protected:
    const VtrCar_Engine* DrivenEngine() const override { return CarEngine.Get(); }

private:
    CarLampFields Lamps();
};

}  // namespace vtr
