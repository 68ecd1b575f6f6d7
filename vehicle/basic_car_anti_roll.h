#pragma once
// An anti-roll bar for a simple car on the physics layer's wheel colliders (not VtrCar_Wheel):
// every physics step it pushes the body down over the more extended wheel of an axle and up over
// the other, in proportion to the difference of their suspension travels.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Rigidbody;
class WheelCollider;

class Vtr_BasicCar_AntiRoll : public Component {
public:
    float AntiRoll = 5000.0f;  // N per unit of travel difference (travels run 0 compressed .. 1 extended)
    Ref<WheelCollider> WheelLeft;
    Ref<WheelCollider> WheelRight;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;

    // The share of its travel WHEEL hangs out by: 0 fully compressed, 1 fully extended or in the air.
    static float Travel(const WheelCollider& wheel);

private:
    Ref<Rigidbody> body_;
};

}  // namespace vtr
