/*
 * Reads speed, revs and gear from the engine that the derived controller names through
 * DrivenEngine, asking for it anew on each call.
 */
#include "control/computer_driven_controller.h"

#include "vehicle/car_engine.h"

namespace vtr {

float ComputerDrivenController::Speed() const {
    const VtrCar_Engine* engine = DrivenEngine();
    return engine != nullptr ? engine->SpeedAsKM : 0.0f;
}

float ComputerDrivenController::Rpm() const {
    const VtrCar_Engine* engine = DrivenEngine();
    return engine != nullptr ? engine->RPM : 0.0f;
}

// Without an engine the result equals the index of reverse, so 0 alone does not prove that reverse
// is engaged.
int ComputerDrivenController::Gear() const {
    const VtrCar_Engine* engine = DrivenEngine();
    return engine != nullptr ? engine->CurrentGear : 0;
}

}  // namespace vtr
