#pragma once
// A traction aid: while the driver counter-steers a sliding car, the front tyres lose grip in
// proportion to the yaw rate, so the car straightens rather than snapping back.
//
// It runs in the physics step just before the wheels and scales the grip the wheels' surface
// effects left for this step (a wheel without surface effects resets its grip at the start of its
// own step, so there the aid does nothing). Working on the step rather than the frame keeps the
// effect independent of the frame rate, and scaling the surface's grip keeps a loss on grass.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Rigidbody;
class VtrCar_Wheel;

class VtrCar_TractionHelper : public Component {
public:
    std::vector<Ref<VtrCar_Wheel>> front;  // the front wheels
    float compensationFactor = 0.1f;       // grip loss per rad/s of yaw rate
    float oldGrip = 0.0f;                  // the grip without the aid: the first front wheel's of this step
    float angle = 0.0f;                    // rad, drift angle of the last step (0 at standstill)
    float angularVelo = 0.0f;              // rad/s, yaw rate of the last step

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    VtrCar_Wheel* FirstFront() const;

    Ref<Rigidbody> body_;
};

}  // namespace vtr
