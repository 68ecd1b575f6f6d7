#pragma once
// What every touch button shares (the plain button of both item families and the toggle button):
// the screen texture it is shown with and hit-tested on, the one-shot switch, and the frame steps
// that follow a finger in the manager's touch bank.
//
// A button presses when a finger that touched down on it or rests on it (phase Began or
// Stationary) is inside its screen texture; a finger that only moves across it never presses it.
// It lets go when that finger lifts. Counting the touch-down frame as a press keeps a quick tap
// (down and up between two frames: Began, then Ended) from being lost.

#include "platform/core/ref.h"
#include "platform/gui/screen_texture.h"
#include "touch/touch_item_base.h"
#include "touch/touch_item_data.h"

namespace vtr {

class TapcraftManagerBase;

class TouchButtonBase : public TouchItemBase {
public:
    Ref<ScreenTexture> ButtonTexture;  // the screen texture on the button's own object, found on start
    bool OneShot = false;              // report a press for one frame only per touch
    bool canTouchAgain = true;         // a new press may register
    ButtonTouchState ButtonState = ButtonTouchState::Released;

    void Fields(FieldVisitor& f) override;

protected:
    // Finds the own screen texture and shows the released alpha.
    void StartButton();

    // Steps shared by every button's frame:
    //   1. without a manager or a screen texture, nothing;
    //   2. a negative AlphaValue becomes 0 when RAISENEGATIVEALPHA is set;
    //   3. the first bank entry holding a touch inside the texture becomes TOUCHDATA (else it keeps
    //      its old value);
    //   4. a one-shot button that may not fire again is released (no alpha change);
    //   5. without TOUCHDATA, a new press may register again.
    // Returns the entry the rest of the frame judges, or nullptr when the frame is done.
    TouchItemData* FollowTouch(TapcraftManagerBase* manager, TouchItemData*& touchData,
                               bool raiseNegativeAlpha);
    // Whether TOUCH presses the button now: touched down or resting, inside, and allowed.
    bool MayPress(const TouchItemData& touch) const;
    // Pressed, full alpha; a one-shot button may not fire again until it is let go of.
    void Press();
    // Released, released alpha, TOUCHDATA cleared.
    void Release(TouchItemData*& touchData);

    // The plain button's frame: the steps above, then a press, or a release when the followed
    // finger lifted; in every other case (a moving finger, a resting finger that slid off the
    // button) the state stays as it was.
    void ButtonFrame(TapcraftManagerBase* manager, TouchItemData*& touchData, bool raiseNegativeAlpha);
};

}  // namespace vtr
