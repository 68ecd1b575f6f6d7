#pragma once
// The basic computer driver on the reduced brain; its driving comes with the computer drivers.

#include "drivers/ai_basic.h"

namespace vtr {

class Vtr_Racer_Basic_AI : public AI_Basic {};

}  // namespace vtr
