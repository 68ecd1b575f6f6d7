#pragma once
// A racer's name tag ("_RacerTag" above a car) turned every frame to look along the game camera's
// forward direction, so its texts always face the screen. The player's own tag is hidden: it
// would stand over the player's car in the middle of the view.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Object;

class Racer_Tags : public Component {
public:
    Ref<Object> _GameCamera;  // "_GameCamera", found on start

    void OnStart() override;
    void OnLateFrame() override;
};

}  // namespace vtr
