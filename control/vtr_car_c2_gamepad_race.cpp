#include "control/vtr_car_c2_gamepad_race.h"

#include <optional>

#include "platform/core/fields.h"
#include "touch/touch_order.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_GamePadRace, TouchOrder::kController);

void VtrCar_C2_GamePadRace::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    BindingFields(f);
    f("SmoothThrottle", SmoothThrottle);
    f("SmoothSteering", SmoothSteering);
    RaceFields(f);
}

void VtrCar_C2_GamePadRace::OnStart() {
    FindRaceLinks(*this);
    Start();
}

void VtrCar_C2_GamePadRace::OnFrame() {
    VtrCar_Engine* engine = CarEngine.Get();
    const std::optional<PlayerRacePhase> phase = ApplyRacePhase(CarSetup.Get(), engine, true, throttle, handbrake);
    if (!phase) return;
    const bool racing = *phase == PlayerRacePhase::Racing;
    if (!racing) steer = 0.0f;
    smoothThrottle = SmoothThrottle;
    smoothSteering = SmoothSteering;

    ReadPedals(*engine).ApplyTo(*this);
    steerInput = SteeringInput();
    // In every phase, over the phase's value: the pad may hold the car on the line itself.
    handbrake = HandbrakeInput();

    if (racing) ShiftOnButtons(*engine);
    if (HeadlightsToggled()) isHeadlightsOn = !isHeadlightsOn;
    // Nothing here recovers the car; a recovery requested from elsewhere still ends its period.
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
    DoUpdate();
}

}  // namespace vtr
