/*
 * Passes a touch item's shared state and dimming settings to a field visitor, and works out the
 * alpha it is shown with.
 */
#include "touch/touch_item_base.h"

#include "platform/core/fields.h"
#include "platform/gui/screen_texture.h"

namespace vtr {

void TouchItemBase::Fields(FieldVisitor& f) {
    f("_IsPressed", _IsPressed);
    f("_IsToggled", _IsToggled);
    f("_CurrentAngle", _CurrentAngle);
    f("_CurrentFloat", _CurrentFloat);
    f("_CurrentInt", _CurrentInt);
    f("EnableAlphaOnPress", EnableAlphaOnPress);
    f("AlphaValue", AlphaValue);
}

// With AlphaValue 0.25, a released item gets 0.25 while dimming is on and 1 while it is off.
float TouchItemBase::AlphaFor(bool isPressed) const {
    return !EnableAlphaOnPress || isPressed ? 1.0f : AlphaValue;
}

void TouchItemBase::ChangeAlpha(ScreenTexture& texture, bool isPressed) const {
    texture.SetColor(texture.Color().WithAlpha(AlphaFor(isPressed)));
}

}  // namespace vtr
