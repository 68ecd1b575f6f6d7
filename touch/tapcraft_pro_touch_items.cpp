/*
 * Connects the template manager's buttons to the shared touch item code: each finds its manager on
 * start, then follows its touch through the manager's bank every frame. The plain button leaves
 * the whole frame to the base class, while the toggle button decides itself when a touch counts as
 * a press, and then flips its state and swaps its image.
 */
#include "touch/tapcraft_pro_touch_items.h"

#include "platform/gui/screen_texture.h"
#include "platform/render/texture.h"
#include "touch/touch_order.h"

VTR_COMPONENT_ORDERED(vtr::TapcraftPro::TouchButton, vtr::TouchOrder::kItem);
VTR_COMPONENT_ORDERED(vtr::TapcraftPro::TouchToggleButton, vtr::TouchOrder::kItem);
VTR_COMPONENT_ORDERED(vtr::TapcraftPro::TouchWheel, vtr::TouchOrder::kItem);

namespace vtr::TapcraftPro {

void TouchButton::OnStart() {
    tapcraftManager = ManagerOnParent<TapcraftManager>();
    StartButton();
}

void TouchButton::OnFrame() {
    ButtonFrame(tapcraftManager.Get(), TouchData, /*raiseNegativeAlpha=*/true);
}

void TouchToggleButton::Fields(FieldVisitor& f) {
    TouchItemBase::Fields(f);
    f("OneShot", OneShot);
    f("canTouchAgain", canTouchAgain);
    f("ReleasedTexture", ReleasedTexture);
    f("ToggledTexture", ToggledTexture);
    f("ButtonState", ButtonState);
}

void TouchToggleButton::OnStart() {
    tapcraftManager = ManagerOnParent<TapcraftManager>();
    StartButton();
}

void TouchToggleButton::OnFrame() {
    TouchItemData* touch = FollowTouch(tapcraftManager.Get(), TouchData, /*raiseNegativeAlpha=*/true);
    if (touch == nullptr) return;
    // A touch that may not press still releases the button.
    if (!MayPress(*touch)) {
        Release(TouchData);
        return;
    }
    // Taken before Press, so the flip and the image choice rest on the state before this press:
    // from untoggled, _IsToggled becomes true and ToggledTexture is shown.
    const bool wasToggled = _IsToggled;
    Press();
    _IsToggled = !wasToggled;
    // A missing image leaves the one shown.
    if (const auto& image = wasToggled ? ReleasedTexture : ToggledTexture) ButtonTexture->SetTexture(image);
}

}  // namespace vtr::TapcraftPro
