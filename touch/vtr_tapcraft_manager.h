#pragma once
// The kit touch manager, on the scene object "_VtrTapcraftManager": the touch bank and the item list
// of tapcraft_manager_base.h without templates, slots, mirror or edit overlay. The items stay where
// the scene put them and the driving options keep their set values (all off, sensitivity 1, unless
// the scene says otherwise). On creation it scales every item's screen-texture pixel inset to the
// screen: width and height × s, s = √((W / 960) × (H / 640)), x and y kept. It reads the device's
// touches every frame.
//
// Registered for scenes as "VtrTapcraftManager"; its items are VtrTouchButton and VtrTouchWheel
// (vtr_tapcraft_touch_items.h).

#include "platform/core/fields.h"
#include "touch/tapcraft_manager_base.h"

namespace vtr::VtrTapcraft {

class TapcraftManager : public TapcraftManagerBase {
public:
    TapcraftManager();

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace vtr::VtrTapcraft
