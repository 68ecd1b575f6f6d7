#pragma once
// The older stand-alone player race controller; its driving comes with the player controls.

#include "platform/core/component.h"

namespace vtr {

class VtrCar_HumanController : public Component {};

}  // namespace vtr
