#pragma once
// The computer drivers' perception-and-avoidance brain; its driving comes with the computer drivers.

#include "platform/core/component.h"

namespace vtr {

class AI_Brain : public Component {};

}  // namespace vtr
