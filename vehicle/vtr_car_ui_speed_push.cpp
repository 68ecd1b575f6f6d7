/*
 * Finds the HUD and the rigid body once at start, then writes the body's speed into the HUD each
 * frame.
 */
#include "vehicle/vtr_car_ui_speed_push.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "presentation/race_ui_mobile_sample.h"

namespace vtr {

VTR_COMPONENT(VtrCarUISpeedPush);

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
}  // namespace

void VtrCarUISpeedPush::OnStart() {
    Object* manager = FindObject("_RaceManager");
    VtrActiveUI = manager != nullptr ? manager->GetComponent<RaceUIMobileSample>() : nullptr;
    body_ = GetComponent<Rigidbody>();
}

void VtrCarUISpeedPush::OnFrame() {
    RaceUIMobileSample* hud = VtrActiveUI.Get();
    const Rigidbody* body = body_.Get();
    // The lookups are not repeated here, so a HUD created after start is not picked up.
    if (hud == nullptr || body == nullptr) return;
    // Magnitude has no sign: reversing at 10 m/s also gives 36.
    hud->PlayerSpeed = body->Velocity().Magnitude() * kKmhPerMetrePerSecond;
}

}  // namespace vtr
