#pragma once
// A nitro boost: while the "Nitro" button (key N, the pad's right stick press) or the touch item
// "Nitro" of the race's touch manager is held and the gauge is not empty, the car is pushed along
// its forward axis and the gauge drains; released, the gauge refills slowly.
//
// Pushes and gauge run on the physics step (the button state is the frame's), so the boost is the
// same at any frame rate. With the defaults a full gauge gives 2.5 s of boost and refills in 10 s.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Rigidbody;
class iVtrTouchItem;

class VtrCar_Nitro : public Component {
public:
    bool NitroEnable = false;         // kept for scene compatibility; no behaviour reads it
    float NitroLevel = 5.0f;          // gauge capacity, seconds of boost at balance 0.5
    float NitroLeft = 5.0f;           // current gauge; NitroLevel on start
    float NitroBalance = 1.0f;        // boost strength, used clamped to 0..1
    float NitroCoiffeciency = 25.0f;  // m/s² of boost at balance 1, whatever the car's mass

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;

    // True while the driver asks for the boost.
    bool Held() const;
    // True in a step that pushed the car.
    bool Boosting() const { return boosting_; }
    // The gauge as a share of its capacity, 0..1.
    float Fill() const;

private:
    Ref<Rigidbody> body_;
    Ref<iVtrTouchItem> touchItem_;
    bool boosting_ = false;
};

}  // namespace vtr
