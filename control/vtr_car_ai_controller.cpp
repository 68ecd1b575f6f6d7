#include "control/vtr_car_ai_controller.h"

namespace vtr {

VTR_COMPONENT(VtrCar_AIController);

}  // namespace vtr
