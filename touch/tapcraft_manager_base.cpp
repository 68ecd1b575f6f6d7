#include "touch/tapcraft_manager_base.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/gui/screen_texture.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "touch/touch_graphics.h"
#include "touch/touch_wheel_base.h"

namespace vtr {
namespace {

// The item fields in the fixed list order of ivtr_tcm.h.
constexpr std::array<Ref<TouchItemBase> TapcraftManagerBase::*, TapcraftManagerBase::kTouchItemCount>
    kListOrder{&TapcraftManagerBase::Wheel,        &TapcraftManagerBase::Throttle,
               &TapcraftManagerBase::Brake,        &TapcraftManagerBase::SteerLeft,
               &TapcraftManagerBase::SteerRight,   &TapcraftManagerBase::ShiftUp,
               &TapcraftManagerBase::ShiftDown,    &TapcraftManagerBase::CameraButton,
               &TapcraftManagerBase::MirrorButton, &TapcraftManagerBase::ResetButton,
               &TapcraftManagerBase::PauseButton,  &TapcraftManagerBase::Misc1Button,
               &TapcraftManagerBase::Misc2Button};

TapcraftManagerBase::TouchItemName NameAtListIndex(int index) {
    return index == 12 ? TapcraftManagerBase::TouchItemName::Misc2Button
                       : static_cast<TapcraftManagerBase::TouchItemName>(index);
}

// Whether one of this frame's device touches is the mouse's own finger: the platform reports the
// held left button as a finger that follows the pointer while no real touch exists.
bool MouseIsAlreadyAFinger() {
    const Vector2 mouse = Input::MousePosition();
    return std::any_of(Input::Touches().begin(), Input::Touches().end(),
                       [&mouse](const Touch& touch) { return touch.position == mouse; });
}

}  // namespace

void TapcraftManagerBase::ContractFields(FieldVisitor& f) {
    f("_EnableDrivingOptions", _EnableDrivingOptions);
    f("_EnableAutoThrottle", _EnableAutoThrottle);
    f("_EnableAutoBrake", _EnableAutoBrake);
    f("_EnableAutoGear", _EnableAutoGear);
    f("_EnableTiltSteer", _EnableTiltSteer);
    f("_EnableTouchWheelSteer", _EnableTouchWheelSteer);
    f("_EnableButtonSteer", _EnableButtonSteer);
    f("_UseXAxis", _UseXAxis);
    f("_InvertAxis", _InvertAxis);
    f("_SteerSensitivity", _SteerSensitivity);
}

void TapcraftManagerBase::BankFields(FieldVisitor& f) {
    f("BankSize", BankSize);
    f("EnableMouseEmulation", EnableMouseEmulation);
}

void TapcraftManagerBase::ItemFields(FieldVisitor& f) {
    f("Throttle", Throttle);
    f("Brake", Brake);
    f("SteerLeft", SteerLeft);
    f("SteerRight", SteerRight);
    f("ShiftUp", ShiftUp);
    f("ShiftDown", ShiftDown);
    f("Wheel", Wheel);
    f("CameraButton", CameraButton);
    f("ResetButton", ResetButton);
    f("PauseButton", PauseButton);
    f("MirrorButton", MirrorButton);
    f("Misc1Button", Misc1Button);
    f("Misc2Button", Misc2Button);
}

void TapcraftManagerBase::OnCreate() {
    if (BankSize < 0) {
        Log::Warning("TAPCRAFT WARNING : BankSize " + std::to_string(BankSize) +
                     " is below 0! No touches will be tracked.");
    }
    TouchBank.assign(static_cast<size_t>(std::max(BankSize, 0)), TouchItemData{});
    Input::SetMultiTouch(true);
    _TouchItems.clear();
    for (TouchItemBase* item : ItemsInListOrder()) _TouchItems.emplace_back(item);
    GiveItemsTheirImages();
}

std::array<TouchItemBase*, TapcraftManagerBase::kTouchItemCount> TapcraftManagerBase::ItemsInListOrder()
    const {
    std::array<TouchItemBase*, kTouchItemCount> items{};
    for (size_t i = 0; i < kListOrder.size(); ++i) items[i] = (this->*kListOrder[i]).Get();
    return items;
}

void TapcraftManagerBase::GiveItemsTheirImages() {
    const auto items = ItemsInListOrder();
    for (int i = 0; i < kTouchItemCount; ++i) {
        TouchItemBase* item = items[static_cast<size_t>(i)];
        if (item == nullptr) continue;
        if (auto* wheel = dynamic_cast<TouchWheelBase*>(item)) {
            if (!wheel->WheelTexture) wheel->WheelTexture = BuiltInTouchImage(TouchItemName::Wheel);
        } else if (auto* texture = item->GetComponent<ScreenTexture>();
                   texture != nullptr && !texture->GetTexture()) {
            texture->SetTexture(BuiltInTouchImage(NameAtListIndex(i)));
        }
    }
}

int TapcraftManagerBase::ListIndex(TouchItemName name) {
    if (name == TouchItemName::Misc2Button) return 12;
    const int value = static_cast<int>(name);
    return value >= 0 && value <= 11 ? value : 0;
}

TouchItemBase* TapcraftManagerBase::GetTouchItem(TouchItemName name) const {
    const size_t index = static_cast<size_t>(ListIndex(name));
    if (index >= _TouchItems.size()) return nullptr;
    return dynamic_cast<TouchItemBase*>(_TouchItems[index].Get());
}

TouchItemData* TapcraftManagerBase::GetTouchItem(int FID) {
    for (TouchItemData& entry : TouchBank) {
        if (entry.ID == FID) return &entry;
    }
    return nullptr;
}

// One frame of the bank:
//   1. each device touch, in the device's order, updates the entry following its finger (delta =
//      new position − stored one), or fills the first free entry; with none free it is ignored;
//   2. with mouse emulation and the left button held, the last entry rests at the mouse position;
//   3. entries refreshed this frame are unchecked, every other one is freed (phase Ended at
//      (0, 0)), which is what lets an item let go of a lifted finger.
void TapcraftManagerBase::RefreshBank() {
    for (const Touch& touch : Input::Touches()) {
        if (TouchItemData* entry = GetTouchItem(touch.fingerId)) {
            entry->Checked = true;
            entry->PositionDelta = touch.position - entry->Position;
            entry->Position = touch.position;
            entry->Phase = touch.phase;
        } else if (TouchItemData* free = GetTouchItem(-1)) {
            free->Set(touch);
        }
    }
    if (EnableMouseEmulation && !TouchBank.empty() && Input::GetMouseButton(0) && !MouseIsAlreadyAFinger()) {
        TouchItemData& last = TouchBank.back();
        last.Phase = TouchPhase::Stationary;
        last.PositionDelta = InputState::Current().MouseDelta();
        last.Position = Input::MousePosition();
        last.Checked = true;
    }
    for (TouchItemData& entry : TouchBank) {
        if (entry.Checked) {
            entry.Checked = false;
        } else {
            entry.ResetState();
        }
    }
}

}  // namespace vtr
