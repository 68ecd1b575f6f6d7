#pragma once
// On the player's car: pushes its road speed (rigid-body speed × 3.6, km/h) into the phone race
// HUD on "_RaceManager" every frame. Without that object or that HUD it does nothing.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class RaceUIMobileSample;
class Rigidbody;

class VtrCarUISpeedPush : public Component {
public:
    Ref<RaceUIMobileSample> VtrActiveUI;  // found on start

    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Rigidbody> body_;
};

}  // namespace vtr
