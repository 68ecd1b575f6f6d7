#pragma once
// What a computer driver calls on its car's controller. Every physics step a driver calls, in this
// order: ShiftGears (only while the race runs and its car has not finished), ApplyDrive, ApplySteer,
// then SetIsReversing and SetIsBraking. ApplyDrive receives either (throttle >= 0, brake 0) or
// (throttle 0, brake = the size of a negative throttle decision).
//
// Units: speed in km/h, engine speed in rpm; gear index 0 reverse, 1 neutral, 2 and up the forward
// gears; steer −1 (full left) … +1 (full right); throttle 0 … 1.5, brake 0 … 1.

namespace vtr {

class IVtrCarController {
public:
    virtual ~IVtrCarController() = default;

    virtual float Speed() const = 0;  // road speed, km/h
    virtual float Rpm() const = 0;
    virtual int Gear() const = 0;
    virtual void SetGear(int gear) = 0;
    virtual void SetIsReversing(bool reversing) = 0;
    virtual void SetIsPreviouslyReversed(bool reversed) = 0;
    virtual void SetIsBraking(bool braking) = 0;
    // The largest steer value the controller accepts.
    virtual float MaxSteer() const = 0;
    // Pedal commands for this physics step.
    virtual void ApplyDrive(float Throttle, float Brake, bool HandBrake) = 0;
    virtual void ApplySteer(float Steer) = 0;
    // A gear-change request.
    virtual void ShiftGears() = 0;

protected:
    IVtrCarController() = default;
    IVtrCarController(const IVtrCarController&) = default;
    IVtrCarController& operator=(const IVtrCarController&) = default;
};

}  // namespace vtr
