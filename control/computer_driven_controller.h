#pragma once
// What both computer-driver controllers (VtrCar_C2_AI, VtrCar_AIController) answer alike to their
// driver through IVtrCarController: the engine's readings, the driver's reversing and braking flags
// stored as they come, a steer limit of 1, and no gear requests (the engine's automatic gearbox
// shifts). Each applies the commands in its own ApplyDrive and ApplySteer.

#include "control/ivtr_car_controller.h"

namespace vtr {

class VtrCar_Engine;

class ComputerDrivenController : public IVtrCarController {
public:
    bool isReversing = false;           // set by the driver: back up now
    bool isBraking = false;             // set by the driver: it is braking
    bool isPreviouslyReversed = false;  // in reverse until first gear is engaged again

    // The engine's SpeedAsKM, RPM and gear index CurrentGear; 0 without an engine.
    float Speed() const override;
    float Rpm() const override;
    int Gear() const override;
    void SetIsReversing(bool reversing) override { isReversing = reversing; }
    void SetIsPreviouslyReversed(bool reversed) override { isPreviouslyReversed = reversed; }
    void SetIsBraking(bool braking) override { isBraking = braking; }
    float MaxSteer() const override { return 1.0f; }
    void ShiftGears() override {}

protected:
    // The car's engine, found on start; nullptr before or without one.
    virtual const VtrCar_Engine* DrivenEngine() const = 0;
};

}  // namespace vtr
