#pragma once
// The nitro gauge of the player's car on a HUD: a bar labelled "NITRO" at the bottom centre of the
// screen, filled by what is left of the boost, bright while boosting. A HUD calls Draw in its GUI
// pass; the player's car (tagged "Player") is looked up until found, about once a second.

#include <memory>

#include "platform/core/ref.h"

namespace vtr {

class Texture;
class VtrCar_Nitro;

class NitroGauge {
public:
    // Draws the gauge on a W × H screen (pixels); nothing without a player's car with a nitro.
    void Draw(float W, float H);

    // The nitro shown, found on the way (nullptr until then).
    const VtrCar_Nitro* Shown() const { return nitro_.Get(); }

private:
    void Find();

    Ref<VtrCar_Nitro> nitro_;
    int passesToLookup_ = 0;  // GUI passes until the next look for the player's car
    std::shared_ptr<Texture> fill_;
};

}  // namespace vtr
