#pragma once
// The pro computer driver on the driver brain; its driving comes with the computer drivers.

#include "drivers/ai_brain.h"

namespace vtr {

class Vtr_Racer_Pro_AI : public AI_Brain {};

}  // namespace vtr
