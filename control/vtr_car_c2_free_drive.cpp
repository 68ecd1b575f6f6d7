/*
 * Lets a player drive with no race around the car, from the keyboard, the pad or the touch items.
 * Each OnFrame first checks that the car's parts were found, then fills the raw inputs and flags
 * of the controller base, lets the shift controls act directly on the engine, and calls DoUpdate
 * last. That order matters: DoUpdate smooths and hands over whatever the fields hold at that
 * moment, so an input written after it would wait a frame.
 */
#include "control/vtr_car_c2_free_drive.h"

#include "platform/core/fields.h"
#include "touch/touch_order.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_FreeDrive, TouchOrder::kController);
VTR_COMPONENT_ORDERED(VtrCar_C2_GamePadFreeDrive, TouchOrder::kController);
VTR_COMPONENT_ORDERED(VtrCar_C2_MobileFreeDrive, TouchOrder::kController);

namespace {

// The buttons alike on the keyboard and the pad: shifting at all times, the handbrake, the lights.
void ReadButtons(const PlayerButtonBindings& bindings, VtrCar_C2_ControllerControllerBase& controller,
                 VtrCar_Engine& engine) {
    bindings.ShiftOnButtons(engine);
    controller.handbrake = bindings.HandbrakeInput();
    // Only the request is flipped; ProcessLights sees the difference from headLightOldState in the
    // DoUpdate that follows and switches the lamps.
    if (bindings.HeadlightsToggled()) controller.isHeadlightsOn = !controller.isHeadlightsOn;
}

}  // namespace

void VtrCar_C2_FreeDrive::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    BindingFields(f);
}

void VtrCar_C2_FreeDrive::OnFrame() {
    const VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (setup == nullptr || engine == nullptr) return;
    ReadPedals(*setup, *engine).ApplyTo(*this);
    steerInput = SteeringInput();
    ReadButtons(*this, *this, *engine);
    DoUpdate();
}

void VtrCar_C2_GamePadFreeDrive::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    // These differ from the base's smoothThrottle and smoothSteering only in the case of the first
    // letter. The base's pair is overwritten from them every frame, so a change made to it
    // directly does not last.
    f("SmoothThrottle", SmoothThrottle);
    f("SmoothSteering", SmoothSteering);
    BindingFields(f);
}

void VtrCar_C2_GamePadFreeDrive::OnFrame() {
    VtrCar_Engine* engine = CarEngine.Get();
    if (!CarSetup || engine == nullptr) return;
    smoothThrottle = SmoothThrottle;
    smoothSteering = SmoothSteering;
    // The race counterpart's pedal rules in either gearbox mode.
    ReadPedals(*engine).ApplyTo(*this);
    steerInput = SteeringInput();
    ReadButtons(*this, *this, *engine);
    DoUpdate();
}

void VtrCar_C2_MobileFreeDrive::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    TouchFields(f);
}

void VtrCar_C2_MobileFreeDrive::OnStart() {
    FindTouchManager();
    Start();
}

void VtrCar_C2_MobileFreeDrive::OnFrame() {
    const iVtrTCM* manager = tapcraftManager.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (manager == nullptr || !CarSetup || engine == nullptr) return;

    // Must come before the copies below, because the manager's options may replace SmoothThrottle
    // and SmoothSteering.
    TakeDrivingOptions(*manager, false);
    smoothThrottle = SmoothThrottle;
    smoothSteering = SmoothSteering;

    const iVtrTCM::TouchItemList& items = manager->TouchItems();
    MobilePedals(AutoThrootle, engine->CurrentGear, Pressed(items, ItemName::Throttle),
                 Pressed(items, ItemName::Brake), {ThrottlePressed, BrakePressed, throttleInput})
        .ApplyTo(*this);
    steerInput = SteeringInput(items);
    // In every frame the items report pressed, at a standstill too.
    if (Pressed(items, ItemName::ShiftUp)) engine->ShiftUp();
    if (Pressed(items, ItemName::ShiftDown)) engine->ShiftDown();
    CameraButtons(items);
    DoUpdate();
}

}  // namespace vtr
