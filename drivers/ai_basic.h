#pragma once
// The basic computer driver's reduced brain; its driving comes with the computer drivers.

#include "platform/core/component.h"

namespace vtr {

class AI_Basic : public Component {};

}  // namespace vtr
