/*
 * Draws the nitro bar from the component's current state on each pass, with Find filling the
 * cached reference that Draw needs first.
 */
#include "presentation/nitro_gauge.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/math/rect.h"
#include "platform/render/texture.h"
#include "vehicle/car_nitro.h"

namespace vtr {

namespace {

constexpr float kBottomGap = 18.0f;  // pixels at scale 1
constexpr float kInset = 3.0f;
constexpr int kLookupEvery = 60;  // GUI passes, about a second
const Color kCharged{0.1f, 0.75f, 1.0f, 0.85f};
const Color kBoosting{1.0f, 0.6f, 0.1f, 1.0f};

}  // namespace

void NitroGauge::Find() {
    // The count starts at 0, so the first call searches at once; after a search the next 60 calls
    // return here.
    if (passesToLookup_-- > 0) return;
    passesToLookup_ = kLookupEvery;
    if (Object* car = FindObjectWithTag("Player")) nitro_ = car->GetComponent<VtrCar_Nitro>();
}

Rect NitroGauge::BottomCentre(float W, float H, float scale) {
    // At scale 1 on 1920 × 1080 this gives x 850, y 1036, size 220 × 26.
    return Rect(W / 2.0f - kWidth * scale / 2.0f, H - (kBottomGap + kHeight) * scale, kWidth * scale,
                kHeight * scale);
}

void NitroGauge::Draw(const Rect& frame) {
    if (!nitro_) Find();
    const VtrCar_Nitro* nitro = nitro_.Get();
    if (nitro == nullptr) return;
    // One white pixel, created once and stretched, takes either bar colour from the GUI tint.
    if (!fill_) fill_ = Texture::Create("nitro_gauge_fill", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    Gui::Box(frame, "");
    const Color before = Gui::Color();
    Gui::SetColor(nitro->Boosting() ? kBoosting : kCharged);
    // A frame 220 × 26 leaves 214 pixels inside, so a Fill of 0.5 draws 107.
    const float inset = kInset * frame.height / kHeight;
    const float inner = frame.width - 2.0f * inset;
    Gui::DrawTexture(
        Rect(frame.x + inset, frame.y + inset, inner * nitro->Fill(), frame.height - 2.0f * inset), fill_);
    // The tint is shared GUI state: without this the label would take the bar's colour.
    Gui::SetColor(before);
    Gui::Label(frame, "NITRO");
}

}  // namespace vtr
