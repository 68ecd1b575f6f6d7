#include "drivers/ai_basic.h"

namespace vtr {

VTR_COMPONENT(AI_Basic);

}  // namespace vtr
