#pragma once
// The nitro gauge of the player's car on a HUD: a bar labelled "NITRO", filled by what is left of
// the boost, bright while boosting. A HUD places it (the standard HUD at the bottom centre of the
// screen, the phone HUD under its speed panel) and calls Draw in its GUI pass; the player's car
// (tagged "Player") is looked up until found, about once a second.

#include <memory>

#include "platform/core/ref.h"
#include "platform/math/rect.h"

namespace vtr {

class Texture;
class VtrCar_Nitro;

class NitroGauge {
public:
    // The gauge's size in pixels at a layout scale of 1.
    static constexpr float kWidth = 220.0f;
    static constexpr float kHeight = 26.0f;

    // The gauge's frame at the bottom centre of a W × H screen, sized and lifted off the bottom
    // edge by SCALE.
    static Rect BottomCentre(float W, float H, float scale);

    // Draws the gauge in FRAME (screen pixels; its inset follows the frame's height); nothing
    // without a player's car with a nitro.
    void Draw(const Rect& frame);

    // The nitro shown, found on the way (nullptr until then).
    const VtrCar_Nitro* Shown() const { return nitro_.Get(); }

private:
    void Find();

    Ref<VtrCar_Nitro> nitro_;
    int passesToLookup_ = 0;  // GUI passes until the next look for the player's car
    std::shared_ptr<Texture> fill_;
};

}  // namespace vtr
