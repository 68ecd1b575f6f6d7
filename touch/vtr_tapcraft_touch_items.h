#pragma once
// The touch items of the kit manager (vtr_tapcraft_manager.h), registered for scenes as
// "VtrTouchButton" and "VtrTouchWheel". They behave as the template manager's items, except that
// the button follows its bank entry in myTouch and leaves a negative AlphaValue as it is, and the
// wheel sizes itself to the screen on start (200 × 200 pixels × s, phone_layout_scale.h). There is
// no toggle button in this family.

#include "platform/core/ref.h"
#include "touch/touch_button_base.h"
#include "touch/touch_item_data.h"
#include "touch/touch_wheel_base.h"
#include "touch/vtr_tapcraft_manager.h"

namespace vtr::VtrTapcraft {

class TouchButton : public TouchButtonBase {
public:
    Ref<TapcraftManager> tapcraftManager;  // found on start
    TouchItemData* myTouch = nullptr;      // the bank entry the button follows

    void OnStart() override;
    void OnFrame() override;
};

class TouchWheel : public TouchWheelOf<TapcraftManager> {
public:
    void OnStart() override;
};

}  // namespace vtr::VtrTapcraft
