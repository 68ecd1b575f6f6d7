/*
 * Registers Vtr_Racer_Basic_AI as a component; its behaviour is all inherited from AI_Basic.
 */
#include "drivers/vtr_racer_basic_ai.h"

namespace vtr {

VTR_COMPONENT(Vtr_Racer_Basic_AI);

}  // namespace vtr
