#include "drivers/vtr_racer_pro_ai.h"

namespace vtr {

VTR_COMPONENT(Vtr_Racer_Pro_AI);

}  // namespace vtr
