#include "drivers/ai_brain.h"

namespace vtr {

VTR_COMPONENT(AI_Brain);

}  // namespace vtr
