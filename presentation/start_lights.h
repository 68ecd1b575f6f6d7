#pragma once
// Scene lights on the grid that follow the race manager's countdown: at 3, 2 and 1 the red lights
// Light3, Light2 and Light1 come on one after another; at 0 they go out and Light0 (green) comes
// on. Nothing lights before the countdown is armed. A light is switched with its object, so a lamp mesh under
// the light's object goes with it.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Light;
class Race_Manager;

class StartLights : public Component {
public:
    Ref<Race_Manager> RaceManager;  // of "_RaceManager", found on start
    Ref<Light> Light3;
    Ref<Light> Light2;
    Ref<Light> Light1;
    Ref<Light> Light0;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    // Shows the lights for countdown value COUNT; other values change nothing.
    void ShowCount(int count);
};

}  // namespace vtr
