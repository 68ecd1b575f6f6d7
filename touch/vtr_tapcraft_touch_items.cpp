/*
 * Ties the shared button and wheel behaviour to the kit manager, which each item looks up on its
 * parent when it starts.
 */
#include "touch/vtr_tapcraft_touch_items.h"

#include "touch/phone_layout_scale.h"
#include "touch/touch_order.h"

VTR_COMPONENT_NAMED(vtr::VtrTapcraft::TouchButton, "VtrTouchButton", vtr::TouchOrder::kItem);
VTR_COMPONENT_NAMED(vtr::VtrTapcraft::TouchWheel, "VtrTouchWheel", vtr::TouchOrder::kItem);

namespace vtr::VtrTapcraft {

void TouchButton::OnStart() {
    tapcraftManager = ManagerOnParent<TapcraftManager>();
    StartButton();
}

void TouchButton::OnFrame() {
    ButtonFrame(tapcraftManager.Get(), myTouch, /*raiseNegativeAlpha=*/false);
}

void TouchWheel::OnStart() {
    // Must come first: it reads the screen size used below. At 1920 × 1280 the side becomes 400.
    TouchWheelOf::OnStart();
    const float side = 200.0f * PhoneLayoutScale(sW, sH);
    WheelSize = Vector2(side, side);
}

}  // namespace vtr::VtrTapcraft
