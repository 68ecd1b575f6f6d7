#include "control/vtr_car_human_controller.h"

namespace vtr {

VTR_COMPONENT(VtrCar_HumanController);

}  // namespace vtr
