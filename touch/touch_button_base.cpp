/*
 * Turns the touches in a manager's bank into the pressed state and alpha of one button.
 * ButtonFrame runs FollowTouch first, then Press or Release on the entry it returns. The pointer
 * to the followed entry is the caller's and lasts across frames, so a finger that slides off the
 * button is still followed until it lifts. StartButton has to find the screen texture first, or a
 * frame does nothing.
 */
#include "touch/touch_button_base.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "touch/tapcraft_manager_base.h"

namespace vtr {

void TouchButtonBase::Fields(FieldVisitor& f) {
    TouchItemBase::Fields(f);
    f("OneShot", OneShot);
    f("canTouchAgain", canTouchAgain);
    f("ButtonState", ButtonState);
}

void TouchButtonBase::StartButton() {
    ButtonTexture = GetComponent<ScreenTexture>();
    // Dimmed from the first frame on, not only after the first release.
    if (ScreenTexture* texture = ButtonTexture.Get()) ChangeAlpha(*texture, _IsPressed);
}

TouchItemData* TouchButtonBase::FollowTouch(TapcraftManagerBase* manager, TouchItemData*& touchData,
                                            bool raiseNegativeAlpha) {
    const ScreenTexture* texture = ButtonTexture.Get();
    if (manager == nullptr || texture == nullptr) return nullptr;
    if (raiseNegativeAlpha && AlphaValue < 0.0f) AlphaValue = 0.0f;
    for (TouchItemData& entry : manager->TouchBank) {
        if (entry.HoldsTouch() && texture->HitTest(entry.Position)) {
            touchData = &entry;
            break;
        }
    }
    // On a one-shot button the press of an earlier frame ends here, even while the finger is still
    // down. canTouchAgain stays false until a frame finds no entry to follow.
    if (OneShot && !canTouchAgain) {
        ButtonState = ButtonTouchState::Released;
        _IsPressed = false;
    }
    if (touchData == nullptr) {
        canTouchAgain = true;
        return nullptr;
    }
    return touchData;
}

bool TouchButtonBase::MayPress(const TouchItemData& touch) const {
    const bool touchedOrResting = touch.Phase == TouchPhase::Began || touch.Phase == TouchPhase::Stationary;
    // The texture is tested again because the entry may have been kept from an earlier frame, and
    // its finger may have left the button since.
    return touchedOrResting && canTouchAgain && ButtonTexture && ButtonTexture->HitTest(touch.Position);
}

void TouchButtonBase::Press() {
    ButtonState = ButtonTouchState::Pressed;
    _IsPressed = true;
    ChangeAlpha(*ButtonTexture, true);
    if (OneShot) canTouchAgain = false;
}

void TouchButtonBase::Release(TouchItemData*& touchData) {
    ButtonState = ButtonTouchState::Released;
    _IsPressed = false;
    ChangeAlpha(*ButtonTexture, false);
    touchData = nullptr;
}

void TouchButtonBase::ButtonFrame(TapcraftManagerBase* manager, TouchItemData*& touchData,
                                  bool raiseNegativeAlpha) {
    TouchItemData* touch = FollowTouch(manager, touchData, raiseNegativeAlpha);
    if (touch == nullptr) return;
    if (MayPress(*touch)) {
        Press();
    } else if (touch->Phase == TouchPhase::Ended) {
        Release(touchData);
    }
}

}  // namespace vtr
