/*
 * Spends and refills the nitro gauge and pushes the car's body. Start fills the gauge and looks up
 * the body and the touch item; from then on each physics step asks Held and either pushes and
 * drains or refills. Fill reports the gauge left by that step.
 */
#include "vehicle/car_nitro.h"

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "touch/ivtr_touch_item.h"
#include "vehicle/step_order.h"

namespace vtr {

namespace {

// Gauge seconds drained per second of boost at balance 1, and refilled per second released.
constexpr float kDrainRate = 2.0f;
constexpr float kRefillRate = 0.5f;

}  // namespace

void VtrCar_Nitro::Fields(FieldVisitor& f) {
    f("NitroEnable", NitroEnable);
    f("NitroLevel", NitroLevel);
    f("NitroLeft", NitroLeft);
    f("NitroBalance", NitroBalance);
    f("NitroCoiffeciency", NitroCoiffeciency);
}

void VtrCar_Nitro::OnStart() {
    NitroLeft = NitroLevel;
    body_ = GetObject().GetComponentInParent<Rigidbody>();
    // The first path whose object carries the touch component wins; with neither, touchItem_ stays
    // empty and the button alone counts.
    for (const char* path : {"_VtrTapcraftManager/Nitro", "_TapcraftProManager/Nitro"}) {
        if (Object* item = FindObject(path)) {
            touchItem_ = item->GetComponent<iVtrTouchItem>();
            if (touchItem_) break;
        }
    }
}

bool VtrCar_Nitro::Held() const {
    if (Input::GetButton("Nitro")) return true;
    const iVtrTouchItem* item = touchItem_.Get();
    return item != nullptr && item->IsPressed();
}

float VtrCar_Nitro::Fill() const {
    // The last drain can end slightly below zero and the last refill slightly above NitroLevel,
    // hence the clamp; a capacity of zero reads as empty.
    return NitroLevel > 0.0f ? Mathf::Clamp01(NitroLeft / NitroLevel) : 0.0f;
}

void VtrCar_Nitro::OnPhysicsStep() {
    const float dt = Time::FrameTime();
    const float balance = Mathf::Clamp01(NitroBalance);
    const bool held = Held();
    boosting_ = false;
    // Held on an empty gauge, neither branch runs: the refill starts only after release.
    if (held && NitroLeft > 0.0f) {
        if (Rigidbody* body = body_.Get()) {
            body->AddForce(GetNode().Forward() * (NitroCoiffeciency * balance), ForceMode::Acceleration);
            boosting_ = balance > 0.0f;
        }
        NitroLeft -= kDrainRate * dt * balance;
    } else if (!held && NitroLeft < NitroLevel) {
        NitroLeft += kRefillRate * dt;
    }
}

VTR_COMPONENT_ORDERED(VtrCar_Nitro, StepOrder::kCarAids);

}  // namespace vtr
