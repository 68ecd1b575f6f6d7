#pragma once
// An anti-roll bar between the two wheels of one axle: every physics step, before the wheels, it
// pushes the more compressed wheel's spring harder and the other one's less by the same amount.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class VtrCar_Wheel;

class VtrCar_SwayBar : public Component {
public:
    Ref<VtrCar_Wheel> wheel1;  // the two wheels of one axle
    Ref<VtrCar_Wheel> wheel2;
    float coefficient = 5000.0f;  // N per unit of compression difference (compressions run 0..1)

    void Fields(FieldVisitor& f) override;
    void OnPhysicsStep() override;
};

}  // namespace vtr
