#pragma once
// The touch manager as the player's touch controller sees it: the touch items in a fixed order and
// the driving options it publishes. When EnableDrivingOptions is true the controller takes
// automatic throttle, the tilt axis choice and inversion, the tilt sensitivity, automatic gears,
// wheel steering and tilt steering from the manager every frame instead of its own settings.
//
// TouchItems holds thirteen entries, one per item, in this order (an item the scene does not set
// is an empty entry, so positions never shift):
//
//   0 wheel, 1 throttle, 2 brake, 3 steer left, 4 steer right, 5 shift up, 6 shift down,
//   7 camera, 8 mirror (back view), 9 reset, 10 pause, 11 spare button 1, 12 spare button 2
//
// (TapcraftManagerBase::TouchItemName names them; its Misc2Button has the value 13 and sits at
// index 12.)

#include <vector>

#include "platform/core/ref.h"
#include "touch/ivtr_touch_item.h"

namespace vtr {

class iVtrTCM {
public:
    using TouchItemList = std::vector<Ref<iVtrTouchItem>>;

    virtual ~iVtrTCM() = default;

    virtual const TouchItemList& TouchItems() const = 0;
    virtual void SetTouchItems(TouchItemList items) = 0;
    virtual bool EnableDrivingOptions() const = 0;
    virtual bool EnableAutoThrottle() const = 0;
    virtual bool EnableAutoBrake() const = 0;
    virtual bool EnableAutoGear() const = 0;
    virtual bool EnableTiltSteer() const = 0;
    virtual bool EnableButtonSteer() const = 0;
    virtual bool EnableTouchWheelSteer() const = 0;
    virtual bool UseXAxis() const = 0;
    virtual void SetUseXAxis(bool value) = 0;
    virtual bool InvertAxis() const = 0;
    virtual void SetInvertAxis(bool value) = 0;
    virtual float SteeringSensitivity() const = 0;
    virtual void SetSteeringSensitivity(float value) = 0;

protected:
    iVtrTCM() = default;
    iVtrTCM(const iVtrTCM&) = default;
    iVtrTCM& operator=(const iVtrTCM&) = default;
};

// The contract's older name; it has exactly the same members.
using iTCM = iVtrTCM;

}  // namespace vtr
