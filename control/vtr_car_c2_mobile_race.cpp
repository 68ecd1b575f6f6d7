#include "control/vtr_car_c2_mobile_race.h"

#include <optional>
#include <string>

#include "frontend/choose_car.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/runtime/command_line.h"
#include "touch/tapcraft_manager_base.h"
#include "touch/touch_order.h"
#include "touch/vtr_tapcraft_manager.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_MobileRace, TouchOrder::kController);

VTR_COMMAND_LINE_OPTION(steering, "--steering", "tilt|wheel",
                        "Steer the phone car by tilt or with the on-screen wheel for this run");

namespace {

// The steering choice of the command line (0 tilt, 1 the wheel), or nothing without one; a value
// other than "tilt" or "wheel" is reported and leaves the control screen's choice in force.
std::optional<int> CommandLineSteeringChoice() {
    const std::optional<std::string> value = CommandLine::Value("--steering");
    if (!value) return std::nullopt;
    if (*value == "tilt") return 0;
    if (*value == "wheel") return 1;
    Log::Warning("TAPCRAFT WARNING : --steering takes tilt or wheel, not \"" + *value +
                 "\"; the control screen's steering choice stays.");
    return std::nullopt;
}

}  // namespace

void VtrCar_C2_MobileRace::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    TouchFields(f);
    RaceFields(f);
}

void VtrCar_C2_MobileRace::OnStart() {
    FindTouchManager();
    FindRaceLinks(*this);
    // Without a race manager the controller does nothing, so it needs none of the car's parts.
    if (RaceManager) Start();
    SetSteeringControls();
}

void VtrCar_C2_MobileRace::SetSteeringControls() {
    // Without a manager the start has already said so; there is nothing to switch.
    const Object* controls = VtrMobileControls.Get();
    if (controls == nullptr || !tapcraftManager) return;
    // The command line's choice holds for the whole run, as the control screen's would.
    if (const std::optional<int> choice = CommandLineSteeringChoice())
        ChooseCar::steeringControlIndex = *choice;
    // Index 0 means tilt and every other value the wheel. The flag is set before the checks below,
    // so it holds even when no wheel item can be found to switch.
    UseTouchSteer = ChooseCar::steeringControlIndex != 0;
    const auto* kit = controls->GetComponent<VtrTapcraft::TapcraftManager>();
    if (kit == nullptr) {
        Log::Warning("TAPCRAFT WARNING : \"" + controls->Name() +
                     "\" carries no VtrTapcraftManager, so the steering choice has no wheel item to switch.");
        return;
    }
    Log::Info(controls->Name() + " (" + std::string(kit->Type().name) + ")");
    TouchItemBase* wheel = kit->Wheel.Get();
    if (wheel == nullptr) {
        Log::Warning("TAPCRAFT WARNING : VtrTapcraftManager on \"" + controls->Name() +
                     "\" has no Wheel item, so the steering choice has no wheel item to switch.");
        return;
    }
    wheel->GetObject().SetActive(UseTouchSteer);
}

void VtrCar_C2_MobileRace::OnFrame() {
    const iVtrTCM* manager = tapcraftManager.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (!RaceManager || manager == nullptr || !CarSetup || engine == nullptr) return;

    TakeDrivingOptions(*manager, true);
    smoothThrottle = SmoothThrottle;
    smoothSteering = SmoothSteering;

    const std::optional<PlayerRacePhase> phase = ApplyRacePhase(CarSetup.Get(), engine, AutoGear, throttle, handbrake);
    if (!phase) return;
    const bool racing = *phase == PlayerRacePhase::Racing;
    if (!racing) steer = 0.0f;

    const iVtrTCM::TouchItemList& items = manager->TouchItems();
    MobilePedals(AutoThrootle, engine->CurrentGear, Pressed(items, ItemName::Throttle),
                 Pressed(items, ItemName::Brake), {ThrottlePressed, BrakePressed, throttleInput})
        .ApplyTo(*this);
    steerInput = SteeringInput(items);

    if (racing) {
        if (Pressed(items, ItemName::ShiftUp)) engine->ShiftUp();
        if (Pressed(items, ItemName::ShiftDown)) engine->ShiftDown();
        if (Pressed(items, ItemName::ResetButton)) CheckIsCarStuck();
    }
    CameraButtons(items);

    if (layerChangeStarted) layerChangeForIgnoreProcessor();
    DoUpdate();
}

}  // namespace vtr
