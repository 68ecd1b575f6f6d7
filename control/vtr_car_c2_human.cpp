/*
 * Feeds the keyboard's axes and buttons into the shared controller base once per frame. The race
 * phase sets its values first; the player's steering, handbrake and gear buttons then take effect
 * only while racing, though pedals are read in every phase. DoUpdate sends the result on before a
 * reset is considered.
 */
#include "control/vtr_car_c2_human.h"

#include "control/player_race_phase.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"
#include "touch/touch_order.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_Human, TouchOrder::kController);

void VtrCar_C2_Human::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    BindingFields(f);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("IsFirstGearShifted", IsFirstGearShifted);
    RecoveryFields(f);
}

void VtrCar_C2_Human::OnStart() {
    RaceManager = FindSceneRaceManager();
    RaceRegister = GetComponent<Racer_Register>();
    if (!RaceManager) Log::Warning(VtrMessages::RaceManagerMissing);
    Start();
    // Passes on the body_ that Start has just found, so the two calls cannot be swapped.
    AttachRecovery(GetNode(), body_, RaceRegister.Get(), RaceManager.Get());
}

void VtrCar_C2_Human::OnFrame() {
    const Race_Manager* raceManager = RaceManager.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (raceManager == nullptr || setup == nullptr || engine == nullptr) return;

    const PlayerRacePhase phase = CurrentPlayerRacePhase(*raceManager, RaceRegister.Get());
    const bool racing = phase == PlayerRacePhase::Racing;
    ApplyPlayerRacePhase(phase, true, *setup, *engine, IsFirstGearShifted, throttle, handbrake);

    ReadPedals(*setup, *engine).ApplyTo(*this);
    steerInput = SteeringInput();

    // Outside the race the handbrake keeps what the phase step left in it, and a zero steering
    // input lets the smoothing bring the wheels back to centre.
    if (racing) {
        handbrake = HandbrakeInput();
        ShiftOnButtons(*engine);
    } else {
        steerInput = 0.0f;
    }
    if (HeadlightsToggled()) isHeadlightsOn = !isHeadlightsOn;

    DoUpdate();
    ResetOnButtonDown(ControlsResetBinding);
    // Checked after the reset, so a pass-through period begun by it is already handled in the same
    // frame.
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
}

}  // namespace vtr
