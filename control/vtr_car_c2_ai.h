#pragma once
// The computer-driver controller of the second generation, on a computer car's root object. Its
// driver hands over throttle, brake, steer and the reversing and braking flags once per physics
// step through IVtrCarController; ApplyDrive applies the race phase on top (revving at the start
// line, parking after the finish, flailing once knocked out), switches into and out of reverse,
// feeds the engine and drives the lamps. It smooths nothing: the driver smooths its own output,
// and the base's frame step does not run for this controller.

#include "control/computer_driven_controller.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {

class Race_Manager;
class Racer_Register;

class VtrCar_C2_AI : public VtrCar_C2_ControllerControllerBase, public ComputerDrivenController {
public:
    Ref<Race_Manager> RaceManager;     // of the scene object "_RaceManager", found on start
    Ref<Racer_Register> RaceRegister;  // this car's registration, found on start
    bool IsFirstGearShifted = false;   // first gear has been engaged at the start

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    // Everything happens in ApplyDrive, inside the driver's physics step.
    void OnFrame() override {}

    // The engine's gear index and the mirror gear.
    void SetGear(int newGear) override;
    // HandBrake is not used: the handbrake follows the race phase. Does nothing without a race
    // manager.
    void ApplyDrive(float Throttle, float Brake, bool HandBrake) override;
    // Taken as it is, unsmoothed and unclamped; a value that is not finite counts as 0.
    void ApplySteer(float Steer) override;

protected:
    const VtrCar_Engine* DrivenEngine() const override { return CarEngine.Get(); }
};

}  // namespace vtr
