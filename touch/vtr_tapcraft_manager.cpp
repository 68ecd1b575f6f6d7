/*
 * Loads the touch bank and item settings, fits the listed items' screen textures to the display
 * once at creation, and then only refreshes the bank each frame.
 */
#include "touch/vtr_tapcraft_manager.h"

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/gui/screen_texture.h"
#include "touch/phone_layout_scale.h"
#include "touch/touch_order.h"

VTR_COMPONENT_NAMED(vtr::VtrTapcraft::TapcraftManager, "VtrTapcraftManager", vtr::TouchOrder::kManager);

namespace vtr::VtrTapcraft {

TapcraftManager::TapcraftManager() {
    _EnableDrivingOptions = false;
    _EnableAutoGear = false;
    _SteerSensitivity = 1.0f;
}

void TapcraftManager::Fields(FieldVisitor& f) {
    ContractFields(f);
    BankFields(f);
    ItemFields(f);
}

void TapcraftManager::OnCreate() {
    TapcraftManagerBase::OnCreate();
    const float s =
        PhoneLayoutScale(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    for (TouchItemBase* item : ItemsInListOrder()) {
        // List entries may be null and an item need not carry a screen texture, so both are passed
        // over.
        ScreenTexture* texture = item != nullptr ? item->GetComponent<ScreenTexture>() : nullptr;
        if (texture == nullptr) continue;
        // Only the size changes. At 1920 × 1280 s is √(2 × 2) = 2, and a 100 × 50 inset becomes
        // 200 × 100.
        Rect inset = texture->PixelInset();
        inset.width *= s;
        inset.height *= s;
        texture->SetPixelInset(inset);
    }
}

void TapcraftManager::OnFrame() {
    RefreshBank();
}

}  // namespace vtr::VtrTapcraft
