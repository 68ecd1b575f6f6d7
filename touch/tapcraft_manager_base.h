#pragma once
// What both touch managers share: the iVtrTCM contract with its option flags, the thirteen item
// fields and the item list in its fixed order, and the touch bank refreshed from the device's
// touches once per frame before the items read it (touch_order.h).
//
// The template manager (TapcraftPro::TapcraftManager) adds control templates, layout slots, the
// left-right mirror and an edit overlay; the kit manager (VtrTapcraft::TapcraftManager) scales
// its items to the screen instead. Both build the same bank and list on creation:
//
//   1. TouchBank gets BankSize free entries;
//   2. multi-touch input is switched on;
//   3. TouchItems gets the thirteen items in the fixed order of ivtr_tcm.h;
//   4. every item the scene left without an image gets its built-in one (touch_graphics.h).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "touch/ivtr_tcm.h"
#include "touch/touch_item_base.h"
#include "touch/touch_item_data.h"

namespace vtr {

class TapcraftManagerBase : public Component, public iVtrTCM {
public:
    // The items by role; the value is the list index except for Misc2Button (index 12).
    enum class TouchItemName {
        Wheel = 0,
        Throttle = 1,
        Brake = 2,
        SteerLeft = 3,
        SteerRight = 4,
        ShiftUp = 5,
        ShiftDown = 6,
        CameraButton = 7,
        MirrorButton = 8,
        ResetButton = 9,
        PauseMenu = 10,
        Misc1Button = 11,
        Misc2Button = 13,
    };
    static constexpr int kTouchItemCount = 13;

    // ---- The contract's backing fields (defaults of the template manager).
    TouchItemList _TouchItems;
    bool _EnableDrivingOptions = true;
    bool _EnableAutoThrottle = false;
    bool _EnableAutoBrake = false;
    bool _EnableAutoGear = true;
    bool _EnableTiltSteer = false;
    bool _EnableTouchWheelSteer = false;
    bool _EnableButtonSteer = false;
    bool _UseXAxis = false;
    bool _InvertAxis = false;
    float _SteerSensitivity = 5.0f;

    // ---- The touch bank. Built on creation with BankSize entries and never resized afterwards:
    // items keep pointers into it. At most BankSize fingers are tracked at once.
    std::vector<TouchItemData> TouchBank;
    int32_t BankSize = 5;
    // The left mouse button held acts as a resting finger in the bank's last entry. The platform
    // already reports the mouse as a finger while no real touch exists; the emulation then stays
    // out of the way, so the mouse is always exactly one finger.
    bool EnableMouseEmulation = false;

    // ---- The items, each optional.
    Ref<TouchItemBase> Throttle;
    Ref<TouchItemBase> Brake;
    Ref<TouchItemBase> SteerLeft;
    Ref<TouchItemBase> SteerRight;
    Ref<TouchItemBase> ShiftUp;
    Ref<TouchItemBase> ShiftDown;
    Ref<TouchItemBase> Wheel;
    Ref<TouchItemBase> CameraButton;
    Ref<TouchItemBase> ResetButton;
    Ref<TouchItemBase> PauseButton;
    Ref<TouchItemBase> MirrorButton;
    Ref<TouchItemBase> Misc1Button;
    Ref<TouchItemBase> Misc2Button;

    void OnCreate() override;

    // ---- iVtrTCM.
    const TouchItemList& TouchItems() const override { return _TouchItems; }
    void SetTouchItems(TouchItemList items) override { _TouchItems = std::move(items); }
    bool EnableDrivingOptions() const override { return _EnableDrivingOptions; }
    bool EnableAutoThrottle() const override { return _EnableAutoThrottle; }
    bool EnableAutoBrake() const override { return _EnableAutoBrake; }
    bool EnableAutoGear() const override { return _EnableAutoGear; }
    bool EnableTiltSteer() const override { return _EnableTiltSteer; }
    bool EnableButtonSteer() const override { return _EnableButtonSteer; }
    bool EnableTouchWheelSteer() const override { return _EnableTouchWheelSteer; }
    bool UseXAxis() const override { return _UseXAxis; }
    void SetUseXAxis(bool value) override { _UseXAxis = value; }
    bool InvertAxis() const override { return _InvertAxis; }
    void SetInvertAxis(bool value) override { _InvertAxis = value; }
    float SteeringSensitivity() const override { return _SteerSensitivity; }
    void SetSteeringSensitivity(float value) override { _SteerSensitivity = value; }

    // The list index of NAME: its value, 12 for Misc2Button, and 0 (the wheel) for any value
    // that names no item.
    static int ListIndex(TouchItemName name);
    // The list entry for NAME (by ListIndex); nullptr when that entry is empty or the list holds
    // too few entries.
    TouchItemBase* GetTouchItem(TouchItemName name) const;
    // The first bank entry following finger FID; with −1 the first free entry; else nullptr.
    TouchItemData* GetTouchItem(int FID);

protected:
    TapcraftManagerBase() { _TouchItems.reserve(kTouchItemCount); }

    // The field lists, for each manager's Fields in its own order.
    void ContractFields(FieldVisitor& f);
    void BankFields(FieldVisitor& f);
    void ItemFields(FieldVisitor& f);

    // This frame's device touches into the bank (see the .cpp for the steps).
    void RefreshBank();
    // The thirteen items in list order (nullptr where a field is not set).
    std::array<TouchItemBase*, kTouchItemCount> ItemsInListOrder() const;

private:
    void GiveItemsTheirImages();
};

}  // namespace vtr
