#pragma once
// The older stand-alone computer-driver controller; its driving comes with the computer drivers.

#include "platform/core/component.h"

namespace vtr {

class VtrCar_AIController : public Component {};

}  // namespace vtr
