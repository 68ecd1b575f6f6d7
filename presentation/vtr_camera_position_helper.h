#pragma once
// An on-board camera point of a car: placed below the car's child "_CameraLocations", where the
// race camera finds it. The race camera rides at the point's position and rotation.

#include "platform/core/component.h"

namespace vtr {

class Vtr_CameraPositionHelper : public Component {
public:
    float FieldOfValue = 60.0f;   // vertical field of view at this point, degrees
    bool BackCamera = false;      // this point is the rear view
    bool AllowLookSides = false;  // kept for scenes; the race camera does not read it

    void Fields(FieldVisitor& f) override;
};

}  // namespace vtr
